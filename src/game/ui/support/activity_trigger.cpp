#include "game/ui/support/activity_trigger.h"

namespace Game::Tools {

Platform::ReactiveProperty<bool>& ActivityTrigger::AddActivity(bool initial) {
    _activities.push_back(std::make_unique<Platform::ReactiveProperty<bool>>(initial));
    return *_activities.back();
}

void ActivityTrigger::SetAll(bool active) {
    // Indexed: a subscriber may ask for another value of this object while it is being notified.
    for (std::size_t i = 0; i < _activities.size(); ++i) {
        _activities[i]->SetValue(active);
    }
}

}  // namespace Game::Tools
