#pragma once

#include "platform/reactive/reactive_property.h"
#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"

namespace Game::Tools {

// Observable activity of scene objects. Each call makes a new value that emits at once on subscription
// and then true when the object becomes active in the hierarchy and false when it stops being so
// (repeats emit nothing). The value belongs to the object: it lives as long as the object does, and
// subscriptions to it read empty once the object is destroyed.
class ReactiveAdditions {
public:
    ReactiveAdditions() = delete;

    // Starts at the object's own active flag (its parents are not asked).
    static const Platform::IReadOnlyReactiveProperty<bool>& ActivityChangedAsObservable(
        Platform::SceneObject& go);
    // Starts at whether the component's object is active in the hierarchy (it and all its parents).
    static const Platform::IReadOnlyReactiveProperty<bool>& ActivityChangedAsObservable(
        Platform::Component& component);
};

}  // namespace Game::Tools
