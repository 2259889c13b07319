/*
 * Checks what a UiRenderer asks its backend to draw for small canvas trees built by hand. A test
 * typically adds nodes, images, texts or line connectors to the fixture's canvas, calls Draw and
 * compares the recorded calls with a trace, pixel rectangles and styles. On the fixture's
 * 1080x1920 screen a canvas point moves by (540, 960); tests that switch to 540x960 also halve
 * lengths and move by (270, 480). Draw starts a new frame first, so call indexes refer to the
 * latest frame, while the record of texture loads keeps growing through the test.
 */
#include "platform/ui/ui_renderer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/material.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_line_connector.h"
#include "ui_test_support.h"

namespace Platform {
namespace {

using Testing::DrawCall;
using ::testing::ElementsAre;

class UiRendererTest : public Testing::UiTest {
protected:
    // The sprite path is built from the node's name, so the name decides the trace entry: "a"
    // gives "image icons/a.png". A name containing "missing" makes the recording backend return an
    // empty handle.
    Image& AddImage(SceneObject& parent, const std::string& name, const Rect& rect) {
        Image& image = AddNode(parent, name, rect).AddComponent<Image>();
        image.SetSprite("icons/" + name + ".png");
        return image;
    }
    // BeginFrame has to come first because it clears the recorded calls. Without it a second Draw
    // in the same test would append, and calls[0] would still belong to the first frame.
    void Draw() {
        backend.BeginFrame(Color{});
        renderer.Draw();
    }

    Testing::RecordingBackend backend;
    // Declared after backend because it is initialised with it, and members are initialised in the
    // order of their declaration.
    UiRenderer renderer{scenes, backend};
};

// The clip opens after the mask object's own fill and closes before the list's next sibling, so
// neither "fill" nor "top" lies between "clip" and "pop".
TEST_F(UiRendererTest, DrawsInHierarchyOrderWithMasksAroundTheirChildrenOnly) {
    SceneObject& list = AddNode("List", Rect{-200, -200, 400, 400});
    // An image without a sprite is drawn as a plain fill, which gives the first entry of the
    // trace.
    list.AddComponent<Image>();
    list.AddComponent<RectMask>();
    AddImage(list, "a", Rect{-100, 100, 50, 50});
    Image& b = AddImage(list, "b", Rect{-100, 0, 50, 50});
    AddImage(*canvasObject, "top", Rect{0, 0, 10, 10});
    AddImage(b.GetSceneObject(), "b_child", Rect{-100, 0, 10, 10});

    Draw();
    EXPECT_THAT(backend.Trace(), ElementsAre("fill", "clip", "image icons/a.png", "image icons/b.png",
                                             "image icons/b_child.png", "pop", "image icons/top.png"));
    // calls[1] is the clip. At scale 1 its corner is -200 + 540 = 340 and -200 + 960 = 760.
    EXPECT_EQ(backend.calls[1].rect, (Rect{340, 760, 400, 400})) << "the mask's rectangle in pixels";
    // The five are the list's fill, a, b, b_child and top; the clip and the pop do not count as
    // graphics.
    EXPECT_EQ(renderer.DrawnGraphicCount(), 5u);
}

// The expected rectangles come from WorldRect and WorldToScreen rather than from fixed numbers, so
// drawing is held against the transforms themselves for stretched anchors, an off-centre pivot,
// uneven scale and a 30 degree tilt.
TEST_F(UiRendererTest, DrawnRectanglesMatchTheTransformsThroughStretchedScaledAndRotatedParents) {
    SceneObject& panel = canvasObject->AddChild("Panel", TransformKind::Rect);
    RectTransform& panelRect = *panel.GetRectTransform();
    panelRect.SetAnchorMin(Vector2{0.1f, 0.2f});
    panelRect.SetAnchorMax(Vector2{0.9f, 0.6f});
    panelRect.SetOffsetMin(Vector2{15, -20});
    panelRect.SetPivot(Vector2{0.2f, 0.7f});
    panelRect.SetLocalScale(Vector3{1.5f, 0.5f, 1.0f});
    SceneObject& tilted = canvasObject->AddChild("Tilted", TransformKind::Rect);
    tilted.GetRectTransform()->SetSizeDelta(Vector2{100, 40});
    tilted.GetRectTransform()->SetLocalEulerAngles(Vector3{0, 0, 30});
    SceneObject& plain = panel.AddChild("Plain");
    plain.GetTransform().SetLocalPosition(Vector3{30, 10, 0});
    // Anchors that span part of the parent, plus a size delta and an offset, make the child's
    // rectangle depend on the parent's size and not on its position alone.
    auto addChild = [](SceneObject& parent) -> SceneObject& {
        SceneObject& child = parent.AddChild("Child", TransformKind::Rect);
        RectTransform& rect = *child.GetRectTransform();
        rect.SetAnchorMin(Vector2{0.25f, 0.0f});
        rect.SetAnchorMax(Vector2{0.75f, 0.5f});
        rect.SetSizeDelta(Vector2{10, 20});
        rect.SetAnchoredPosition(Vector2{-7, 3});
        return child;
    };
    SceneObject& underPlain = addChild(plain);
    SceneObject& underPanel = addChild(panel);
    SceneObject& underTilted = addChild(tilted);
    // In drawing order.
    std::vector<SceneObject*> nodes{&panel, &underPlain, &underPanel, &tilted, &underTilted};
    for (SceneObject* node : nodes) {
        node->AddComponent<Image>();
    }
    Text& label = AddNode(underPanel, "Label", Rect{0, 0, 10, 10}).AddComponent<Text>();
    label.SetText("x");
    label.SetFontSize(20.0f);

    Draw();
    ASSERT_EQ(backend.calls.size(), nodes.size() + 1);
    ASSERT_EQ(backend.calls[3].kind, DrawCall::Kind::Text) << "the label is drawn right after its parent";
    // 20 times the panel's y scale of 0.5 gives 10; its x scale of 1.5 plays no part.
    EXPECT_FLOAT_EQ(backend.calls[3].size, 10.0f) << "the font shrinks with the panel's y scale";
    // The label comes after underPanel, the third node, so it has index 3. Taking it out lines
    // calls[i] up with nodes[i] for the loop below.
    backend.calls.erase(backend.calls.begin() + 3);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        Rect expected = canvas->WorldToScreen(nodes[i]->GetRectTransform()->WorldRect());
        const Rect& drawn = backend.calls[i].rect;
        EXPECT_NEAR(drawn.x, expected.x, 1e-3f) << nodes[i]->Path();
        EXPECT_NEAR(drawn.y, expected.y, 1e-3f) << nodes[i]->Path();
        EXPECT_NEAR(drawn.width, expected.width, 1e-3f) << nodes[i]->Path();
        EXPECT_NEAR(drawn.height, expected.height, 1e-3f) << nodes[i]->Path();
    }
}

TEST_F(UiRendererTest, NestedMasksClipToTheirOverlap) {
    SceneObject& outer = AddNode("Outer", Rect{0, 0, 100, 100});
    outer.AddComponent<RectMask>();
    SceneObject& inner = AddNode(outer, "Inner", Rect{50, 50, 100, 100});
    inner.AddComponent<RectMask>();
    AddImage(inner, "deep", Rect{60, 60, 10, 10});

    Draw();
    ASSERT_THAT(backend.Trace(), ElementsAre("clip", "clip", "image icons/deep.png", "pop", "pop"));
    // The masks share 50 to 100 on both axes, which is (590, 1010) in pixels with sides of 50. The
    // recorder stores clips unchanged, so the overlap has to be worked out before PushClip is
    // called.
    EXPECT_EQ(backend.calls[1].rect, (Rect{590, 1010, 50, 50}));
}

// Four reasons not to draw an image stand side by side: a disabled component, an inactive object,
// a group above it with alpha 0 and a texture that fails to load. The last image shows that
// drawing goes on after them.
TEST_F(UiRendererTest, HiddenGraphicsAreNotDrawnAndInvisibleGroupsAreSkipped) {
    Image& disabled = AddImage(*canvasObject, "disabled", Rect{0, 0, 10, 10});
    disabled.SetEnabled(false);
    AddImage(*canvasObject, "inactive", Rect{0, 0, 10, 10}).GetSceneObject().SetActive(false);
    SceneObject& faded = AddNode("Faded", Rect{0, 0, 10, 10});
    faded.AddComponent<CanvasGroup>().SetAlpha(0.0f);
    AddImage(faded, "under_faded", Rect{0, 0, 10, 10});
    AddImage(*canvasObject, "missing", Rect{0, 0, 10, 10});
    AddImage(*canvasObject, "shown", Rect{0, 0, 10, 10});

    Draw();
    EXPECT_THAT(backend.Trace(), ElementsAre("image icons/shown.png"))
        << "a texture that fails to load draws nothing";
    Draw();
    // The list of loads is not cleared between frames, so loading again in the second Draw would
    // raise the count to 2.
    EXPECT_EQ(std::count(backend.loads.begin(), backend.loads.end(), "icons/shown.png"), 1)
        << "the texture is loaded once, not every frame";
}

TEST_F(UiRendererTest, AppliesTintGroupAlphaGreyscaleMaterialAndFill) {
    SceneObject& group = AddNode("Group", Rect{-100, -100, 200, 200});
    group.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    Image& icon = AddImage(group, "icon", Rect{-50, -50, 100, 100});
    icon.SetColor(Color{1.0f, 0.5f, 0.0f, 0.8f});
    // The changes go to a copy of the default material, so the default still gives greyscale 0 at
    // the end of this test.
    Material ghost(icon.DefaultMaterial());
    ghost.SetShader(Material::GREYSCALE_SHADER);
    ghost.SetFloat(Material::EFFECT_AMOUNT, 0.9f);
    icon.SetMaterial(&ghost);
    icon.SetFill(FillMethod::Horizontal);
    icon.SetFillAmount(0.25f);

    Draw();
    ASSERT_EQ(backend.calls.size(), 1u);
    const DrawCall& call = backend.calls[0];
    // The group's alpha multiplies the image's own, 0.8 * 0.5 = 0.4, and leaves red, green and
    // blue alone.
    EXPECT_EQ(call.color, (Color{1.0f, 0.5f, 0.0f, 0.4f}));
    EXPECT_FLOAT_EQ(call.style.greyscale, 0.9f);
    // An image with a sprite passes its fill on in the style; a plain image has its rectangle cut
    // instead, as the bar in a later test shows.
    EXPECT_EQ(call.style.fill, FillMethod::Horizontal);
    EXPECT_FLOAT_EQ(call.style.fillAmount, 0.25f);

    icon.SetMaterial(nullptr);
    Draw();
    EXPECT_FLOAT_EQ(backend.calls[0].style.greyscale, 0.0f) << "back to the default material";
}

// The image does not own its material, which is destroyed here while still set. GetMaterial must
// then give the shared default and not a dangling reference.
TEST_F(UiRendererTest, AnImageWhoseMaterialIsDestroyedDrawsWithTheDefault) {
    Image& icon = AddImage(*canvasObject, "icon", Rect{0, 0, 10, 10});
    auto ghost = std::make_unique<Material>(Material::GREYSCALE_SHADER);
    icon.SetMaterial(ghost.get());
    EXPECT_TRUE(icon.GetMaterial().IsGreyscale());
    ghost.reset();
    EXPECT_EQ(&icon.GetMaterial(), &Material::Default());
}

TEST_F(UiRendererTest, APlainImageFillsItsFilledPartAndTextScalesWithTheCanvas) {
    Screen::Scope half(ScreenInfo{{540, 960}, {}, Screen::REFERENCE_DPI});
    // The canvas was built under the fixture's 1080x1920 screen, so it has to be refreshed to take
    // up the scale of 0.5.
    canvas->Refresh();
    Image& bar = AddNode("Bar", Rect{-100, 0, 200, 20}).AddComponent<Image>();
    bar.SetFill(FillMethod::Horizontal);
    bar.SetFillAmount(0.5f);
    Text& label = AddNode("Label", Rect{-100, 100, 200, 50}).AddComponent<Text>();
    label.SetText("Cook");
    label.SetFontSize(40.0f);

    Draw();
    ASSERT_THAT(backend.Trace(), ElementsAre("fill", "text Cook"));
    // The bar starts at 270 - 100 * 0.5 = 220 and is 200 * 0.5 = 100 pixels wide, of which the
    // fill amount of 0.5 leaves 50. Its height is 20 * 0.5 = 10.
    EXPECT_EQ(backend.calls[0].rect, (Rect{220, 480, 50, 10}));
    EXPECT_FLOAT_EQ(backend.calls[1].size, 20.0f);
}

TEST_F(UiRendererTest, PicturesLoadWithTheCanvasScaleAsTheBackendsHint) {
    Screen::Scope half(ScreenInfo{{540, 960}, {}, Screen::REFERENCE_DPI});
    canvas->Refresh();
    AddImage(*canvasObject, "apple", Rect{0, 0, 100, 100});
    Draw();
    ASSERT_EQ(backend.loadHints.size(), 1u);
    // The recorder's hint starts at 1, so a hint that came after the load would be recorded as 1
    // here.
    EXPECT_FLOAT_EQ(backend.loadHints[0], 0.5f) << "the hint is given before the first image loads";
}

// One sprite pixel of the border is one reference unit: it follows the canvas's scale and the card's
// own (a window that pops up scales as a whole). Keeping the aspect would shrink a wide card: sliced
// images stretch to their rectangle instead.
TEST_F(UiRendererTest, ASlicedImageHandsItsBorderOverAtTheCanvasAndObjectScale) {
    Screen::Scope half(ScreenInfo{{540, 960}, {}, Screen::REFERENCE_DPI});
    canvas->Refresh();
    SceneObject& card = AddNode("Card", Rect{-100, -50, 200, 100});
    card.GetRectTransform()->SetLocalScale(Vector3{1.5f, 1.5f, 1.0f});
    Image& image = card.AddComponent<Image>();
    image.SetSprite("ui/card.png");
    image.SetSlice(RectOffset{10, 20, -5, 40});
    // The recorder's textures are 64x64, so keeping the aspect would give a square and not the
    // 150x75 expected below.
    image.SetPreserveAspect(true);

    Draw();
    ASSERT_EQ(backend.calls.size(), 1u);
    EXPECT_EQ(backend.calls[0].style.slice, (RectOffset{10, 20, 0, 40})) << "a negative side counts as 0";
    // The card's scale of 1.5 times the canvas's 0.5.
    EXPECT_FLOAT_EQ(backend.calls[0].style.sliceScale, 0.75f);
    // The card grows around its centre, which is the screen's centre (270, 480). It measures 200 *
    // 1.5 * 0.5 = 150 by 75, so its corner is at 270 - 75 = 195 and 480 - 37.5 = 442.5.
    EXPECT_EQ(backend.calls[0].rect, (Rect{195, 442.5f, 150, 75}));
}

TEST_F(UiRendererTest, ALineConnectorRunsThroughTheCentresOfItsLiveRectangles) {
    SceneObject& a = AddNode("A", Rect{-110, -10, 20, 20});
    SceneObject& b = AddNode("B", Rect{90, -10, 20, 20});
    SceneObject& c = AddNode("C", Rect{90, 190, 20, 20});
    UiLineConnector& line =
        canvasObject->AddChild("Line", TransformKind::Rect).AddComponent<UiLineConnector>();
    line.SetTransforms({a.GetRectTransform(), b.GetRectTransform(), c.GetRectTransform()});
    line.SetThickness(4.0f);

    Draw();
    ASSERT_THAT(backend.Trace(), ElementsAre("line"));
    EXPECT_THAT(backend.calls[0].points,
                ElementsAre(Vector2{440, 960}, Vector2{640, 960}, Vector2{640, 1160}));
    EXPECT_FLOAT_EQ(backend.calls[0].size, 4.0f);

    // The depth of 100 must not show in the drawn point: (100, 100) becomes (640, 1060).
    b.GetTransform().SetPosition(Vector3{100, 100, 100});
    // A destroyed rectangle drops out of the line, which leaves two points in place of three.
    c.Destroy();
    Frame();
    Draw();
    EXPECT_THAT(backend.calls[0].points, ElementsAre(Vector2{440, 960}, Vector2{640, 1060}));
}

}  // namespace
}  // namespace Platform
