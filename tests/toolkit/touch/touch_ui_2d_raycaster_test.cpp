/*
 * Plays touches and mouse presses against 2D colliders and compares the events they publish. A
 * frame runs the scene first and then ticks one raycaster per finger; the raycaster finds the
 * collider under its pointer and moves between a normal and a pressed state, and the collider that
 * was pressed keeps receiving hold, drag and release even when the pointer has moved off it.
 * Events are recorded as text with offsets from the screen centre. Pointers covered by the
 * interface count as not pressing.
 */
#include "toolkit/touch/touch_ui_2d_raycaster.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/injection/di_container.h"
#include "platform/physics2d/box_collider_2d.h"
#include "platform/physics2d/layer_mask.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_test_support.h"
#include "toolkit/touch/touch_2d_collider.h"
#include "toolkit/touch/touch_ui_2d_normal_state.h"
#include "toolkit/touch/touch_ui_2d_pressed_state.h"

namespace Game::UI::TouchUI2D::Raycaster {
namespace {

using Platform::Vector2;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The 1080x1920 screen shows the 2D world one pixel per unit, world (0, 0) at pixel (540, 960).
// Collider A is a 100-unit square at the centre, B the same 300 units to the right; with a dead-zone
// ratio of 0.2 both have a dead zone of 10 pixels.
class TouchRaycasterTest : public Platform::Testing::UiTest {
public:
    TouchRaycasterTest() {
        Platform::SceneObject& cameraObject = scene->CreateObject("Camera2D");
        cameraObject.GetTransform().SetPosition({0, 0, -10});
        camera = &cameraObject.AddComponent<Platform::Camera>();
        camera->SetProjection(Platform::CameraProjection::Orthographic);
        // Half the visible height in world units: 960 * 2 = 1920, the height of the screen, which
        // gives one pixel per unit.
        camera->SetOrthographicSize(960.0f);
        input.SetTouchSupported(true);
        finger0 = std::make_unique<TouchUI2DRaycaster>(*camera, 0, input, &events);
        finger1 = std::make_unique<TouchUI2DRaycaster>(*camera, 1, input, &events);
        a = &AddCollider("A", {0, 0});
        b = &AddCollider("B", {300, 0});
        // The frame also has to come before the journal is cleared, so that tests start with an
        // empty one.
        Frame();  // measures the dead zones
        journal.clear();
    }

    Touch2dCollider& AddCollider(const std::string& name, Vector2 position) {
        Platform::SceneObject& object = scene->CreateObject(name);
        object.SetLayer(Platform::LayerMask::UI_LAYER);
        object.GetTransform().SetPosition({position, 0});
        object.AddComponent<Platform::BoxCollider2D>().SetSize({100, 100});
        auto& touch = object.AddComponent<Touch2dCollider>();
        // A ratio of 0.2 on a half width of 50 pixels gives the 10-pixel dead zone.
        touch.SetDeadZoneRatio(0.2f);
        // Registers the collider with both raycasters by hand, which the injection test leaves to
        // the container.
        touch.Init({finger0.get(), finger1.get()}, camera);
        Record(touch, name);
        return touch;
    }

    void Record(Touch2dCollider& touch, const std::string& name) {
        auto add = [&](const Platform::IObservable<Vector2>& stream, const std::string& what) {
            // Name and what are captured by value because the subscription outlives this call and
            // the strings its references point to.
            subscriptions.push_back(stream.Subscribe([this, name, what](const Vector2& at) {
                std::ostringstream entry;
                // Takes off the centre that At adds, so a press at At(4, -3) is written as 4,-3.
                entry << name << ' ' << what << ' ' << at.x - 540 << ',' << at.y - 960;
                journal.push_back(entry.str());
            }));
        };
        add(touch.OnPointerDown(), "down");
        add(touch.OnPointerEnter(), "enter");
        add(touch.OnPointerExit(), "exit");
        add(touch.OnHold(), "hold");
        add(touch.OnHoldInside(), "holdInside");
        add(touch.OnDrag(), "drag");
        add(touch.OnDragInside(), "dragInside");
        subscriptions.push_back(
            touch.OnRelease().Subscribe([this, name] { journal.push_back(name + " release"); }));
    }

    // World/screen offsets from the centre of the screen.
    static Vector2 At(float x, float y) { return {540 + x, 960 + y}; }
    // Finger 0 ticks before finger 1, so within a frame its lines come first whichever finger was
    // pressed first.
    void Frame() {
        UiTest::Frame();
        finger0->LateTick();
        finger1->LateTick();
    }
    // Drops anything recorded earlier, so the result holds the events of exactly one frame.
    std::vector<std::string> FrameJournal() {
        journal.clear();
        Frame();
        return journal;
    }

    Platform::Input input;
    Platform::EventSystem events{scenes};
    Platform::Camera* camera = nullptr;
    std::unique_ptr<TouchUI2DRaycaster> finger0;
    std::unique_ptr<TouchUI2DRaycaster> finger1;
    Touch2dCollider* a = nullptr;
    Touch2dCollider* b = nullptr;
    std::vector<std::string> journal;
    // The subscriptions are kept here so that they last for the whole test.
    std::vector<Platform::Subscription> subscriptions;
};

TEST_F(TouchRaycasterTest, ATapIsDownThenHoldAtTheCentreHoldInsideAndEnterThenRelease) {
    EXPECT_FLOAT_EQ(a->DeadZoneScreenRadius(), 10.0f);
    std::vector<bool> pressedAtRelease;
    // Looks at the raycaster's state from inside the release event, the only moment that shows
    // whether the event comes before or after the change to the normal state.
    subscriptions.push_back(a->OnRelease().Subscribe([&] {
        pressedAtRelease.push_back(dynamic_cast<const TouchUI2DPressedState*>(finger0->CurrentState()) !=
                                   nullptr);
    }));
    input.FingerDown(0, At(4, -3));
    // The first frame of a press reports down alone; hold and enter begin with the next one.
    EXPECT_THAT(FrameJournal(), ElementsAre("A down 4,-3"));
    // The finger is 5 pixels from the centre, inside the dead zone of 10. Hold therefore reports
    // the collider's centre, while holdInside reports where the finger really is.
    EXPECT_THAT(FrameJournal(), ElementsAre("A hold 0,0", "A holdInside 4,-3", "A enter 4,-3"));
    input.FingerUp(0, At(4, -3));
    EXPECT_THAT(FrameJournal(), ElementsAre("A release"));
    EXPECT_THAT(pressedAtRelease, ElementsAre(true));  // heard before the press ends
    EXPECT_THAT(FrameJournal(), IsEmpty());
    EXPECT_NE(dynamic_cast<const TouchUI2DNormalState*>(finger0->CurrentState()), nullptr);
}

TEST_F(TouchRaycasterTest, ASlideLeavesTheDeadZoneForGoodAndCrossesFromAToB) {
    input.FingerDown(0, At(0, 0));
    // Two frames use up the down and the first enter, so the steps below list just what each move
    // causes.
    Frame();
    Frame();
    struct Step {
        Vector2 to;
        std::vector<std::string> events;
    };
    // The steps build on one another. At 20 the finger passes the 10-pixel dead zone and hold
    // starts to follow it. At 280 it is beyond A's edge at 50 and inside B, which spans 250 to
    // 350: A still gets hold and drag but no longer their inside forms, and B gets just the enter.
    // Back at 2, hold reports 2 and not the centre, because leaving the dead zone is remembered
    // for the rest of the press.
    const Step steps[] = {
        {{6, 0}, {"A hold 0,0", "A holdInside 6,0"}},  // a wobble in the dead zone: no drag
        {{20, 0}, {"A hold 20,0", "A holdInside 20,0", "A dragInside 20,0", "A drag 20,0"}},
        {{20.5f, 0}, {"A hold 20.5,0", "A holdInside 20.5,0"}},  // less than a pixel: no drag
        {{280, 10}, {"A hold 280,10", "A drag 280,10", "A exit 280,10", "B enter 280,10"}},
        {{285, 10}, {"A hold 285,10", "A drag 285,10"}},
        {{2, 0},  // back in the dead zone, but it was left already
         {"A hold 2,0", "A holdInside 2,0", "A dragInside 2,0", "A drag 2,0", "B exit 2,0", "A enter 2,0"}},
        {{400, 0}, {"A hold 400,0", "A drag 400,0", "A exit 400,0"}},  // onto empty space
    };
    for (const Step& step : steps) {
        input.FingerMove(0, At(step.to.x, step.to.y));
        EXPECT_EQ(FrameJournal(), step.events) << "to " << step.to.x << ", " << step.to.y;
    }
    input.FingerUp(0, At(400, 0));
    // The release goes to A, where the press began, although the finger is over empty space.
    EXPECT_THAT(FrameJournal(), ElementsAre("A release"));
}

TEST_F(TouchRaycasterTest, EachRaycasterFollowsItsOwnFinger) {
    input.FingerDown(1, At(300, 0));
    input.FingerDown(0, At(0, 0));
    // Finger 1 went down first, but finger 0 is ticked first, so A leads.
    EXPECT_THAT(FrameJournal(), ElementsAre("A down 0,0", "B down 300,0"));
    input.FingerUp(1, At(300, 0));
    // One finger lifting does not disturb the other: A goes on to its second frame while B is
    // released.
    EXPECT_THAT(FrameJournal(), ElementsAre("A hold 0,0", "A holdInside 0,0", "A enter 0,0", "B release"));
}

TEST_F(TouchRaycasterTest, APressOnEmptySpaceOrOverTheInterfaceIsIgnoredUntilItReachesACollider) {
    // The panel covers the full width and heights 500 to 700 above the centre, which takes in
    // collider C at 550 to 650 but not A.
    Platform::SceneObject& panel = AddNode("Panel", Platform::Rect{-540, 500, 1080, 200});
    panel.AddComponent<Platform::Image>();
    input.FingerDown(0, At(-200, 0));
    EXPECT_THAT(FrameJournal(), IsEmpty());
    input.FingerMove(0, At(-20, 0));
    // The finger went down at -200, outside A's span of -50 to 50. Sliding to -20 starts the press
    // there, without a new touch.
    EXPECT_THAT(FrameJournal(), ElementsAre("A down -20,0"));
    input.FingerUp(0, At(-20, 0));
    Frame();

    // A press that lands on the panel over collider C counts as no press at all ...
    AddCollider("C", {0, 600});
    Frame();
    input.FingerDown(0, At(0, 600));
    // The event system is fed separately from the input and must get the same pointer, since the
    // raycaster asks it whether the interface is in the way.
    events.OnPointerDown(0, At(0, 600));
    EXPECT_THAT(FrameJournal(), IsEmpty());
    input.FingerUp(0, At(0, 600));
    events.OnPointerUp(0, At(0, 600));
    Frame();
    // ... and a press that slides under the panel ends there.
    input.FingerDown(0, At(0, 0));
    events.OnPointerDown(0, At(0, 0));
    EXPECT_THAT(FrameJournal(), ElementsAre("A down 0,0"));
    input.FingerMove(0, At(0, 600));
    events.OnPointerMove(0, At(0, 600));
    EXPECT_THAT(FrameJournal(), ElementsAre("A release"));
}

TEST_F(TouchRaycasterTest, ForgettingTheColliderUnderThePointerEndsThePressWithoutARelease) {
    Platform::CaptureLogSink capture;
    input.FingerDown(0, At(0, 0));
    Frame();
    // After this A is still the pressed collider while B is the one under the pointer, which is
    // the difference the next calls test.
    input.FingerMove(0, At(300, 0));
    Frame();
    finger0->ForgetTouch(a);
    EXPECT_NE(dynamic_cast<const TouchUI2DPressedState*>(finger0->CurrentState()), nullptr)
        << "A is pressed, but B is under the pointer";
    finger0->ForgetTouch(b);
    EXPECT_NE(dynamic_cast<const TouchUI2DNormalState*>(finger0->CurrentState()), nullptr);
    EXPECT_THAT(FrameJournal(), ElementsAre("B down 300,0")) << "the finger is still down, now on B";

    input.FingerUp(0, At(300, 0));
    // Called for the frame it runs, which returns the raycaster to normal with nothing under the
    // pointer.
    FrameJournal();
    // Null now matches the empty place under the pointer, so the raycaster asks for the normal
    // state while already in it, and the state machine logs the refusal.
    finger0->ForgetTouch(nullptr);
    EXPECT_TRUE(
        capture.Contains("Trying to change state from TouchUI2DNormalState to the same(TouchUI2DNormalState)",
                         Platform::LogLevel::Error));
}

TEST_F(TouchRaycasterTest, TheMouseDrivesARaycasterOnADeviceWithoutTouch) {
    // A separate input on which touch support is not switched on, so the mouse is what the
    // raycaster reads.
    Platform::Input mouse;
    TouchUI2DRaycaster pointer(*camera, 0, mouse);
    // The fixture registered A with the two fingers only, so this raycaster has to be told about
    // it.
    pointer.AddCollider(*a->Collider(), *a);
    mouse.MouseMove(At(10, 10));
    pointer.LateTick();
    EXPECT_THAT(journal, IsEmpty()) << "no button held";
    mouse.MouseDown(0, At(10, 10));
    pointer.LateTick();
    mouse.MouseUp(0, At(10, 10));
    pointer.LateTick();
    // The raycaster is ticked directly and the journal is not cleared between ticks, so both lines
    // are here. The button is up by the second held tick, so no hold appears.
    EXPECT_THAT(journal, ElementsAre("A down 10,10", "A release"));
    // The last position is kept in screen pixels, here 550, 970, and stays readable after the
    // release.
    EXPECT_EQ(pointer.LastTouchPosition(), At(10, 10));
}

TEST_F(TouchRaycasterTest, DestroyedOrRemovedCollidersAreNoLongerTouched) {
    input.FingerDown(0, At(0, 0));
    Frame();
    a->GetSceneObject().Destroy();
    Frame();  // destroyed at the end of this frame
    EXPECT_THAT(FrameJournal(), IsEmpty()) << "the press of a destroyed collider ends quietly";
    EXPECT_NE(dynamic_cast<const TouchUI2DNormalState*>(finger0->CurrentState()), nullptr);

    input.FingerMove(0, At(300, 0));
    // The finger moves onto B, but with B removed first there is nothing to hit at that place.
    finger0->RemoveCollider(*b->Collider());
    EXPECT_THAT(FrameJournal(), IsEmpty());
    finger0->AddCollider(*b->Collider(), *b);
    // Adding B back under a finger that is already down starts a press at the next tick.
    EXPECT_THAT(FrameJournal(), ElementsAre("B down 300,0"));
    finger0->Dispose();
    // Lifting and pressing again rules out a leftover press as the reason for the silence.
    input.FingerUp(0, At(300, 0));
    Frame();
    input.FingerDown(0, At(300, 0));
    EXPECT_THAT(FrameJournal(), IsEmpty()) << "a disposed raycaster knows no colliders";
}

TEST_F(TouchRaycasterTest, InjectionRegistersWithTheBoundRaycasters) {
    Platform::DiContainer container;
    // Holds just finger 1, so D will not know finger 0.
    Touch2dCollider::RaycasterList raycasters{finger1.get()};
    container.BindInstance(raycasters);
    container.BindInstance(*camera);
    Platform::SceneObject& object = scene->CreateObject("D");
    object.SetLayer(Platform::LayerMask::UI_LAYER);
    object.GetTransform().SetPosition({-300, 0, 0});
    object.AddComponent<Platform::BoxCollider2D>().SetSize({100, 100});
    auto& d = object.AddComponent<Touch2dCollider>();
    // Subscribed before injection, so the streams must exist as soon as the component is added.
    Record(d, "D");
    container.InjectGameObject(object);

    input.FingerDown(0, At(-300, 0));
    input.FingerDown(1, At(-300, 0));
    // Both fingers press on D, yet there is a single down, from the one raycaster in the bound
    // list.
    EXPECT_THAT(FrameJournal(), ElementsAre("D down -300,0"));
    // No ratio was set on D; 25 pixels on a half width of 50 corresponds to a default ratio of
    // 0.5.
    EXPECT_FLOAT_EQ(d.DeadZoneScreenRadius(), 25.0f);
}

}  // namespace
}  // namespace Game::UI::TouchUI2D::Raycaster
