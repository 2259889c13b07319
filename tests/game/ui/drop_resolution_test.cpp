// Every kind of drop of the play field, one case per row of the drop table: dragged from the inventory
// or the table, released over nothing, the inventory, the table's open surface or one of the table's
// cells. The cooking table view's own handlers are played by the table stand-in; what is checked here is
// the part of the cells, the inventory view and the two drop areas.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/ui/cooking_table_view.h"
#include "play_field_fixture.h"

namespace Game::Ui::Testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A drop here is logged as "over nothing", while INVENTORY_SURFACE hits the "Inventory" object
// itself and none of its cells.
const Vector2 NOTHING{0.0f, 900.0f};
const Vector2 INVENTORY_SURFACE{-300.0f, -100.0f};

// Compares x and y only, each within half a unit, so the depth at which the free cell travels
// plays no part.
void ExpectAt(const Code::Ui::FreeCellView& freeCell, const Vector2& point) {
    EXPECT_NEAR(freeCell.GetPosition().x, point.x, 0.5f);
    EXPECT_NEAR(freeCell.GetPosition().y, point.y, 0.5f);
}

class DropResolutionTest : public ::testing::Test {
public:
    // All seven items start in the inventory, which is where the count of 7 in the tests below
    // comes from.
    PlayField field{{"tomato", "onion", "water", "salt", "pepper", "knife", "pot"}};

    ItemCellView& Cell(const std::string& id) { return field.InventoryCell(id); }
    // An empty cell becomes an empty string, so the place in the list is the cell's index: a
    // tomato in cell 0 gives "tomato", "", "", "". The tool is not part of the list, as its cell
    // is read through CookingTool().
    std::vector<std::string> TableIds() const {
        std::vector<std::string> ids;
        for (const Settings::IIngredient* item : field.table.Ingredients()) {
            ids.push_back(item != nullptr ? item->Id() : "");
        }
        return ids;
    }
    // Keeps the log lines that begin with "drop" or "end" and leaves out others such as "click
    // ResultCell". The log grows over the whole test, so a test with several drags must clear it
    // in between or expect the earlier lines too.
    std::vector<std::string> Drops() const {
        std::vector<std::string> drops;
        // With a start of 0, rfind can match only at the first character, which makes it a prefix
        // check.
        std::copy_if(
            field.tableLog.lines.begin(), field.tableLog.lines.end(), std::back_inserter(drops),
            [](const std::string& line) { return line.rfind("drop", 0) == 0 || line.rfind("end", 0) == 0; });
        return drops;
    }
    // A refused drop: the free cell shakes where it was dropped, sideways only, then flies home.
    void ExpectShakesThenFliesHome(ItemCellView& home) {
        // The shake is measured from here, so this helper must be called straight after the drop,
        // before a frame has moved the free cell.
        const Vector3 dropped = field.freeCell->GetTransform().Position();
        float widest = 0.0f;
        for (float t = 0.0f; t < Code::Ui::FreeCellView::SHAKE_TIME; t += static_cast<float>(FRAME)) {
            field.Frame();
            const Vector3 now = field.freeCell->GetTransform().Position();
            EXPECT_NEAR(now.y, dropped.y, 0.01f);
            // The largest distance is kept because a shake swings through its middle, where one
            // frame alone could read almost zero.
            widest = std::max(widest, std::abs(now.x - dropped.x));
        }
        EXPECT_GT(widest, 5.0f) << "the item shakes";
        field.FinishFlights();
        EXPECT_FALSE(field.FreeCellShown());
        ExpectAt(*field.freeCell, field.At(home));
        EXPECT_EQ(LookOf(home), "normal");
    }
};

// --- Dragged from an inventory cell ----------------------------------------------------------------

TEST_F(DropResolutionTest, InventoryOverNothingFliesBackAndTheSourceLooksAvailable) {
    ItemCellView& tomato = Cell("tomato");
    // Ingredients of the inventory are dragged with HOLD, while the tests also drag tools and
    // table cells with 0.0.
    field.DragAndDrop(field.At(tomato), NOTHING, HOLD);
    EXPECT_TRUE(field.FreeCellShown());
    // No frame has run since the release, so the flight has begun but the free cell still lies at
    // the drop point. The source stays "semi" until the flight has ended.
    ExpectAt(*field.freeCell, NOTHING);
    EXPECT_EQ(LookOf(tomato), "semi") << "travelling";
    field.FinishFlights();
    EXPECT_FALSE(field.FreeCellShown());
    ExpectAt(*field.freeCell, field.At(tomato));
    EXPECT_EQ(LookOf(tomato), "normal");
    EXPECT_THAT(field.requests.lines, IsEmpty());
}

TEST_F(DropResolutionTest, InventoryOverTheInventoryAreaOrAnInventoryCellFliesBackAndChangesNothing) {
    // Both passes share one field, so the second also shows that the first left the tomato free to
    // be dragged again.
    for (const char* over : {"area", "cell"}) {
        SCOPED_TRACE(over);
        ItemCellView& tomato = Cell("tomato");
        const Vector2 drop = std::string(over) == "area" ? INVENTORY_SURFACE : field.At(Cell("onion"));
        field.DragAndDrop(field.At(tomato), drop, HOLD);
        field.FinishFlights();
        EXPECT_FALSE(field.FreeCellShown());
        EXPECT_EQ(LookOf(tomato), "normal");
        EXPECT_EQ(LookOf(Cell("onion")), "normal");
        // Still the seven items of the fixture: the dragged item was neither taken out nor added a
        // second time.
        EXPECT_EQ(field.inventory->Contents().Count(), 7u);
        EXPECT_THAT(field.requests.lines, IsEmpty());
    }
}

TEST_F(DropResolutionTest, InventoryOverTheTableSurfaceFliesToTheNearestCellOrTheToolCellAndIsRequested) {
    ItemCellView& tomato = Cell("tomato");
    field.DragAndDrop(field.At(tomato), TABLE_SURFACE, HOLD);
    EXPECT_THAT(field.requests.lines, IsEmpty()) << "the request waits for the end of the flight";
    // Stops one frame short of a quarter of a second, when the free cell must still be in the air.
    field.RunFor(0.25 - FRAME);
    EXPECT_TRUE(field.FreeCellShown());
    field.FinishFlights();
    // The ingredient is requested for cell 0, the one nearest to the drop point, and leaves two
    // lines in the log. A tool leaves a single "add" line with -1, the index of the tool cell.
    EXPECT_THAT(field.requests.lines, ElementsAre("add tomato 0", "put none"));
    EXPECT_FALSE(field.FreeCellShown());
    EXPECT_TRUE(tomato.Ghostly()) << "shown as lying on the table";
    EXPECT_THAT(TableIds(), ElementsAre("tomato", "", "", ""));

    // The log keeps the tomato's two lines otherwise, and the exact match for the knife below
    // would fail.
    field.requests.lines.clear();
    ItemCellView& knife = Cell("knife");
    field.DragAndDrop(field.At(knife), Vector2{390.0f, 250.0f}, 0.0);
    field.FinishFlights();
    ExpectAt(*field.freeCell, field.At(*field.toolCell));
    EXPECT_THAT(field.requests.lines, ElementsAre("add knife -1"));
    EXPECT_TRUE(knife.Ghostly());
}

TEST_F(DropResolutionTest, AnIngredientOverTheSurfaceOfAFullTableFliesHomeWithoutARequestButAToolIsTaken) {
    // Four ingredients fill the table although the tool cell is still empty, which is why the pot
    // can be accepted at the end.
    field.PutOnTable("onion", 0);
    field.PutOnTable("water", 1);
    field.PutOnTable("salt", 2);
    field.PutOnTable("pepper", 3);
    ASSERT_TRUE(field.table.IsFull());
    // Filling the table must not count as requests of the drop that is checked here.
    field.requests.lines.clear();
    ItemCellView& tomato = Cell("tomato");
    field.DragAndDrop(field.At(tomato), TABLE_SURFACE, HOLD);
    // The reason is shown at the moment of the drop, before the shake and the flight home have
    // run.
    EXPECT_EQ(field.tableStub->description, CookingTableView::FULL_REFUSED_TEXT);
    ExpectShakesThenFliesHome(tomato);
    EXPECT_THAT(field.requests.lines, IsEmpty());

    field.DragAndDrop(field.At(Cell("pot")), TABLE_SURFACE, 0.0);
    field.FinishFlights();
    EXPECT_THAT(field.requests.lines, ElementsAre("add pot -1"));
}

TEST_F(DropResolutionTest, InventoryOverATableIngredientCellIsHandedToThatCell) {
    ItemCellView& tomato = Cell("tomato");
    field.DragAndDrop(field.At(tomato), field.At(*field.tableCells[2]), HOLD);
    // The index in the fixture, the name of the cell and the requested place agree: tableCells[2]
    // is "Cell2", and the request is "add tomato 2".
    EXPECT_THAT(Drops(), ElementsAre("drop InventoryCell(Clone) on Cell2"));
    EXPECT_EQ(field.tweens.ActiveCount(), 0u) << "the inventory leaves the drop to the table";
    // No frame has to pass here, unlike a drop on the open surface, where the request waits for
    // the flight.
    EXPECT_THAT(field.requests.lines, ElementsAre("add tomato 2", "put none"));
    EXPECT_TRUE(tomato.Ghostly());
}

TEST_F(DropResolutionTest, InventoryOverAGhostlyTableCellWhileCookingShakesHomeSayingWhy) {
    // As while a cooking runs: every cell of the table is ghostly.
    for (ItemCellView* tableCell : field.tableCells) {
        // A ghostly cell lets the drop go by, so the refusal must come from elsewhere. The table
        // is empty here, so the text has to be the busy one and not the one for a full table.
        tableCell->SetGhostly(true);
    }
    field.toolCell->SetGhostly(true);
    ItemCellView& tomato = Cell("tomato");
    field.DragAndDrop(field.At(tomato), field.At(*field.tableCells[2]), HOLD);
    EXPECT_THAT(Drops(), IsEmpty()) << "the ghostly cell ignores the drop";
    EXPECT_EQ(field.tableStub->description, CookingTableView::BUSY_REFUSED_TEXT);
    ExpectShakesThenFliesHome(tomato);
    EXPECT_THAT(field.requests.lines, IsEmpty());
}

TEST_F(DropResolutionTest, AToolThatATableIngredientCellTurnsAwayLooksAvailableOnceTheFreeCellIsHidden) {
    // The table takes no tool into an ingredient cell; it hides the free cell and requests nothing.
    ItemCellView& knife = Cell("knife");
    field.DragAndDrop(field.At(knife), field.At(*field.tableCells[1]), 0.0);
    EXPECT_THAT(Drops(), ElementsAre("drop Tool0 on Cell1"));
    EXPECT_FALSE(field.FreeCellShown());
    // Hiding the free cell does not change the source at once. The inventory notices it on the
    // next frame, so a check made straight after the drop still reads "semi".
    EXPECT_EQ(LookOf(knife), "semi");
    field.Frame();
    EXPECT_EQ(LookOf(knife), "normal");
    EXPECT_THAT(field.requests.lines, IsEmpty());
}

TEST_F(DropResolutionTest, InventoryOverTheToolCellIsHandedToTheToolCell) {
    for (const char* id : {"knife", "tomato"}) {
        SCOPED_TRACE(id);
        // Without this the tomato's pass would also find the line logged for the knife.
        field.tableLog.lines.clear();
        ItemCellView& source = Cell(id);
        field.DragAndDrop(field.At(source), field.At(*field.toolCell), HOLD);
        // The name is read from the source because the two differ: the knife's cell is "Tool0",
        // the tomato's is "InventoryCell(Clone)".
        EXPECT_THAT(Drops(), ElementsAre("drop " + source.GetSceneObject().Name() + " on ToolCell"));
        EXPECT_EQ(field.tweens.ActiveCount(), 0u) << "the inventory leaves the drop to the table";
        // Nothing flies the free cell away after this drop, so the test hides it itself to end the
        // knife's drag before the tomato's begins.
        field.freeCell->SetActive(false);
    }
}

TEST_F(DropResolutionTest, InventoryOverTheResultCellIsHandedToItUnlessItShowsAGreyedPreview) {
    ItemCellView& tomato = Cell("tomato");
    // An unknown result that is not ghostly still takes the drop.
    field.resultCell->MakeUnknown();
    field.DragAndDrop(field.At(tomato), field.At(*field.resultCell), HOLD);
    EXPECT_THAT(Drops(), ElementsAre("drop InventoryCell(Clone) on ResultCell"));
    EXPECT_EQ(field.tweens.ActiveCount(), 0u);
    // The drop is over for the inventory once the free cell is hidden and one more frame has run,
    // and then the tomato looks normal again.
    field.freeCell->SetActive(false);
    field.Frame();
    EXPECT_EQ(LookOf(tomato), "normal");

    // Ghostly together with an assigned item makes the greyed preview, which must not receive the
    // drop, so the inventory flies the tomato home.
    field.resultCell->SetGhostly(true);
    field.resultCell->Assign(field.Item("salad"));
    field.DragAndDrop(field.At(tomato), field.At(*field.resultCell), HOLD);
    field.FinishFlights();
    // The log was not cleared on purpose: its one line is from the first drop, and a second drop
    // would add another.
    EXPECT_THAT(Drops(), ElementsAre("drop InventoryCell(Clone) on ResultCell")) << "no second drop";
    ExpectAt(*field.freeCell, field.At(tomato));
    EXPECT_FALSE(field.FreeCellShown());
    EXPECT_EQ(LookOf(tomato), "normal");
}

// --- Dragged from a table cell ---------------------------------------------------------------------

class TableDropTest : public DropResolutionTest {
public:
    // Starts with the tomato in cell 0 and the knife in the tool cell, given as -1. The requests
    // are cleared so that each test sees only those of its own drag.
    TableDropTest() {
        field.PutOnTable("tomato", 0);
        field.PutOnTable("knife", -1);
        field.requests.lines.clear();
    }
};

TEST_F(TableDropTest, TableCellOverNothingIsLeftToTheTable) {
    field.DragAndDrop(field.At(*field.tableCells[0]), NOTHING, 0.0);
    // Only the source's "end" is logged, as no object lies under the pointer to receive a "drop".
    EXPECT_THAT(Drops(), ElementsAre("end Cell0 over nothing"));
    // Flights are run to their end first, so a request made on landing would be caught as well.
    field.FinishFlights();
    EXPECT_THAT(field.requests.lines, IsEmpty());
    EXPECT_THAT(TableIds(), ElementsAre("tomato", "", "", ""));
}

TEST_F(TableDropTest, TableCellOverTheInventoryReachesTheTableWithAnInventoryCatcherThatDoesNothing) {
    for (const Vector2& over : {INVENTORY_SURFACE, field.At(Cell("onion"))}) {
        field.tableLog.lines.clear();
        field.DragAndDrop(field.At(*field.tableCells[0]), over, 0.0);
        // The exact comparison works because the loop value is a plain copy of the constant. The
        // name tells whether the area or a cell in it was hit.
        const std::string catcher = over == INVENTORY_SURFACE ? "Inventory" : "InventoryCell(Clone)";
        EXPECT_THAT(Drops(), ElementsAre("end Cell0 over " + catcher));
        field.FinishFlights();
        EXPECT_THAT(field.requests.lines, IsEmpty()) << "sending the item home is the table's move";
        EXPECT_EQ(field.inventory->Contents().Count(), 7u);
        EXPECT_EQ(LookOf(Cell("onion")), "normal");
    }
}

TEST_F(TableDropTest, TableCellOverTheTableSurfaceFliesBackToItsCellAndStays) {
    ItemCellView& cell0 = *field.tableCells[0];
    // The ingredient cell and the tool cell follow the same path: the free cell starts back from
    // the drop point, and the source's icon is shown again when it lands.
    for (ItemCellView* dragged : {&cell0, field.toolCell}) {
        field.DragAndDrop(field.At(*dragged), TABLE_SURFACE, 0.0);
        EXPECT_TRUE(field.FreeCellShown()) << "the catch area flies the free cell back";
        ExpectAt(*field.freeCell, TABLE_SURFACE);
        field.FinishFlights();
        ExpectAt(*field.freeCell, field.At(*dragged));
        EXPECT_FALSE(field.FreeCellShown());
        EXPECT_TRUE(dragged->Icon()->IsEnabled()) << "the source is visible again";
    }
    EXPECT_THAT(field.requests.lines, IsEmpty());
    EXPECT_THAT(TableIds(), ElementsAre("tomato", "", "", ""));
    EXPECT_EQ(field.table.CookingTool().Value(), field.Item("knife"));
}

TEST_F(TableDropTest, TableIngredientOverAnotherIngredientCellIsRefusedAndComesBackAvailable) {
    // The table view asks for the item in the other cell, refuses the second copy and sends it home; it
    // was set up before the inventory view, so only the inventory's head start keeps the marks in step.
    field.DragAndDrop(field.At(*field.tableCells[0]), field.At(*field.tableCells[3]), 0.0);
    // The source's "end" comes before the target's "drop", and both are handled within the one
    // release.
    EXPECT_THAT(Drops(), ElementsAre("end Cell0 over Cell3", "drop Cell0 on Cell3"));
    EXPECT_THAT(field.requests.lines, ElementsAre("add tomato 3", "put tomato", "put tomato"));
    // The tomato has left cell 0 and was not kept in cell 3, so all four places are empty.
    EXPECT_THAT(TableIds(), ElementsAre("", "", "", ""));
    EXPECT_FALSE(Cell("tomato").Ghostly()) << "available again in the inventory";
}

TEST_F(TableDropTest, TheToolCellOverAnIngredientCellChangesNothing) {
    field.DragAndDrop(field.At(*field.toolCell), field.At(*field.tableCells[1]), 0.0);
    // Both handlers run, yet neither asks for anything: the knife stays the cooking tool, and its
    // inventory cell keeps its ghostly look.
    EXPECT_THAT(Drops(), ElementsAre("end ToolCell over Cell1", "drop ToolCell on Cell1"));
    EXPECT_THAT(field.requests.lines, IsEmpty());
    EXPECT_EQ(field.table.CookingTool().Value(), field.Item("knife"));
    EXPECT_TRUE(Cell("knife").Ghostly());
}

TEST_F(TableDropTest, ATableIngredientOverTheToolCellOrTheResultCellIsHandedThereAndStays) {
    for (ItemCellView* target : {field.toolCell, field.resultCell}) {
        field.tableLog.lines.clear();
        field.DragAndDrop(field.At(*field.tableCells[0]), field.At(*target), 0.0);
        const std::string name = target->GetSceneObject().Name();
        // The target's name appears in both lines, since the "end" names what lay under the
        // pointer and the "drop" names who received it.
        EXPECT_THAT(Drops(), ElementsAre("end Cell0 over " + name, "drop Cell0 on " + name));
        EXPECT_FALSE(field.FreeCellShown()) << "hidden at the drop, so any flight back is unseen";
    }
    EXPECT_THAT(field.requests.lines, IsEmpty());
    EXPECT_THAT(TableIds(), ElementsAre("tomato", "", "", ""));
}

// --- The result touch area -------------------------------------------------------------------------

TEST_F(DropResolutionTest, TheResultTouchAreaCoversTheFieldWhileAResultWaitsAndHandsItsClicksOn) {
    EXPECT_FALSE(field.resultTouch->GetSceneObject().ActiveSelf());
    field.resultCell->Assign(field.Item("salad"));
    // Assigning the result is not enough to switch the touch area on; this event does it, and the
    // same event with false switches it off below.
    field.uiMessenger.RaiseEvent(Events::Ui::TakeResultAwaitingStatusEvent(true));
    EXPECT_TRUE(field.resultTouch->GetSceneObject().ActiveSelf());
    // The tap is aimed at the tomato, but the touch area lies over it, so the only click logged is
    // that of the result cell.
    field.Tap(field.At(Cell("tomato")));
    EXPECT_THAT(field.tableLog.lines, ElementsAre("click ResultCell")) << "a click anywhere takes the result";
    EXPECT_THAT(field.requests.lines, ElementsAre("await on"));

    // The table area takes no clicks, so a tap handed to it must pass without effect, and the log
    // still holds only the earlier click.
    field.resultTouch->SetClickCatcher(field.tableArea);
    field.Tap(NOTHING);
    EXPECT_THAT(field.tableLog.lines, ElementsAre("click ResultCell")) << "a receiver that takes no clicks";

    field.uiMessenger.RaiseEvent(Events::Ui::TakeResultAwaitingStatusEvent(false));
    EXPECT_FALSE(field.resultTouch->GetSceneObject().ActiveSelf());
}

}  // namespace
}  // namespace Game::Ui::Testing
