#pragma once

#include <cstdint>
#include <string>

#include "platform/core/frame_loop.h"

namespace Game {
class GameApplication;
}

// Ends a run once the level's scene has been drawn in `limit` frames, for timing a start-up from outside.
// It logs the first frame drawn at all, the first frame of the level's scene and the last one (with its
// draw calls), each with its frame number, its game time and the Unix time at which it was presented.
class MainSceneFrameLimit {
public:
    static constexpr const char* FIRST_DRAWN_FRAME_LOG = "RunGame: first frame drawn";
    static constexpr const char* FIRST_FRAME_LOG = "RunGame: first frame of MainScene drawn";
    static constexpr const char* LAST_FRAME_LOG = "RunGame: last frame of MainScene drew";

    MainSceneFrameLimit(Game::GameApplication& game, std::int64_t limit);

private:
    void AfterRender();
    void LogFrame(const std::string& what) const;

    Game::GameApplication& _game;
    std::int64_t _limit = 0;
    std::int64_t _drawn = 0;
    bool _anyDrawn = false;
    Platform::FrameHook _afterRender;
};
