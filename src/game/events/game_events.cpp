#include "game/events/game_events.h"

namespace Game::Events {

Platform::Subject<std::string>& GameEvents::OnGroupRecieved() {
    // Created on first use, so it exists before any static object of another file can subscribe.
    static Platform::Subject<std::string> onGroupRecieved;
    return onGroupRecieved;
}

}  // namespace Game::Events
