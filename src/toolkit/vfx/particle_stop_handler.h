#pragma once

#include "platform/particles/particle_system_stopped_handler.h"
#include "platform/reactive/subject.h"
#include "platform/reactive/unit.h"
#include "platform/scene/component.h"

namespace Game::Extensions {

// Turns the stopped notification of the particle system on its object into an event stream. When it
// awakes it sets that system's stop action to Callback, so the system tells it.
class ParticleStopHandler : public Platform::CopyableComponent<ParticleStopHandler>,
                            public Platform::IParticleSystemStoppedHandler {
public:
    ParticleStopHandler() = default;
    // A copy has a stream of its own, without subscribers.
    ParticleStopHandler(const ParticleStopHandler& other) : CopyableComponent(other) {}

    // Emits once every time the particle system on this object stops.
    const Platform::IObservable<Platform::Unit>& OnParticleSystemStoppedCallback() const { return _subject; }

    void OnParticleSystemStopped() override { _subject.OnNext(); }

protected:
    void Awake() override;

private:
    Platform::Subject<Platform::Unit> _subject;
};

}  // namespace Game::Extensions
