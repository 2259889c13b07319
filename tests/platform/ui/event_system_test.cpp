/*
 * Feeds presses, moves and releases to an EventSystem and compares the order of notifications
 * written by the recorders on two targets. A press goes to the nearest handler at or above the
 * graphic hit; the distance moved then decides whether the gesture ends as a click or as a drag.
 * The tests also cover mouse hover, several pointers at once, handlers that change the gesture,
 * and a Button driven by the same input.
 */
#include "platform/ui/event_system.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "event_recorder.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/execute_events.h"
#include "platform/ui/image.h"
#include "ui_test_support.h"

namespace Platform {
namespace {

using ::testing::ElementsAre;
using Testing::EventRecorder;
using ::testing::IsEmpty;

// A touch id, distinct from the mouse's: a touch is forgotten on release, while the mouse pointer
// stays known for its hover.
constexpr std::int64_t FINGER = 7;

// Two targets side by side: A at x -200..-100 and B at x 100..200, both y -50..50; A has a child label
// image without handlers of its own.
class EventSystemTest : public Testing::UiTest {
public:
    EventSystemTest() {
        a = &AddTarget("A", Rect{-200, -50, 100, 100});
        b = &AddTarget("B", Rect{100, -50, 100, 100});
        // The label covers x -190..-110 and y -40..40, which leaves a border of 10 where A itself
        // is hit. Tests use both regions.
        aLabel = &AddNode(*a, "ALabel", Rect{-190, -40, 80, 80});
        aLabel->AddComponent<Image>();
    }

    SceneObject& AddTarget(const std::string& name, const Rect& rect) {
        SceneObject& node = AddNode(name, rect);
        // The image gives the pointer something to hit, and the recorder makes the node a handler.
        node.AddComponent<Image>();
        node.AddComponent<EventRecorder>(&journal);
        return node;
    }

    void Down(float x, float y, std::int64_t id = FINGER) { events.OnPointerDown(id, Pixel(x, y)); }
    void Move(float x, float y, std::int64_t id = FINGER) { events.OnPointerMove(id, Pixel(x, y)); }
    void Up(float x, float y, std::int64_t id = FINGER) { events.OnPointerUp(id, Pixel(x, y)); }
    // The journal without hover notifications.
    std::vector<std::string> Gestures() const {
        std::vector<std::string> gestures;
        for (const std::string& entry : journal) {
            // rfind with position 0 can match only at the start, so this drops entries that begin
            // with "enter" or "exit".
            if (entry.rfind("enter", 0) != 0 && entry.rfind("exit", 0) != 0) {
                gestures.push_back(entry);
            }
        }
        return gestures;
    }

    std::vector<std::string> journal;
    EventSystem events{scenes};
    SceneObject* a = nullptr;
    SceneObject* b = nullptr;
    SceneObject* aLabel = nullptr;
};

TEST_F(EventSystemTest, ATapIsDownUpAndClickOnTheFirstHandlerAboveTheGraphicHit) {
    Down(-150, 0);
    // Looked up while the finger is down and not used after the release, when the event system
    // forgets the touch.
    const PointerEventData* pointer = events.FindPointer(FINGER);
    ASSERT_NE(pointer, nullptr);
    EXPECT_EQ(pointer->ObjectUnderPointer(), aLabel) << "the label is drawn on top";
    EXPECT_EQ(pointer->PointerPress(), a) << "its parent handles the press";
    EXPECT_EQ(pointer->PointerDrag(), a);
    // A move of about 3.6 pixels, under the drag threshold of 10, so the release still counts as a
    // click.
    Move(-147, 2);
    Up(-147, 2);
    EXPECT_THAT(Gestures(), ElementsAre("down A", "up A", "click A"));
    EXPECT_EQ(events.FindPointer(FINGER), nullptr) << "a lifted touch is forgotten";
}

TEST_F(EventSystemTest, AReleaseAwayFromThePressedObjectGoesToItButIsNoClick) {
    events.SetDragThreshold(1000.0f);  // no drag, only the release position differs
    Down(-150, 0);
    Move(150, 0);
    Up(150, 0);
    EXPECT_THAT(Gestures(), ElementsAre("down A", "up A"));
}

TEST_F(EventSystemTest, ADragPastTheThresholdBeginsMovesAndEndsWithNoClick) {
    Down(-150, 0);
    Move(-145, 0);
    EXPECT_THAT(Gestures(), ElementsAre("down A")) << "5 px is still a tap";
    // 50 pixels from the press, past the threshold. This one move brings both the begin and the
    // first drag, and the two moves after it add one drag each.
    Move(-100, 0);
    Move(0, 0);
    Move(-150, 0);
    // No move to B comes first, so the object under the pointer has to be found again at the
    // release position. The pressed object hears its up before the end of the drag.
    Up(150, 0);
    EXPECT_THAT(Gestures(), ElementsAre("down A", "begin A", "drag A", "drag A", "drag A", "up A", "end A"));
    EXPECT_EQ(a->GetComponent<EventRecorder>()->droppedOn, b) << "end-drag sees what lies under the release";

    journal.clear();
    Down(-150, 0);
    Move(-120, 0);
    Up(-150, 0);
    EXPECT_THAT(Gestures(), ElementsAre("down A", "begin A", "drag A", "up A", "end A"))
        << "coming back over the pressed object after a drag is no click";
}

// Distance is in pixels from the press, and drags is whether that must begin a drag.
struct ThresholdCase {
    const char* name;
    float dpi;
    float distance;
    bool drags;
};

class DragThresholdTest : public EventSystemTest, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(DragThresholdTest, BeginsADragOnceThePressMovedTheThresholdScaledByDensity) {
    const ThresholdCase& c = GetParam();
    Screen::Scope dense(ScreenInfo{{1080, 1920}, {}, c.dpi});
    // Ten pixels at the reference density of 160, so 20 at 320 dpi.
    EXPECT_FLOAT_EQ(events.DragThreshold(), 10.0f * c.dpi / Screen::REFERENCE_DPI);
    Vector2 press = Pixel(-150, 0);
    events.OnPointerDown(FINGER, press);
    // Diagonal, so the distance is measured and not one axis.
    events.OnPointerMove(FINGER, press + Vector2{0.6f, 0.8f} * c.distance);
    EXPECT_EQ(events.FindPointer(FINGER)->Dragging(), c.drags);
}

// Reaching the threshold exactly already counts as a drag. At 320 dpi, 19.5 falls short of 20 and
// 20.5 passes it.
INSTANTIATE_TEST_SUITE_P(Distances, DragThresholdTest,
                         ::testing::Values(ThresholdCase{"JustShort", 160.0f, 9.9f, false},
                                           ThresholdCase{"Exactly", 160.0f, 10.0f, true},
                                           ThresholdCase{"DenseScreenShort", 320.0f, 19.5f, false},
                                           ThresholdCase{"DenseScreenPast", 320.0f, 20.5f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventSystemTest, MouseHoverEntersAndExitsUpToTheCommonAncestor) {
    events.OnPointerMove(EventSystem::MOUSE_POINTER_ID, Pixel(-150, 0));
    // Left of the label's edge at -190 but still inside A, so the object hit changes from the
    // label to A and no handler is left or entered.
    events.OnPointerMove(EventSystem::MOUSE_POINTER_ID, Pixel(-195, 0));
    events.OnPointerMove(EventSystem::MOUSE_POINTER_ID, Pixel(150, 0));
    events.OnPointerMove(EventSystem::MOUSE_POINTER_ID, Pixel(400, 0));
    EXPECT_THAT(journal, ElementsAre("enter A", "exit A", "enter B", "exit B"))
        << "moving from the label onto its parent's own area stays inside A";
    // The mouse was last seen at x 400, beyond B's right edge at 200.
    EXPECT_FALSE(events.IsPointerOverUi());
    events.OnPointerMove(EventSystem::MOUSE_POINTER_ID, Pixel(150, 0));
    EXPECT_TRUE(events.IsPointerOverUi());
}

TEST_F(EventSystemTest, ThePointerStreamOfTheInputServiceDrivesGestures) {
    // The touch with id 0 drags B by 50 pixels, then the mouse clicks A in place. The phase of
    // each event picks the press, move or release path, so the results match those of direct
    // calls.
    for (PointerEvent event :
         {PointerEvent{PointerPhase::Down, 0, Pixel(150, 0)},
          PointerEvent{PointerPhase::Move, 0, Pixel(100, 0)},
          PointerEvent{PointerPhase::Up, 0, Pixel(100, 0)},
          PointerEvent{PointerPhase::Down, EventSystem::MOUSE_POINTER_ID, Pixel(-150, 0)},
          PointerEvent{PointerPhase::Up, EventSystem::MOUSE_POINTER_ID, Pixel(-150, 0)}}) {
        events.OnPointerEvent(event);
    }
    EXPECT_THAT(Gestures(),
                ElementsAre("down B", "begin B", "drag B", "up B", "end B", "down A", "up A", "click A"));
    EXPECT_NE(events.FindPointer(EventSystem::MOUSE_POINTER_ID), nullptr) << "the mouse stays for its hover";
}

TEST_F(EventSystemTest, PointersAreIndependentAndStrayReleasesAreIgnored) {
    // No press came before this release, so it must leave no entry in the journal.
    Up(0, 0);
    Down(-150, 0, 1);
    Down(150, 0, 2);
    EXPECT_EQ(events.PressedPointerCount(), 2u);
    // Pointer 1 starts dragging A while pointer 2 still holds B. The release of pointer 2 then
    // clicks B without ending that drag, because press and drag state is kept per pointer.
    Move(-100, 0, 1);
    Up(150, 0, 2);
    Up(-100, 0, 1);
    EXPECT_THAT(Gestures(),
                ElementsAre("down A", "down B", "begin A", "drag A", "up B", "click B", "up A", "end A"));
    EXPECT_EQ(events.PressedPointerCount(), 0u);
}

// A drag handler that switches the threshold off: the first move begins the drag.
class EagerDrag : public CopyableComponent<EagerDrag>,
                  public IInitializePotentialDragHandler,
                  public IDragHandler {
public:
    void OnInitializePotentialDrag(PointerEventData& data) override { data.SetUseDragThreshold(false); }
    void OnDrag(PointerEventData&) override { ++drags; }
    int drags = 0;
};

TEST_F(EventSystemTest, APotentialDragHandlerMaySwitchTheThresholdOff) {
    SceneObject& slider = AddNode("Slider", Rect{-50, 200, 100, 100});
    slider.AddComponent<Image>();
    EagerDrag& drag = slider.AddComponent<EagerDrag>();
    Down(0, 250);
    // One pixel, far below the default 10. The move that begins a drag also delivers it, hence a
    // count of 1.
    Move(0, 251);
    EXPECT_EQ(drag.drags, 1);
}

// Adds a button with no recorder, at x -100..100 and y 300..400, clear of A and B. Tap presses and
// releases at its centre.
class ButtonTest : public EventSystemTest {
public:
    ButtonTest() {
        SceneObject& node = AddNode("Button", Rect{-100, 300, 200, 100});
        image = &node.AddComponent<Image>();
        button = &node.AddComponent<Button>();
        // The subscription is kept as a member so that a test can end it.
        subscription = button->OnClick().AddListener([this] { ++clicks; });
    }
    void Tap() {
        Down(0, 350);
        Up(0, 350);
    }

    Image* image = nullptr;
    Button* button = nullptr;
    int clicks = 0;
    Subscription subscription;
};

TEST_F(ButtonTest, AClickCallsTheListenersWhileTheButtonIsInteractable) {
    Tap();
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(false);
    Tap();
    // The button's own flag is on again before the group is added, so the third tap can be stopped
    // by the group alone.
    button->SetInteractable(true);
    button->GetSceneObject().AddComponent<CanvasGroup>().SetInteractable(false);
    Tap();
    EXPECT_EQ(clicks, 1) << "neither its own flag nor a canvas group allowed a click";
    EXPECT_EQ(button->CurrentSelectionState(), SelectionState::Disabled);
    EXPECT_EQ(image->StateTint(), button->Colors().disabled);
}

TEST_F(ButtonTest, EndingTheSubscriptionRemovesTheListener) {
    subscription.Dispose();
    Tap();
    EXPECT_EQ(clicks, 0);
    // The listener is gone from the list, not merely skipped when the click is raised.
    EXPECT_EQ(button->OnClick().ListenerCount(), 0u);
}

TEST_F(ButtonTest, TintsFollowHoverAndPress) {
    events.OnPointerMove(EventSystem::MOUSE_POINTER_ID, Pixel(0, 350));
    EXPECT_EQ(image->StateTint(), button->Colors().highlighted);
    events.OnPointerDown(EventSystem::MOUSE_POINTER_ID, Pixel(0, 350));
    EXPECT_EQ(image->StateTint(), button->Colors().pressed);
    // The mouse is still over the button after the release, so the tint falls back to highlighted.
    // It returns to normal when the pointer leaves.
    events.OnPointerUp(EventSystem::MOUSE_POINTER_ID, Pixel(0, 350));
    EXPECT_EQ(image->StateTint(), button->Colors().highlighted);
    events.OnPointerMove(EventSystem::MOUSE_POINTER_ID, Pixel(400, 350));
    EXPECT_EQ(image->StateTint(), button->Colors().normal);
}

TEST_F(EventSystemTest, ABeginDragHandlerMayHandTheGestureToAnotherObjectWhichEndsThePress) {
    // A's begin-drag hands the rest of the gesture to B.
    a->GetComponent<EventRecorder>()->onBeginDrag = [this](PointerEventData& data) {
        // A's recorder has already written "begin A" when this hook runs. Execute then notifies B
        // directly, which places "begin B" right after it.
        data.SetPointerDrag(b);
        ExecuteEvents::Execute<IBeginDragHandler>(b, data);
    };
    Down(-150, 0);
    // Within this one move the drag begins on A and passes to B. The drag target now differs from
    // the pressed object, so A gets its up at once and B the first drag.
    Move(-100, 0);
    Move(-50, 0);
    // The press already ended with the hand-over, so the release brings neither a second up for A
    // nor a click, just the end of B's drag.
    Up(-50, 0);
    EXPECT_THAT(Gestures(), ElementsAre("down A", "begin A", "begin B", "up A", "drag B", "drag B", "end B"))
        << "A hears its release as soon as the gesture left it, and B gets the rest";
}

}  // namespace
}  // namespace Platform
