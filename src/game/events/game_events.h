#pragma once

#include <string>

#include "platform/reactive/subject.h"

namespace Game::Events {

// Application-wide callbacks that live outside the level messengers.
class GameEvents {
public:
    GameEvents() = delete;

    // Called once per installation with the player's test group, when start-up first records it.
    // Handlers subscribe (and end by disposing the subscription); start-up checks SubscriberCount()
    // and skips the call when nobody listens.
    static Platform::Subject<std::string>& OnGroupRecieved();
};

}  // namespace Game::Events
