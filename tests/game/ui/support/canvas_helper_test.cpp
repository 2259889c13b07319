/*
 * A rectangle is fitted to the part of the screen that the device reports as usable, by moving its
 * anchors. Load puts a canvas with a helper-carrying child into a scene, and the fit is done by
 * the time it returns. The tests therefore set up a Screen::Scope first, then call Load and read
 * the anchors back.
 */
#include "game/ui/support/canvas_helper.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/log.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/screen.h"

namespace Game::Ui {
namespace {

using Platform::Rect;
using Platform::Vector2;

struct CanvasHelperTest : ::testing::Test {
    Platform::SceneManager scenes;
    Platform::Scene& scene = scenes.CreateScene("Main");

    // Loads a canvas with a full-screen "SafeArea" child carrying a helper; `withCanvas` sets its canvas.
    Platform::RectTransform& Load(bool withCanvas) {
        // The tree is put together outside the scene and added last, so the helper already has its
        // canvas, or the lack of one, when it enters the scene.
        auto root = std::make_unique<Platform::SceneObject>("Canvas", Platform::TransformKind::Rect);
        Platform::Canvas& canvas = root->AddComponent<Platform::Canvas>();
        Platform::SceneObject& area = root->AddChild("SafeArea", Platform::TransformKind::Rect);
        // Filling the parent means anchors of (0, 0) and (1, 1), the values that remain if no fit
        // takes place.
        area.GetRectTransform()->SetFillParent();
        area.AddComponent<CanvasHelper>().SetCanvas(withCanvas ? &canvas : nullptr);
        // Find searches below the root just added. Earlier roots with the same name, left by
        // previous cases of a loop, are not picked up.
        return *scene.AddRoot(std::move(root)).Find("SafeArea")->GetRectTransform();
    }
};

TEST_F(CanvasHelperTest, AnchorsCoverTheSafeAreaWhenCreated) {
    struct Case {
        Platform::Vector2Int screen;
        Rect safeArea;
        Vector2 anchorMin;
        Vector2 anchorMax;
    };
    // A rectangle is given as x, y, width and height, and an anchor is an edge divided by the
    // screen size. In the third case the lower edge is 102 / 2532 = 0.040 and the upper one (102 +
    // 2289) / 2532 = 0.944.
    const Case cases[] = {
        {{1080, 1920}, Rect{0.0f, 0.0f, 1080.0f, 1920.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}},
        {{1080, 1920}, Rect{}, {0.0f, 0.0f}, {1.0f, 1.0f}},  // none reported: the whole screen
        {{1170, 2532},
         Rect{0.0f, 102.0f, 1170.0f, 2289.0f},
         {0.0f, 102.0f / 2532.0f},
         {1.0f, 2391.0f / 2532.0f}},
        {{540, 960}, Rect{30.0f, 0.0f, 480.0f, 960.0f}, {30.0f / 540.0f, 0.0f}, {510.0f / 540.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        Platform::Screen::Scope screen(Platform::ScreenInfo{c.screen, c.safeArea, 160.0f});
        Platform::RectTransform& area = Load(true);
        EXPECT_FLOAT_EQ(area.AnchorMin().x, c.anchorMin.x);
        EXPECT_FLOAT_EQ(area.AnchorMin().y, c.anchorMin.y);
        EXPECT_FLOAT_EQ(area.AnchorMax().x, c.anchorMax.x);
        EXPECT_FLOAT_EQ(area.AnchorMax().y, c.anchorMax.y);
        EXPECT_EQ(area.GetSceneObject().GetComponent<CanvasHelper>()->SafeAreaTransform(), &area);
    }
}

TEST_F(CanvasHelperTest, FitsOnceAndNotAgainWhenTheScreenChanges) {
    Platform::Screen::Scope screen(
        Platform::ScreenInfo{{1000, 2000}, Rect{0.0f, 100.0f, 1000.0f, 1800.0f}, 160.0f});
    Platform::RectTransform& area = Load(true);
    // This scope replaces the screen with one that reports no area. A second fit would use the
    // whole screen and give anchors 0 and 1.
    Platform::Screen::Scope rotated(Platform::ScreenInfo{{1000, 2000}, Rect{}, 160.0f});
    scenes.Update(0.0f);
    scenes.LateUpdate(0.0f);
    // The values still come from the first screen: 100 / 2000 = 0.05 and (100 + 1800) / 2000 =
    // 0.95.
    EXPECT_FLOAT_EQ(area.AnchorMin().y, 0.05f);
    EXPECT_FLOAT_EQ(area.AnchorMax().y, 0.95f);
}

TEST_F(CanvasHelperTest, WithoutACanvasItLogsAndLeavesTheRectangle) {
    // The sink has to exist before Load, because the warning is logged during that call.
    Platform::CaptureLogSink log;
    Platform::Screen::Scope screen(
        Platform::ScreenInfo{{1000, 2000}, Rect{0.0f, 100.0f, 1000.0f, 1800.0f}, 160.0f});
    Platform::RectTransform& area = Load(false);
    EXPECT_TRUE(log.Contains("CanvasHelper: Canvas/SafeArea", Platform::LogLevel::Warning));
    // A fit would have given 0.05 and 0.95 in y, so full anchors show that the rectangle was left
    // as it was.
    EXPECT_EQ(area.AnchorMin(), Vector2{0.0f});
    EXPECT_EQ(area.AnchorMax(), Vector2{1.0f});

    // Clearing the sink drops the warning from Load, so the empty check below counts just what
    // this second object logs.
    log.Clear();
    Platform::SceneObject& plain = scene.CreateObject("Plain");
    plain.AddComponent<CanvasHelper>().ApplySafeArea();
    EXPECT_TRUE(log.Entries().empty()) << "an object without a rectangle is skipped quietly";
}

}  // namespace
}  // namespace Game::Ui
