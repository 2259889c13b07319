// The cookbook on the real main scene, through a player's taps: the header's counter, the grid of every
// dish with its recycled tiles, a dish's card, the order and the level filter, a discovery while it is
// open, the back key, and a tap on a goal of the quest panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "e2e/play_field_player.h"
#include "game/recipe_library/known_recipes_library.h"
#include "game/ui/cookbook_window.h"
#include "game/ui/dish_card.h"
#include "game/ui/game_header.h"
#include "game/ui/quests_panel.h"
#include "platform/input/key_code.h"

namespace Game::Testing {
namespace {

using RecipeLibrarySystem::CookbookEntry;

// Each test writes a set of discovered recipes into the player's preference file, starts the game
// on it, and then drives the screen with taps, the back key and frames. What the widgets show is
// read back from the running scene and compared with that set. Launch therefore comes before any
// other helper, and the widget accessors search the scene on each call, so they stay right when a
// test launches a second time. Tiles and cards are reused for different dishes, which is why the
// helpers check what is active before they read a label.
class CookbookE2eTest : public ::testing::Test {
protected:
    // Starts level `levelIndex` (zero-based) for a player who has discovered `known` (a JSON array of
    // recipe ids, in discovery order).
    void Launch(int levelIndex, const std::string& known) {
        // The goal test launches twice on one fixture, so the earlier game has to be shut before
        // the preference file it uses is rewritten.
        player.Close();
        {
            // The store lives only in this block: it is flushed and destroyed before the game
            // starts and reads the same file.
            auto preferences = Platform::SqlitePreferenceStore::Open(
                Platform::Paths::PreferenceFile(player.game.dataDir.Path()));
            preferences->SetString(RecipeLibrarySystem::KnownRecipesLibrary::RecipesKey, known);
            ASSERT_TRUE(preferences->Flush());
        }
        player.Launch(levelIndex);
    }

    Ui::GameHeader& Header() const { return *player.Screen().Find<Ui::GameHeader>(); }
    // The true argument also finds inactive objects. The window and the card need it because the
    // tests ask about them while they are closed.
    Ui::CookbookWindow& Window() const { return *player.Screen().Find<Ui::CookbookWindow>(true); }
    Ui::DishCard& Card() const { return *player.Screen().Find<Ui::DishCard>(true); }
    std::size_t Total() const { return player.game.app->Content().recipes.Count(); }

    void OpenCookbook() {
        player.Tap(player.ClickPoint(Header().CookbookButton()->GetSceneObject()));
        ASSERT_TRUE(Window().IsOpen()) << "the header's button did not open the cookbook";
    }
    void TapButton(const Platform::Button* button) {
        player.Tap(player.ClickPoint(button->GetSceneObject()));
    }
    // Sends the key press and runs one frame, so the game has handled it before the caller checks
    // the result.
    void PressBack() {
        player.game.app->Engine().GetInput().KeyDown(Platform::KeyCode::Back);
        player.RunFrames(1);
    }

    // The names on the grid's tiles, in grid order, for the dishes in view ("?" for an undiscovered one).
    std::vector<std::string> TileNames(std::size_t count) const {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < count; ++i) {
            const Ui::CookbookCell* cell = Window().Grid()->CellFor(i);
            // A dish without a tile gets a placeholder, so the list keeps its length and a name's
            // position still equals the dish's index in the grid.
            names.push_back(cell != nullptr ? cell->Label()->GetText() : "(out of view)");
        }
        return names;
    }
    // Searches the tiles, not the dishes, by recipe id. A tile out of use may still hold a dish,
    // so it must also be active in the scene. Use the result at once: after a scroll or a new
    // order the same tile can show another dish.
    const Ui::CookbookCell& TileOf(const std::string& recipeId) const {
        for (std::size_t i = 0; i < Window().Grid()->CellCount(); ++i) {
            const Ui::CookbookCell& cell = Window().Grid()->CellAt(i);
            if (cell.Dish() != nullptr && cell.Dish()->recipe->Id() == recipeId &&
                cell.GetSceneObject().IsActiveInHierarchy()) {
                return cell;
            }
        }
        throw std::logic_error("no tile in view shows " + recipeId);
    }
    // Inactive cells are skipped, so a row that has more cells than the dish needs yields just the
    // labels in use. ActiveSelf reads the cell's own flag, whatever the state of its parents.
    static std::vector<std::string> Labels(const std::vector<Ui::CookbookCell*>& cells) {
        std::vector<std::string> labels;
        for (const Ui::CookbookCell* cell : cells) {
            if (cell->GetSceneObject().ActiveSelf()) {
                labels.push_back(cell->Label()->GetText());
            }
        }
        return labels;
    }
    std::vector<std::string> MadeFromLabels() const {
        std::vector<Ui::CookbookCell*> cells;
        for (const auto& cell : Card().MadeFromCells()) {
            cells.push_back(cell.Get());
        }
        return Labels(cells);
    }

    // Keeps one data folder across launches, which is how the recipes written by Launch reach the
    // game.
    PlayFieldPlayer player;
};

TEST_F(CookbookE2eTest, TheHeaderOpensAGridOfEveryDishWhoseDiscoveredDishesOpenTheirCards) {
    Launch(0, R"(["chopped_tomato", "fried_egg", "dough", "bread"])");
    const std::string total = std::to_string(Total());
    EXPECT_EQ(Header().ProgressText()->GetText(), "4 / " + total);

    OpenCookbook();
    EXPECT_EQ(Window().ProgressText()->GetText(), "Discovered 4 / " + total);
    // The four seeded recipes come first, in the order they were discovered; index 4 is the first
    // undiscovered dish, used again below for the silhouette and for the tap that opens nothing.
    EXPECT_EQ(TileNames(5), (std::vector<std::string>{"Chopped tomato", "Fried egg", "Dough", "Bread", "?"}));
    EXPECT_TRUE(Window().Grid()->CellFor(4)->ShowsSilhouette());
    // A row holds four dishes, so a quarter of the total is about the number of rows. Having fewer
    // tiles than that shows that tiles are not made per dish.
    EXPECT_LT(Window().Grid()->CellCount(), Total() / 4) << "the grid keeps tiles for the rows in view only";

    // The far end of the list shows the last dishes on the same tiles.
    Platform::ScrollRect& scroll = *Window().Grid()->Scroll();
    // Position 0 is the bottom of the list and 1 the top. The frames that follow let the grid put
    // its tiles on the new rows.
    scroll.SetVerticalNormalizedPosition(0.0f);
    player.RunFrames(2);
    // Index of the first dish in the last row, which exists even when that row is not full: with
    // 10 rows it is 10 * 4 - 4 = 36.
    const std::size_t last = Window().Grid()->RowCount() * 4 - 4;
    ASSERT_NE(Window().Grid()->CellFor(last), nullptr) << "the last row is not in view at the end";
    EXPECT_EQ(Window().Grid()->CellFor(last)->Dish(),
              player.game.FromScene<RecipeLibrarySystem::Cookbook>().Shown()[last]);
    // The first dish has lost its tile to the rows now in view.
    EXPECT_EQ(Window().Grid()->CellFor(0), nullptr);
    // Back to the top, because TileOf finds just the dishes in view and dough is in the first row.
    scroll.SetVerticalNormalizedPosition(1.0f);
    player.RunFrames(2);

    player.Tap(player.ClickPoint(TileOf("dough").GetSceneObject()));
    ASSERT_TRUE(Card().IsShown()) << "a discovered dish's tile did not open its card";
    EXPECT_EQ(Card().DishName()->GetText(), "Dough");
    EXPECT_FALSE(Card().Description()->GetText().empty());
    // The ingredients come first and the tool last.
    EXPECT_EQ(MadeFromLabels(), (std::vector<std::string>{"Flour", "Water", "Mixing bowl"}));
    EXPECT_EQ(Labels(Card().UsedInCells()), (std::vector<std::string>{"Bread"}));

    // A dish it is used in opens its own card; a tap on an undiscovered tile opens nothing.
    player.Tap(player.ClickPoint(Card().UsedInCells().front()->GetSceneObject()));
    EXPECT_EQ(Card().DishName()->GetText(), "Bread");
    EXPECT_EQ(Labels(Card().UsedInCells()), std::vector<std::string>{});
    TapButton(Card().BackButton());
    EXPECT_FALSE(Card().IsShown());
    player.Tap(player.ClickPoint(Window().Grid()->CellFor(4)->GetSceneObject()));
    EXPECT_FALSE(Card().IsShown());

    // The back key closes the card first, then the cookbook.
    player.Tap(player.ClickPoint(TileOf("bread").GetSceneObject()));
    ASSERT_TRUE(Card().IsShown());
    PressBack();
    EXPECT_FALSE(Card().IsShown());
    EXPECT_TRUE(Window().IsOpen());
    PressBack();
    EXPECT_FALSE(Window().IsOpen());
}

TEST_F(CookbookE2eTest, OrderFilterAndADiscoveryWhileOpenShowAtOnce) {
    Launch(0, R"(["fried_egg", "bread"])");
    OpenCookbook();
    EXPECT_EQ(TileNames(3), (std::vector<std::string>{"Fried egg", "Bread", "?"}));
    TapButton(Window().OrderButton());
    EXPECT_EQ(Window().OrderText()->GetText(), "Order: A-Z");
    // Sorting by name moves Bread ahead of Fried egg, while the undiscovered dishes stay behind
    // the discovered ones.
    EXPECT_EQ(TileNames(3), (std::vector<std::string>{"Bread", "Fried egg", "?"}));
    TapButton(Window().OrderButton());
    EXPECT_EQ(Window().OrderText()->GetText(), "Order: found");

    // Level 1 starts with a tomato, an onion and a knife: only what they lead to is left.
    TapButton(Window().FilterButton());
    EXPECT_TRUE(Window().FilterCheck()->ActiveSelf());
    const RecipeLibrarySystem::Cookbook& cookbook = player.game.FromScene<RecipeLibrarySystem::Cookbook>();
    // Seeded with the level's starting items; the loop adds the dish of every recipe the filter
    // left.
    std::set<std::string> reachable{"tomato", "onion", "knife"};
    std::vector<std::string> shown;
    for (const CookbookEntry* entry : cookbook.Shown()) {
        shown.push_back(entry->recipe->Id());
        reachable.insert(entry->dish->Id());
    }
    EXPECT_LT(shown.size(), Total());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "chopped_tomato"), shown.end());
    EXPECT_EQ(std::find(shown.begin(), shown.end(), "bread"), shown.end()) << "bread needs flour and an oven";
    // A second pass, because a recipe may be listed before the one that makes its ingredient. The
    // check needs the complete set.
    for (const CookbookEntry* entry : cookbook.Shown()) {
        for (const std::string& id : entry->recipe->Ingredients()) {
            EXPECT_TRUE(reachable.contains(id)) << entry->recipe->Id() << " needs " << id;
        }
    }
    // The filter goes off again so that the tiles checked at the end come from the full list, in
    // the order of discovery restored above.
    TapButton(Window().FilterButton());
    EXPECT_FALSE(Window().FilterCheck()->ActiveSelf());

    // A recipe discovered while the cookbook is open joins it when it is announced.
    auto& library = player.game.FromScene<RecipeLibrarySystem::KnownRecipesLibrary>();
    // Recorded straight in the library, without cooking. The screen follows later, so the test
    // waits for the header to go from 2 to 3.
    library.FixateRecipeUsage(player.game.app->Content().recipes.GetRecipe("chopped_onion"));
    const std::string total = std::to_string(Total());
    player.FramesUntil([&] { return Header().ProgressText()->GetText() == "3 / " + total; }, 600);
    // No further frame is run here, so the window has to be up to date by the time the header is.
    EXPECT_EQ(Window().ProgressText()->GetText(), "Discovered 3 / " + total);
    EXPECT_EQ(TileNames(4), (std::vector<std::string>{"Fried egg", "Bread", "Chopped onion", "?"}));
}

TEST_F(CookbookE2eTest, ATappedGoalShowsItsNameAndOnceDiscoveredItsCard) {
    // The same tap is tried in both states: the name appears either way, the card just for a
    // discovered dish.
    for (const bool discovered : {false, true}) {
        SCOPED_TRACE(discovered ? "the goal's dish is discovered" : "the goal's dish is not discovered");
        Launch(0, discovered ? R"(["chopped_tomato"])" : "[]");
        // Looked up after each launch, since the line belongs to the scene of that launch.
        const Ui::QuestPanelLine* line = player.Screen().Find<Ui::QuestsPanel>()->FindLine("chopped_tomato");
        ASSERT_NE(line, nullptr);
        player.Tap(player.ClickPoint(line->GetSceneObject()));
        EXPECT_EQ(player.TableView().DescriptionText()->GetText(), "Chopped tomato");
        EXPECT_EQ(Card().IsShown(), discovered);
        if (discovered) {
            EXPECT_EQ(Card().DishName()->GetText(), "Chopped tomato");
            EXPECT_EQ(MadeFromLabels(), (std::vector<std::string>{"Tomato", "Knife"}));
            // The card was opened without the cookbook, and the back key closes it here too.
            PressBack();
            EXPECT_FALSE(Card().IsShown());
        }
    }
}

}  // namespace
}  // namespace Game::Testing
