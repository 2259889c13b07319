// A hint as the player asks for it in the running game: the hint service gathers the inventory and the
// unfinished goals, plans the next cook and shows it (glows, description line). Measured on the shipped
// catalog and on one of over 3,000 recipes (renamed copies of the shipped one), each at the level whose
// shortest plan has the most cooks, once the free hints are spent on the first cook's three steps, so
// that every request computes the hint and shows its whole recipe again.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "app/game_application.h"
#include "game/misc/player_profile.h"
#include "game/settings/content_loader.h"
#include "game/ui/hint_service.h"
#include "scaled_content.h"

namespace {

constexpr int MIN_RECIPES = 3000;
constexpr int LOAD_LIMIT_FRAMES = 900;
constexpr int SETTLE_FRAMES = 30;

void BM_HintInTheGame(benchmark::State& state) {
    Game::Settings::GameContent shipped = Game::Settings::ContentLoader::Load(PANTRYLAB_CONTENT_DIR);
    shipped.ingredients.Initialize();
    shipped.recipes.Initialize();
    const int recipes = static_cast<int>(shipped.recipes.Count());
    const int copies = state.range(0) == 0 ? 1 : (MIN_RECIPES + recipes - 1) / recipes;
    const BenchContent::ScaledContent content(copies);
    {
        const Game::GameApplicationSettings settings = content.FreshHeadlessRun();
        // The scaled catalog keeps the shipped levels.
        const int levelIndex = BenchContent::FullestLevel(shipped) - 1;
        const Game::GameApplication::ServiceFactory makeDefault =
            Game::GameApplication::CreateDefaultServices(settings);
        Game::GameApplication game(settings, [&](Platform::Engine& engine) {
            Game::GameServices services = makeDefault(engine);
            services.preferences->SetInt(Game::Misc::PlayerProfile::CURRENT_LEVEL_INDEX_KEY, levelIndex);
            return services;
        });
        for (int frame = 0; frame < LOAD_LIMIT_FRAMES && game.SceneScope() == nullptr; ++frame) {
            game.Run(1);
        }
        if (game.SceneScope() == nullptr) {
            throw std::runtime_error("the level's scene did not load");
        }
        game.Run(SETTLE_FRAMES);
        auto& hints = game.SceneScope()->Container().Resolve<Game::Ui::HintService>();
        for (int step = 0; step < Game::Ui::HintService::MAX_STEPS; ++step) {
            hints.RequestHint();
        }
        for (auto _ : state) {
            hints.RequestHint();
        }
        state.counters["recipes"] = static_cast<double>(recipes * copies);
        state.SetLabel("level " + std::to_string(levelIndex + 1));
        game.Shutdown();
    }
}
BENCHMARK(BM_HintInTheGame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
