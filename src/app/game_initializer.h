#pragma once

#include "platform/services/social_sdk.h"

namespace Game {

// Starts the social network's SDK. The project scope creates one, eagerly, when it is built.
class GameInitializer {
public:
    // Initialises `socialSdk` (without callbacks); the SDK must outlive nothing here.
    explicit GameInitializer(Platform::ISocialSdk& socialSdk);
    GameInitializer(const GameInitializer&) = delete;
    GameInitializer& operator=(const GameInitializer&) = delete;
};

}  // namespace Game
