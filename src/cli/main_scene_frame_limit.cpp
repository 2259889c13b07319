/*
 * Counts presented frames from a render hook, logs the milestones and asks the game to quit at the
 * limit.
 */
#include "cli/main_scene_frame_limit.h"

#include <chrono>
#include <cstdio>
#include <string>

#include "app/game_application.h"
#include "platform/core/log.h"

// The hook captures `this`, so the object must stay at its address, and the game must outlive it,
// while the hook is registered.
MainSceneFrameLimit::MainSceneFrameLimit(Game::GameApplication& game, std::int64_t limit)
    : _game(game), _limit(limit) {
    // Added after the engine's own render hook, so it runs once the frame has been presented.
    _afterRender = game.Engine().Loop().Add(Platform::FramePhase::Render, [this](float) { AfterRender(); });
}

void MainSceneFrameLimit::LogFrame(const std::string& what) const {
    const Platform::Clock& clock = _game.Engine().GetClock();
    const double unixTime =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    // snprintf cuts a longer text to 199 characters instead of overrunning the buffer.
    char line[200] = {};
    std::snprintf(line, sizeof line, "%s in frame %lld (%.3f s of game time) at Unix time %.6f", what.c_str(),
                  static_cast<long long>(clock.FrameCount()), clock.Time(), unixTime);
    Platform::Log::Info(line);
}

void MainSceneFrameLimit::AfterRender() {
    if (!_anyDrawn) {
        _anyDrawn = true;
        LogFrame(FIRST_DRAWN_FRAME_LOG);
    }
    // Frames without a scene scope do not count towards the limit.
    if (_game.SceneScope() == nullptr) {
        return;
    }
    if (++_drawn == 1) {
        LogFrame(FIRST_FRAME_LOG);
    }
    // Tested after the increment, so with a limit of 1 the same frame is logged as both first and
    // last; a limit of 0 acts the same.
    if (_drawn >= _limit) {
        const Platform::RenderStats& stats = _game.Engine().Renderer().Stats();
        LogFrame(std::string(LAST_FRAME_LOG) + " " + std::to_string(stats.drawCalls) + " draw calls, " +
                 std::to_string(stats.quads) + " quads, " +
                 std::to_string(static_cast<long long>(stats.pixelsFilled)) + " pixels filled");
        _game.Quit();
    }
}
