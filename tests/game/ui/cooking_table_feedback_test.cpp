// What the play field tells the player on every gesture: names on a press and when an item lands, the
// cells that light up for a dragged item, what the cook button still needs, the Clear button and the
// name tag of a held inventory cell. The real table and inventory templates, played by a finger.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cooking_table_fixture.h"
#include "game/ui/cooking_table_view.h"
#include "game/ui/item_caption.h"
#include "game/ui/item_name_tag.h"

namespace Game::Ui::Testing {
namespace {

using Platform::Vector3;

class CookingTableFeedbackTest : public CookingTableTest {
protected:
    std::string Caption(const std::string& id) const { return ItemCaption(*catalog->Item(id)); }
    std::string Description() const { return View().DescriptionText()->GetText(); }
    std::string CookText() const { return View().CookButtonText()->GetText(); }
    void Press(const Vector3& at) { engine->Events().OnPointerDown(FINGER, Pixel(at)); }
    void MoveTo(const Vector3& at) {
        engine->Events().OnPointerMove(FINGER, Pixel(at));
        Frames(1);
    }
    void Lift(const Vector3& at) { engine->Events().OnPointerUp(FINGER, Pixel(at)); }
    // Which cells glow: "0123" for the ingredient cells lit, "T" for the tool cell.
    std::string Lit() const {
        std::string lit;
        const std::vector<Platform::SceneObject*> glows = View().IngredientCellGlows();
        for (std::size_t i = 0; i < glows.size(); ++i) {
            if (glows[i]->IsActiveInHierarchy()) {
                lit += std::to_string(i);
            }
        }
        return lit + (View().ToolCellGlow()->IsActiveInHierarchy() ? "T" : "");
    }
    ItemNameTag& Tag() const { return *Inventory().NameTag(); }
};

TEST_F(CookingTableFeedbackTest, EveryPressNamesTheItemAndAnItemThatLandsOnTheTableIsNamedToo) {
    Start(R"(["salad"])");
    // A press names the item at once, before any flight.
    Press(InventoryCell("tomato").GetPosition());
    EXPECT_EQ(Description(), Caption("tomato"));
    Lift(InventoryCell("tomato").GetPosition());
    RunFor(0.3);
    EXPECT_EQ(TableContents(), "tomato - - - | -");
    EXPECT_EQ(Description(), Caption("tomato")) << "the item lands and is named";

    SendToTable("knife");
    EXPECT_EQ(Description(), Caption("knife"));
    SendToTable("onion");
    // A press on a table cell, on the tool and on the greyed preview names what each shows.
    for (const auto& [cell, id] : {std::pair{&TableCell(0), "tomato"}, std::pair{&ToolCell(), "knife"},
                                   std::pair{&ResultCell(), "salad"}}) {
        Press(cell->GetPosition());
        EXPECT_EQ(Description(), Caption(id));
        engine->Events().OnPointerUp(FINGER, Platform::Vector2{-1000.0f, -1000.0f});
        Frames(1);
    }
    EXPECT_EQ(TableContents(), "tomato onion - - | knife") << "a press that lifts elsewhere moves nothing";

    // Picking an item up names it as well.
    Press(InventoryCell("water").GetPosition());
    View().ShowDescription("");
    RunFor(0.3);
    MoveTo(InventoryCell("water").GetPosition() + Vector3{0.0f, 60.0f, 0.0f});
    MoveTo(InventoryCell("water").GetPosition() + Vector3{0.0f, 120.0f, 0.0f});
    EXPECT_EQ(Description(), Caption("water"));
    Lift(InventoryCell("water").GetPosition() + Vector3{0.0f, 120.0f, 0.0f});
    RunFor(0.3);
}

TEST_F(CookingTableFeedbackTest, ADraggedItemLightsTheCellsThatCanTakeItUntilItIsDropped) {
    Start();
    EXPECT_EQ(Lit(), "");
    struct Case {
        const char* id;
        const char* lit;
    };
    for (const Case& c : {Case{"tomato", "0123"}, Case{"knife", "T"}}) {
        SCOPED_TRACE(c.id);
        const Vector3 from = InventoryCell(c.id).GetPosition();
        Press(from);
        RunFor(0.3);
        MoveTo(from + Vector3{0.0f, 80.0f, 0.0f});
        MoveTo(from + Vector3{0.0f, 160.0f, 0.0f});
        EXPECT_EQ(Lit(), c.lit);
        Lift(from);
        EXPECT_EQ(Lit(), "") << "the lights go out with the drop";
        RunFor(0.3);
    }
    // While a dish cooks the table's cells take nothing, and nothing lights up.
    SendToTable("tomato");
    SendToTable("knife");
    Tap(View().CookButton()->GetTransform().Position());
    ASSERT_TRUE(ToolCell().Ghostly());
    const Vector3 from = InventoryCell("onion").GetPosition();
    Press(from);
    RunFor(0.3);
    MoveTo(from + Vector3{0.0f, 80.0f, 0.0f});
    MoveTo(from + Vector3{0.0f, 160.0f, 0.0f});
    EXPECT_EQ(Lit(), "");
    Lift(from);
}

TEST_F(CookingTableFeedbackTest, TheCookButtonSaysWhatIsMissing) {
    Start();
    EXPECT_EQ(CookText(), CookingTableView::ADD_INGREDIENT_TEXT);
    SendToTable("knife");
    EXPECT_EQ(CookText(), CookingTableView::ADD_INGREDIENT_TEXT) << "a tool alone still needs an ingredient";
    SendToTable("tomato");
    EXPECT_EQ(CookText(), CookingTableView::COOK_TEXT);
    EXPECT_TRUE(View().CookButton()->Interactable());
    Tap(ToolCell());
    RunFor(0.3);
    EXPECT_EQ(CookText(), CookingTableView::ADD_TOOL_TEXT);
    EXPECT_FALSE(View().CookButton()->Interactable());
}

TEST_F(CookingTableFeedbackTest, ClearSendsEveryItemHomeInOneTap) {
    Start();
    Platform::Button& clear = *View().ClearButton();
    EXPECT_FALSE(clear.Interactable()) << "nothing to clear";
    SendToTable("tomato");
    SendToTable("onion");
    SendToTable("knife");
    ASSERT_EQ(TableContents(), "tomato onion - - | knife");
    EXPECT_TRUE(clear.Interactable());
    EXPECT_GE(clear.GetSceneObject().GetRectTransform()->Size().y, 130.0f);
    Tap(clear.GetTransform().Position());
    RunFor(0.3);
    EXPECT_EQ(TableContents(), "- - - - | -");
    for (const char* id : {"tomato", "onion", "knife"}) {
        EXPECT_FALSE(InventoryCell(id).Ghostly()) << id << " is the player's again";
    }
    EXPECT_FALSE(clear.Interactable());

    // A dish on the stove is not the player's to clear.
    SendToTable("tomato");
    SendToTable("knife");
    Tap(View().CookButton()->GetTransform().Position());
    EXPECT_FALSE(clear.Interactable());
    Tap(clear.GetTransform().Position());
    EXPECT_EQ(TableContents(), "tomato - - - | knife");
}

TEST_F(CookingTableFeedbackTest, AHeldInventoryCellShowsItsNameTagUntilTheFingerLifts) {
    Start();
    const ItemCellView& tomato = InventoryCell("tomato");
    Press(tomato.GetPosition());
    RunFor(ItemNameTag::HOLD_TIME - 0.1);
    EXPECT_FALSE(Tag().Shown());
    RunFor(0.15);
    ASSERT_TRUE(Tag().Shown());
    EXPECT_EQ(Tag().NameText()->GetText(), catalog->Item("tomato")->Name());
    EXPECT_GT(Tag().Bubble()->GetTransform().Position().y, tomato.GetPosition().y) << "above the cell";
    Lift(tomato.GetPosition());
    Frames(1);
    EXPECT_FALSE(Tag().Shown());
    RunFor(0.3);
    EXPECT_EQ(TableContents(), "- - - - | -") << "lifting after reading the tag is not a tap";

    // A finger that moves drags the item, and no tag shows.
    Press(tomato.GetPosition());
    RunFor(0.3);
    MoveTo(tomato.GetPosition() + Vector3{0.0f, 80.0f, 0.0f});
    RunFor(ItemNameTag::HOLD_TIME);
    EXPECT_FALSE(Tag().Shown());
    EXPECT_TRUE(FreeCell().GetSceneObject().ActiveSelf()) << "the drag goes on";
    Lift(tomato.GetPosition() + Vector3{0.0f, 80.0f, 0.0f});
    RunFor(0.3);

    // A quick tap still sends the item to the table.
    SendToTable("tomato");
    EXPECT_EQ(TableContents(), "tomato - - - | -");
}

}  // namespace
}  // namespace Game::Ui::Testing
