/*
 * A connector line shows or hides itself by the activity of the objects it joins and by an
 * optional controller image. Changes of the joined objects reach it at once, while the controller
 * is checked once per frame. The fixture ties a frame loop to the scene manager and hands the
 * connector its frame streams. A test sets the inputs, steps a frame so that the connector starts,
 * and then reads the line's own active flag.
 */
#include "game/ui/support/ui_line_connector_modified.h"

#include <gtest/gtest.h>

#include "platform/core/frame_loop.h"
#include "platform/core/log.h"
#include "platform/reactive/frame_streams.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"

namespace Game::Tools {
namespace {

using Platform::SceneObject;
using Platform::TransformKind;

// A loaded scene driven by a frame loop, with two panels A and B to connect and a controller image.
struct LineConnectorTest : ::testing::Test {
    // The order of these members matters: the hooks call into the scene manager and are registered
    // with the loop, so they come after both and are released before either is destroyed.
    Platform::FrameLoop loop;
    Platform::SceneManager scenes;
    Platform::FrameHook update =
        loop.Add(Platform::FramePhase::Update, [this](float dt) { scenes.Update(dt); });
    Platform::FrameHook endOfFrame =
        loop.Add(Platform::FramePhase::EndOfFrame, [this](float) { scenes.EndOfFrame(); });
    Platform::FrameStreams frameStreams{loop};
    Platform::Scene& scene = scenes.CreateScene("Main");
    SceneObject& canvas = scene.CreateObject("Canvas", TransformKind::Rect);
    // A has a parent of its own, so a test can make it inactive in the hierarchy without touching
    // its own flag or B.
    SceneObject& groupOfA = canvas.AddChild("GroupOfA", TransformKind::Rect);
    SceneObject& a = groupOfA.AddChild("A", TransformKind::Rect);
    SceneObject& b = canvas.AddChild("B", TransformKind::Rect);
    SceneObject& controllerObject = canvas.AddChild("Controller", TransformKind::Rect);
    Platform::Image& controller = controllerObject.AddComponent<Platform::Image>();
    SceneObject& line = canvas.AddChild("Line", TransformKind::Rect);
    UiLineConnectorModified& connector = line.AddComponent<UiLineConnectorModified>();

    // The streams are handed over before the first frame, which is when the connector starts.
    LineConnectorTest() { connector.Construct(frameStreams); }
    void Frame() { loop.Step(Platform::FrameLoop::FIXED_DELTA); }
};

TEST_F(LineConnectorTest, WithoutRectanglesItNeverChangesItsActivityEvenWithAController) {
    connector.SetActivityController(&controller);
    // With no rectangles to join, neither the disabled controller nor the inactive B may hide the
    // line.
    controller.SetEnabled(false);
    Frame();
    Frame();
    EXPECT_TRUE(line.ActiveSelf());
    b.SetActive(false);
    Frame();
    EXPECT_TRUE(line.ActiveSelf());
}

TEST_F(LineConnectorTest, VisibleExactlyWhileAllConnectedObjectsAreActiveInTheHierarchy) {
    connector.SetTransforms({a.GetRectTransform(), b.GetRectTransform()});
    // B is switched off before the connector has started, so the first frame must work out the
    // state from scratch and not wait for a change.
    b.SetActive(false);
    Frame();
    EXPECT_FALSE(line.ActiveSelf()) << "set at once when it starts";
    b.SetActive(true);
    EXPECT_TRUE(line.ActiveSelf()) << "no frame needed";
    a.SetActive(false);
    EXPECT_FALSE(line.ActiveSelf());
    // B goes off before A comes back, so the line sees A turn active while another end is missing.
    // One active end is not enough.
    b.SetActive(false);
    a.SetActive(true);
    EXPECT_FALSE(line.ActiveSelf()) << "B is still inactive";
    b.SetActive(true);
    EXPECT_TRUE(line.ActiveSelf());
    // A's own flag stays true here, so a connector that looked at that flag alone would keep the
    // line visible.
    groupOfA.SetActive(false);
    EXPECT_FALSE(line.ActiveSelf()) << "A is inactive through its parent";
    groupOfA.SetActive(true);
    EXPECT_TRUE(line.ActiveSelf());
}

TEST_F(LineConnectorTest, ADisabledControllerHidesItWithinOneFrameAndEnablingShowsItAgain) {
    connector.SetTransforms({a.GetRectTransform(), b.GetRectTransform()});
    connector.SetActivityController(&controller);
    Frame();
    EXPECT_TRUE(line.ActiveSelf());
    controller.SetEnabled(false);
    // Unlike the joined objects, the controller does not report its changes, so a frame has to
    // pass before the line reacts.
    Frame();
    EXPECT_FALSE(line.ActiveSelf());
    // A second frame makes sure the line stays hidden and does not flip back on the next check.
    Frame();
    EXPECT_FALSE(line.ActiveSelf());
    controller.SetEnabled(true);
    Frame();
    EXPECT_TRUE(line.ActiveSelf()) << "the per-frame check keeps running while the line is hidden";
    // The image itself is still enabled; an inactive object is enough to count as hidden.
    controllerObject.SetActive(false);
    Frame();
    EXPECT_FALSE(line.ActiveSelf());
    controllerObject.SetActive(true);
    Frame();
    EXPECT_TRUE(line.ActiveSelf());
    controllerObject.Destroy();
    // Two frames are needed: the end of the first carries out the destroy, and the check in the
    // second finds the controller gone.
    Frame();
    Frame();
    EXPECT_FALSE(line.ActiveSelf()) << "a destroyed controller counts as hidden";
}

TEST_F(LineConnectorTest, ARectangleGoneBeforeTheStartIsLeftOut) {
    Platform::CaptureLogSink log;
    SceneObject& gone = canvas.AddChild("Gone", TransformKind::Rect);
    connector.SetTransforms({gone.GetRectTransform(), b.GetRectTransform()});
    // The rectangle is destroyed before the first frame, so the connector finds one of its two
    // references empty when it starts. It logs a warning and goes on with B alone.
    gone.Destroy();
    scenes.EndOfFrame();
    Frame();
    EXPECT_TRUE(log.Contains("UiLineConnectorModified: Canvas/Line", Platform::LogLevel::Warning));
    EXPECT_TRUE(line.ActiveSelf());
    // The remaining rectangle must still be watched, so the line follows B from here on.
    b.SetActive(false);
    EXPECT_FALSE(line.ActiveSelf());
}

TEST_F(LineConnectorTest, ACopyStartsItsOwnSubscriptionsOnItsOwnRectangles) {
    connector.SetTransforms({a.GetRectTransform()});
    Frame();
    SceneObject& copy = SceneObject::Instantiate(line, canvas);
    auto* copied = copy.GetComponent<UiLineConnectorModified>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->Transforms().front().Get(), a.GetRectTransform()) << "A lies outside the copied tree";
    // The copy has not started yet, and this frame lets it do so. A single change of A must then
    // hide both lines.
    Frame();
    a.SetActive(false);
    EXPECT_FALSE(line.ActiveSelf());
    EXPECT_FALSE(copy.ActiveSelf());
}

}  // namespace
}  // namespace Game::Tools
