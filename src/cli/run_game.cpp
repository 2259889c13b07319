/*
 * Builds the game from the command-line options and runs it from start to process exit. CreateGame
 * translates options into settings and reports content errors; RunGame adds the log, the signal
 * handling and the optional frame limit around the main loop. A signal only sets a flag, which a
 * hook in the loop's input phase turns into a normal quit.
 */
#include "cli/run_game.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>

#include "app/game_application.h"
#include "cli/main_scene_frame_limit.h"
#include "cli/run_log.h"
#include "game/settings/content_error.h"
#include "platform/core/log.h"

namespace {

// Set by SIGINT or SIGTERM; the next frame ends the run, so shut-down stays orderly.
std::atomic<bool> quitSignalled{false};

// Storing a flag is about all a signal handler may do; calling into the game from here could
// interrupt it halfway through a change.
extern "C" void OnQuitSignal(int /*signal*/) {
    quitSignalled.store(true);
}

}  // namespace

std::unique_ptr<Game::GameApplication> CreateGame(const GameOptions& options, std::ostream& err) {
    Game::GameApplicationSettings settings;
    settings.contentDir = options.contentDir;
    settings.dataDir = options.dataDir;
    settings.headless = options.headless;
    // A window option that does not parse leaves the default size in place.
    if (auto size = ParseWindowSize(options.window)) {
        settings.windowSize = *size;
    }
    // A screenshot is saved after the loop has ended, so it needs the last frame kept.
    settings.keepLastFrame = options.keepLastFrame || options.screenshot.has_value();
    settings.remoteSettingsUrl = options.remoteSettingsUrl;
    settings.analyticsUrl = options.analyticsUrl;
    settings.analyticsClickHouseUrl = options.analyticsClickHouseUrl;
    settings.analyticsClickHouseTable = options.analyticsClickHouseTable;
    settings.adNetwork = options.adNetwork;
    settings.seed = options.seed;

    std::unique_ptr<Game::GameApplication> game;
    try {
        game = std::make_unique<Game::GameApplication>(
            settings, Game::GameApplication::CreateDefaultServices(settings));
    } catch (const Game::Settings::ContentError& error) {
        err << error.what() << "\n";
        return nullptr;
    }
    return game;
}

int RunGame(const GameOptions& options) {
    Platform::ConsoleLogSink console;
    // Attached before the game is created, so that messages from loading reach the log file too.
    RunLog log(options.dataDir, console);

    std::unique_ptr<Game::GameApplication> game = CreateGame(options, std::cerr);
    if (!game) {
        return 1;
    }

    std::signal(SIGINT, OnQuitSignal);
    std::signal(SIGTERM, OnQuitSignal);
    Platform::FrameHook quitHook = game->Engine().Loop().Add(Platform::FramePhase::Input, [&game](float) {
        if (quitSignalled.load()) {
            game->Quit();
        }
    });
    std::optional<MainSceneFrameLimit> mainSceneLimit;
    if (options.quitAfterMainSceneFrames) {
        mainSceneLimit.emplace(*game, *options.quitAfterMainSceneFrames);
    }
    game->Run(options.frames);
    // The hook refers to `game`, so it is removed before the game is destroyed.
    quitHook.Reset();

    int exitCode = 0;
    // Done before Shutdown, while the engine is still up. A failure only changes the exit code,
    // and the shut-down goes ahead.
    if (options.screenshot && !game->Engine().SaveScreenshot(*options.screenshot)) {
        exitCode = 1;
    }
    if (!game->Shutdown()) {
        exitCode = 1;
    }
    // Everything is saved and flushed; the services close in order, the devices stay to the system.
    game->Engine().LeaveDevicesToTheSystem();
    game.reset();
    // _Exit runs no destructors and flushes no streams, so buffered output would be lost without
    // these calls.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::_Exit(exitCode);
}
