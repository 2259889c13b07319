// Command line of the game: `pantrylab` plays, `pantrylab check` validates content, `pantrylab autoplay`
// lets the bot play, `pantrylab daily` shows a day's daily dish.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <iostream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "app/game_application.h"
#include "app/prefs_command.h"
#include "cli/analytics_sim_command.h"
#include "cli/autoplay_command.h"
#include "cli/check_command.h"
#include "cli/daily_command.h"
#include "cli/game_options.h"
#include "cli/number_checks.h"
#include "cli/report_command.h"
#include "cli/run_game.h"
#include "game/settings/content_reader.h"
#include "platform/services/network_reachability.h"
#include "platform/storage/paths.h"

namespace {

// 2147483647, the largest signed 32-bit value. The daily level is stored in a plain int, so a
// larger number has to be refused before it is converted.
constexpr std::int64_t MAX_COUNT = std::numeric_limits<std::int32_t>::max();
// 4294967295, the largest unsigned 32-bit value; --seed and --ad-seed accept whole numbers from 0
// up to it.
constexpr std::int64_t MAX_SEED = std::numeric_limits<std::uint32_t>::max();
// Longer than any real ad network takes to load, short enough to notice a typo.
constexpr double MAX_AD_LATENCY_SECONDS = 3600.0;

// A validator of whole numbers from `min` to `max`.
auto WholeNumber(std::int64_t min, std::int64_t max) {
    // CLI11 takes an empty string as valid and any other text as the error message. The limits are
    // captured by value because the check runs later, inside app.parse, when this call has long
    // returned.
    return [min, max](const std::string& text) { return CheckWholeNumber(text, min, max); };
}
// The counterpart of WholeNumber for fractions and seconds, with the same convention for the
// returned text.
auto DecimalNumber(double min, double max) {
    return [min, max](const std::string& text) { return CheckDecimalNumber(text, min, max); };
}

// A mistake on the command line: one line naming the flag, and exit code 2.
int UsageError(const std::string& message) {
    std::string line = message;
    // Parser messages may span several lines; turning each line break into a space keeps the
    // report on one line, so "a\nb" is printed as "a b".
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::cerr << "pantrylab: " << line << " (see pantrylab --help)\n";
    return 2;
}

}  // namespace

// Works in four stages: declare the options, parse them, check combinations that a single option's
// check can't see, then run one command. Mistakes on the command line return 2, exceptions from
// the later work return 1, and otherwise the command's own result is the exit code.
int main(int argc, char** argv) {
    CLI::App app{"Pantry Lab: a recipe-discovery puzzle game"};
    // Lets a subcommand hand options it doesn't know to the main command, so `pantrylab autoplay
    // --headless` works although --headless is declared here. Subcommands inherit the setting when
    // they are created, so it has to come before the add_subcommand calls.
    app.fallthrough();
    app.set_version_flag("--version", std::string("pantrylab ") + Game::GameApplication::APPLICATION_VERSION);
    GameOptions options;
    // Kept as optional text, apart from `options`, so that the code after parsing can tell a
    // missing option from a given one before it settles the real folders.
    std::optional<std::string> contentDir;
    std::optional<std::string> dataDir;
    app.add_flag("--headless", options.headless,
                 "No window and no audio; fixed 1/60 s frames, as fast as possible");
    app.add_option("--frames", options.frames, "Quit after N frames")->check(WholeNumber(1, MAX_COUNT));
    app.add_option("--quit-after-main-scene-frames", options.quitAfterMainSceneFrames,
                   "Quit once the level's scene has been drawn N times; logs the first with its time")
        ->check(WholeNumber(1, MAX_COUNT));
    app.add_option("--screenshot", options.screenshot, "Save the last frame to FILE.png");
    app.add_option("--data-dir", dataDir, "Folder for progress, settings and logs");
    app.add_option("--content", contentDir, "Content folder")->check(CLI::ExistingDirectory);
    app.add_option("--window", options.window, "Window size WxH")->check([](const std::string& text) {
        // The parsed size is used only to decide whether the text is valid: "540x960" gives an
        // empty string and is accepted.
        return ParseWindowSize(text) ? std::string() : "expected WxH, e.g. 540x960";
    });
    app.add_option("--seed", options.seed, "Seed of the game's random source")
        ->check(WholeNumber(0, MAX_SEED));
    app.add_option("--remote-settings-url", options.remoteSettingsUrl,
                   "Remote settings address (https://, or http:// to this machine)");
    // The pointer is kept so that the ClickHouse option below can name this one as its opposite.
    CLI::Option* analyticsUrl =
        app.add_option("--analytics-url", options.analyticsUrl,
                       "Analytics collector address (https://, or http:// to this machine)");
    // Giving both analytics addresses is a parse error because of `excludes`, so the program stops
    // with exit code 2 instead of choosing one of them.
    app.add_option("--analytics-clickhouse", options.analyticsClickHouseUrl,
                   "Upload analytics to this ClickHouse server's HTTP interface instead (same rule)")
        ->excludes(analyticsUrl);
    app.add_option("--analytics-clickhouse-table", options.analyticsClickHouseTable,
                   "The table for --analytics-clickhouse (default pantrylab.events)");
    app.add_option("--ad-fill-rate", options.adNetwork.fillRate,
                   "Simulated ad network: share of loads that bring an ad (0 to 1)")
        ->check(DecimalNumber(0.0, 1.0));
    app.add_option("--ad-latency-min", options.adNetwork.loadLatencyMinSeconds,
                   "Simulated ad network: shortest load time in seconds")
        ->check(DecimalNumber(0.0, MAX_AD_LATENCY_SECONDS));
    app.add_option("--ad-latency-max", options.adNetwork.loadLatencyMaxSeconds,
                   "Simulated ad network: longest load time in seconds")
        ->check(DecimalNumber(0.0, MAX_AD_LATENCY_SECONDS));
    // Stored as text and turned into a mode only after parsing. The check uses the same parser, so
    // a text that gets through converts later as well.
    std::optional<std::string> adReachability;
    app.add_option("--ad-network-reachability", adReachability,
                   "Simulated ad network: system, online or offline")
        ->check([](const std::string& text) {
            return Platform::ParseNetworkReachabilityMode(text) ? std::string()
                                                                : "expected system, online or offline";
        });
    app.add_option("--ad-seed", options.adNetwork.seed,
                   "Simulated ad network: seed of its fills and latencies (default: --seed)")
        ->check(WholeNumber(0, MAX_SEED));

    CLI::App* check = app.add_subcommand("check", "Validate a content folder and exit 0 or 1");
    CLI::App* daily = app.add_subcommand("daily", "Print a day's daily dish and its shortest plan");
    std::optional<std::string> dailyDate;
    daily->add_option("--date", dailyDate, "The day, YYYY-MM-DD (default: today, local time)")
        ->check([](const std::string& text) {
            // Only tests the text; the date itself is parsed again when the daily command runs.
            return Game::Daily::CalendarDate::Parse(text) ? std::string()
                                                          : "expected a day as YYYY-MM-DD, e.g. 2027-01-01";
        });
    int dailyLevel = 1;
    daily->add_option("--level", dailyLevel, "The player's level the dish follows (default 1)")
        ->check(WholeNumber(1, MAX_COUNT));
    CLI::App* prefs =
        app.add_subcommand("prefs", "Show or wipe the stored progress: list | get KEY | delete-all [--yes]");
    // Collects the bare words in order: `prefs get KEY` gives {"get", "KEY"}. A word starting with
    // dashes would be read as an option, which is why --yes is declared separately below.
    std::vector<std::string> prefsArgs;
    prefs->add_option("words", prefsArgs, "list, get KEY or delete-all");
    bool prefsYes = false;
    prefs->add_flag("--yes", prefsYes, "delete-all without asking");
    CLI::App* autoplay = app.add_subcommand(
        "autoplay",
        "Play levels with a bot that taps and drags like a player; exit 0 when all are completed");
    Game::Autoplay::AutoplaySettings autoplaySettings;
    autoplay->add_option("--levels", autoplaySettings.levels, "Levels to play (default 3)")
        ->check(WholeNumber(1, MAX_COUNT));
    // The pointer is kept because the stored number alone can't show whether the user typed it;
    // the --hints-only default further down depends on that.
    CLI::Option* frameBudget =
        autoplay
            ->add_option("--frame-budget", autoplaySettings.levelFrameBudget,
                         "Frames a level may take before the bot gives up (default 12000; 200000 with "
                         "--hints-only)")
            ->check(WholeNumber(1, MAX_COUNT));
    autoplay->add_flag("--hints-only", autoplaySettings.hintsOnly,
                       "Play from the hints alone: press the hint button and cook what glows, watching "
                       "rewarded ads for the hints beyond the free ones");
    std::optional<std::string> phaseScreenshots;
    autoplay->add_option("--screenshots", phaseScreenshots,
                         "Save a screenshot of each phase of play, the first time it shows, into DIR");
    autoplay->add_flag("--daily", autoplaySettings.playDailyDish,
                       "Tap the header's daily button first and play today's daily dish");
    autoplay->add_flag("--free-kitchen", autoplaySettings.chooseFreeKitchen,
                       "At the ending, choose the free kitchen instead of keeping on cooking");
    std::optional<std::string> settingsScreenshots;
    autoplay->add_option(
        "--settings-screenshots", settingsScreenshots,
        "Instead of playing, open the settings window and save it, in normal and large text, into DIR");
    bool autoplayTrace = false;
    autoplay->add_flag("--trace", autoplayTrace, "Describe every gesture of the bot on standard error");
    CLI::App* report = app.add_subcommand(
        "report", "Write the designers' report (one self-contained HTML page) from a ClickHouse server");
    // Has no useful default, so its option is marked as required. The two strings below keep their
    // initial values unless their options are given.
    std::string reportUrl;
    std::string reportTable = "pantrylab.events";
    std::string reportOut = "report.html";
    report->add_option("--clickhouse", reportUrl, "The ClickHouse server's HTTP address")->required();
    report->add_option("--table", reportTable, "The events table (default pantrylab.events)");
    report->add_option("--out", reportOut, "Where the page goes (default report.html)");
    CLI::App* sim = app.add_subcommand(
        "analytics-sim", "Send the events of synthetic players to ClickHouse and print the ingestion rate");
    AnalyticsSimSettings simSettings;
    sim->add_option("--installs", simSettings.installs, "Installations to simulate (default 1000)")
        ->check(CLI::PositiveNumber);
    sim->add_option("--days", simSettings.days, "Days of play (default 30)")->check(CLI::Range(1, 3650));
    sim->add_option("--clickhouse", simSettings.clickHouseUrl, "The ClickHouse server's HTTP address")
        ->required();
    sim->add_option("--table", simSettings.table, "The events table (default pantrylab.events)");
    sim->add_option("--seed", simSettings.seed, "Seed of the players (default 1)");
    sim->add_option("--batch-rows", simSettings.batchRows, "Rows in one INSERT (default 20000)")
        ->check(CLI::Range(1, 10'000'000));
    sim->add_option("--threads", simSettings.threads, "Senders at once (default 4)")
        ->check(CLI::Range(1, 64));
    // The help and version requests derive from CLI::ParseError, so their handlers have to stand
    // before it; otherwise `--help` would be reported as a mistake with exit code 2. For these
    // requests app.exit prints the text and returns 0.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& request) {
        return app.exit(request);
    } catch (const CLI::CallForAllHelp& request) {
        return app.exit(request);
    } catch (const CLI::CallForVersion& request) {
        return app.exit(request);
    } catch (const CLI::ParseError& error) {
        // Unknown options, missing required ones and values refused by a check all arrive here,
        // and all give exit code 2 in place of CLI11's own codes.
        return UsageError(error.what());
    }
    // Stands before the choice of command, so the pair is refused with any subcommand and not just
    // when playing.
    if (options.screenshot && options.headless) {
        return UsageError(
            "--screenshot needs drawn frames; leave out --headless "
            "(SDL_VIDEODRIVER=offscreen draws without a display)");
    }
    // Each limit was checked alone while parsing; their order can be compared only when both were
    // given. A minimum of 2 with a maximum of 1 is refused, while 2 with 2 is accepted and makes
    // the range a single value.
    if (options.adNetwork.loadLatencyMinSeconds && options.adNetwork.loadLatencyMaxSeconds &&
        *options.adNetwork.loadLatencyMaxSeconds < *options.adNetwork.loadLatencyMinSeconds) {
        return UsageError("--ad-latency-max is less than --ad-latency-min");
    }
    if (contentDir) {
        std::error_code error;
        const std::filesystem::path catalog =
            std::filesystem::path(*contentDir) / Game::Settings::ContentReader::INGREDIENTS_FILE;
        // The overload with an error code returns false on a file system error instead of
        // throwing. That matters here because the handler for std::exception begins only further
        // down, so an exception would leave main.
        if (!std::filesystem::exists(catalog, error)) {
            return UsageError("--content " + *contentDir + ": this folder has no " +
                              std::string(Game::Settings::ContentReader::INGREDIENTS_FILE) +
                              "; give the game's content folder");
        }
    }

    // From here on, a failure thrown by a command or by the folder lookup becomes one message on
    // standard error and exit code 1.
    try {
        std::filesystem::path bundled = PANTRYLAB_CONTENT_DIR;
        options.contentDir = Platform::Paths::ContentDirectory(contentDir, bundled);
        // Each command returns from its own branch, so the order of these tests decides if more
        // than one subcommand was given. The commands up to prefs don't use options.dataDir, which
        // is why it is filled in only after them.
        if (sim->parsed()) {
            return RunAnalyticsSimCommand(simSettings, std::cout, std::cerr);
        }
        if (report->parsed()) {
            return RunReportCommand(reportUrl, reportTable, reportOut, std::cerr);
        }
        if (check->parsed()) {
            return RunCheckCommand(options.contentDir, std::cout, std::cerr);
        }
        if (daily->parsed()) {
            // The option's check has already accepted this text, so parsing it again yields a
            // value to dereference. Without --date the day comes from the clock.
            const Game::Daily::CalendarDate date = dailyDate
                                                       ? *Game::Daily::CalendarDate::Parse(*dailyDate)
                                                       : Game::Daily::CalendarDate::Today(Platform::Clock());
            return RunDailyCommand(options.contentDir, date, dailyLevel, std::cout, std::cerr);
        }
        if (prefs->parsed()) {
            // Puts the flag back among the words, so the command gets everything in one list:
            // {"delete-all"} becomes {"delete-all", "--yes"}.
            if (prefsYes) {
                prefsArgs.push_back("--yes");
            }
            // Stays empty without --data-dir, so the command can tell that no folder was named.
            std::optional<std::filesystem::path> prefsDir;
            if (dataDir) {
                prefsDir = *dataDir;
            }
            return RunPrefsCommand(prefsDir, prefsArgs, std::cin, std::cout, std::cerr);
        }
        // These options belong to the main command and reach it through the fallthrough, so
        // `autoplay --frames 100` parses and has to be refused here. When both are given, the
        // message names --frames.
        if (autoplay->parsed() && (options.frames || options.quitAfterMainSceneFrames)) {
            return UsageError(std::string("autoplay: ") +
                              (options.frames ? "--frames" : "--quit-after-main-scene-frames") +
                              " does not apply; a level's frames are limited by --frame-budget");
        }
        // Asks whether the option was typed, not what number it holds: an explicit `--frame-budget
        // 12000` stays as it is even though it equals the ordinary default.
        if (autoplay->parsed() && autoplaySettings.hintsOnly && frameBudget->count() == 0) {
            autoplaySettings.levelFrameBudget =
                Game::Autoplay::AutoplaySettings::HINTS_ONLY_LEVEL_FRAME_BUDGET;
        }
        if (autoplay->parsed() && (phaseScreenshots || settingsScreenshots) && options.headless) {
            return UsageError(
                "autoplay: --screenshots needs drawn frames; leave out --headless "
                "(SDL_VIDEODRIVER=offscreen draws without a display)");
        }
        // Without the option, the reachability already in the ad network settings stays in force.
        if (adReachability) {
            options.adNetwork.reachability = Platform::ParseNetworkReachabilityMode(*adReachability);
        }
        // Only playing, by hand or by the bot, gets this far, so the other commands return without
        // resolving the data folder.
        options.dataDir = Platform::Paths::DataDirectory(dataDir);
        if (autoplay->parsed()) {
            if (autoplayTrace) {
                // Standard error keeps the gesture trace apart from what the command writes to
                // standard output.
                autoplaySettings.trace = &std::cerr;
            }
            // Both folders are passed as optionals, so an empty one tells the command that its
            // flag was not given.
            std::optional<std::filesystem::path> screenshotFolder;
            if (phaseScreenshots) {
                screenshotFolder = *phaseScreenshots;
            }
            std::optional<std::filesystem::path> settingsFolder;
            if (settingsScreenshots) {
                settingsFolder = *settingsScreenshots;
            }
            return RunAutoplayCommand(options, autoplaySettings, screenshotFolder, std::cout, std::cerr,
                                      settingsFolder);
        }
        // No subcommand is required, so plain `pantrylab` parses without one and ends up here.
        return RunGame(options);
    } catch (const std::exception& error) {
        // Exit code 1 stands for a failure while running, which scripts can tell from the 2 of a
        // mistyped command line.
        std::cerr << "pantrylab: " << error.what() << "\n";
        return 1;
    }
}
