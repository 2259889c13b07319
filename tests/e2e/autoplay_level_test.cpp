// The whole game on the bundled scenes and content, played by the bot through pointer gestures.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/autoplay/screen_reader.h"
#include "e2e/e2e_installation.h"
#include "game/cooking/cooking_table.h"
#include "game/inventory/inventory.h"
#include "game/misc/player_profile.h"
#include "game/recipe_library/known_recipes_library.h"
#include "game/ui/cooking_table_view.h"
#include "game/ui/inventory_view.h"
#include "game/ui/level_caption_view.h"
#include "game/ui/quests_panel.h"
#include "game/ui/start_game_window.h"

namespace Game::Testing {
namespace {

using Ids = std::vector<std::string>;

// Enough for a start-up and one of the first levels, with room to spare.
constexpr int ONE_LEVEL_FRAMES = 3000;

// Takes a copy, so the caller's list keeps its order. Used where two lists must hold the same
// items, duplicates included, in whatever order.
Ids Sorted(Ids ids) {
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Keeps the inventory's own order, which lets a test compare it with the level's start list
// without sorting.
Ids ContentsOf(const InventorySystem::Inventory& inventory) {
    Ids ids;
    for (const Settings::IIngredient* item : inventory.Contents()) {
        ids.push_back(item->Id());
    }
    return ids;
}

// What the inventory view's cells show, tools first.
Ids Shown(const Ui::InventoryView& view) {
    // Empty cells are skipped, and putting tools first can change the order of the level's list.
    // Comparisons with that list therefore sort both sides.
    Ids ids;
    for (const Ui::ItemCellView* cell : view.ToolCells()) {
        if (cell->Ingredient() != nullptr) {
            ids.push_back(cell->Ingredient()->Id());
        }
    }
    for (std::size_t i = 0; i < view.IngredientCellCount(); ++i) {
        if (const Settings::IIngredient* item = view.IngredientCellAt(i).Ingredient()) {
            ids.push_back(item->Id());
        }
    }
    return ids;
}

// Plays the game inside the test process. `game` holds the running application, the bot and its
// progress text, and Launch has to come before the helpers, which all reach through `game.app`.
class AutoplayLevelTest : public ::testing::Test {
protected:
    // Built anew on every call from the application running now, so no reader is left over from
    // before a restart.
    Autoplay::ScreenReader Screen() {
        return Autoplay::ScreenReader(game.app->Engine().Scenes(), game.app->Engine().Events());
    }

    // Runs until the current level's scene shows its inventory.
    bool RunUntilLevelShown() {
        return game.RunUntil(
            [this] {
                const auto* view = Screen().Find<Ui::InventoryView>();
                // The view can exist before its cells are filled. Waiting for the first item lets
                // the tests compare the contents as soon as this returns true.
                return view != nullptr && !Shown(*view).empty();
            },
            600);
    }

    const Settings::IIngredient* Item(const std::string& id) {
        return game.app->Content().ingredients.GetIngredient(id);
    }

    E2eInstallation game;
};

TEST_F(AutoplayLevelTest, ALevelGoesFromTheStartWindowToTheNextLevelsFreshScene) {
    // `profile` is taken before the level is played, and its address is compared after the scene
    // change. It comes from the project container, which must outlast the scenes.
    GameApplication& app = game.Launch();
    Misc::PlayerProfile& profile = app.ProjectContainer().Resolve<Misc::PlayerProfile>();
    ASSERT_TRUE(RunUntilLevelShown());
    auto* startWindow = Screen().Find<Ui::StartGameWindow>(true);
    ASSERT_NE(startWindow, nullptr);
    EXPECT_TRUE(Autoplay::ScreenReader::IsShown(&startWindow->GetSceneObject()));
    // This reference turns false once the view is destroyed, which is checked after the level. A
    // plain pointer could not tell.
    Platform::ObjectRef<Ui::InventoryView> firstView(Screen().Find<Ui::InventoryView>());
    EXPECT_EQ(Sorted(Shown(*firstView)), Sorted(app.Content().levels.GetLevel(1)->StartIngredientIds()));

    ASSERT_TRUE(game.PlayLevels(1, ONE_LEVEL_FRAMES)) << game.bot->Failure();

    EXPECT_EQ(game.progress.str(), "level 1 complete\n");
    EXPECT_TRUE(game.bot->Notes().empty()) << ::testing::PrintToString(game.bot->Notes());
    // The bot took the deliberate trash first, then discovered the level's recipe through its window.
    const std::vector<Autoplay::CookReport>& cooks = game.bot->Cooks();
    // Asserted before the entries are read by index.
    ASSERT_EQ(cooks.size(), 2u);
    EXPECT_TRUE(cooks[0].recipeId.empty());
    EXPECT_EQ(cooks[0].result, "trash");
    EXPECT_FALSE(cooks[0].newRecipeWindow);
    EXPECT_EQ(cooks[1].recipeId, "chopped_tomato");
    // The empty preview shows that the recipe was still unknown when its items lay on the table.
    EXPECT_EQ(cooks[1].preview, "");
    EXPECT_TRUE(cooks[1].newRecipeWindow);
    EXPECT_EQ(game.bot->NewRecipesAcknowledged(), 1);
    EXPECT_GT(game.bot->Taps(), 0);
    EXPECT_GT(game.bot->Drags(), 0);

    // A fresh scene for level 2: the old one is gone, the profile is the same object.
    EXPECT_FALSE(firstView);
    // FromScene below needs a live scene scope, so its presence is asserted first.
    ASSERT_NE(app.SceneScope(), nullptr);
    EXPECT_EQ(&game.FromScene<Misc::PlayerProfile>(), &profile);
    EXPECT_EQ(profile.CurrentLevelNum(), 2);
    const Ids& secondStart = app.Content().levels.GetLevel(2)->StartIngredientIds();
    // The inventory itself is checked first, in exact order, and then what its view shows.
    EXPECT_EQ(ContentsOf(game.FromScene<InventorySystem::Inventory>()), secondStart);
    auto* view = Screen().Find<Ui::InventoryView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Sorted(Shown(*view)), Sorted(secondStart));
    EXPECT_TRUE(view->Interactable());
    auto* table = Screen().Find<Ui::CookingTableView>();
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->ToolCell()->IsEmpty());
    for (const Ui::ItemCellView* cell : table->IngredientCells()) {
        EXPECT_TRUE(cell->IsEmpty());
    }
    EXPECT_TRUE(table->ResultCell()->IsEmpty());
    EXPECT_EQ(Screen().Find<Ui::LevelCaptionView>()->Label()->GetText(), "# 2");
    auto* panel = Screen().Find<Ui::QuestsPanel>();
    ASSERT_NE(panel, nullptr);
    // Only the new level's goal may be listed; a line for level 1's dish would mean that the panel
    // kept old content.
    EXPECT_NE(panel->FindLine("fried_egg"), nullptr);
    EXPECT_EQ(panel->FindLine("chopped_tomato"), nullptr);
    // The start is confirmed once per run.
    auto* secondStartWindow = Screen().Find<Ui::StartGameWindow>(true);
    ASSERT_NE(secondStartWindow, nullptr);
    // The window exists in the new scene but has not been opened.
    EXPECT_FALSE(Autoplay::ScreenReader::IsShown(&secondStartWindow->GetSceneObject()));

    // The progress is stored: the level index at the confirmation, the discoveries with the old scope.
    EXPECT_EQ(app.Preferences().GetInt("currentLevelIndex", -1), 1);
    // The stored index counts from 0, so 1 here agrees with level 2 above. With the fallbacks -1
    // and "[]", a value that was never stored fails the comparison instead of passing by chance.
    EXPECT_EQ(nlohmann::json::parse(app.Preferences().GetString("knownRecipes", "[]")),
              nlohmann::json(Ids{"chopped_tomato"}));
    const nlohmann::json trash = nlohmann::json::parse(app.Preferences().GetString("trashRecipes", "[]"));
    ASSERT_EQ(trash.size(), 1u);
    ASSERT_EQ(game.bot->TrashCooked().size(), 1u);
    // Each trash entry is itself a list of ids. Both sides are sorted, so the order in which the
    // items were put down does not matter.
    EXPECT_EQ(Sorted(trash[0].get<Ids>()), Sorted(game.bot->TrashCooked()[0]));
}

TEST_F(AutoplayLevelTest, ProgressSurvivesARestartWithTheSameDataFolder) {
    game.Launch();
    ASSERT_TRUE(game.PlayLevels(1, ONE_LEVEL_FRAMES)) << game.bot->Failure();
    // Copied out before the restart, because the preview cases at the end need this combination.
    const Ids trash = game.bot->TrashCooked().at(0);
    // The first game has to be gone before the second starts, so that what the second one knows
    // comes from the data folder.
    ASSERT_TRUE(game.Close());

    GameApplication& app = game.Launch();
    ASSERT_TRUE(RunUntilLevelShown());
    EXPECT_EQ(app.ProjectContainer().Resolve<Misc::PlayerProfile>().CurrentLevelNum(), 2);
    EXPECT_EQ(Screen().Find<Ui::LevelCaptionView>()->Label()->GetText(), "# 2");
    // A new run greets the player again, at the stored level.
    auto* startWindow = Screen().Find<Ui::StartGameWindow>(true);
    ASSERT_NE(startWindow, nullptr);
    EXPECT_TRUE(Autoplay::ScreenReader::IsShown(&startWindow->GetSceneObject()));
    EXPECT_EQ(startWindow->LevelNumText()->GetText(), "# 2");
    EXPECT_EQ(Sorted(Shown(*Screen().Find<Ui::InventoryView>())),
              Sorted(app.Content().levels.GetLevel(2)->StartIngredientIds()));

    // The table previews what the first run discovered, greyed; anything else shows the unknown icon.
    auto& table = game.FromScene<CookingSystem::CookingTable>();
    const Ui::ItemCellView* result = Screen().Find<Ui::CookingTableView>()->ResultCell();
    struct Case {
        Ids tableItems;
        std::string preview;
    };
    // One discovered recipe, one combination known to be trash, and one that the first run never
    // cooked; the last has no result to name.
    const std::vector<Case> cases{
        {{"tomato", "knife"}, "chopped_tomato"}, {trash, "trash"}, {{"egg", "pan"}, ""}};
    for (const Case& c : cases) {
        // Removes the previous case's items, which would otherwise still be part of the
        // combination.
        table.Clear();
        int cell = 0;
        for (const std::string& id : c.tableItems) {
            const Settings::IIngredient* item = Item(id);
            ASSERT_NE(item, nullptr) << id;
            // A tool goes to -1 and leaves `cell` as it is, while ingredients take 0, 1 and so on.
            // A tool between two ingredients therefore leaves no gap: the three get 0, -1 and 1.
            ASSERT_TRUE(table.PutIngredient(item, item->IsTool() ? -1 : cell++)) << id;
        }
        // One frame gives the view the chance to follow the change on the table.
        app.Run(1);
        const std::string what = ::testing::PrintToString(c.tableItems);
        if (c.preview.empty()) {
            EXPECT_FALSE(result->Ghostly()) << what;
            EXPECT_EQ(result->Ingredient(), nullptr) << what;
        } else {
            EXPECT_TRUE(result->Ghostly()) << what;
            // Stops the test before the next line reads an id through a null pointer.
            ASSERT_NE(result->Ingredient(), nullptr) << what;
            EXPECT_EQ(result->Ingredient()->Id(), c.preview) << what;
        }
    }
}

}  // namespace
}  // namespace Game::Testing
