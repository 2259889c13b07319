/*
 * Checks the cooking table view from the empty template through filling, cooking, the flight into
 * the result cell and the taking of the result, and then its drags, lookups and scene data errors.
 * Most tests fill the table by taps, press the cook button, run a chosen stretch of time and
 * compare the model's contents with what the cells show. The stretches are picked to stop inside
 * or just past a phase, so a changed duration in the game can break a test whose logic still
 * holds. The last test needs no engine and loads broken templates directly.
 */
#include "game/ui/cooking_table_view.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../../platform/scene/content_folder.h"
#include "cooking_table_fixture.h"
#include "platform/scene/scene_file_error.h"
#include "platform/scene/template_library.h"
#include "platform/ui/ui_components.h"

namespace Game::Ui::Testing {
namespace {

using Events::Ui::AddIngredientToTableRequest;
using Events::Ui::PutIngredientToInventoryRequest;
using Platform::Vector3;

// "normal", "semi" (grey icon only) or "ghostly" (the ghostly state).
std::string LookOf(const ItemCellView& cell) {
    // The ghostly state is tested first and wins whatever the icon's material is, so "semi" means
    // grey without being ghostly.
    if (cell.Ghostly()) {
        return "ghostly";
    }
    return cell.Icon()->GetMaterial().IsGreyscale() ? "semi" : "normal";
}

bool ImagesShown(const ItemCellView& cell) {
    // Looks at the image component, not at its object: during a flight from an ingredient cell the
    // image is off while the cell stays active.
    return cell.Icon()->IsEnabled();
}

bool TakesPointer(const ItemCellView& cell) {
    // Reads the image on the cell's own object, not the icon, so the cell must carry one.
    return cell.GetSceneObject().GetComponent<Platform::Image>()->RaycastTarget();
}

float Distance(const Vector3& a, const Vector3& b) {
    // Depth is left out because flying cells and target points may lie on different planes.
    return glm::length(Platform::Vector2{a.x - b.x, a.y - b.y});
}

// Adds to the fixture the times of the two turning points of a cooking, direct requests that skip
// the gestures, and named drop points. Its subscriptions are destroyed before the base destructor
// runs, so they end while the level still exists.
class CookingTableViewTest : public CookingTableTest {
protected:
    // Game time at which the table began to wait for confirmation, and at which the result appeared.
    void WatchCycle() {
        // Needs a started level. False and null are ignored, so a reset of the table does not
        // erase a recorded time, while a second cooking would overwrite it.
        _waiting = level->table.ConfirmationWaiting().Subscribe([this](bool waiting) {
            if (waiting) {
                waitingSince = engine->GetClock().Time();
            }
        });
        _result = level->table.Result().Subscribe([this](const Settings::IIngredient* result) {
            if (result != nullptr) {
                resultSince = engine->GetClock().Time();
            }
        });
    }
    // Puts the item on the table model at once, without a tap, a flight or a frame. An ingredient
    // takes a cell from 0 to 3, and -1 stands for the tool cell.
    void Request(const std::string& id, int cell) {
        level->uiMessenger.RaiseEvent(AddIngredientToTableRequest(catalog->Item(id), cell));
    }
    void SendHome(const std::string& id) {
        // The counterpart of Request, also immediate. Tests send it for items that are not on the
        // table too, and it leaves the table as it was.
        level->uiMessenger.RaiseEvent(PutIngredientToInventoryRequest(catalog->Item(id)));
    }
    // A point of the table's open surface away from every cell and the button.
    Vector3 OpenSurface() const {
        // Measured from the card's real rectangle, so the point follows the card if the template
        // moves it. The cells and the button must still leave this spot free.
        const Platform::Rect card =
            Node("Canvas/Safe/UiRoot/CookingTable/Panel/Card").GetRectTransform()->WorldRect();
        return Vector3{card.x + 60.0f, card.y + card.height * 0.45f, 100.0f};
    }
    Vector3 InventorySurface() const {
        const Platform::Rect area = inventoryObject->GetRectTransform()->WorldRect();
        return Vector3{area.x + 30.0f, area.y + 30.0f, 100.0f};
    }
    // The header band, where nothing catches a drop.
    static Vector3 Header() { return Vector3{0.0f, 800.0f, 100.0f}; }

    // Empty until the event happens, so a test can tell "not yet" from time zero.
    std::optional<double> waitingSince;
    std::optional<double> resultSince;

private:
    Platform::Subscription _waiting;
    Platform::Subscription _result;
};

TEST_F(CookingTableViewTest, TheTemplateStartsAsAnEmptyTableWithTheCookButtonOff) {
    Start();
    // Cells report the table as their screen area, the ingredient cells here and the tool and
    // result cells below.
    for (ItemCellView* cell : View().IngredientCells()) {
        EXPECT_TRUE(cell->IsEmpty());
        EXPECT_TRUE(cell->GetSceneObject().IsActiveInHierarchy());
        EXPECT_EQ(cell->ScreenAreaType(), ScreenAreaType::CookingTable);
    }
    for (ItemCellView* cell : {&ToolCell(), &ResultCell()}) {
        EXPECT_TRUE(cell->IsEmpty());
        EXPECT_EQ(cell->ScreenAreaType(), ScreenAreaType::CookingTable);
    }
    EXPECT_FALSE(View().CookButton()->Interactable());
    // One unit is one pixel on this canvas, so the button must be at least 130 pixels high.
    EXPECT_GE(View().CookButton()->GetSceneObject().GetRectTransform()->Size().y, 130.0f);
    EXPECT_EQ(Node("Canvas/Safe/UiRoot/CookingTable/Panel/Card/CookButton/Caption")
                  .GetComponent<Platform::Text>()
                  ->GetText(),
              "Add an ingredient");
    EXPECT_FALSE(View().CookingProgressBar()->GetSceneObject().ActiveSelf());
    EXPECT_FLOAT_EQ(View().CookingProgressBar()->FillAmount(), 0.0f);
    EXPECT_EQ(View().DescriptionText()->GetText(), "");
    // The full-screen catcher must be off outside the result phase, or it would take the clicks
    // meant for the cells.
    EXPECT_FALSE(resultTouchObject->ActiveSelf());
}

// The whole cycle of a recipe cooked before, phase by phase, through taps and frames.
TEST_F(CookingTableViewTest, AKnownRecipeCooksFliesIntoTheResultAndIsTakenToTheInventory) {
    // Salad is stored as known, so its preview can appear before it has been cooked in this test.
    Start(R"(["salad"])");
    WatchCycle();

    // Filling: each tapped item flies over and lands on the model; the inventory shows it as on the table.
    SendToTable("tomato");
    SendToTable("onion");
    EXPECT_EQ(TableContents(), "tomato onion - - | -");
    // Both ingredients of the salad are there, but without a tool there is neither a preview nor
    // an active button.
    EXPECT_TRUE(ResultCell().IsEmpty());
    EXPECT_FALSE(View().CookButton()->Interactable());
    EXPECT_EQ(View().DescriptionText()->GetText(), "Name of onion \u2014 About onion");
    SendToTable("knife");
    EXPECT_EQ(TableContents(), "tomato onion - - | knife");
    EXPECT_EQ(LookOf(InventoryCell("tomato")), "ghostly");
    EXPECT_EQ(ResultCell().Ingredient(), catalog->Item("salad"));
    EXPECT_EQ(LookOf(ResultCell()), "ghostly");
    EXPECT_TRUE(View().CookButton()->Interactable());
    EXPECT_EQ(View().DescriptionText()->GetText(), "Knife \u2014 About knife");

    // Cooking: the bar fills frame by frame, the table's cells are ghostly, the inventory stays usable.
    const Vector3 resultPosition = ResultCell().GetPosition();
    const Vector3 tomatoStart = TableCell(0).GetTransform().Position();
    Tap(View().CookButton()->GetTransform().Position());
    EXPECT_TRUE(View().CookingProgressBar()->GetSceneObject().ActiveSelf());
    EXPECT_EQ(LookOf(TableCell(0)), "ghostly");
    EXPECT_EQ(LookOf(ToolCell()), "ghostly");
    EXPECT_FALSE(View().CookButton()->Interactable());
    EXPECT_EQ(View().DescriptionText()->GetText(), "");
    // Half of the salad's 1 s. The bar should be near 0.5, and the wide limits leave room for
    // frame steps and easing.
    RunFor(0.5);
    EXPECT_GT(View().CookingProgressBar()->FillAmount(), 0.3f);
    EXPECT_LT(View().CookingProgressBar()->FillAmount(), 0.7f);
    EXPECT_TRUE(Inventory().Interactable());

    // End of cooking: the items fly into the result cell, unreachable meanwhile.
    while (!waitingSince && engine->GetClock().Time() < 5.0) {
        Frames(1);
    }
    ASSERT_TRUE(waitingSince.has_value());
    // 0.4 s of the 0.85 s have passed: the cell must be closer to the result than at its start,
    // yet more than one unit short of it.
    RunFor(0.4);
    EXPECT_FALSE(TakesPointer(TableCell(0)));
    EXPECT_LT(Distance(TableCell(0).GetPosition(), resultPosition), Distance(tomatoStart, resultPosition));
    EXPECT_GT(Distance(TableCell(0).GetPosition(), resultPosition), 1.0f);
    EXPECT_FALSE(resultSince.has_value());

    // Result shown, 0.85 s after the cooking finished, with its effect at the effect point.
    RunFor(0.5);
    ASSERT_TRUE(resultSince.has_value());
    // Both times are read on frame boundaries, so they may differ from the exact duration by about
    // a frame; 1.5 frames is 0.025 s.
    EXPECT_NEAR(*resultSince - *waitingSince, CookingTableView::COOKING_END_TIME, 1.5 * FRAME);
    EXPECT_EQ(ResultCell().Ingredient(), catalog->Item("salad"));
    EXPECT_EQ(LookOf(ResultCell()), "normal");
    // The used cells are hidden but already take the pointer again, so the flight's block does not
    // outlast the flight.
    for (ItemCellView* cell : {&TableCell(0), &TableCell(1), &ToolCell()}) {
        EXPECT_FALSE(cell->GetSceneObject().ActiveSelf());
        EXPECT_TRUE(cell->Ghostly());
        EXPECT_TRUE(TakesPointer(*cell));
    }
    // The cell is back at its own place while hidden, so it does not jump when it reappears. Cell
    // 2 held nothing and stays visible.
    EXPECT_FLOAT_EQ(TableCell(0).GetTransform().Position().x, tomatoStart.x);
    EXPECT_TRUE(TableCell(2).GetSceneObject().ActiveSelf());
    const std::vector<Platform::SceneObject*> sparkles = Effects("SuccessSparkle");
    ASSERT_EQ(sparkles.size(), 1u);
    EXPECT_LT(Distance(sparkles[0]->GetTransform().Position(), View().FxPoint()->Position()), 0.01f);
    EXPECT_TRUE(Effects("TrashPuff").empty());
    EXPECT_FALSE(View().CookingProgressBar()->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(View().CookButton()->Interactable());
    EXPECT_EQ(View().DescriptionText()->GetText(), "Name of salad \u2014 About salad");
    // The inventory is locked from the moment the result shows until it is taken; water, which was
    // not used, turns grey as well.
    EXPECT_FALSE(Inventory().Interactable());
    EXPECT_EQ(LookOf(InventoryCell("water")), "semi");
    EXPECT_TRUE(resultTouchObject->ActiveSelf());

    // Taking: a click anywhere flies the new dish to the first empty grid cell in 0.2 s.
    ItemCellView* home = Inventory().GetIngredientCell(catalog->Item("salad"), true).Cell;
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(home->IsEmpty());
    const Vector3 resultStart = ResultCell().GetTransform().Position();
    Tap(Header());
    // Half of the flight: the dish has left its place, but the inventory still has its six
    // starting items. The next 0.15 s brings the total to 0.25 s, past the landing.
    RunFor(0.1);
    EXPECT_GT(Distance(ResultCell().GetTransform().Position(), resultStart), 1.0f);
    EXPECT_EQ(level->inventory.Contents().Count(), 6u);
    RunFor(0.15);

    // Cleared: the dish is in the inventory, every item is back, the table is empty again.
    ASSERT_EQ(level->inventory.Contents().Count(), 7u);
    // New items are appended, so after six starting items the dish has index 6.
    EXPECT_EQ(level->inventory.Contents()[6], catalog->Item("salad"));
    EXPECT_EQ(home->Ingredient(), catalog->Item("salad"));
    EXPECT_EQ(TableContents(), "- - - - | -");
    for (ItemCellView* cell : {&TableCell(0), &TableCell(1), &TableCell(2), &TableCell(3), &ToolCell()}) {
        EXPECT_TRUE(cell->IsEmpty());
        EXPECT_TRUE(cell->GetSceneObject().ActiveSelf());
        EXPECT_FALSE(cell->Ghostly());
    }
    EXPECT_TRUE(ResultCell().IsEmpty());
    // The result cell itself made the flight, so it has to be back in place and open to the
    // pointer for the next cooking.
    EXPECT_LT(Distance(ResultCell().GetTransform().Position(), resultStart), 0.01f);
    EXPECT_TRUE(TakesPointer(ResultCell()));
    for (const char* id : {"tomato", "onion", "knife", "water"}) {
        EXPECT_EQ(LookOf(InventoryCell(id)), "normal") << id;
    }
    EXPECT_TRUE(Inventory().Interactable());
    EXPECT_FALSE(resultTouchObject->ActiveSelf());
    EXPECT_EQ(View().DescriptionText()->GetText(), "");
    EXPECT_FALSE(View().CookButton()->Interactable());
}

TEST_F(CookingTableViewTest, AnUnknownCombinationGivesTrashAtOnceWhichIsTakenWithoutAFlight) {
    Start();
    WatchCycle();
    SendToTable("tomato");
    SendToTable("water");
    SendToTable("knife");
    // Nothing is known about it: the result cell shows the unknown icon.
    EXPECT_TRUE(ResultCell().IsEmpty());
    EXPECT_FALSE(ResultCell().Ghostly());
    EXPECT_TRUE(ResultCell().Icon()->GetSceneObject().ActiveSelf());
    EXPECT_EQ(ResultCell().Icon()->Sprite(), ResultCell().UnknownIconSprite());

    Tap(View().CookButton()->GetTransform().Position());
    // Checked before any frame runs, so the wait must begin inside the tap itself.
    ASSERT_TRUE(waitingSince.has_value()) << "a combination without a recipe needs no cooking time";
    // 1 s covers the 0.85 s of the flight into the result, which trash goes through like a dish.
    RunFor(1.0);
    ASSERT_TRUE(resultSince.has_value());
    EXPECT_NEAR(*resultSince - *waitingSince, CookingTableView::COOKING_END_TIME, 1.5 * FRAME);
    EXPECT_EQ(ResultCell().Ingredient(), catalog->ingredients.Trash());
    EXPECT_EQ(View().DescriptionText()->GetText(), "Trash \u2014 Nothing good");
    EXPECT_EQ(Effects("TrashPuff").size(), 1u);
    EXPECT_TRUE(Effects("SuccessSparkle").empty());

    const Vector3 resultStart = ResultCell().GetTransform().Position();
    Tap(Header());
    // Taken in the same frame: the trash does not fly and joins nothing.
    EXPECT_EQ(TableContents(), "- - - - | -");
    EXPECT_TRUE(ResultCell().IsEmpty());
    EXPECT_EQ(level->inventory.Contents().Count(), 6u);
    // Longer than the 0.2 s flight of a dish, so a flight started by mistake would have shown by
    // now.
    RunFor(0.3);
    EXPECT_LT(Distance(ResultCell().GetTransform().Position(), resultStart), 0.01f);
    EXPECT_TRUE(Inventory().Interactable());

    // The combination is known as trash now: its preview is the greyed trash.
    SendToTable("water");
    SendToTable("tomato");
    SendToTable("knife");
    EXPECT_EQ(ResultCell().Ingredient(), catalog->ingredients.Trash());
    EXPECT_TRUE(ResultCell().Ghostly());
}

TEST_F(CookingTableViewTest, ThePreviewFollowsWhatLiesOnTheTable) {
    // Salad is known as a recipe and water with the pot as trash. The stored trash entry lists the
    // tool together with the ingredients, as a recipe does.
    Start(R"(["salad"])", R"([["water","pot"]])");
    struct Case {
        std::vector<std::string> ingredients;
        std::string tool;
        std::string preview;  // "" empty, "?" the unknown icon, else the greyed result
        bool cookable;
    };
    // A preview needs at least one ingredient and a tool, and so does the button. Order does not
    // matter, as the two salad rows show. Known trash must match as a whole: water with the pot
    // gives trash, but water, salt and the pot is a different combination and gives the unknown
    // icon.
    const Case cases[] = {
        {{"tomato"}, "", "", false},
        {{}, "knife", "", false},
        {{"tomato", "onion"}, "", "", false},
        {{"tomato"}, "knife", "?", true},
        {{"tomato", "onion"}, "knife", "salad", true},
        {{"onion", "tomato"}, "knife", "salad", true},
        {{"water"}, "pot", "trash", true},
        {{"water", "salt"}, "pot", "?", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool + " + " + std::to_string(c.ingredients.size()) + " ingredients");
        // Requests act at once, so the preview is read without running a frame.
        for (std::size_t i = 0; i < c.ingredients.size(); ++i) {
            Request(c.ingredients[i], static_cast<int>(i));
        }
        if (!c.tool.empty()) {
            Request(c.tool, -1);
        }
        ItemCellView& result = ResultCell();
        if (c.preview.empty()) {
            EXPECT_TRUE(result.IsEmpty());
            // An empty preview hides the icon's object altogether, which tells it from the unknown
            // icon, where the cell is empty too.
            EXPECT_FALSE(result.Icon()->GetSceneObject().ActiveSelf());
        } else if (c.preview == "?") {
            EXPECT_TRUE(result.IsEmpty());
            EXPECT_FALSE(result.Ghostly());
            EXPECT_TRUE(result.Icon()->GetSceneObject().ActiveSelf());
            EXPECT_EQ(result.Icon()->Sprite(), result.UnknownIconSprite());
        } else {
            ASSERT_NE(result.Ingredient(), nullptr);
            EXPECT_EQ(result.Ingredient()->Id(), c.preview);
            EXPECT_TRUE(result.Ghostly());
        }
        EXPECT_EQ(View().CookButton()->Interactable(), c.cookable);
        // Sending everything home lets the next row start from an empty table; the check below
        // makes a leftover fail here and not in a later row.
        for (const std::string& id : c.ingredients) {
            SendHome(id);
        }
        if (!c.tool.empty()) {
            SendHome(c.tool);
        }
        EXPECT_EQ(TableContents(), "- - - - | -");
    }
}

TEST_F(CookingTableViewTest, TappedTableItemsFlyHomeAndLeaveTheTable) {
    Start();
    SendToTable("tomato");
    SendToTable("knife");

    // The cell hides its picture because the free cell carries the item through the air.
    Tap(TableCell(0));
    EXPECT_FALSE(ImagesShown(TableCell(0)));
    EXPECT_TRUE(FreeCell().GetSceneObject().ActiveSelf());
    EXPECT_EQ(FreeCell().Ingredient(), catalog->Item("tomato"));
    // During the flight the tomato still belongs to the model, so its slot stays taken. It leaves
    // when the flight ends, within the next 0.2 s.
    RunFor(0.1);
    EXPECT_EQ(TableContents(), "tomato - - - | knife");
    RunFor(0.2);
    EXPECT_EQ(TableContents(), "- - - - | knife");
    EXPECT_TRUE(ImagesShown(TableCell(0)));
    EXPECT_FALSE(FreeCell().GetSceneObject().ActiveSelf());
    EXPECT_EQ(LookOf(InventoryCell("tomato")), "normal");

    // The tool cell keeps showing its tool until the flight ends.
    Tap(ToolCell());
    RunFor(0.1);
    EXPECT_EQ(ToolCell().Ingredient(), catalog->Item("knife"));
    EXPECT_TRUE(ImagesShown(ToolCell()));
    EXPECT_TRUE(FreeCell().GetSceneObject().ActiveSelf());
    RunFor(0.2);
    EXPECT_EQ(TableContents(), "- - - - | -");
    EXPECT_TRUE(ToolCell().IsEmpty());
    EXPECT_EQ(LookOf(InventoryCell("knife")), "normal");
    EXPECT_EQ(View().DescriptionText()->GetText(), "");

    // The tool sent home is the one tapped, even when another tool took its place during the flight.
    SendToTable("knife");
    // Timeline: the pot sets off, 0.1 s later the knife is tapped and flies home, and the pot
    // lands meanwhile. The end of the knife's flight must remove the knife it started with and not
    // whatever the tool cell holds by then.
    Tap(InventoryCell("pot"));
    RunFor(0.1);
    Tap(ToolCell());
    RunFor(0.4);
    EXPECT_EQ(TableContents(), "- - - - | pot");
    EXPECT_EQ(LookOf(InventoryCell("knife")), "normal");
    EXPECT_EQ(LookOf(InventoryCell("pot")), "ghostly");
}

TEST_F(CookingTableViewTest, DraggedTableItemsGoHomeOrStayByWhereTheyAreDropped) {
    Start();
    // A row gives its target either as a cell index or as a named point; `where` is ignored when
    // the index is 0 or more.
    struct Case {
        const char* name;
        int dropOnCell;  // a table cell index, or -1 to drop at `where`
        int where;       // 0 the open surface, 1 the inventory, 2 the header
        std::string expected;
    };
    // The tomato in cell 0 is dragged. Dropped on the onion's cell it goes home and the two are
    // not swapped. The open surface and the header leave it where it was, and the inventory takes
    // it back.
    const Case cases[] = {
        {"onto another table cell", 1, 0, "- onion - - | knife"},
        {"onto the open surface", -1, 0, "tomato onion - - | knife"},
        {"onto the inventory", -1, 1, "- onion - - | knife"},
        {"onto nothing", -1, 2, "tomato onion - - | knife"},
    };
    SendToTable("tomato");
    SendToTable("onion");
    SendToTable("knife");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Computed anew for each row from the current layout.
        const Vector3 targets[] = {OpenSurface(), InventorySurface(), Header()};
        const Vector3 to = c.dropOnCell >= 0 ? TableCell(c.dropOnCell).GetPosition() : targets[c.where];
        DragAndDrop(TableCell(0).GetPosition(), to);
        RunFor(0.3);
        EXPECT_EQ(TableContents(), c.expected);
        EXPECT_TRUE(ImagesShown(TableCell(0)));
        EXPECT_FALSE(FreeCell().GetSceneObject().ActiveSelf());
        // In these rows the tomato is on the table exactly when the expected text begins with it,
        // so the text also gives the look of its inventory cell.
        EXPECT_EQ(LookOf(InventoryCell("tomato")), c.expected.starts_with("tomato") ? "ghostly" : "normal");
        EXPECT_EQ(LookOf(InventoryCell("onion")), "ghostly");
        // Cell 0 is the first empty cell, so the tomato returns to its old place and the next row
        // starts from the same table.
        if (TableCell(0).IsEmpty()) {
            SendToTable("tomato");
        }
        ASSERT_EQ(TableContents(), "tomato onion - - | knife");
    }
}

TEST_F(CookingTableViewTest, InventoryItemsDroppedOnTableCellsAreTakenOnlyWhereTheyFit) {
    Start();
    struct Case {
        const char* name;
        std::string item;
        int target;  // 0-3 an ingredient cell, 4 the tool cell, 5 the result cell
        std::string expected;
        std::string description;
    };
    // An occupied cell accepts an item of its own kind and pushes out the old one: water on the
    // tomato gives "water onion - - | knife". An item of the wrong kind changes nothing and the
    // text explains the refusal. The result cell takes nothing either, but there the text stays
    // the description of the dragged item.
    const Case cases[] = {
        {"an ingredient onto an occupied cell", "water", 0, "water onion - - | knife",
         "Name of water \u2014 About water"},
        {"a tool onto the tool cell", "pot", 4, "tomato onion - - | pot", "Pot \u2014 About pot"},
        {"an ingredient onto the tool cell", "water", 4, "tomato onion - - | knife",
         CookingTableView::INGREDIENT_REFUSED_TEXT},
        {"a tool onto an ingredient cell", "pot", 2, "tomato onion - - | knife",
         CookingTableView::TOOL_REFUSED_TEXT},
        {"an ingredient onto the unknown result", "water", 5, "tomato onion - - | knife",
         "Name of water \u2014 About water"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Nothing is stored as known, so this table shows the unknown icon, which the last row
        // drops onto.
        SendToTable("tomato");
        SendToTable("onion");
        SendToTable("knife");
        ASSERT_EQ(TableContents(), "tomato onion - - | knife");
        // The order of this array fixes the meaning of `target`: 4 is the tool cell and 5 the
        // result cell.
        ItemCellView* targets[] = {&TableCell(0), &TableCell(1), &TableCell(2),
                                   &TableCell(3), &ToolCell(),   &ResultCell()};
        DragFromInventory(c.item, targets[c.target]->GetPosition());
        // A refused item shakes before it flies back.
        RunFor(0.3 + Code::Ui::FreeCellView::SHAKE_TIME);
        EXPECT_EQ(TableContents(), c.expected);
        EXPECT_EQ(View().DescriptionText()->GetText(), c.description);
        EXPECT_FALSE(FreeCell().GetSceneObject().ActiveSelf());
        // A contents text that differs from the starting one means that the dragged item was
        // accepted.
        const bool taken = c.expected != "tomato onion - - | knife";
        EXPECT_EQ(LookOf(InventoryCell(c.item)), taken ? "ghostly" : "normal");
        // Whatever was pushed out is available in the inventory again.
        for (const char* id : {"tomato", "knife"}) {
            const bool onTable = c.expected.find(id) != std::string::npos;
            EXPECT_EQ(LookOf(InventoryCell(id)), onTable ? "ghostly" : "normal") << id;
        }
        // Lists the starting items and both dragged ones, so the table is cleared whichever of
        // them a row left there.
        for (const char* id : {"tomato", "onion", "water", "knife", "pot"}) {
            SendHome(id);
        }
        ASSERT_EQ(TableContents(), "- - - - | -");
    }
}

TEST_F(CookingTableViewTest, AClickOnTheGreyedPreviewDoesNothing) {
    Start(R"(["salad"])");
    SendToTable("tomato");
    SendToTable("onion");
    SendToTable("knife");
    // The preview already holds the salad as its item, so only the ghostly state separates it from
    // a finished dish. A click handler that looked at the item alone would give the dish away
    // uncooked.
    ASSERT_TRUE(ResultCell().Ghostly());
    const Vector3 start = ResultCell().GetTransform().Position();
    Tap(ResultCell());
    RunFor(0.3);
    EXPECT_EQ(ResultCell().Ingredient(), catalog->Item("salad"));
    EXPECT_TRUE(ResultCell().Ghostly());
    EXPECT_LT(Distance(ResultCell().GetTransform().Position(), start), 0.01f);
    EXPECT_EQ(TableContents(), "tomato onion - - | knife");
    EXPECT_EQ(level->inventory.Contents().Count(), 6u);
}

// These lookups decide where a dropped or tapped item goes, so ties, occupied cells and equal ids
// are pinned down here.
TEST_F(CookingTableViewTest, LookupsFindCellsByDistanceContentAndIdentity) {
    Start();
    ItemCellView& first = TableCell(0);
    ItemCellView& second = TableCell(1);
    const Vector3 a = first.GetPosition();
    const Vector3 b = second.GetPosition();

    // Exactly between two empty cells the earlier one wins; the query's depth does not count.
    const Vector3 between{(a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f, -500.0f};
    EXPECT_EQ(View().GetNearestCell(between), CookingTableView::ItemCellViewInfo(&first, 0));

    // On top of an occupied cell, an empty cell 50 units away is nearer (2500 < 10000); 210 units away
    // it is not.
    Request("tomato", 0);
    EXPECT_EQ(View().GetNearestCell(a).Cell, &first);
    // An occupied cell is rated as if it were 100 units away, that is 10000 squared. At the usual
    // spacing the empty neighbour rates 210 squared, 44100, and loses; moved to 50 units it rates
    // 2500 and wins.
    second.GetTransform().SetPosition(Vector3{a.x + 50.0f, a.y, b.z});
    EXPECT_EQ(View().GetNearestCell(a), CookingTableView::ItemCellViewInfo(&second, 1));

    EXPECT_EQ(View().GetToolCell(), CookingTableView::ItemCellViewInfo(&ToolCell(), -1));
    EXPECT_EQ(View().ToolCellWorldPosition(), ToolCell().GetPosition());
    EXPECT_EQ(View().GetIngredientCell(catalog->Item("tomato")),
              CookingTableView::ItemCellViewInfo(&first, 0));
    // Same id, different object: the lookup compares addresses, so this one is not found.
    const Settings::Ingredient lookalike("tomato");
    EXPECT_EQ(View().GetIngredientCell(&lookalike), CookingTableView::ItemCellViewInfo::Empty);
    EXPECT_EQ(View().GetEmptyCell(), CookingTableView::ItemCellViewInfo(&second, 1));

    // With all four cells filled no ingredient fits, not even the tomato that is already there.
    // The pot still does, because the tool cell is separate and empty.
    Request("onion", 1);
    Request("water", 2);
    Request("salt", 3);
    EXPECT_EQ(View().GetEmptyCell(), CookingTableView::ItemCellViewInfo::Empty);
    EXPECT_FALSE(View().CanReceiveIngredient(catalog->Item("tomato")));
    EXPECT_TRUE(View().CanReceiveIngredient(catalog->Item("pot")));
}

TEST_F(CookingTableViewTest, ItemsCalledBackDuringTheCookingStillLeadToTheResult) {
    Start();
    WatchCycle();
    SendToTable("tomato");
    SendToTable("onion");
    SendToTable("knife");
    Tap(View().CookButton()->GetTransform().Position());
    // Every item is called back from the inventory while the salad cooks (1 s).
    for (const char* id : {"tomato", "onion", "knife"}) {
        Tap(InventoryCell(id));
        RunFor(0.28);
    }
    EXPECT_EQ(TableContents(), "- - - - | -");
    EXPECT_FALSE(waitingSince.has_value());
    // Brings the total to about 1.15 s. The cooking ends at about 1 s, so the result must follow
    // within some 0.15 s, far less than the usual 0.85 s: with an empty table there is nothing to
    // fly.
    RunFor(0.3);
    ASSERT_TRUE(resultSince.has_value()) << "the cooking ended and its outcome was confirmed";
    // The outcome was settled when the cooking began, so removing the ingredients does not change
    // it.
    EXPECT_EQ(ResultCell().Ingredient(), catalog->Item("salad"));
    EXPECT_FALSE(Inventory().Interactable());

    Tap(Header());
    RunFor(0.3);
    EXPECT_EQ(InventoryCell("salad").Ingredient(), catalog->Item("salad"));
    EXPECT_TRUE(ResultCell().IsEmpty());
    EXPECT_TRUE(Inventory().Interactable());
    // Their items left during the cooking, so this checks that taking the result also resets cells
    // that are empty.
    for (ItemCellView* cell : {&TableCell(0), &TableCell(1), &ToolCell()}) {
        EXPECT_FALSE(cell->Ghostly());
        EXPECT_TRUE(cell->GetSceneObject().ActiveSelf());
    }
}

TEST_F(CookingTableViewTest, AnItemCalledBackDuringTheFlightIntoTheResultKeepsItsEmptySlot) {
    Start();
    WatchCycle();
    SendToTable("water");
    SendToTable("onion");
    SendToTable("pot");
    Tap(View().CookButton()->GetTransform().Position());
    // Stops at the first frame of the wait, when the items begin to fly; the soup needs 0.5 s of
    // cooking before that.
    while (!waitingSince && engine->GetClock().Time() < 5.0) {
        Frames(1);
    }
    // The inventory is still usable at this point, because it locks only when the result appears.
    Tap(InventoryCell("pot"));
    RunFor(0.3);
    EXPECT_EQ(TableContents(), "water onion - - | -");
    // Together with the 0.3 s above this makes 1 s, beyond the 0.85 s of the flight.
    RunFor(0.7);
    ASSERT_EQ(ResultCell().Ingredient(), catalog->Item("soup"));
    EXPECT_TRUE(ToolCell().GetSceneObject().ActiveSelf()) << "the tool slot stays on show, empty";
    // The water was still on the table when the result came, so its cell is hidden, unlike the
    // tool's.
    EXPECT_FALSE(TableCell(0).GetSceneObject().ActiveSelf());

    Tap(Header());
    RunFor(0.3);
    EXPECT_EQ(TableContents(), "- - - - | -");
    // Taking the result must bring back the hidden cells and leave the visible one as it is.
    for (ItemCellView* cell : {&TableCell(0), &TableCell(1), &ToolCell()}) {
        EXPECT_TRUE(cell->GetSceneObject().ActiveSelf());
        EXPECT_TRUE(cell->IsEmpty());
    }
}

TEST_F(CookingTableViewTest, ASecondClickDuringTheResultsFlightChangesNothing) {
    Start();
    WatchCycle();
    SendToTable("water");
    SendToTable("onion");
    SendToTable("pot");
    Tap(View().CookButton()->GetTransform().Position());
    // Soup needs 0.5 s to cook and 0.85 s to reach the result, 1.35 s in all, so the dish is ready
    // to be taken.
    RunFor(1.5);
    ASSERT_EQ(ResultCell().Ingredient(), catalog->Item("soup"));
    const Vector3 start = ResultCell().GetTransform().Position();
    Tap(Header());
    // The second click falls in the middle of the 0.2 s flight.
    RunFor(0.1);
    Tap(Header());
    RunFor(0.4);
    EXPECT_LT(Distance(ResultCell().GetTransform().Position(), start), 0.01f);
    // Seven and not eight: the dish is added once. A second flight started from the middle would
    // also leave the result cell away from its place.
    EXPECT_EQ(level->inventory.Contents().Count(), 7u);
    EXPECT_EQ(TableContents(), "- - - - | -");
    EXPECT_TRUE(Inventory().Interactable());
}

TEST_F(CookingTableViewTest, EndingTheLevelDuringTheResultsFlightLeavesNothingRunning) {
    Start();
    SendToTable("water");
    SendToTable("onion");
    SendToTable("pot");
    Tap(View().CookButton()->GetTransform().Position());
    RunFor(1.5);
    ASSERT_EQ(ResultCell().Ingredient(), catalog->Item("soup"));
    Tap(Header());
    RunFor(0.1);
    // Proves that a task really is under way, otherwise the checks below would pass without
    // testing anything.
    ASSERT_GT(level->tasks.Count(), 0u);

    // The scene scope ends its coroutines first, then the scene goes; the flight never lands.
    level->tasks.End();
    engine->Scenes().Shutdown();
    // 20 frames are about 0.33 s, more than the rest of the flight, so a surviving task or tween
    // would have acted by now. From here on only the engine and the level are read, since the
    // scene's objects are gone.
    Frames(20);
    EXPECT_EQ(engine->Tweens().ActiveCount(), 0u);
    // The dish was not added: the count changes at the landing, which did not happen.
    EXPECT_EQ(level->inventory.Contents().Count(), 6u);
}

TEST(CookingTableViewSceneDataTest, BrokenSceneDataNamesWhatIsWrong) {
    Platform::Testing::ContentFolder content;
    Platform::ComponentRegistry registry;
    // The templates refer to images, buttons and texts as well as the game's own components, so
    // all three sets are registered.
    Platform::RegisterUiComponents(registry);
    RegisterInventoryUiComponents(registry);
    RegisterCookingTableUiComponents(registry);
    Platform::TemplateLibrary templates(content.Root(), registry);
    // Shared by both templates. Its icon path begins with T, so a template that includes it must
    // name its root T.
    const std::string cell = R"({"name": "C", "rect": {"size": [170, 170]}, "components": [
        {"type": "ItemCellView", "icon": "T/C/Icon"}], "children": [{"name": "Icon", "components": [{"type": "Image"}]}]})";
    // Complete except that it lists three ingredient cells where the table has four, so the count
    // is the one thing to complain about. The same cell may stand in for several roles because
    // loading fails before they matter.
    content.Write("templates/three.json", R"({"root": {"name": "T", "rect": "fill", "components": [
        {"type": "CookingTableView", "toolCell": "T/C", "resultCell": "T/C", "fxPoint": "T", "cookButton": "T/B",
         "cookingProgressBar": "T/C/Icon", "descriptionText": "T/D", "ingredientCells": ["T/C", "T/C", "T/C"]}],
        "children": [)" + cell + R"(, {"name": "B", "components": [{"type": "Button"}]},
                     {"name": "D", "components": [{"type": "Text"}]}]}})");
    // Several other keys are left out as well, so the test relies on the tool cell being reported
    // first.
    content.Write("templates/no_tool.json", R"({"root": {"name": "T", "rect": "fill", "components": [
        {"type": "CookingTableView", "resultCell": "T/C"}], "children": [)" +
                                                cell + "]}}");
    // Pairs a template with the key that its error must name.
    for (const auto& [path, key] : {std::pair{"templates/three.json", "ingredientCells"},
                                    std::pair{"templates/no_tool.json", "toolCell"}}) {
        try {
            templates.Get(path);
            // Reached only if loading succeeds. An exception of another type is not caught below
            // and fails the test too.
            ADD_FAILURE() << path << " was accepted";
        } catch (const Platform::SceneFileError& error) {
            // The key is searched together with its quotes, so a longer name that contains it does
            // not count as a match.
            EXPECT_NE(std::string(error.what()).find(std::string("'") + key + "'"), std::string::npos)
                << error.what();
        }
    }
}

}  // namespace
}  // namespace Game::Ui::Testing
