/*
 * Drives single item cells with simulated presses, drags and taps and checks the events they
 * raise, their looks and their set-up rules. The fixture builds the cells on a canvas, injects
 * them together and then watches them, so their events land in one text log in the order they
 * happen. The drop catcher writes to the same log, which makes the order between a cell's owner
 * and the catcher visible. Positions are canvas units; raycasts need them converted to pixels
 * first.
 */
#include "game/ui/item_cell_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/scene/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "play_field_test_support.h"

namespace Game::Ui::Testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A scroll view (y -600..-200) with one cell that passes its gestures to it, a plain cell, a cell to
// drop on, and a drop target that writes what it catches into the same log as the cells' events.
class ItemCellViewTest : public ::testing::Test, public UiStage {
public:
    ItemCellViewTest() {
        SceneObject& list = AddNode("List", Rect{-400.0f, -600.0f, 800.0f, 400.0f});
        list.AddComponent<Platform::Image>();
        scroll = &list.AddComponent<Platform::ScrollRect>();
        SceneObject& contentNode = list.AddChild("Content", Platform::TransformKind::Rect);
        content = contentNode.GetRectTransform();
        // The content hangs from the top edge at full width. It is 1000 high in a view of 400,
        // which leaves 600 to scroll, so a drag can visibly move it.
        content->SetAnchorMin(Vector2{0.0f, 1.0f});
        content->SetAnchorMax(Vector2{1.0f, 1.0f});
        content->SetPivot(Vector2{0.5f, 1.0f});
        content->SetSizeDelta(Vector2{0.0f, 1000.0f});
        scroll->SetContent(content);
        // The last argument makes this cell pass its gestures to the scroll view; the other two
        // cells leave it out and keep their gestures.
        scrolled = &MakeCell(contentNode, "Scrolled", Vector2{-250.0f, -300.0f}, true);
        plain = &MakeCell(*canvasObject, "Plain", Vector2{0.0f, 300.0f});
        target = &MakeCell(*canvasObject, "Target", Vector2{-300.0f, 650.0f});
        SceneObject& catcherNode = AddNode("Catcher", Rect{200.0f, 500.0f, 300.0f, 300.0f});
        catcherNode.AddComponent<Platform::Image>();
        catcher = &catcherNode.AddComponent<RecordingCatcher>();
        catcher->area = ScreenAreaType::Inventory;
        catcher->log = &log.lines;

        BindCellServices(container, catalog->settings);
        // One injection covers the cells made so far. A cell that a test adds later has to be
        // injected by that test.
        container.InjectGameObject(*canvasObject);
        for (ItemCellView* cell : {scrolled, plain, target}) {
            log.Watch(*cell);
        }
        Frame();
    }

    const Settings::IIngredient* Item(const char* id) const { return catalog->Item(id); }
    // The middle of the catcher: 200 + 300 / 2 = 350 and 500 + 300 / 2 = 650.
    Vector2 CatcherPoint() const { return Vector2{350.0f, 650.0f}; }

    std::unique_ptr<PlayFieldCatalog> catalog = MakePlayFieldCatalog();
    Platform::DiContainer container;
    CellEventLog log;
    Platform::ScrollRect* scroll = nullptr;
    Platform::RectTransform* content = nullptr;
    ItemCellView* scrolled = nullptr;
    ItemCellView* plain = nullptr;
    ItemCellView* target = nullptr;
    RecordingCatcher* catcher = nullptr;
};

struct HoldCase {
    const char* name;
    double held;
    bool dragsTheItem;
};

class HoldRuleTest : public ItemCellViewTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(HoldRuleTest, OnlyAPressHeldLongerThanTheCatchTimeDragsTheItemElseTheViewScrolls) {
    scrolled->Assign(Item("tomato"));
    // The path goes 400 to the right and 80 up. The upward part is what scrolls the list, so its
    // content offset tells a scroll from an item drag.
    DragAndDrop(Vector2{-250.0f, -300.0f}, Vector2{150.0f, -220.0f}, GetParam().held);
    if (GetParam().dragsTheItem) {
        // The four drag lines are the pointer moves of the simulated gesture. The release point
        // holds no catcher, so the end is over nothing.
        EXPECT_THAT(log.lines, ElementsAre("begin Scrolled", "drag Scrolled", "drag Scrolled",
                                           "drag Scrolled", "drag Scrolled", "end Scrolled over nothing"));
        EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 0.0f) << "the list did not move";
    } else {
        EXPECT_THAT(log.lines, IsEmpty()) << "a scroll raises no cell event";
        EXPECT_GT(content->AnchoredPosition().y, 0.0f) << "the list followed the pointer";
    }
}

INSTANTIATE_TEST_SUITE_P(Holds, HoldRuleTest,
                         ::testing::Values(HoldCase{"Quick", 0.125, false}, HoldCase{"Exactly", 0.25, false},
                                           HoldCase{"Longer", 0.25 + 2 * FRAME, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemCellViewTest, EveryPressOnAScrolledCellRestartsTheHoldTime) {
    scrolled->Assign(Item("tomato"));
    Press(Vector2{-250.0f, -300.0f});
    // One second is far beyond the catch time. If it still counted at the next press, the drag
    // held for 0.125 seconds would wrongly lift the item.
    RunFor(1.0);
    Release(Vector2{-250.0f, -300.0f});
    DragAndDrop(Vector2{-250.0f, -300.0f}, Vector2{150.0f, -220.0f}, 0.125);
    EXPECT_THAT(log.lines, ElementsAre("click Scrolled")) << "the long first press only clicked";
    EXPECT_GT(content->AnchoredPosition().y, 0.0f);
}

TEST_F(ItemCellViewTest, ACellOutsideAScrollViewDragsAtOnceAndItsOwnerHearsTheEndBeforeTheCatcher) {
    plain->Assign(Item("tomato"));
    DragAndDrop(Vector2{0.0f, 300.0f}, CatcherPoint(), 0.0);
    // The owner hears the end before the catcher gets the cell, so the owner can finish its own
    // drag state first.
    EXPECT_THAT(log.lines, ElementsAre("begin Plain", "drag Plain", "drag Plain", "drag Plain", "drag Plain",
                                       "end Plain over Catcher", "catch Plain"));
    ASSERT_EQ(catcher->positions.size(), 1u);
    // The catcher is given a point in the 3D world, so the expected value goes from canvas to
    // pixels and then through the camera service.
    const Vector3 expected = cameraPositionService->ScreenTo3dPosition(Pixel(CatcherPoint()));
    EXPECT_NEAR(catcher->positions[0].x, expected.x, 1e-3f);
    EXPECT_NEAR(catcher->positions[0].y, expected.y, 1e-3f);
    EXPECT_NEAR(catcher->positions[0].z, expected.z, 1e-3f);
}

TEST_F(ItemCellViewTest, ADragFromAGhostlyOrEmptyCellStillEndsAndReachesTheCatcher) {
    DragAndDrop(Vector2{0.0f, 300.0f}, CatcherPoint(), 0.0);
    plain->Assign(Item("tomato"));
    plain->SetGhostly(true);
    DragAndDrop(Vector2{0.0f, 300.0f}, CatcherPoint(), 0.0);
    // Neither drag raises a begin or a drag event, yet both raise an end and a catch. Code that
    // handles these must not assume that a begin came before, or that the cell holds a usable
    // item.
    EXPECT_THAT(log.lines, ElementsAre("end Plain over Catcher", "catch Plain", "end Plain over Catcher",
                                       "catch Plain"));
}

TEST_F(ItemCellViewTest, ClicksCountOnlyOnCellsThatHoldAnIngredientGhostlyOrNot) {
    Tap(Vector2{0.0f, 300.0f});
    EXPECT_THAT(log.lines, IsEmpty()) << "an empty cell raises nothing";
    plain->Assign(Item("tomato"));
    // A ghostly cell still reports clicks; the inventory relies on this to call an item back from
    // the table.
    plain->SetGhostly(true);
    Tap(Vector2{0.0f, 300.0f});
    plain->SetGhostly(false);
    Tap(Vector2{0.0f, 300.0f});
    EXPECT_THAT(log.lines, ElementsAre("click Plain", "click Plain"));
}

TEST_F(ItemCellViewTest, AGhostlyCellIgnoresADropAndAnyOtherRaisesItWithItselfFirst) {
    plain->Assign(Item("tomato"));
    target->Assign(Item("onion"));
    target->SetGhostly(true);
    EXPECT_FALSE(target->CanCatch());
    // The first drop meets a ghostly target: the drag ends over it, but no drop event follows. The
    // same gesture is repeated below once the target can catch.
    DragAndDrop(Vector2{0.0f, 300.0f}, Vector2{-300.0f, 650.0f}, 0.0);
    target->SetGhostly(false);
    EXPECT_TRUE(target->CanCatch());
    DragAndDrop(Vector2{0.0f, 300.0f}, Vector2{-300.0f, 650.0f}, 0.0);
    // Lines that begin with "drag" are removed, since the number of pointer moves does not matter
    // here. The prefix test leaves begin, end and drop lines alone.
    log.lines.erase(std::remove_if(log.lines.begin(), log.lines.end(),
                                   [](const std::string& line) { return line.rfind("drag", 0) == 0; }),
                    log.lines.end());
    EXPECT_THAT(log.lines, ElementsAre("begin Plain", "end Plain over Target", "begin Plain",
                                       "end Plain over Target", "drop Plain on Target"));
}

TEST_F(ItemCellViewTest, InvisibleOrNonInteractableCellsAreNotFoundUnderThePointerButKeepTheirState) {
    plain->Assign(Item("tomato"));
    const Vector2 over = Pixel(Vector2{0.0f, 300.0f});
    ASSERT_EQ(events.Raycast(over).object.Get(), &plain->GetSceneObject());
    plain->SetVisible(false);
    // Nothing else lies at this point, so the pointer finds no object once the cell stops taking
    // it.
    EXPECT_EQ(events.Raycast(over).object.Get(), nullptr);
    plain->SetVisible(true);
    plain->SetInteractable(false);
    EXPECT_EQ(events.Raycast(over).object.Get(), nullptr);
    // Hiding the cell or switching it off affects the pointer alone: the ingredient stays and the
    // object remains active.
    EXPECT_EQ(plain->Ingredient(), Item("tomato"));
    EXPECT_TRUE(plain->GetSceneObject().ActiveSelf());
    plain->SetInteractable(true);
    EXPECT_EQ(events.Raycast(over).object.Get(), &plain->GetSceneObject());
}

struct LookStep {
    const char* action;
    const char* look;
};

TEST_F(ItemCellViewTest, TheThreeLooksFollowGhostlyAndSemighostly) {
    plain->Assign(Item("tomato"));
    // The steps form one chain, each starting from the state the last one left. Ghostly hides
    // semighostly, and a semi switched on meanwhile is not kept: ghostly off gives normal. Ghostly
    // off also ends a plain semi look.
    const std::vector<LookStep> steps = {
        {"semi on", "semi"},     {"semi off", "normal"},    {"ghostly on", "ghostly"},
        {"semi off", "ghostly"}, {"semi on", "ghostly"},    {"ghostly off", "normal"},
        {"semi on", "semi"},     {"ghostly off", "normal"}, {"ghostly on", "ghostly"},
        {"clear", "normal"},
    };
    for (const LookStep& step : steps) {
        const std::string action = step.action;
        if (action == "semi on") {
            plain->SetSemighostly(true);
        } else if (action == "semi off") {
            plain->SetSemighostly(false);
        } else if (action == "ghostly on") {
            plain->SetGhostly(true);
        } else if (action == "ghostly off") {
            plain->SetGhostly(false);
        } else {
            // Any action text not matched above ends up here, so a misspelt step would clear the
            // cell.
            plain->Clear();
        }
        EXPECT_EQ(LookOf(*plain), step.look) << "after " << action;
    }
    EXPECT_TRUE(plain->IsEmpty());
    EXPECT_FALSE(plain->Ghostly());
    // Clearing removed the ingredient, so the cell is filled again before the grey material of the
    // semi look is checked.
    plain->Assign(Item("tomato"));
    plain->SetSemighostly(true);
    EXPECT_FLOAT_EQ(plain->Icon()->GetMaterial().GreyscaleStrength(), 0.9f);
    EXPECT_EQ(plain->Icon()->GetMaterial().ShaderName(), "Sprites/GrayScale");
}

TEST_F(ItemCellViewTest, AssignShowsTheIconOrTheEmptyMarkAndPopsOnlyForANewIngredient) {
    auto* animator = plain->GetSceneObject().GetComponent<Platform::Animator>();
    EXPECT_FALSE(plain->Icon()->GetSceneObject().ActiveSelf());
    EXPECT_TRUE(plain->EmptyIcon()->ActiveSelf());
    plain->Assign(Item("tomato"));
    EXPECT_EQ(plain->Icon()->Sprite(), "icons/tomato.png");
    EXPECT_TRUE(plain->Icon()->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(plain->EmptyIcon()->ActiveSelf());
    EXPECT_TRUE(animator->IsPlaying());
    // Half a second outlasts the first pop. Without the wait the animator could still be playing
    // from it, and the next check would prove nothing.
    RunFor(0.5);
    plain->Assign(Item("tomato"));
    EXPECT_FALSE(animator->IsPlaying()) << "the same ingredient again does not pop";
    plain->Assign(Item("onion"));
    EXPECT_TRUE(animator->IsPlaying());
    // Assigning null empties the cell: the icon is switched off and its sprite name is cleared
    // too.
    plain->Assign(nullptr);
    EXPECT_FALSE(plain->Icon()->GetSceneObject().ActiveSelf());
    EXPECT_EQ(plain->Icon()->Sprite(), "");
    plain->MakeUnknown();
    EXPECT_EQ(plain->Icon()->Sprite(), "icons/unknown.png");
    EXPECT_FALSE(plain->Icon()->GetSceneObject().ActiveSelf()) << "the unknown icon activates nothing";
}

TEST_F(ItemCellViewTest, ACellWithoutEmptyIconNeverPopsAndOneThatHidesWhenEmptyComesAndGoes) {
    ItemCellView& bare = MakeCell(*canvasObject, "Bare", Vector2{-300.0f, 0.0f});
    // Both settings are made before the injection, which happens once per cell and already applies
    // them: the empty cell is inactive straight after it.
    bare.SetEmptyIcon(nullptr);
    bare.SetDisableIfEmpty(true);
    bare.InjectFrom(container);
    EXPECT_FALSE(bare.GetSceneObject().ActiveSelf());
    bare.Assign(Item("tomato"));
    EXPECT_TRUE(bare.GetSceneObject().ActiveSelf());
    // The item is new to this cell, so a cell with an empty icon would pop here.
    EXPECT_FALSE(bare.GetSceneObject().GetComponent<Platform::Animator>()->IsPlaying());
    bare.Assign(nullptr);
    EXPECT_FALSE(bare.GetSceneObject().ActiveSelf());
}

TEST_F(ItemCellViewTest, SetUpNeedsAnIconAndHappensOnce) {
    // The fixture has already injected this cell, so a second attempt must throw.
    EXPECT_THROW(plain->InjectFrom(container), std::logic_error);
    ItemCellView& broken = MakeCell(*canvasObject, "Broken", Vector2{300.0f, 0.0f});
    broken.SetIcon(nullptr);
    try {
        broken.InjectFrom(container);
        FAIL() << "a cell without an icon was set up";
    } catch (const std::logic_error& error) {
        // The message has to carry the path of the cell in the scene, so that a wrongly authored
        // cell can be found among many.
        EXPECT_THAT(error.what(), ::testing::HasSubstr("Canvas/Broken"));
    }
}

}  // namespace
}  // namespace Game::Ui::Testing
