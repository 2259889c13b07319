/*
 * Checks that the process-wide text scale and reduced-motion settings reach the labels and tweens
 * that depend on them. A label is measured before and after the scale changes, and a tween is
 * stepped by hand to find when it ends. The fixture resets the settings after each test.
 */
#include "platform/core/display_preferences.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "platform/core/redraw_mark.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/text.h"

namespace Platform {
namespace {

// The preferences are process-wide: every test leaves them as it found them.
struct DisplayPreferencesTest : ::testing::Test {
    // Runs even when a test stops at a failed assertion, so no setting leaks into the next one.
    ~DisplayPreferencesTest() override { DisplayPreferences::Reset(); }
};

TEST_F(DisplayPreferencesTest, LargeTextScalesEveryLabelAndMarksTheScreenForRedrawing) {
    Text label;
    label.SetFontSize(40.0f);
    EXPECT_FLOAT_EQ(label.DrawnFontSize(0.5f), 20.0f);

    const std::uint64_t before = RedrawMark::Generation();
    DisplayPreferences::SetTextScale(DisplayPreferences::LARGE_TEXT_SCALE);
    EXPECT_NE(RedrawMark::Generation(), before) << "labels already on screen are drawn again, larger";
    // 40 * 0.5 = 20, and the large-text scale of 1.25 makes it 25.
    EXPECT_FLOAT_EQ(label.DrawnFontSize(0.5f), 25.0f);
    EXPECT_FLOAT_EQ(label.DrawnStyle(0.5f).size, 25.0f);
    EXPECT_FLOAT_EQ(label.FontSize(), 40.0f) << "the authored size stays";

    for (float wrong : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        EXPECT_THROW(DisplayPreferences::SetTextScale(wrong), std::invalid_argument) << wrong;
    }
    // The rejected values must leave the earlier scale in place.
    EXPECT_FLOAT_EQ(DisplayPreferences::TextScale(), DisplayPreferences::LARGE_TEXT_SCALE);
}

TEST_F(DisplayPreferencesTest, ReducedMotionEndsATweenInAQuarterOfItsTime) {
    SceneManager scenes;
    Transform& target = scenes.CreateScene("Test").CreateObject("Item").GetTransform();
    TweenManager tweens;
    DisplayPreferences::SetReduceMotion(true);
    // The manager frees a tween once it ends: its completion tells.
    bool reducedEnded = false;
    tweens.Move(target, Vector3{100.0f, 0.0f, 0.0f}, 0.8f).OnComplete([&] { reducedEnded = true; });
    // 0.19 s is just short of the reduced 0.2 s, and the next step brings the total to 0.21 s.
    tweens.Step(0.19f);
    EXPECT_FALSE(reducedEnded);
    tweens.Step(0.02f);
    EXPECT_TRUE(reducedEnded) << "0.8 s of motion takes 0.2 s";
    EXPECT_FLOAT_EQ(target.Position().x, 100.0f) << "and still ends where it was going";

    DisplayPreferences::SetReduceMotion(false);
    bool fullEnded = false;
    tweens.Move(target, Vector3{0.0f}, 0.8f).OnComplete([&] { fullEnded = true; });
    // A reduced tween would have ended after 0.2 s, so still running at 0.5 s shows the full
    // duration is back.
    tweens.Step(0.5f);
    EXPECT_FALSE(fullEnded);
}

}  // namespace
}  // namespace Platform
