// The game in a browser page. The page's shell (web/index.html) mounts the player's data folder at
// /data, preloads the content at /content and passes the page's query as arguments: "--autoplay=N"
// lets the bot play N levels, "--seed=N" seeds the game, "--analytics=URL" uploads the analytics events
// to a collector on this machine (the page passes no other). The page reads the game's state with
// PantryLabState().
#include <emscripten.h>

#include <charconv>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/autoplay/autoplay.h"
#include "cli/run_game.h"
#include "platform/core/log.h"
#include "web/page_state.h"

namespace {

struct Page {
    std::unique_ptr<Game::GameApplication> game;
    std::unique_ptr<Game::Autoplay::Autoplay> bot;
    Platform::FrameHook firstMainSceneFrame;
    std::string state;
};

Page page;

constexpr std::string_view ANALYTICS_ARGUMENT = "--analytics=";

std::optional<std::uint32_t> NumberAfter(std::string_view argument, std::string_view name) {
    if (argument.substr(0, name.size()) != name) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    const std::string_view digits = argument.substr(name.size());
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return value;
}

// Tells the page once when the level's scene has been drawn for the first time.
void WatchFirstMainSceneFrame() {
    page.firstMainSceneFrame = page.game->Engine().Loop().Add(Platform::FramePhase::EndOfFrame, [](float) {
        if (page.game->SceneScope() == nullptr) {
            return;
        }
        EM_ASM({
            if (Module.pantrylabMainSceneShown) {
                Module.pantrylabMainSceneShown();
            }
        });
        page.firstMainSceneFrame = {};
    });
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* PantryLabState() {
    nlohmann::json state = page.game ? Web::DescribeGame(*page.game) : nlohmann::json::object();
    if (page.bot) {
        state["autoplay"] = {{"done", page.bot->Done()},
                             {"levelsCompleted", page.bot->LevelsCompleted()},
                             {"failure", page.bot->Failure()}};
    }
    page.state = state.dump();
    return page.state.c_str();
}

int main(int argc, char** argv) {
    static Platform::ConsoleLogSink console;
    static auto consoleAttached = Platform::Log::Attach(console);

    GameOptions options;
    options.contentDir = "/content";
    options.dataDir = "/data";
    std::optional<std::uint32_t> autoplayLevels;
    for (int index = 1; index < argc; ++index) {
        const std::string_view argument = argv[index];
        if (auto levels = NumberAfter(argument, "--autoplay=")) {
            autoplayLevels = levels;
        } else if (auto seed = NumberAfter(argument, "--seed=")) {
            options.seed = seed;
        } else if (argument.starts_with(ANALYTICS_ARGUMENT)) {
            options.analyticsUrl = std::string(argument.substr(ANALYTICS_ARGUMENT.size()));
        } else {
            std::cerr << "pantrylab: ignoring the page argument '" << argument
                      << "' (known: autoplay=N, seed=N, analytics=URL)\n";
        }
    }
    try {
        page.game = CreateGame(options, std::cerr);
        if (!page.game) {
            return 1;
        }
        if (autoplayLevels && *autoplayLevels > 0) {
            Game::Autoplay::AutoplaySettings settings;
            settings.levels = static_cast<int>(*autoplayLevels);
            page.bot = std::make_unique<Game::Autoplay::Autoplay>(*page.game, settings, std::cout);
        }
        WatchFirstMainSceneFrame();
        // Hands the loop to the page's animation frames; does not return.
        page.game->Run(std::nullopt);
    } catch (const std::exception& error) {
        std::cerr << "pantrylab: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
