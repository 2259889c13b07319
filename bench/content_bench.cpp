// Content at scale: the shipped catalog copied ×1, ×10 and ×100 under renamed ids into a content folder
// of its own (the levels stay as they are), and what reading it, checking it and starting the game on it
// cost in processor time. Each figure also reports its ratio to the ×1 figure of the same run ("x1_ratio");
// the checker reports its ratio to the time to read the same catalog ("read_ratio").
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/game_application.h"
#include "cli/check_command.h"
#include "game/settings/content_checker.h"
#include "game/settings/content_loader.h"
#include "scaled_content.h"

namespace {

using BenchContent::ScaledContent;

// Processor time of the whole process (loader threads included): the machine may be busy with other
// work, which wall time would count.
double ProcessSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Processor seconds per run of `work` on the catalog of `copies`, with the ratio counters.
void Measure(benchmark::State& state, const std::string& figure,
             const std::function<void(const ScaledContent&)>& work) {
    static std::map<std::string, double> perRun;  // figure@copies -> seconds
    const int copies = static_cast<int>(state.range(0));
    const ScaledContent content(copies);
    double seconds = 0.0;
    for (auto _ : state) {
        const double start = ProcessSeconds();
        work(content);
        seconds += ProcessSeconds() - start;
    }
    const double mean = seconds / static_cast<double>(state.iterations());
    perRun[figure + "@" + std::to_string(copies)] = mean;
    if (auto base = perRun.find(figure + "@1"); base != perRun.end()) {
        state.counters["x1_ratio"] = mean / base->second;
    }
    if (auto read = perRun.find("read@" + std::to_string(copies));
        figure == "check" && read != perRun.end()) {
        state.counters["read_ratio"] = mean / read->second;
    }
}

void BM_ContentRead(benchmark::State& state) {
    Measure(state, "read", [](const ScaledContent& content) {
        benchmark::DoNotOptimize(Game::Settings::ContentLoader::Load(content.Root()));
    });
}
BENCHMARK(BM_ContentRead)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

// The catalog checker: every file read, every record checked, every level planned.
void BM_ContentCheck(benchmark::State& state) {
    Measure(state, "check", [](const ScaledContent& content) {
        const Game::Settings::ContentReport report = Game::Settings::ContentChecker().Check(content.Root());
        if (report.HasErrors() || report.plans.size() != report.levelCount) {
            throw std::runtime_error("the scaled catalog does not check: " + report.issues.front().message);
        }
    });
}
BENCHMARK(BM_ContentCheck)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

// `pantrylab check` as a whole: the catalog, the service files, and the scenes and templates read by a
// headless game.
void BM_CheckCommand(benchmark::State& state) {
    Measure(state, "command", [](const ScaledContent& content) {
        std::ostringstream out;
        std::ostringstream err;
        if (RunCheckCommand(content.Root(), out, err) != 0) {
            throw std::runtime_error("check failed: " + err.str());
        }
    });
}
BENCHMARK(BM_CheckCommand)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

// Headless start-up until the level's scene is loaded, on a fresh data folder each time.
void BM_StartupToLevelScene(benchmark::State& state) {
    Measure(state, "startup", [](const ScaledContent& content) {
        {
            const Game::GameApplicationSettings settings = content.FreshHeadlessRun();
            Game::GameApplication game(settings, Game::GameApplication::CreateDefaultServices(settings));
            constexpr int LIMIT_FRAMES = 900;
            int frame = 0;
            for (; frame < LIMIT_FRAMES &&
                   game.Engine().Scenes().FindScene(Game::GameApplication::MAIN_SCENE_NAME) == nullptr;
                 ++frame) {
                game.Engine().Loop().Step(Platform::FrameLoop::FIXED_DELTA);
            }
            if (frame == LIMIT_FRAMES) {
                throw std::runtime_error("the level's scene did not load");
            }
        }
        std::filesystem::remove_all(content.DataFolder());
    });
}
BENCHMARK(BM_StartupToLevelScene)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
