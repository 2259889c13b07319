/*
 * Drives a scroll view through simulated touches and frames and checks how far its content moves,
 * when it stops and who receives the drag. Events go to the event system, which raises them on the
 * cell under the finger or on the view; the cell passes its press, release and quick drags on to
 * the view and notes the rest in a journal. Time has two parts that tests advance together or
 * apart: the fixture's clock, which the cell reads, and the delta given to each frame.
 */
#include "platform/ui/scroll_rect.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "event_recorder.h"
#include "platform/ui/event_system.h"
#include "platform/ui/execute_events.h"
#include "platform/ui/image.h"
#include "ui_test_support.h"

namespace Platform {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr std::int64_t SCROLLING_FINGER = 3;
constexpr float FRAME_SECONDS = 1.0f / 60.0f;

// A cell inside a scroll view in the way the game's item cells work: a press held longer than
// `holdDelay` before the drag begins drags the cell; a quicker drag is handed to the scroll view.
class HoldToDragCell : public CopyableComponent<HoldToDragCell>,
                       public IPointerDownHandler,
                       public IPointerUpHandler,
                       public IPointerClickHandler,
                       public IBeginDragHandler,
                       public IDragHandler,
                       public IEndDragHandler {
public:
    // The journal, clock and view are held by reference, so the cell sees each change the fixture
    // makes to its clock and must not be used after any of them is gone.
    HoldToDragCell(std::vector<std::string>& journal, const float& now, SceneObject& scrollView)
        : _journal(journal), _now(now), _scrollView(scrollView) {}

    float holdDelay = 0.3f;

    void OnPointerDown(PointerEventData& data) override {
        _pressTime = _now;
        // This asks for the view to own the press. The event system is expected to keep the press
        // with the cell all the same, which is why a tap still clicks the cell.
        data.SetPointerPress(&_scrollView);
        // Forwarding the press lets the view stop a running scroll as soon as a finger lands on a
        // cell.
        ExecuteEvents::Execute<IPointerDownHandler>(&_scrollView, data);
    }
    void OnPointerUp(PointerEventData& data) override {
        _journal.push_back("cell up");
        ExecuteEvents::Execute<IPointerUpHandler>(&_scrollView, data);
    }
    void OnPointerClick(PointerEventData&) override { _journal.push_back("cell click"); }
    void OnBeginDrag(PointerEventData& data) override {
        // A hold of exactly the delay still counts as quick, because only a longer one passes the
        // comparison: 0.3 goes to the view, 0.31 drags the cell.
        if (!(_now - _pressTime > holdDelay)) {
            // The drag target must change before the view hears the begin, so that the later drag
            // and end events go to the view and the cell notes none of them.
            data.SetPointerDrag(&_scrollView);
            ExecuteEvents::Execute<IBeginDragHandler>(&_scrollView, data);
            return;
        }
        _journal.push_back("cell begin");
    }
    void OnDrag(PointerEventData&) override { _journal.push_back("cell drag"); }
    void OnEndDrag(PointerEventData&) override { _journal.push_back("cell end"); }

private:
    std::vector<std::string>& _journal;
    const float& _now;
    SceneObject& _scrollView;
    float _pressTime = 0.0f;
};

// A scroll view 800 units high (y -400..400) over content 2000 high that starts with its top at the
// view's top, so the content may move up by 0..1200. A cell sits at the content's top.
class ScrollRectTest : public Testing::UiTest {
public:
    ScrollRectTest() {
        view = &AddNode("View", Rect{-300, -400, 600, 800});
        // The image gives presses that miss the cell something to hit, such as the drags that
        // start below it.
        view->AddComponent<Image>();
        scroll = &view->AddComponent<ScrollRect>();
        SceneObject& contentNode = view->AddChild("Content", TransformKind::Rect);
        content = contentNode.GetRectTransform();
        // Anchors and pivot all lie on the top edge, so the anchored y is 0 with the content's top
        // at the view's top and grows as the content moves up. The zero width delta below keeps
        // the content as wide as the view.
        content->SetAnchorMin(Vector2{0.0f, 1.0f});
        content->SetAnchorMax(Vector2{1.0f, 1.0f});
        content->SetPivot(Vector2{0.5f, 1.0f});
        content->SetSizeDelta(Vector2{0.0f, 2000.0f});
        scroll->SetContent(content);
        cellNode = &AddNode(contentNode, "Cell", Rect{-50, 250, 100, 100});
        cellNode->AddComponent<Image>();
        cell = &cellNode->AddComponent<HoldToDragCell>(journal, now, *view);
        // Frame is called directly instead of Step so that the clock stays at 0. The case that
        // holds for exactly the delay needs this: 0.3 - 0 equals the delay without rounding.
        Frame(FRAME_SECONDS);
    }

    float ContentY() const { return content->AnchoredPosition().y; }
    void Step(float delta = FRAME_SECONDS) {
        now += delta;
        Frame(delta);
    }
    // A drag from (0, fromY) to (0, toY) in `steps` moves, one frame each.
    void Drag(float fromY, float toY, int steps) {
        events.OnPointerDown(SCROLLING_FINGER, Pixel(0, fromY));
        for (int i = 1; i <= steps; ++i) {
            events.OnPointerMove(SCROLLING_FINGER, Pixel(0, fromY + (toY - fromY) * static_cast<float>(i) /
                                                                        static_cast<float>(steps)));
            Step();
        }
        events.OnPointerUp(SCROLLING_FINGER, Pixel(0, toY));
    }
    void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            Step();
        }
    }

    std::vector<std::string> journal;
    float now = 0.0f;
    EventSystem events{scenes};
    SceneObject* view = nullptr;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    SceneObject* cellNode = nullptr;
    HoldToDragCell* cell = nullptr;
};

TEST_F(ScrollRectTest, AQuickDragOnACellScrollsTheViewAndRaisesNoCellDrag) {
    events.OnPointerDown(SCROLLING_FINGER, Pixel(0, 300));
    // The clock stands at 0.1 when the drag begins, under the delay of 0.3, so the cell hands the
    // drag over.
    Step(0.1f);
    events.OnPointerMove(SCROLLING_FINGER, Pixel(0, 320));
    // The drag began at 320 and not at the press at 300, so the content moves 400 - 320 = 80.
    events.OnPointerMove(SCROLLING_FINGER, Pixel(0, 400));
    EXPECT_FLOAT_EQ(ContentY(), 80.0f) << "the content follows the pointer from where the drag began";
    EXPECT_TRUE(scroll->IsDragging());
    events.OnPointerUp(SCROLLING_FINGER, Pixel(0, 400));
    EXPECT_THAT(journal, ElementsAre("cell up")) << "the cell hears its press end; no drag, no click";
    EXPECT_FALSE(scroll->IsDragging()) << "the end of the drag reached the scroll view";
}

struct HoldCase {
    const char* name;
    float held;
    bool dragsTheCell;
};

class HoldTest : public ScrollRectTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(HoldTest, OnlyAPressHeldLongerThanTheDelayBecomesAnItemDrag) {
    const HoldCase& c = GetParam();
    events.OnPointerDown(SCROLLING_FINGER, Pixel(0, 300));
    // Only the clock moves; the hold needs no frame.
    now += c.held;
    events.OnPointerMove(SCROLLING_FINGER, Pixel(0, 320));
    events.OnPointerMove(SCROLLING_FINGER, Pixel(0, 370));
    // The release lies 200 to the side, outside the cell's x range of -50..50, yet the cell still
    // hears its press and drag end, without a click.
    events.OnPointerUp(SCROLLING_FINGER, Pixel(200, 370));
    if (c.dragsTheCell) {
        // The first move raises both the begin and a drag, the second move another drag, and the
        // release comes before the end of the drag.
        EXPECT_THAT(journal, ElementsAre("cell begin", "cell drag", "cell drag", "cell up", "cell end"));
        EXPECT_FLOAT_EQ(ContentY(), 0.0f);
    } else {
        EXPECT_THAT(journal, ElementsAre("cell up"));
        EXPECT_FLOAT_EQ(ContentY(), 50.0f);
    }
}

// The case names become part of the test names, so they must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Delays, HoldTest,
                         ::testing::Values(HoldCase{"Quick", 0.1f, false},
                                           HoldCase{"ExactlyTheDelay", 0.3f, false},
                                           HoldCase{"Longer", 0.31f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScrollRectTest, ATapOnACellClicksItAndStopsTheScrollThroughTheForwardedPress) {
    scroll->SetVelocity(500.0f);
    events.OnPointerDown(SCROLLING_FINGER, Pixel(0, 300));
    EXPECT_FLOAT_EQ(scroll->Velocity(), 0.0f) << "the forwarded press stopped the list";
    EXPECT_EQ(events.FindPointer(SCROLLING_FINGER)->PointerPress(), cellNode)
        << "the press stays with the cell it began on, whatever the cell asked for during the down";
    events.OnPointerUp(SCROLLING_FINGER, Pixel(0, 300));
    EXPECT_THAT(journal, ElementsAre("cell up", "cell click"));
}

TEST_F(ScrollRectTest, AFlingKeepsMovingWithDecayingSpeedAndStops) {
    Drag(-300, 100, 8);  // 400 units in 8 frames: about 3000 units per second
    float released = ContentY();
    float speed = scroll->Velocity();
    EXPECT_GT(speed, 1500.0f);
    Step();
    float firstStep = ContentY() - released;
    EXPECT_GT(firstStep, 0.0f) << "the content keeps moving after the release";
    // Half a second of frames is enough for the speed to fall below half.
    RunFrames(30);
    EXPECT_LT(scroll->Velocity(), speed * 0.5f);
    // Ten more seconds must bring the speed to zero, not just near it, so that the content then
    // stands still.
    RunFrames(600);
    EXPECT_FLOAT_EQ(scroll->Velocity(), 0.0f);
    float stopped = ContentY();
    RunFrames(10);
    EXPECT_FLOAT_EQ(ContentY(), stopped);
    EXPECT_GE(stopped, 0.0f);
    EXPECT_LE(stopped, 1200.0f + 0.01f) << "the fling comes to rest inside the ends";
}

TEST_F(ScrollRectTest, PullingPastAnEndStretchesLessThanThePointerAndSpringsBack) {
    // Without inertia the release leaves no fling, so only the spring moves the content
    // afterwards.
    scroll->SetInertia(false);
    events.OnPointerDown(SCROLLING_FINGER, Pixel(0, 0));
    // This small move begins the drag, so the next one pulls the content from -20 to -400, a
    // distance of 380.
    events.OnPointerMove(SCROLLING_FINGER, Pixel(0, -20));
    events.OnPointerMove(SCROLLING_FINGER, Pixel(0, -400));
    float stretched = ContentY();
    EXPECT_LT(stretched, 0.0f);
    EXPECT_GT(stretched, -400.0f) << "an elastic end gives way more slowly than the pointer";
    events.OnPointerUp(SCROLLING_FINGER, Pixel(0, -400));
    Step();
    EXPECT_GT(ContentY(), stretched);
    RunFrames(60);
    EXPECT_NEAR(ContentY(), 0.0f, 1e-3f);
}

TEST_F(ScrollRectTest, AClampedViewNeverLeavesItsEnds) {
    scroll->SetMovementType(ScrollMovementType::Clamped);
    Drag(0, -400, 4);
    EXPECT_FLOAT_EQ(ContentY(), 0.0f);
    // Each drag begins at its halfway move, at y = 0, and carries the content 350. Two make 700,
    // so the last 500 up to the end at 1200 must come from the fling in the frames below.
    Drag(-350, 350, 2);
    Drag(-350, 350, 2);
    RunFrames(120);
    EXPECT_FLOAT_EQ(ContentY(), 1200.0f) << "stopped at the bottom end";
    EXPECT_FLOAT_EQ(scroll->Velocity(), 0.0f);
}

TEST_F(ScrollRectTest, NormalizedPositionAndShortContentRestsAtTheTop) {
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.0f);
    // The value is 1 at the top and 0 at the bottom, so 0.25 leaves the content (1 - 0.25) * 1200
    // = 900 up.
    scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_FLOAT_EQ(ContentY(), 900.0f);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 0.25f);

    content->SetSizeDelta(Vector2{0.0f, 300.0f});
    // Content of 300 in a view of 800 has no range to scroll, so this offset of 200 can only be
    // undone.
    content->SetAnchoredPosition(Vector2{0.0f, 200.0f});
    RunFrames(60);
    EXPECT_NEAR(ContentY(), 0.0f, 1e-3f) << "content shorter than the view goes back to the top";
}

TEST_F(ScrollRectTest, ContentScrolledOutOfTheViewIsNotHitAndAWheelScrolls) {
    EXPECT_EQ(events.Raycast(Pixel(0, 300)).object.Get(), cellNode);
    events.OnScroll(EventSystem::MOUSE_POINTER_ID, Pixel(0, 0), Vector2{0.0f, -5.0f});
    // The cell's bottom must go from 250 to 450 below, so the two checks agree only at 200 units,
    // or 40 for each wheel unit.
    EXPECT_FLOAT_EQ(ContentY(), 5.0f * ScrollRect::DEFAULT_SCROLL_SENSITIVITY);
    EXPECT_EQ(cellNode->GetRectTransform()->WorldRect().y, 450.0f) << "the cell lies above the view now";
    // The point is inside the moved cell, which spans 450..550, but above the view's top at 400.
    EXPECT_EQ(events.Raycast(Pixel(0, 460)).object.Get(), nullptr) << "clipped by the view";
}

}  // namespace
}  // namespace Platform
