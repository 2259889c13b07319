/*
 * Checks the input state on its own, fed by direct calls in place of a window system. The fixture
 * subscribes to the pointer and pause streams and records what they emit, so tests can compare
 * both the events sent and the state that can be polled afterwards. The mouse and the fingers
 * share one pointer stream and are told apart by the pointer id.
 */
#include "platform/input/input.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace Platform {
namespace {

class InputTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the subscriptions below end before the vectors
    // they write to and the input they listen to. Keep them declared last.
    Input _input;
    std::vector<PointerEvent> _events;
    std::vector<bool> _pauses;
    Subscription _pointerSubscription =
        _input.PointerEvents().Subscribe([this](const PointerEvent& event) { _events.push_back(event); });
    Subscription _pauseSubscription =
        _input.ApplicationPause().Subscribe([this](const bool& paused) { _pauses.push_back(paused); });
};

constexpr int MOUSE = Input::MOUSE_POINTER_ID;

TEST_F(InputTest, OnlyThePrimaryMouseButtonIsAPointer) {
    // A secondary button changes the polled state and counts as held, yet no event for it appears
    // in the list below.
    _input.MouseDown(1, Vector2{5.0f, 5.0f});
    EXPECT_TRUE(_input.GetMouseButton(1));
    EXPECT_TRUE(_input.AnyPointerHeld());
    _input.MouseDown(0, Vector2{10.0f, 20.0f});
    _input.MouseDown(0, Vector2{10.0f, 20.0f});  // a repeated down is not a second press
    _input.MouseMove(Vector2{12.0f, 22.0f});
    _input.MouseUp(0, Vector2{14.0f, 24.0f});
    _input.MouseUp(1, Vector2{14.0f, 24.0f});
    _input.MouseUp(0, Vector2{14.0f, 24.0f});  // not held any more
    EXPECT_EQ(_events, (std::vector<PointerEvent>{
                           {PointerPhase::Down, MOUSE, {10.0f, 20.0f}},
                           {PointerPhase::Move, MOUSE, {12.0f, 22.0f}},
                           {PointerPhase::Up, MOUSE, {14.0f, 24.0f}},
                       }));
    EXPECT_FALSE(_input.AnyPointerHeld());
    EXPECT_EQ(_input.MousePosition(), (Vector2{14.0f, 24.0f}));
    EXPECT_FALSE(_input.GetMouseButton(7));
}

// Touches are read by index, not by finger id. Finger 3 went down first and has index 0; when it
// lifts, finger 0 moves up into that place. The four events are two downs, one move and one up, as
// the unknown finger adds none.
TEST_F(InputTest, TouchesAreListedInTheOrderTheyWentDown) {
    _input.FingerDown(3, Vector2{1.0f, 1.0f});
    _input.FingerDown(0, Vector2{2.0f, 2.0f});
    _input.FingerMove(3, Vector2{5.0f, 5.0f});
    _input.FingerMove(8, Vector2{9.0f, 9.0f});  // unknown finger: ignored
    ASSERT_EQ(_input.TouchCount(), 2);
    EXPECT_EQ(_input.GetTouch(0), (Touch{3, {5.0f, 5.0f}}));
    EXPECT_EQ(_input.GetTouch(1), (Touch{0, {2.0f, 2.0f}}));
    EXPECT_THROW(_input.GetTouch(2), std::out_of_range);
    EXPECT_THROW(_input.GetTouch(-1), std::out_of_range);
    _input.FingerUp(3, Vector2{6.0f, 6.0f});
    EXPECT_EQ(_input.TouchCount(), 1);
    EXPECT_EQ(_input.GetTouch(0).fingerId, 0);
    EXPECT_TRUE(_input.TouchSupported());
    EXPECT_EQ(_events.size(), 4u);
    EXPECT_EQ(_events.back(), (PointerEvent{PointerPhase::Up, 3, {6.0f, 6.0f}}));
}

TEST_F(InputTest, KeyDownLastsUntilTheNextFrame) {
    _input.KeyDown(KeyCode::Space);
    EXPECT_TRUE(_input.GetKeyDown(KeyCode::Space));
    EXPECT_FALSE(_input.GetKeyDown(KeyCode::Escape));
    // A key press counts as new until NewFrame is called, so the frame loop has to call it once
    // per frame before feeding in new events.
    _input.NewFrame();
    EXPECT_FALSE(_input.GetKeyDown(KeyCode::Space));
    _input.KeyDown(KeyCode::Unknown);
    EXPECT_FALSE(_input.GetKeyDown(KeyCode::Unknown));
}

TEST_F(InputTest, PauseEmitsChangesOnlyAndLiftsHeldPointers) {
    _input.MouseDown(0, Vector2{1.0f, 1.0f});
    _input.FingerDown(0, Vector2{2.0f, 2.0f});
    // Drops the two down events, leaving just what the pause itself emits.
    _events.clear();
    // Input starts unpaused, so this call changes nothing and must not reach the pause stream.
    _input.SetPaused(false);
    _input.SetPaused(true);
    _input.SetPaused(true);
    EXPECT_TRUE(_input.IsPaused());
    EXPECT_FALSE(_input.AnyPointerHeld());
    // The lifts carry the last known position of each pointer, the mouse first.
    EXPECT_EQ(_events, (std::vector<PointerEvent>{
                           {PointerPhase::Up, MOUSE, {1.0f, 1.0f}},
                           {PointerPhase::Up, 0, {2.0f, 2.0f}},
                       }));
    _input.SetPaused(false);
    EXPECT_EQ(_pauses, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace Platform
