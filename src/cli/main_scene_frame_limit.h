#pragma once

#include <cstdint>

#include "platform/core/frame_loop.h"

namespace Game {
class GameApplication;
}

// Ends a run once the level's scene has been drawn in `limit` frames, for timing a start-up from outside.
// The first of those frames is logged with its frame number, its game time and the Unix time at which it
// was presented.
class MainSceneFrameLimit {
public:
    static constexpr const char* FIRST_FRAME_LOG = "RunGame: first frame of MainScene drawn";

    MainSceneFrameLimit(Game::GameApplication& game, std::int64_t limit);

private:
    void AfterRender();

    Game::GameApplication& _game;
    std::int64_t _limit = 0;
    std::int64_t _drawn = 0;
    Platform::FrameHook _afterRender;
};
