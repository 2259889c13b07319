// The model driven the way the views drive it, over two levels of one run.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/model_fixture.h"

namespace Game {
namespace {

using Settings::IIngredient;

struct GameplayScenarioTest : ::testing::Test {
    std::unique_ptr<Testing::Catalog> catalog =
        Testing::MakeCatalog(/*delayBeforeRecipeShow=*/0.3f, /*delayBeforeLevelCompleteShow=*/1.0f);
    Platform::MemoryPreferenceStore preferences;
    Testing::FrameDriver frames;
    Misc::PlayerProfile profile{catalog->levels, preferences};

    // Puts items on the table as the views do: tools to the tool cell, ingredients to free cells.
    static void Fill(CookingSystem::CookingTable& table, const std::vector<const IIngredient*>& items) {
        int cell = 0;
        for (const IIngredient* item : items) {
            ASSERT_TRUE(table.CanReceiveIngredient(item));
            ASSERT_TRUE(table.PutIngredient(item, item->IsTool() ? 0 : cell++));
        }
    }
    // The cook button, then the flight of the items into the result cell before confirming.
    void CookThenConfirm(Testing::LevelScope& level) {
        ASSERT_TRUE(level.table.ReadyToCook().Value());
        level.tasks.Start(level.table.Cook());
        for (int frame = 0; !level.table.ConfirmationWaiting().Value(); ++frame) {
            ASSERT_LT(frame, 600) << "cooking never finished";
            frames.Frame();
        }
        frames.RunFor(0.85);
        level.table.ConfirmCooking();
    }
    // The player takes the result: it joins the inventory and the table is cleared.
    static void TakeResult(Testing::LevelScope& level) {
        level.inventory.AppendIngredient(level.table.Result().Value());
        level.table.Clear();
    }
};

TEST_F(GameplayScenarioTest, ALevelIsPlayedToCompletionAndTheNextRemembersItsDiscoveries) {
    auto level = std::make_unique<Testing::LevelScope>(*catalog, profile, preferences, frames);
    Testing::LevelEventLog log(level->levelMessenger);
    const auto item = [&](const char* id) { return catalog->Item(id); };
    profile.ConfirmGameStart();
    level->quests.StartLevel();

    // A trash combination first.
    Fill(level->table, {item("water"), item("tomato"), item("knife")});
    CookThenConfirm(*level);
    EXPECT_EQ(level->table.Result().Value(), catalog->ingredients.Trash());
    TakeResult(*level);
    EXPECT_EQ(level->inventory.Contents().Count(), 5u);

    // Salad: new, so announced, then used once the new-recipe window is acknowledged.
    Fill(level->table, {item("tomato"), item("onion"), item("knife")});
    EXPECT_EQ(level->table.CheckCooking(), nullptr);
    CookThenConfirm(*level);
    EXPECT_EQ(level->table.Result().Value(), item("salad"));
    frames.RunFor(0.35);
    EXPECT_EQ(log.lines.back(), "researched salad");
    level->library.ConfirmRecipeResearching();
    frames.Frame();
    EXPECT_EQ(log.lines.back(), "used salad");
    TakeResult(*level);

    // Soup reaches the last goal.
    Fill(level->table, {item("pot"), item("onion"), item("water")});
    CookThenConfirm(*level);
    frames.RunFor(0.35);
    level->library.ConfirmRecipeResearching();
    frames.Frame();
    TakeResult(*level);
    EXPECT_EQ(log.lines.back(), "used soup");
    frames.RunFor(1.05);
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"started 1", "researched salad", "used salad", "researched soup",
                                        "used soup", "before 1", "completed 1"}));
    EXPECT_EQ(level->inventory.Contents().Count(), 7u);

    // The completion window: advance, then replace the scene.
    profile.NextLevel();
    level->End();
    level.reset();
    EXPECT_EQ(preferences.GetString("knownRecipes", ""), R"(["salad","soup"])");
    EXPECT_EQ(preferences.GetString("trashRecipes", ""), R"([["water","tomato","knife"]])");

    // Level 2 in a fresh scope: known results and known trash are previewed at once.
    level = std::make_unique<Testing::LevelScope>(*catalog, profile, preferences, frames);
    EXPECT_EQ(profile.CurrentLevelNum(), 2);
    EXPECT_EQ(level->inventory.Contents().Count(), 3u);  // tomato, salt, pot
    Fill(level->table, {item("onion"), item("tomato"), item("knife")});
    EXPECT_EQ(level->table.CheckCooking(), item("salad"));
    level->table.Clear();
    Fill(level->table, {item("knife"), item("tomato"), item("water")});
    EXPECT_EQ(level->table.CheckCooking(), catalog->ingredients.Trash());

    // A known recipe is used at once, inside the confirmation.
    Testing::LevelEventLog secondLog(level->levelMessenger);
    level->table.Clear();
    Fill(level->table, {item("onion"), item("water"), item("pot")});
    CookThenConfirm(*level);
    EXPECT_EQ(secondLog.lines, (std::vector<std::string>{"used soup"}));
    level->End();
}

TEST_F(GameplayScenarioTest, ItemsPutOnTheTableWhileCookingDoNotChangeTheOutcome) {
    Testing::LevelScope level(*catalog, profile, preferences, frames);
    Fill(level.table, {catalog->Item("tomato"), catalog->Item("onion"), catalog->Item("knife")});
    level.tasks.Start(level.table.Cook());
    frames.Frames(10);
    ASSERT_TRUE(level.table.PutIngredient(catalog->Item("water"), 2));  // the inventory stays usable
    while (!level.table.ConfirmationWaiting().Value()) {
        frames.Frame();
    }
    level.table.ConfirmCooking();
    EXPECT_EQ(level.table.Result().Value(), catalog->Item("salad"));
    level.End();
}

}  // namespace
}  // namespace Game
