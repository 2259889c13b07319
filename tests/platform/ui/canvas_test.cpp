/*
 * Checks how the canvas turns a screen size into a scale factor and a size in canvas units, and
 * how the safe area of the screen becomes anchors. The tests install a screen for a limited scope
 * or let Screen follow window metrics, then read back the canvas, the rectangles or the recorded
 * draw calls. Mapping a point to the world and back must agree with where the renderer draws an
 * object placed there.
 */
#include "platform/ui/canvas.h"

#include <gtest/gtest.h>

#include "platform/render/screen_metrics.h"
#include "platform/ui/image.h"
#include "platform/ui/safe_area_fitter.h"
#include "platform/ui/ui_renderer.h"
#include "ui_test_support.h"

namespace Platform {
namespace {

using Testing::RecordingBackend;
using Testing::UiTest;

// Screen is in pixels, while scale and size are the expected results. In each case size is the
// screen divided by the scale, as in 1536 / 1.0667 = 1440.
struct ScaleCase {
    const char* name;
    Vector2Int screen;
    CanvasScaleMode mode;
    float match;
    float scale;
    Vector2 size;
};

class CanvasScaleTest : public UiTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(CanvasScaleTest, ScalesTheReferenceToTheScreenAndGivesSpareRoomToTheLongerSide) {
    const ScaleCase& c = GetParam();
    // The scope puts the previous screen back when the test ends, so one case cannot affect the
    // next.
    Screen::Scope shown(ScreenInfo{c.screen, {}, Screen::REFERENCE_DPI});
    canvas->SetScaleMode(c.mode);
    canvas->SetMatchWidthOrHeight(c.match);
    canvas->Refresh();

    EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f);
    EXPECT_NEAR(canvas->Size().x, c.size.x, 0.05f);
    EXPECT_NEAR(canvas->Size().y, c.size.y, 0.05f);
    Rect root = canvasObject->GetRectTransform()->WorldRect();
    EXPECT_NEAR(root.width, c.size.x, 0.05f) << "the root rectangle spans the whole screen";
    // The root's x is its left edge, so a centred root of width 1080 starts at -540.
    EXPECT_NEAR(root.x, -c.size.x / 2, 0.05f) << "centred on the world origin";
}

// The reference is 1080 by 1920. Shrink takes the smaller of the two ratios: on the tablet the
// width gives 1536 / 1080 = 1.4222 and the height 2048 / 1920 = 1.0667, so 1.0667 wins and the
// spare room widens the canvas to 1440. A match of 0 follows the width alone, which gives a height
// of 2048 / 1.4222 = 1440.
INSTANTIATE_TEST_SUITE_P(
    AspectRatios, CanvasScaleTest,
    ::testing::Values(
        ScaleCase{"Reference_9x16", {1080, 1920}, CanvasScaleMode::Shrink, 0.0f, 1.0f, {1080, 1920}},
        ScaleCase{"Half_9x16", {540, 960}, CanvasScaleMode::Shrink, 0.0f, 0.5f, {1080, 1920}},
        ScaleCase{"Tall_9x19_5", {1080, 2340}, CanvasScaleMode::Shrink, 0.0f, 1.0f, {1080, 2340}},
        ScaleCase{"Tablet_3x4", {1536, 2048}, CanvasScaleMode::Shrink, 0.0f, 2048.0f / 1920.0f, {1440, 1920}},
        ScaleCase{"MatchWidth_3x4",
                  {1536, 2048},
                  CanvasScaleMode::MatchWidthOrHeight,
                  0.0f,
                  1536.0f / 1080.0f,
                  {1080, 1440}},
        // Half-way in log space between 1.4222 (width) and 1.0667 (height).
        ScaleCase{"MatchHalf_3x4",
                  {1536, 2048},
                  CanvasScaleMode::MatchWidthOrHeight,
                  0.5f,
                  1.231696f,
                  {1247.06f, 1662.75f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, ScreenAndWorldMappingAgreeWithWhereObjectsAreDrawn) {
    // The ratios are 540 / 1080 = 0.5 and 1170 / 1920 = 0.61, so the canvas scale is 0.5 and the
    // middle of the screen is pixel (270, 585).
    Screen::Scope shown(ScreenInfo{{540, 1170}, {}, Screen::REFERENCE_DPI});
    canvas->SetPlaneDistance(100.0f);
    canvas->Refresh();
    SceneObject& dragged = AddNode("Dragged", Rect{0, 0, 100, 100});
    dragged.AddComponent<Image>();

    // What the game does with a dragged item: put it at the world point under the pointer.
    Vector2 pointer{400.0f, 300.0f};
    // Expected is (260, -570, 100): the offset from the middle of the screen divided by the scale,
    // with the plane distance as z.
    Vector3 world = canvas->ScreenToWorld(pointer);
    EXPECT_FLOAT_EQ(world.x, (400.0f - 270.0f) / 0.5f);
    EXPECT_FLOAT_EQ(world.y, (300.0f - 585.0f) / 0.5f);
    EXPECT_FLOAT_EQ(world.z, 100.0f);
    dragged.GetTransform().SetPosition(world);

    RecordingBackend backend;
    UiRenderer renderer(scenes, backend);
    renderer.Draw();
    // Asserted, because the lines below read the first call. The dragged image is the one thing in
    // the scene that draws.
    ASSERT_EQ(backend.calls.size(), 1u);
    EXPECT_FLOAT_EQ(backend.calls[0].rect.Center().x, pointer.x);
    EXPECT_FLOAT_EQ(backend.calls[0].rect.Center().y, pointer.y);
    EXPECT_FLOAT_EQ(backend.calls[0].rect.width, 50.0f) << "100 units at half scale";
    EXPECT_EQ(canvas->WorldToScreen(world), pointer);
    EXPECT_EQ(canvas->CanvasToScreen(canvas->ScreenToCanvas(pointer)), pointer);
}

// The safe area is in pixels of a 1000 by 2000 screen, and the anchors are the same edges as
// fractions of that screen.
struct SafeAreaCase {
    const char* name;
    Rect safeArea;
    Vector2 anchorMin;
    Vector2 anchorMax;
};

class SafeAreaTest : public UiTest, public ::testing::WithParamInterface<SafeAreaCase> {};

TEST_P(SafeAreaTest, AnchorsCoverTheSafeAreaOfTheScreen) {
    const SafeAreaCase& c = GetParam();
    Screen::Scope shown(ScreenInfo{{1000, 2000}, c.safeArea, Screen::REFERENCE_DPI});
    SceneObject& area = canvasObject->AddChild("SafeArea", TransformKind::Rect);
    // Filling the parent first leaves the anchors alone to decide the edges, which the pixel
    // comparison below relies on.
    area.GetRectTransform()->SetFillParent();
    area.AddComponent<SafeAreaFitter>();

    const RectTransform& rect = *area.GetRectTransform();
    EXPECT_NEAR(rect.AnchorMin().x, c.anchorMin.x, 1e-6f);
    EXPECT_NEAR(rect.AnchorMin().y, c.anchorMin.y, 1e-6f);
    EXPECT_NEAR(rect.AnchorMax().x, c.anchorMax.x, 1e-6f);
    EXPECT_NEAR(rect.AnchorMax().y, c.anchorMax.y, 1e-6f);
    Rect pixels = canvas->WorldToScreen(rect.WorldRect());
    // Read back from Screen instead of taken from the case, because an empty or overhanging input
    // is not the area that is finally used.
    Rect expected = Screen::SafeArea();
    EXPECT_NEAR(pixels.x, expected.x, 0.01f);
    EXPECT_NEAR(pixels.y, expected.y, 0.01f);
    EXPECT_NEAR(pixels.width, expected.width, 0.01f);
    EXPECT_NEAR(pixels.height, expected.height, 0.01f);
}

// For the notch, 60 / 2000 = 0.03 and (60 + 1840) / 2000 = 0.95. An empty rectangle counts as the
// whole screen. The last case reaches from -50 to 1150 across and up to 2100, so those edges are
// clamped to 0 and 1, while its lower edge stays at 100 / 2000 = 0.05.
INSTANTIATE_TEST_SUITE_P(
    Screens, SafeAreaTest,
    ::testing::Values(SafeAreaCase{"NoneReported", Rect{}, {0, 0}, {1, 1}},
                      SafeAreaCase{"FullScreen", Rect{0, 0, 1000, 2000}, {0, 0}, {1, 1}},
                      SafeAreaCase{"NotchAndHomeBar", Rect{0, 60, 1000, 1840}, {0, 0.03f}, {1, 0.95f}},
                      SafeAreaCase{"LandscapeCutout", Rect{100, 0, 800, 2000}, {0.1f, 0}, {0.9f, 1}},
                      SafeAreaCase{"ReachingPastTheScreen", Rect{-50, 100, 1200, 2000}, {0, 0.05f}, {1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, SafeAreaFitterFollowsALaterScreenChangeOnlyWhenAskedTo) {
    SceneObject& following = canvasObject->AddChild("Following", TransformKind::Rect);
    SceneObject& fixed = canvasObject->AddChild("Fixed", TransformKind::Rect);
    following.AddComponent<SafeAreaFitter>();
    fixed.AddComponent<SafeAreaFitter>().SetFollowChanges(false);

    Screen::Scope rotated(ScreenInfo{{1080, 1920}, Rect{0, 96, 1080, 1728}, Screen::REFERENCE_DPI});
    // The following fitter has picked up the new area by the end of this frame: 96 / 1920 = 0.05.
    // The fixed one keeps the anchor it had before the change.
    Frame();
    EXPECT_FLOAT_EQ(following.GetRectTransform()->AnchorMin().y, 0.05f);
    EXPECT_FLOAT_EQ(fixed.GetRectTransform()->AnchorMin().y, 0.0f);
}

TEST_F(UiTest, TheScreenFollowsTheWindowMetricsAndKeepsTheLastSizeWhileMinimised) {
    ScreenMetrics metrics(Vector2Int{540, 960}, 320.0f);
    // The third inset, 20, becomes the area's y, and the first, 40, comes off the opposite side:
    // 960 - 40 - 20 = 900.
    metrics.SetSafeAreaInsets(SafeAreaInsets{40.0f, 0.0f, 20.0f, 0.0f});
    // Following applies the current metrics at once, so the checks below need no size change
    // first.
    Subscription following = Screen::Follow(metrics);
    EXPECT_EQ(Screen::Size(), Vector2Int(540, 960));
    EXPECT_EQ(Screen::SafeArea(), (Rect{0, 20, 540, 900}));
    EXPECT_FLOAT_EQ(Screen::Dpi(), 320.0f);
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f);

    // A minimised window reports no area. Passing that on would leave the canvas without a usable
    // scale, so the last size stays.
    metrics.SetSize(Vector2Int{0, 0});
    EXPECT_EQ(Screen::Size(), Vector2Int(540, 960));
    metrics.SetSize(Vector2Int{1080, 2340});
    EXPECT_EQ(Screen::Size(), Vector2Int(1080, 2340));
    // After this the metrics may change freely. The screen keeps the last size it was given.
    following.Dispose();
    metrics.SetSize(Vector2Int{720, 1280});
    EXPECT_EQ(Screen::Size(), Vector2Int(1080, 2340));
}

TEST(ComputeSafeAreaAnchors, RejectsAScreenWithoutArea) {
    // The second argument is the screen. Anchors are fractions of its size, and a width of 0 has
    // no fractions.
    EXPECT_THROW(ComputeSafeAreaAnchors(Rect{0, 0, 10, 10}, Rect{0, 0, 0, 100}), std::invalid_argument);
}

TEST(Screen, RejectsAnEmptyScreenAndRestoresThePreviousOneAfterAScope) {
    Vector2Int before = Screen::Size();
    EXPECT_THROW(Screen::Set(ScreenInfo{{0, 100}, {}, 160.0f}), std::invalid_argument);
    {
        Screen::Scope scope(ScreenInfo{{320, 480}, {}, 160.0f});
        EXPECT_EQ(Screen::Size(), Vector2Int(320, 480));
    }
    // Also shows that the rejected Set left the screen untouched, since the scope restores
    // whatever was current when it began.
    EXPECT_EQ(Screen::Size(), before);
}

}  // namespace
}  // namespace Platform
