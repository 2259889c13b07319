/*
 * Runs the inventory view inside a whole play field and checks which cells it fills and what it
 * asks for. Inventory contents become tools in a fixed row and ingredients in a grid that grows by
 * lines. Events sent through the UI messenger add items or block the view, while simulated taps
 * and drags start flights of one shared free cell. The requests that follow are collected as text
 * lines, so a test clears that list after its preparation and compares it once the flights have
 * finished.
 */
#include "game/ui/inventory_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/log.h"
#include "play_field_fixture.h"

namespace Game::Ui::Testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The order matters: tests take the first few names and expect the grid to show them in this same
// order.
const std::vector<std::string> INGREDIENTS = {"tomato", "onion", "water", "salt",  "pepper", "rice",
                                              "egg",    "milk",  "flour", "sugar", "apple",  "cheese"};

// The count may be at most 12, the length of the list; beyond that the end iterator would be out
// of range.
std::vector<std::string> FirstIngredients(std::size_t count) {
    return {INGREDIENTS.begin(), INGREDIENTS.begin() + static_cast<std::ptrdiff_t>(count)};
}

// Empty cells appear as empty strings at the end. The cell count must not be smaller than the
// list, since resizing would then drop names.
std::vector<std::string> WithEmptyCells(std::vector<std::string> ids, std::size_t cells) {
    ids.resize(cells, "");
    return ids;
}

// The cell count follows (ingredients / 5 + 1) * 5 in whole numbers: 4 gives 5, but 5 gives 10,
// because a full line would leave no empty cell.
struct GridCase {
    std::size_t ingredients;
    std::size_t cells;
};

class GridGrowthTest : public ::testing::TestWithParam<GridCase> {};

TEST_P(GridGrowthTest, TheGridHoldsWholeLinesOfFiveWithAtLeastOneEmptyCell) {
    const GridCase& c = GetParam();
    PlayField field(FirstIngredients(c.ingredients));
    EXPECT_EQ(field.inventoryView->IngredientCellCount(), c.cells);
    EXPECT_EQ(field.GridIds(), WithEmptyCells(FirstIngredients(c.ingredients), c.cells));
}

INSTANTIATE_TEST_SUITE_P(Counts, GridGrowthTest,
                         ::testing::Values(GridCase{0, 5}, GridCase{4, 5}, GridCase{5, 10}, GridCase{9, 10},
                                           GridCase{10, 15}),
                         [](const auto& info) {
                             // GoogleTest needs distinct test names made of letters and digits,
                             // and the ingredient count differs in every case.
                             return std::to_string(info.param.ingredients) + "Ingredients";
                         });

TEST(InventoryViewTest, NewItemsTakeTheFirstEmptyCellAndKnownOnesTheTrashOrNoneAddNothing) {
    // Eight ingredients leave two empty cells out of ten. Flour and sugar are the ninth and tenth
    // names in the list, so the expected grid stays a plain prefix of it.
    PlayField field(FirstIngredients(8));
    auto put = [&field](const Settings::IIngredient* item) {
        field.uiMessenger.RaiseEvent(Events::Ui::PutIngredientToInventoryRequest(item));
    };
    put(field.Item("flour"));
    EXPECT_EQ(field.GridIds(), WithEmptyCells(FirstIngredients(9), 10));
    // Three requests that must change nothing: an item already in the grid, the trash item and no
    // item at all.
    put(field.Item("tomato"));
    put(field.catalog->ingredients.Trash());
    put(nullptr);
    EXPECT_EQ(field.GridIds(), WithEmptyCells(FirstIngredients(9), 10));
    put(field.Item("sugar"));
    EXPECT_EQ(field.GridIds(), WithEmptyCells(FirstIngredients(10), 15)) << "the tenth adds a third line";
    // Ten cells at the start plus the five of the new line. A cell created later needs injection
    // just as the first ones did.
    EXPECT_EQ(field.injector.injected, 15) << "every created cell was injected";
}

TEST(InventoryViewTest, ToolsFillTheToolRowAndIngredientsTheGridEachInInventoryOrder) {
    PlayField field({"knife", "tomato", "pot", "onion", "pan"});
    std::vector<std::string> tools;
    for (ItemCellView* cell : field.toolCells) {
        tools.push_back(cell->Ingredient() != nullptr ? cell->Ingredient()->Id() : "");
    }
    EXPECT_THAT(tools, ElementsAre("knife", "pot", "pan", "", ""));
    EXPECT_EQ(field.GridIds(), WithEmptyCells({"tomato", "onion"}, 5));
    for (ItemCellView* cell : field.toolCells) {
        EXPECT_EQ(cell->ScreenAreaType(), ScreenAreaType::Inventory);
    }
    EXPECT_EQ(field.inventoryView->IngredientCellAt(4).ScreenAreaType(), ScreenAreaType::Inventory);
}

TEST(InventoryViewTest, ToolsBeyondTheToolRowAreReportedOnceAndLeftOut) {
    // The sink has to exist before the play field, because the first look at the inventory happens
    // while the field is being built.
    Platform::CaptureLogSink log;
    PlayField field({"knife", "pot", "pan", "oven", "bowl", "whisk", "tomato"});
    // Adding an ingredient gives the view a second occasion to meet the surplus tool, and the
    // warning count must still be one.
    field.uiMessenger.RaiseEvent(Events::Ui::PutIngredientToInventoryRequest(field.Item("onion")));
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("InventoryView: the tool row has 5 cells; tool 'whisk' is not shown"));
    EXPECT_EQ(field.toolCells[4]->Ingredient(), field.Item("bowl"));
    EXPECT_EQ(field.GridIds(), WithEmptyCells({"tomato", "onion"}, 5));
}

TEST(InventoryViewTest, LookupsFindThePresentItemFirstAndOtherwiseTheFirstEmptyCellOfItsKind) {
    PlayField field({"tomato", "onion", "knife"});
    using Info = ItemCellView::ItemCellViewInfo;
    // The flag says whether an empty cell may be returned when the item is not found. Onion is
    // present, so its own cell wins although cell 2 is free.
    EXPECT_EQ(field.inventoryView->GetIngredientCell(field.Item("onion"), true),
              Info(&field.inventoryView->IngredientCellAt(1), -1));
    // Salad is not in the inventory: with the flag it gets cell 2, the first after tomato and
    // onion, and without it the empty info.
    EXPECT_EQ(field.inventoryView->GetIngredientCell(field.Item("salad"), true),
              Info(&field.inventoryView->IngredientCellAt(2), -1));
    EXPECT_EQ(field.inventoryView->GetIngredientCell(field.Item("salad"), false), Info::Empty);
    // A tool is looked up in the tool row, not in the grid, and the same rule for empty cells
    // holds there.
    EXPECT_EQ(field.inventoryView->GetIngredientCell(field.Item("knife"), false),
              Info(field.toolCells[0], -1));
    EXPECT_EQ(field.inventoryView->GetIngredientCell(field.Item("pot"), true), Info(field.toolCells[1], -1));
    EXPECT_EQ(field.inventoryView->GetIngredientCell(nullptr, true), Info::Empty);
}

class InventoryTapTest : public ::testing::Test {
public:
    // Five ingredients make a grid of ten cells, so indices 5 to 9 are empty; the two tools take
    // the first places of the tool row.
    PlayField field{{"tomato", "onion", "water", "salt", "pepper", "knife", "pot"}};
    ItemCellView& Cell(const std::string& id) { return field.InventoryCell(id); }
};

TEST_F(InventoryTapTest, ATapFliesAnIngredientToTheFirstEmptyTableCellAndRequestsIt) {
    // With table cell 0 taken, the first empty one is cell 1, which is the index expected in the
    // request below.
    field.PutOnTable("onion", 0);
    field.requests.lines.clear();
    ItemCellView& tomato = Cell("tomato");
    field.Tap(field.At(tomato));
    EXPECT_TRUE(field.FreeCellShown());
    // During the flight the source cell is half greyed. It turns ghostly after the landing, when
    // the item counts as lying on the table.
    EXPECT_EQ(LookOf(tomato), "semi");
    field.FinishFlights();
    // The second line reports what was displaced from the target cell; that cell was empty, so it
    // is none.
    EXPECT_THAT(field.requests.lines, ElementsAre("add tomato 1", "put none"));
    EXPECT_TRUE(tomato.Ghostly());
    EXPECT_FALSE(field.FreeCellShown());
    EXPECT_NEAR(field.freeCell->GetPosition().x, field.tableCells[1]->GetPosition().x, 0.5f);
}

// Four ingredients fill the table. Tools have a cell of their own, written as -1, where a new tool
// replaces the old one instead of being refused.
TEST_F(InventoryTapTest, ATapOnAnIngredientDoesNothingOnAFullTableButAToolIsAlwaysSent) {
    field.PutOnTable("onion", 0);
    field.PutOnTable("water", 1);
    field.PutOnTable("salt", 2);
    field.PutOnTable("pepper", 3);
    field.PutOnTable("pot", -1);
    field.requests.lines.clear();
    field.Tap(field.At(Cell("tomato")));
    EXPECT_FALSE(field.FreeCellShown());
    // No running tween means that no flight was started at all, not merely that the free cell is
    // hidden.
    EXPECT_EQ(field.tweens.ActiveCount(), 0u);
    EXPECT_EQ(LookOf(Cell("tomato")), "normal");
    field.Tap(field.At(Cell("knife")));
    field.FinishFlights();
    EXPECT_THAT(field.requests.lines, ElementsAre("add knife -1", "put pot"));
    EXPECT_TRUE(Cell("knife").Ghostly());
    EXPECT_FALSE(Cell("pot").Ghostly()) << "the replaced tool came back";
}

TEST_F(InventoryTapTest, ATapOnAGhostlyItemFliesItBackFromItsTableCellAndFreesIt) {
    field.PutOnTable("tomato", 2);
    field.requests.lines.clear();
    ItemCellView& tomato = Cell("tomato");
    ASSERT_TRUE(tomato.Ghostly());
    field.Tap(field.At(tomato));
    EXPECT_TRUE(field.freeCell->IsInMoving());
    // The flight back begins at table cell 2, so the free cell must stand there right after the
    // tap, before time has passed.
    EXPECT_NEAR(field.freeCell->GetPosition().x, field.tableCells[2]->GetPosition().x, 0.5f);
    EXPECT_EQ(field.tableCells[2]->Ingredient(), field.Item("tomato"))
        << "the table shows it during the flight";
    field.FinishFlights();
    EXPECT_THAT(field.requests.lines, ElementsAre("put tomato", "put tomato"));
    EXPECT_FALSE(tomato.Ghostly());
    EXPECT_TRUE(field.tableCells[2]->IsEmpty());
    EXPECT_FALSE(field.FreeCellShown());
}

TEST_F(InventoryTapTest, WhileAResultWaitsEveryCellIsGreyedAndTheViewIgnoresThePlayer) {
    field.PutOnTable("onion", 0);
    field.requests.lines.clear();
    field.uiMessenger.RaiseEvent(Events::Ui::TakeResultAwaitingStatusEvent(true));
    EXPECT_FALSE(field.inventoryView->Interactable());
    EXPECT_EQ(LookOf(Cell("tomato")), "semi");
    EXPECT_EQ(LookOf(Cell("knife")), "semi");
    EXPECT_EQ(LookOf(field.inventoryView->IngredientCellAt(9)), "semi") << "empty cells too";
    // The onion lies on the table, and the ghostly look wins over the grey that the waiting result
    // gives the other cells.
    EXPECT_EQ(LookOf(Cell("onion")), "ghostly");

    field.resultTouch->GetSceneObject().SetActive(false);  // let the gestures reach the inventory
    field.Tap(field.At(Cell("tomato")));
    field.Tap(field.At(Cell("onion")));
    // The drag is held long enough to lift an item, so it is the waiting state that stops it and
    // not the hold rule.
    field.DragAndDrop(field.At(Cell("water")), Vector2{0.0f, 900.0f}, HOLD);
    field.FinishFlights();
    // The one line comes from the status event itself; neither the two taps nor the drag added a
    // request.
    EXPECT_THAT(field.requests.lines, ElementsAre("await on"));
    EXPECT_FALSE(field.FreeCellShown());

    field.uiMessenger.RaiseEvent(Events::Ui::TakeResultAwaitingStatusEvent(false));
    EXPECT_EQ(LookOf(Cell("tomato")), "normal");
    EXPECT_EQ(LookOf(Cell("knife")), "normal");
    EXPECT_EQ(LookOf(Cell("water")), "normal");
    EXPECT_EQ(LookOf(Cell("onion")), "ghostly") << "items on the table keep their look";
}

TEST_F(InventoryTapTest, AResultThatAppearsDuringADragSendsTheShownItemHomeAndKeepsTheGreyLook) {
    ItemCellView& tomato = Cell("tomato");
    field.Press(field.At(tomato));
    field.RunFor(HOLD);
    field.MoveTo(Vector2{0.0f, -300.0f});
    field.MoveTo(TABLE_SURFACE);
    ASSERT_TRUE(field.FreeCellShown());
    // The result arrives while the item is in the air, so the release over the table must send it
    // home instead of asking to add it.
    field.uiMessenger.RaiseEvent(Events::Ui::TakeResultAwaitingStatusEvent(true));
    field.Release(TABLE_SURFACE);
    field.FinishFlights();
    EXPECT_FALSE(field.FreeCellShown());
    EXPECT_NEAR(field.freeCell->GetPosition().y, tomato.GetPosition().y, 0.5f);
    EXPECT_EQ(LookOf(tomato), "semi");
    EXPECT_THAT(field.requests.lines, ElementsAre("await on"));
}

TEST(InventoryViewSetUpTest, TheViewIsSetUpOnceAndNeedsItsGrid) {
    PlayField field({"tomato"});
    // The play field has already set this view up, so a second injection is refused with an
    // exception.
    EXPECT_THROW(field.inventoryView->InjectFrom(field.container), std::logic_error);
    SceneObject& bare = field.AddNode("Bare", Rect{0.0f, 0.0f, 10.0f, 10.0f});
    auto& view = bare.AddComponent<InventoryView>();
    // The exception is caught by hand because its text is checked too: it must name the missing
    // part. Reaching FAIL means that nothing was thrown.
    try {
        view.InjectFrom(field.container);
        FAIL() << "a view without its grid was set up";
    } catch (const std::logic_error& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr("ingredientsRoot"));
    }
    EXPECT_THROW(view.SetRowMaxIngredients(0), std::invalid_argument);
}

}  // namespace
}  // namespace Game::Ui::Testing
