#pragma once

#include <memory>
#include <vector>

#include "platform/reactive/reactive_property.h"
#include "platform/scene/component.h"

namespace Game::Tools {

// Sits on an object whose activity someone observes (see ReactiveAdditions): it owns the observed
// values and sets them to true when the object becomes active in the hierarchy and to false when it
// stops being so. The values live, and notify, for as long as the object does.
class ActivityTrigger final : public Platform::CopyableComponent<ActivityTrigger> {
public:
    ActivityTrigger() = default;
    // A copy observes its own object, so it starts with no values.
    ActivityTrigger(const ActivityTrigger& other) : CopyableComponent(other) {}
    ~ActivityTrigger() override = default;

    // A new value, starting at `initial`, that follows the object's notifications from now on.
    Platform::ReactiveProperty<bool>& AddActivity(bool initial);

protected:
    void OnEnable() override { SetAll(true); }
    void OnDisable() override { SetAll(false); }

private:
    void SetAll(bool active);

    std::vector<std::unique_ptr<Platform::ReactiveProperty<bool>>> _activities;
};

}  // namespace Game::Tools
