/*
 * Queues taps and drags on the gesture driver, steps it by hand and checks on which frame each
 * pointer event reaches the input. Gestures play strictly one after another with a single finger.
 * The fixture subscribes to the input's own stream, so the tests see what the game would see.
 */
#include "app/autoplay/gesture_driver.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/reactive/subscription.h"

namespace Game::Autoplay {
namespace {

// The defaulted comparison lets a whole recording be checked at once, frame numbers included.
struct FedStep {
    int frame = 0;
    Platform::PointerEvent event;

    friend bool operator==(const FedStep&, const FedStep&) = default;
};

// Plays the driver frame by frame and records what reached the input service's pointer stream.
class GestureDriverTest : public ::testing::Test {
protected:
    GestureDriverTest() {
        _subscription = input.PointerEvents().Subscribe([this](const Platform::PointerEvent& event) {
            fed.push_back({frame, event});
        });
    }

    // Steps until the driver is idle; returns the frames that took.
    int PlayOut(int limit = 200) {
        int played = 0;
        // The frame number goes up after the step, so events of the first step belong to frame 0.
        // The limit ends the loop if the driver never becomes idle.
        while (driver.Busy() && played < limit) {
            driver.Step();
            ++frame;
            ++played;
        }
        return played;
    }

    static Platform::PointerEvent Finger(Platform::PointerPhase phase, Platform::Vector2 at) {
        return Platform::PointerEvent{phase, GestureDriver::FINGER_ID, at};
    }

    Platform::Input input;
    GestureDriver driver{input};
    std::vector<FedStep> fed;
    int frame = 0;

private:
    // Declared last and so destroyed first: the handler writes to fed and frame and must be gone
    // before they are.
    Platform::Subscription _subscription;
};

TEST_F(GestureDriverTest, ATapThenADragPlayOneAfterTheOtherFrameByFrame) {
    using Platform::PointerPhase;
    driver.Tap({10.0f, 20.0f});
    driver.Drag({100.0f, 100.0f}, {100.0f, 400.0f}, 4, 3);
    EXPECT_TRUE(driver.Busy());

    PlayOut();

    // The drag goes down on frame 3 and holds through frames 4 to 7. Three moves then share the
    // 300 units, 100 each, on frames 8 to 10, and the finger rests before it lifts.
    const std::vector<FedStep> expected{
        {0, Finger(PointerPhase::Down, {10.0f, 20.0f})},
        {GestureDriver::TAP_HOLD_FRAMES, Finger(PointerPhase::Up, {10.0f, 20.0f})},
        // The drag starts once the tap's last frame is over, holds still for four frames, then moves.
        {3, Finger(PointerPhase::Down, {100.0f, 100.0f})},
        {8, Finger(PointerPhase::Move, {100.0f, 200.0f})},
        {9, Finger(PointerPhase::Move, {100.0f, 300.0f})},
        {10, Finger(PointerPhase::Move, {100.0f, 400.0f})},
        {11 + GestureDriver::DRAG_REST_FRAMES, Finger(PointerPhase::Up, {100.0f, 400.0f})},
    };
    EXPECT_EQ(fed, expected);
    EXPECT_FALSE(driver.Busy());
    EXPECT_EQ(input.TouchCount(), 0);
    EXPECT_EQ(driver.Taps(), 1);
    EXPECT_EQ(driver.Drags(), 1);
}

TEST_F(GestureDriverTest, CancelLiftsAHeldFingerWhereItIsAndForgetsTheRest) {
    driver.Drag({0.0f, 0.0f}, {0.0f, 90.0f}, 0, 3);
    driver.Tap({5.0f, 5.0f});
    // With no hold, the three steps are the press at 0 and moves to 30 and 60, as 90 is split in
    // three. The finger is thus still down at 60 when Cancel comes, and the lift must happen
    // there, not at 90.
    for (int i = 0; i < 3; ++i) {
        driver.Step();
        ++frame;
    }
    ASSERT_EQ(input.TouchCount(), 1);

    driver.Cancel();

    EXPECT_FALSE(driver.Busy());
    EXPECT_EQ(input.TouchCount(), 0);
    ASSERT_FALSE(fed.empty());
    EXPECT_EQ(fed.back().event, Finger(Platform::PointerPhase::Up, {0.0f, 60.0f}));
    const std::size_t before = fed.size();
    // One more step feeds nothing, which shows that the queued tap was dropped along with the
    // drag.
    driver.Step();
    EXPECT_EQ(fed.size(), before);
}

TEST_F(GestureDriverTest, ADragNeedsAMoveAndNoNegativeHold) {
    EXPECT_THROW(driver.Drag({0.0f, 0.0f}, {1.0f, 1.0f}, -1, 3), std::invalid_argument);
    EXPECT_THROW(driver.Drag({0.0f, 0.0f}, {1.0f, 1.0f}, 0, 0), std::invalid_argument);
    // A refused drag leaves nothing in the queue. A hold of 0 is valid, as the cancel test uses
    // it, but at least one move is required.
    EXPECT_FALSE(driver.Busy());
}

}  // namespace
}  // namespace Game::Autoplay
