// A level left half-done comes back as it was in the next run: the goal ticked off on the quest panel,
// the items in the inventory; the bot finishes it from there, and the level analytics count it as any
// level started again in a new run.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/autoplay/screen_reader.h"
#include "e2e_installation.h"
#include "game/inventory/inventory.h"
#include "game/misc/level_state.h"
#include "game/quests/quest_manager.h"
#include "game/ui/quest_panel_line.h"
#include "game/ui/quests_panel.h"
#include "platform/storage/sqlite_preference_store.h"

namespace Game {
namespace {

std::vector<std::string> InventoryIds(InventorySystem::Inventory& inventory) {
    std::vector<std::string> ids;
    for (const Settings::IIngredient* item : inventory.Contents()) {
        ids.push_back(item->Id());
    }
    return ids;
}

// "event level_num attempt" of every level event in analytics.jsonl.
std::vector<std::string> LevelEvents(const std::filesystem::path& dataDir) {
    std::istringstream in(Platform::Testing::ReadFile(dataDir / "analytics.jsonl"));
    std::vector<std::string> events;
    for (std::string line; std::getline(in, line);) {
        const nlohmann::json record = nlohmann::json::parse(line);
        const std::string name = record.at("event").get<std::string>();
        if (name.rfind("Level_", 0) == 0) {
            const nlohmann::json& params = record.at("params");
            events.push_back(name + " " + params.at("level_num").dump() +
                             (params.contains("attempt") ? " " + params.at("attempt").dump() : ""));
        }
    }
    return events;
}

TEST(LevelResumeE2eTest, AHalfDoneLevelComesBackAsItWasAndIsFinishedFromThere) {
    Testing::E2eInstallation game;
    {
        // Level 5: french fries and popcorn.
        auto store = Platform::SqlitePreferenceStore::Open(game.dataPath / "prefs.db");
        store->SetInt("currentLevelIndex", 4);
        ASSERT_TRUE(store->Flush());
    }
    game.Launch();
    Game::Autoplay::AutoplaySettings settings;
    game.bot = std::make_unique<Game::Autoplay::Autoplay>(*game.app, settings, game.progress);
    const auto oneGoalReached = [&game] {
        auto* scope = game.app->SceneScope();
        if (scope == nullptr) {
            return false;
        }
        auto& quests = scope->Container().Resolve<Quests::QuestManager>();
        return quests.IsCompleted("french_fries") || quests.IsCompleted("popcorn");
    };
    ASSERT_TRUE(game.RunUntil(oneGoalReached, 6000)) << game.bot->Failure();
    const std::string reached =
        game.FromScene<Quests::QuestManager>().IsCompleted("french_fries") ? "french_fries" : "popcorn";
    const std::vector<std::string> earned = InventoryIds(game.FromScene<InventorySystem::Inventory>());
    ASSERT_TRUE(game.Close());

    game.Launch();
    ASSERT_TRUE(game.RunUntil([&game] { return game.app->SceneScope() != nullptr; }, 600));
    EXPECT_TRUE(game.FromScene<Quests::QuestManager>().IsCompleted(reached));
    const std::vector<std::string> restored = InventoryIds(game.FromScene<InventorySystem::Inventory>());
    for (const std::string& id : earned) {
        EXPECT_NE(std::find(restored.begin(), restored.end(), id), restored.end()) << id << " was lost";
    }
    game.RunUntil([] { return false; }, 2);  // the panel is drawn
    const Autoplay::ScreenReader screen(game.app->Engine().Scenes(), game.app->Engine().Events());
    auto* panel = screen.Find<Ui::QuestsPanel>();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->FindLine(reached), nullptr);
    EXPECT_TRUE(panel->FindLine(reached)->CompletedFlag()->IsActiveInHierarchy());

    ASSERT_TRUE(game.PlayLevels(1, 12000)) << game.bot->Failure();
    EXPECT_NE(game.progress.str().find("level 5 complete"), std::string::npos) << game.progress.str();
    ASSERT_TRUE(game.Close());

    auto store = Platform::SqlitePreferenceStore::Open(game.dataPath / "prefs.db");
    EXPECT_EQ(store->GetInt("currentLevelIndex", -1), 5);
    // Level 6 is stored only once it earns something.
    EXPECT_FALSE(store->HasKey(Misc::LevelState::LEVEL_STATE_KEY));
    // Exactly as for a level started again: the second run's start is its second attempt.
    EXPECT_EQ(LevelEvents(game.dataPath),
              (std::vector<std::string>{"Level_start 5 1", "Level_start 5 2", "Level_finish 5"}));
}

}  // namespace
}  // namespace Game
