/*
 * Runs the game under a bot and turns the outcome into console lines and an exit code. The log is
 * set up first, then the game is created, and after that the run takes one of two paths: settings
 * pictures and an early exit, or a played run whose phase or hint pictures are checked afterwards.
 * Two flags travel down the played path: `completed` is the bot's verdict and `saved` covers
 * pictures and shutdown, and exit code 0 needs both.
 */
#include "cli/autoplay_command.h"
#include "cli/run_game.h"
#include "cli/run_log.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <memory>

#include "app/autoplay/cookbook_tour.h"
#include "app/autoplay/hint_step_screenshots.h"
#include "app/autoplay/phase_screenshots.h"
#include "app/autoplay/settings_screenshots.h"
#include "app/game_application.h"
#include "platform/core/log.h"

namespace {

// The bot's lines own standard output; of the game's log only warnings and errors reach the console
// (the whole log goes to the data folder's file, as in every run).
class AutoplayConsoleSink final : public Platform::ILogSink {
public:
    explicit AutoplayConsoleSink(std::ostream& err) : _err(err) {}
    void Write(Platform::LogLevel level, std::string_view message) override {
        if (level != Platform::LogLevel::Info) {
            _err << Platform::EscapeControlCharacters(message) << std::endl;
        }
    }

private:
    std::ostream& _err;
};

}  // namespace

int RunAutoplayCommand(const GameOptions& options, Game::Autoplay::AutoplaySettings autoplay,
                       const std::optional<std::filesystem::path>& phaseScreenshots, std::ostream& out,
                       std::ostream& err, const std::optional<std::filesystem::path>& settingsScreenshots) {
    // Declared before the log that is given it, so it is destroyed after that log.
    AutoplayConsoleSink console(err);
    RunLog log(options.dataDir, console);

    GameOptions run = options;
    // Both kinds of picture folder switch this on, and a true set by the caller stays true. The
    // caller's options are left alone because the change is made on a copy.
    run.keepLastFrame = run.keepLastFrame || phaseScreenshots.has_value() || settingsScreenshots.has_value();
    std::unique_ptr<Game::GameApplication> game = CreateGame(run, err);
    if (!game) {
        return 1;
    }
    std::unique_ptr<Game::Autoplay::PhaseScreenshots> shots;
    std::unique_ptr<Game::Autoplay::HintStepScreenshots> hintShots;
    // At most one of the two helpers exists: a hints-only run gets `hintShots` and leaves the
    // bot's settings untouched, while `shots` also changes how the bot plays.
    if (phaseScreenshots && autoplay.hintsOnly) {
        hintShots = std::make_unique<Game::Autoplay::HintStepScreenshots>(*game, *phaseScreenshots);
    } else if (phaseScreenshots) {
        shots = std::make_unique<Game::Autoplay::PhaseScreenshots>(*game, *phaseScreenshots);
        // Raises the look time but never shortens it: 0 becomes 30, while 50 stays 50.
        autoplay.resultLookFrames = std::max(autoplay.resultLookFrames, SCREENSHOT_RESULT_LOOK_FRAMES);
        autoplay.repeatIntermediateCook = true;
    }

    if (settingsScreenshots) {
        // The pictures end the run: the bot does not play after them.
        bool saved = true;
        for (const std::string& problem :
             Game::Autoplay::SettingsScreenshots::Take(*game, *settingsScreenshots)) {
            err << "autoplay: " << problem << "\n";
            saved = false;
        }
        // Shutdown stands first in the condition so that it also runs when a picture failed.
        return game->Shutdown() && saved ? 0 : 1;
    }
    bool completed = false;
    std::int64_t frames = 0;
    int levels = 0;
    int hintPresses = 0;
    int rewardedAds = 0;
    {
        // The bot lives only in this block, so its figures are copied out for the summary and it
        // is gone before the game shuts down.
        Game::Autoplay::Autoplay bot(*game, autoplay, out);
        completed = bot.Run();
        frames = bot.Frames();
        levels = bot.LevelsCompleted();
        hintPresses = bot.HintPresses();
        rewardedAds = bot.RewardedAdsWatched();
        for (const std::string& note : bot.Notes()) {
            err << "autoplay: note: " << note << "\n";
        }
        if (!completed) {
            err << "autoplay: " << bot.Failure() << "\n";
        }
    }
    bool saved = true;
    // The tour follows only a completed run and needs the folder of `shots`, so it comes before
    // `shots` is released.
    if (shots && completed) {
        Game::Autoplay::CookbookTour tour(*game);
        for (const std::string& problem : tour.Run(shots->Folder())) {
            err << "autoplay: " << problem << "\n";
            saved = false;
        }
    }
    if (shots) {
        for (const std::string& problem : shots->Problems()) {
            err << "autoplay: " << problem << "\n";
            saved = false;
        }
        // Released here because the helper was built on the game, which is shut down below.
        shots.reset();
    }
    if (hintShots) {
        for (const std::string& problem : hintShots->Problems()) {
            err << "autoplay: " << problem << "\n";
            saved = false;
        }
        hintShots.reset();
    }
    // Needs the running engine, so it comes before Shutdown; it is taken after the tour.
    if (options.screenshot && !game->Engine().SaveScreenshot(*options.screenshot)) {
        saved = false;
    }
    saved = game->Shutdown() && saved;
    if (completed && autoplay.hintsOnly) {
        out << "autoplay: played from the hints alone: " << hintPresses << " presses of the hint button, "
            << rewardedAds << " rewarded ads watched" << std::endl;
    }
    // The summary depends on the bot alone: a run with all levels done but one picture missing
    // prints it and still returns 1.
    if (completed) {
        out << "autoplay: completed " << levels << " levels in " << frames << " frames" << std::endl;
    }
    return completed && saved ? 0 : 1;
}
