/*
 * Drags a finger along a slider and checks its value, what the fill and handle show and which
 * changes its listener hears. The fixture records each reported value in a list, so tests can tell
 * changes made by the finger from values set by code. A finger at x stands for (x + 200) / 400,
 * held within 0..1.
 */
#include "platform/ui/slider.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "ui_test_support.h"

namespace Platform {
namespace {

constexpr std::int64_t SLIDER_FINGER = 1;

// A track 400 units wide (x -200..200) and 130 high, with a fill and a handle.
class SliderTest : public Testing::UiTest {
public:
    SliderTest() {
        SceneObject& track = AddNode("Track", Rect{-200, -65, 400, 130});
        track.AddComponent<Image>();
        SceneObject& fillNode = AddNode(track, "Fill", Rect{-200, -15, 400, 30});
        fill = &fillNode.AddComponent<Image>();
        // This leaves the track's image as the only raycast target in the slider, since the handle
        // has no graphic.
        fill->SetRaycastTarget(false);
        handle = AddNode(track, "Handle", Rect{-36, -36, 72, 72}).GetRectTransform();
        slider = &track.AddComponent<Slider>();
        slider->SetFill(fill);
        slider->SetHandle(handle);
        // The callback writes to the list of heard values; the subscription is declared after that
        // list and so is destroyed first.
        listening = slider->OnValueChanged([this](float value) { heard.push_back(value); });
        Frame();
    }

    void Drag(float fromX, float toX) {
        events.OnPointerDown(SLIDER_FINGER, Pixel(fromX, 0));
        for (int i = 1; i <= 4; ++i) {
            events.OnPointerMove(SLIDER_FINGER,
                                 Pixel(fromX + (toX - fromX) * static_cast<float>(i) / 4.0f, 0));
            Frame();
        }
        events.OnPointerUp(SLIDER_FINGER, Pixel(toX, 0));
        Frame();
    }

    EventSystem events{scenes};
    Image* fill = nullptr;
    RectTransform* handle = nullptr;
    Slider* slider = nullptr;
    std::vector<float> heard;
    Subscription listening;
};

TEST_F(SliderTest, APressJumpsToTheFingerAndADragFollowsItToTheEnds) {
    events.OnPointerDown(SLIDER_FINGER, Pixel(0, 0));
    EXPECT_NEAR(slider->Value(), 0.5f, 1e-3f);
    events.OnPointerUp(SLIDER_FINGER, Pixel(0, 0));

    Drag(0, 100);
    EXPECT_NEAR(slider->Value(), 0.75f, 1e-3f);
    EXPECT_NEAR(fill->FillAmount(), 0.75f, 1e-3f) << "the fill shows the value";
    EXPECT_NEAR(handle->AnchorMin().x, 0.75f, 1e-3f) << "the handle sits at the value";

    // The press at 100 gives 0.75 and the moves end at 900, which would be 2.75 without the limit.
    Drag(100, 900);
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f) << "past the end of the track is the end";
    // The far left would give -1.75, so the value must stop at 0.
    Drag(150, -900);
    EXPECT_FLOAT_EQ(slider->Value(), 0.0f);
    EXPECT_FALSE(heard.empty());
    EXPECT_FLOAT_EQ(heard.back(), 0.0f);
}

TEST_F(SliderTest, StepsSnapTheValueAndOnlyChangesAreHeard) {
    // Four steps allow 0, 0.25, 0.5, 0.75 and 1.
    slider->SetSteps(4);
    Drag(0, 30);  // 0.575 snaps to 0.5
    EXPECT_FLOAT_EQ(slider->Value(), 0.5f);
    // The count is taken after the first drag, so only later reports would change it.
    const std::size_t before = heard.size();
    Drag(10, 20);  // still 0.5
    EXPECT_EQ(heard.size(), before) << "a drag within one step changes nothing";
    // Values set by code snap too: 0.8 is nearer to 0.75 than to 1.
    slider->SetValue(0.8f);
    EXPECT_FLOAT_EQ(slider->Value(), 0.75f);
    EXPECT_EQ(heard.size(), before) << "a value set by the code is not the player's";
}

TEST_F(SliderTest, ANonInteractableSliderOrOneUnderABlockingGroupIgnoresTheFinger) {
    slider->SetValue(0.25f);
    slider->SetInteractable(false);
    // An accepted drag would end at 0.875, so a value still at 0.25 shows that it was ignored.
    Drag(0, 150);
    EXPECT_FLOAT_EQ(slider->Value(), 0.25f);

    slider->SetInteractable(true);
    // The group sits on the canvas, above the slider, so the slider must look to its ancestors
    // even though it is interactable itself.
    canvasObject->AddComponent<CanvasGroup>().SetInteractable(false);
    Drag(0, 150);
    EXPECT_FLOAT_EQ(slider->Value(), 0.25f);
    EXPECT_TRUE(heard.empty());
}

}  // namespace
}  // namespace Platform
