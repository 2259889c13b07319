#pragma once

#include "platform/reactive/observable.h"
#include "platform/reactive/unit.h"
#include "platform/scene/component.h"

namespace Game::Extensions {

class ReactiveExtensions {
public:
    ReactiveExtensions() = delete;

    // The stream that emits whenever the particle system on the component's object stops, through
    // that object's ParticleStopHandler (added, and the stop action set to Callback, if it has none).
    // The stream lives as long as the handler.
    static const Platform::IObservable<Platform::Unit>& OnParticleSystemStoppedAsObservable(
        Platform::Component& component);
};

}  // namespace Game::Extensions
