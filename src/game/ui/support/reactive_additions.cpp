/*
 * Finds or adds the object's ActivityTrigger and asks it for a fresh observable on each call, so
 * several observers of one object share a single trigger but not a value.
 */
#include "game/ui/support/reactive_additions.h"

#include "game/ui/support/activity_trigger.h"

namespace Game::Tools {
namespace {

ActivityTrigger& TriggerOf(Platform::SceneObject& object) {
    if (ActivityTrigger* trigger = object.GetComponent<ActivityTrigger>()) {
        return *trigger;
    }
    return object.AddComponent<ActivityTrigger>();
}

}  // namespace

const Platform::IReadOnlyReactiveProperty<bool>& ReactiveAdditions::ActivityChangedAsObservable(
    Platform::SceneObject& go) {
    ActivityTrigger& trigger = TriggerOf(go);
    return trigger.AddActivity(go.ActiveSelf());
}

const Platform::IReadOnlyReactiveProperty<bool>& ReactiveAdditions::ActivityChangedAsObservable(
    Platform::Component& component) {
    Platform::SceneObject& object = component.GetSceneObject();
    ActivityTrigger& trigger = TriggerOf(object);
    // Under an inactive parent this starts at false even when the object's own flag is set, where
    // the other overload starts at true.
    return trigger.AddActivity(object.IsActiveInHierarchy());
}

}  // namespace Game::Tools
