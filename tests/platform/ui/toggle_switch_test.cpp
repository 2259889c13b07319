/*
 * Taps a toggle switch and checks its state, its track colour, its knob position and what its
 * listener hears. The switch node takes touches over its whole area, while the track and knob
 * below it only show the state. The fixture records each reported state, so silence after a change
 * made by code can be checked.
 */
#include "platform/ui/toggle_switch.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "ui_test_support.h"

namespace Platform {
namespace {

constexpr std::int64_t SWITCH_FINGER = 1;

// A switch 170x130 with a track and a knob that slides between its ends.
class ToggleSwitchTest : public Testing::UiTest {
public:
    ToggleSwitchTest() {
        SceneObject& node = AddNode("Switch", Rect{-85, -65, 170, 130});
        // This image makes the margin around the track touchable: 10 units at each side and 25
        // above and below.
        node.AddComponent<Image>();
        SceneObject& trackNode = AddNode(node, "Track", Rect{-75, -40, 150, 80});
        track = &trackNode.AddComponent<Image>();
        knob = AddNode(trackNode, "Knob", Rect{-75, -32, 64, 64}).GetRectTransform();
        toggle = &node.AddComponent<ToggleSwitch>();
        toggle->SetTrack(track);
        toggle->SetKnob(knob);
        listening = toggle->OnValueChanged([this](bool on) { heard.push_back(on); });
        Frame();
    }

    // Press and release share one point, so they make a click; the frame lets the switch show its
    // new state.
    void Tap(float x, float y) {
        events.OnPointerDown(SWITCH_FINGER, Pixel(x, y));
        events.OnPointerUp(SWITCH_FINGER, Pixel(x, y));
        Frame();
    }

    EventSystem events{scenes};
    Image* track = nullptr;
    RectTransform* knob = nullptr;
    ToggleSwitch* toggle = nullptr;
    std::vector<bool> heard;
    Subscription listening;
};

TEST_F(ToggleSwitchTest, ATapAnywhereOnItFlipsItAndShowsTheState) {
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_EQ(track->GetColor(), toggle->OffColor());
    Tap(70, 50);  // the corner of the touch area, off the track
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_EQ(track->GetColor(), toggle->OnColor());
    EXPECT_FLOAT_EQ(knob->AnchorMin().x, 1.0f) << "on: the knob sits at the right end";
    // The track's image lies over the switch's own, so this click lands on a child without a
    // handler and must reach the switch above it.
    Tap(0, 0);  // the track itself
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_FLOAT_EQ(knob->AnchorMin().x, 0.0f);
    // Each tap is reported once, with the state after the flip.
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST_F(ToggleSwitchTest, TheCodeSetsItSilentlyAndANonInteractableSwitchStays) {
    toggle->SetIsOn(true);
    EXPECT_TRUE(heard.empty()) << "a state set by the code is not the player's";
    toggle->SetInteractable(false);
    // A tap that got through would turn the switch off and add a report.
    Tap(0, 0);
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(heard.empty());
}

}  // namespace
}  // namespace Platform
