/*
 * Casts points at overlapping images and checks which object is hit as order, visibility, masks
 * and canvases change. The fixture builds a masked panel with two images, and each test changes
 * one thing and casts again. Apart from the destroy case no frame runs in between, so a cast must
 * see the current state of the scene.
 */
#include "platform/ui/ui_raycaster.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/text.h"
#include "ui_test_support.h"

namespace Platform {
namespace {

// Two overlapping images in a masked panel: Back (drawn first) and Front (drawn on top), both covering
// the point (0, 0); the panel's mask ends at y = 50.
class UiRaycasterTest : public Testing::UiTest {
public:
    UiRaycasterTest() {
        panel = &AddNode("Panel", Rect{-200, -200, 400, 250});
        panel->AddComponent<RectMask>();
        back = &AddNode(*panel, "Back", Rect{-100, -100, 200, 200});
        backImage = &back->AddComponent<Image>();
        front = &AddNode(*panel, "Front", Rect{-50, -50, 100, 100});
        frontImage = &front->AddComponent<Image>();
    }

    SceneObject* HitAt(float x, float y) { return raycaster.Raycast(Pixel(x, y)).object.Get(); }

    SceneObject* panel = nullptr;
    SceneObject* back = nullptr;
    SceneObject* front = nullptr;
    Image* backImage = nullptr;
    Image* frontImage = nullptr;
    UiRaycaster raycaster{scenes};
};

TEST_F(UiRaycasterTest, TheTopmostDrawnGraphicWins) {
    EXPECT_EQ(HitAt(0, 0), front);
    // Front ends at x = 50 and Back at 100, so 80 lies on Back alone.
    EXPECT_EQ(HitAt(80, 0), back) << "only the back image covers this point";
    EXPECT_EQ(HitAt(300, 0), nullptr);

    // The first sibling is drawn first and so lies beneath the others.
    front->SetAsFirstSibling();
    EXPECT_EQ(HitAt(0, 0), back) << "the sibling order decides what is on top";
}

struct HiddenCase {
    const char* name;
    // Makes Front unhittable in one way; it gets the whole fixture because one case has to run a
    // frame.
    std::function<void(UiRaycasterTest&)> hideFront;
};

class UiRaycasterHiddenTest : public UiRaycasterTest, public ::testing::WithParamInterface<HiddenCase> {};

TEST_P(UiRaycasterHiddenTest, AGraphicThatIsNotATargetLetsTheOneBelowBeHit) {
    GetParam().hideFront(*this);
    // The full result is checked here, so the graphic and canvas must belong to the same hit as
    // the object.
    RaycastResult result = raycaster.Raycast(Pixel(0, 0));
    EXPECT_EQ(result.object.Get(), back);
    EXPECT_EQ(result.graphic.Get(), backImage);
    EXPECT_EQ(result.canvas.Get(), canvas);
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, UiRaycasterHiddenTest,
    ::testing::Values(
        HiddenCase{"RaycastTargetOff", [](UiRaycasterTest& t) { t.frontImage->SetRaycastTarget(false); }},
        HiddenCase{"ImageDisabled", [](UiRaycasterTest& t) { t.frontImage->SetEnabled(false); }},
        HiddenCase{"ObjectInactive", [](UiRaycasterTest& t) { t.front->SetActive(false); }},
        HiddenCase{"GroupBlocksNoRaycasts",
                   [](UiRaycasterTest& t) { t.front->AddComponent<CanvasGroup>().SetBlocksRaycasts(false); }},
        HiddenCase{"DestroyedAtFrameEnd",
                   [](UiRaycasterTest& t) {
                       // A destroyed object goes away at the end of the frame, so the frame must
                       // run before the cast.
                       t.front->Destroy();
                       t.Frame();
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiRaycasterTest, ClippedAwayPartsAreNotHit) {
    EXPECT_EQ(HitAt(0, 40), front);
    EXPECT_EQ(HitAt(0, 70), nullptr) << "above the mask, though both images reach there";
    panel->GetComponent<RectMask>()->SetEnabled(false);
    // Back reaches up to y = 100, so only the mask kept this point from hitting it.
    EXPECT_EQ(HitAt(0, 70), back);
}

TEST_F(UiRaycasterTest, LabelsAreNoTargetsUnlessAskedAndInactiveCanvasesHideTheirTree) {
    SceneObject& label = AddNode(*front, "Label", Rect{-50, -50, 100, 100});
    Text& text = label.AddComponent<Text>();
    // The label covers Front completely and is drawn over it, but text is no target by default, so
    // the cast goes through.
    EXPECT_EQ(HitAt(0, 0), front);
    text.SetRaycastTarget(true);
    EXPECT_EQ(HitAt(0, 0), &label);

    canvas->SetEnabled(false);
    EXPECT_EQ(HitAt(0, 0), nullptr);
}

TEST_F(UiRaycasterTest, ALaterOrHigherSortedCanvasLiesOnTop) {
    SceneObject& overlayRoot = scene->CreateObject("Overlay", TransformKind::Rect);
    Canvas& overlay = overlayRoot.AddComponent<Canvas>();
    SceneObject& cover = AddNode(overlayRoot, "Cover", Rect{-300, -300, 600, 600});
    cover.AddComponent<Image>();
    // Both canvases still have their default sorting order, so the one created later wins.
    EXPECT_EQ(HitAt(0, 0), &cover);

    // A lower order puts the overlay beneath the first canvas, although it was created later.
    overlay.SetSortingOrder(-1);
    EXPECT_EQ(HitAt(0, 0), front);
}

}  // namespace
}  // namespace Platform
