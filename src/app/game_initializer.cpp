/*
 * Constructing the object is the whole job: the SDK is initialised once and no reference is kept.
 */
#include "app/game_initializer.h"

namespace Game {

GameInitializer::GameInitializer(Platform::ISocialSdk& socialSdk) {
    socialSdk.Init();
}

}  // namespace Game
