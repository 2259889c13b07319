#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/cooking/cooking_service.h"
#include "game/cooking/cooking_table.h"
#include "game/events/level_messenger.h"
#include "game/inventory/inventory.h"
#include "game/misc/level_state.h"
#include "game/misc/player_profile.h"
#include "game/quests/quest_manager.h"
#include "game/recipe_library/known_recipes_library.h"
#include "game/settings/game_settings.h"
#include "game/settings/ingredients.h"
#include "game/settings/levels.h"
#include "game/settings/recipes.h"
#include "platform/core/clock.h"
#include "platform/core/scheduler.h"
#include "platform/core/task_scope.h"
#include "platform/storage/memory_preference_store.h"

namespace Game::Testing {

// A small kitchen: three dishes from five ingredients and two tools, two levels.
//   salad = tomato + onion + knife (stored time 0, so 2 s)
//   soup  = water + onion + pot    (1 s)
//   sauce = tomato + salt + pot    (0.5 s)
//   ghost = salt + knife           (its result is missing from the catalog)
// Level 1: goals salad, soup. Level 2: goals sauce and an id the catalog lacks.
struct Catalog {
    Settings::Ingredients ingredients;
    Settings::Recipes recipes;
    Settings::Levels levels;
    Settings::GameSettings settings;

    // The catalog ingredient with this id (never nullptr in tests: a typo fails loudly).
    const Settings::IIngredient* Item(const std::string& id) const {
        const Settings::IIngredient* found = ingredients.GetIngredient(id);
        if (found == nullptr) {
            throw std::logic_error("test catalog has no ingredient " + id);
        }
        return found;
    }
    const Settings::IRecipe* Recipe(const std::string& id) const { return recipes.GetRecipe(id); }
};

inline std::unique_ptr<Catalog> MakeCatalog(float delayBeforeRecipeShow = 1.5f,
                                            float delayBeforeLevelCompleteShow = 0.5f) {
    using Settings::Ingredient;
    std::vector<Ingredient> table;
    for (const char* id : {"tomato", "onion", "water", "salt", "salad", "soup", "sauce"}) {
        table.emplace_back(id, std::string("Name of ") + id, false, "", "");
    }
    table.emplace_back("knife", "Knife", true, "", "");
    table.emplace_back("pot", "Pot", true, "", "");
    std::vector<Settings::Recipe> recipes;
    recipes.emplace_back("salad", std::vector<std::string>{"tomato", "onion", "knife"}, "salad", "", 0.0f);
    recipes.emplace_back("soup", std::vector<std::string>{"water", "onion", "pot"}, "soup", "", 1.0f);
    recipes.emplace_back("sauce", std::vector<std::string>{"tomato", "salt", "pot"}, "sauce", "", 0.5f);
    recipes.emplace_back("ghost", std::vector<std::string>{"salt", "knife"}, "nowhere", "", 0.5f);
    std::vector<Settings::LevelSettings> levels;
    levels.emplace_back(std::vector<std::string>{"salad", "soup"},
                        std::vector<std::string>{"tomato", "onion", "water", "knife", "pot"});
    levels.emplace_back(std::vector<std::string>{"sauce", "missing"},
                        std::vector<std::string>{"tomato", "salt", "unknown", "pot"});
    auto catalog = std::make_unique<Catalog>(
        Catalog{Settings::Ingredients(std::move(table), Ingredient("trash", "Trash", false, "", "")),
                Settings::Recipes(std::move(recipes)), Settings::Levels(std::move(levels)),
                Settings::GameSettings(2.0f, delayBeforeRecipeShow, delayBeforeLevelCompleteShow, 0.25f)});
    catalog->ingredients.Initialize();
    catalog->recipes.Initialize();
    return catalog;
}

// Frames the way the frame loop runs them: coroutines, then timers, then end-of-frame waits.
struct FrameDriver {
    Platform::Clock clock;
    Platform::Scheduler scheduler{clock};

    void Frame(float delta = 1.0f / 60.0f) {
        clock.BeginFrame(delta, clock.RealtimeSinceStartup() + delta);
        scheduler.RunFrameWaits();
        scheduler.RunTimers();
        scheduler.RunEndOfFrameWaits();
    }
    void Frames(int count, float delta = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i) {
            Frame(delta);
        }
    }
    // Runs frames of `delta` until `seconds` of game time have passed.
    void RunFor(double seconds, float delta = 1.0f / 60.0f) {
        const double end = clock.Time() + seconds;
        while (clock.Time() < end - 1e-9) {
            Frame(delta);
        }
    }
};

// The gameplay model of one level, built in the scene scope's order; End() is the scope's end. With
// `resumed`, the level starts from that state's items and reached goals.
struct LevelScope {
    LevelScope(const Catalog& catalog, Misc::PlayerProfile& profile, Platform::IPreferenceStore& preferences,
               FrameDriver& frames, const Misc::LevelState* resumed = nullptr)
        : tasks(frames.scheduler),
          inventory(catalog.ingredients,
                    resumed != nullptr ? resumed->inventory : profile.CurrentLevel()->StartIngredientIds()),
          library(levelMessenger, catalog.recipes, catalog.ingredients, catalog.settings, preferences, tasks),
          cookingService(catalog.recipes, catalog.ingredients),
          table(library, catalog.recipes, catalog.ingredients, cookingService, levelMessenger,
                catalog.settings, frames.clock),
          quests(levelMessenger, catalog.levels, catalog.ingredients, profile, catalog.settings, tasks) {
        if (resumed != nullptr) {
            quests.RestoreCompletedGoals(resumed->finishedGoals);
        }
    }

    // Ends the scope: its coroutines first, then the disposal hooks (the library saves itself).
    void End() {
        tasks.End();
        library.Dispose();
    }

    Platform::TaskScope tasks;
    Events::Level::LevelMessenger levelMessenger;
    InventorySystem::Inventory inventory;
    RecipeLibrarySystem::KnownRecipesLibrary library;
    CookingSystem::CookingService cookingService;
    CookingSystem::CookingTable table;
    Quests::QuestManager quests;
};

}  // namespace Game::Testing

namespace Game::Testing {

// Writes every level event as a line: "researched salad", "used salad", "started 1", "before 1",
// "completed 1".
class LevelEventLog {
public:
    explicit LevelEventLog(Events::Level::LevelMessenger& messenger) {
        _subscriptions.push_back(messenger.Subscribe(this, &LevelEventLog::OnStarted));
        _subscriptions.push_back(messenger.Subscribe(this, &LevelEventLog::OnCompleted));
        _subscriptions.push_back(messenger.Subscribe(this, &LevelEventLog::OnBefore));
        _subscriptions.push_back(messenger.Subscribe(this, &LevelEventLog::OnResearched));
        _subscriptions.push_back(messenger.Subscribe(this, &LevelEventLog::OnUsed));
    }
    LevelEventLog(const LevelEventLog&) = delete;
    LevelEventLog& operator=(const LevelEventLog&) = delete;

    std::vector<std::string> lines;
    const Settings::LevelSettings* completedLevel = nullptr;

private:
    void OnStarted(const Events::Level::LevelStartedEvent& e) {
        lines.push_back("started " + std::to_string(e.LevelNum));
    }
    void OnCompleted(const Events::Level::LevelCompletedEvent& e) {
        completedLevel = e.Level;
        lines.push_back("completed " + std::to_string(e.LevelNum));
    }
    void OnBefore(const Events::Level::BeforeResultShowEvent& e) {
        lines.push_back("before " + std::to_string(e.CompletedLevelNum));
    }
    void OnResearched(const Events::Level::RecipeResearchedEvent& e) {
        lines.push_back("researched " + e.Recipe->Id());
    }
    void OnUsed(const Events::Level::RecipeUsedEvent& e) { lines.push_back("used " + e.Recipe->Id()); }

    std::vector<Tarnel::EventSystem::EventSubscription> _subscriptions;
};

}  // namespace Game::Testing
