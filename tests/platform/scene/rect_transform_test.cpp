/*
 * Checks how a rectangle's anchors, pivot, size delta and anchored position turn into a world
 * rectangle, and that cached world values stay right when something above changes. The tests hang
 * children under one canvas, set layout values and compare the result with figures worked out by
 * hand or with a fresh copy of the tree. A Rect is given by its lower-left corner and its size,
 * with y pointing up, so the canvas spans x from -540 to 540 and y from -960 to 960.
 */
#include "platform/scene/rect_transform.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/scene/scene_manager.h"

namespace Platform {
namespace {

// A 1080x1920 canvas centred on the world origin.
class RectTransformTest : public ::testing::Test {
protected:
    // The members below are built before this body runs, so the canvas already exists when its
    // size is set.
    RectTransformTest() { canvas.GetRectTransform()->SetSizeDelta({1080.0f, 1920.0f}); }

    // Declaration order matters: scene is made by manager and canvas by scene, so each initialiser
    // uses the member above it.
    SceneManager manager;
    Scene& scene = manager.CreateScene("Ui");
    SceneObject& canvas = scene.CreateObject("Canvas", TransformKind::Rect);
};

// The label names the table row in a failure. The tolerance of 1e-3 leaves room for float rounding
// on coordinates near a thousand.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& label) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << label;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << label;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << label;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << label;
}

TEST_F(RectTransformTest, AnchorsPivotSizeAndPositionPlaceTheRectangleInItsParent) {
    struct Case {
        const char* label;
        Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
        Rect world;
    };
    // With equal anchors the size delta is the size itself; with spread anchors it is added to the
    // span between them. The bottom band is 1080 - 100 = 980 wide and 300 high. Its pivot (0.5, 0)
    // sits at x 0, y -960 + 50 = -910, so its left edge is 0 - 490 = -490. The top-left case has
    // its anchor at (-540, 960), its pivot at (-530, 940) and, as the pivot is the top edge, its
    // bottom at 840.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}, {-100, -50, 200, 100}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {200, 100}, {10, -20}, {-530, 840, 200, 100}},
        {"right edge by its pivot",
         {1, 0.5f},
         {1, 0.5f},
         {1, 0.5f},
         {100, 100},
         {0, 0},
         {440, -50, 100, 100}},
        {"fills the parent", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-540, -960, 1080, 1920}},
        {"bottom band, stretched across",
         {0, 0},
         {1, 0},
         {0.5f, 0},
         {-100, 300},
         {0, 50},
         {-490, -910, 980, 300}},
        {"stretched, shifted", {0, 0}, {1, 1}, {0, 0}, {-60, -80}, {20, 30}, {-520, -930, 1020, 1840}},
    };
    for (const Case& c : cases) {
        // A new child for each row, so no layout value carries over from the row before.
        RectTransform& rect = *canvas.AddChild(c.label, TransformKind::Rect).GetRectTransform();
        rect.SetAnchorMin(c.anchorMin);
        rect.SetAnchorMax(c.anchorMax);
        rect.SetPivot(c.pivot);
        rect.SetSizeDelta(c.sizeDelta);
        rect.SetAnchoredPosition(c.anchoredPosition);
        ExpectRect(rect.WorldRect(), c.world, c.label);
        // Nothing in this chain is scaled, so the local size must equal the world width.
        EXPECT_NEAR(rect.Size().x, c.world.width, 1e-3f) << c.label;
    }
}

// An offset is the distance of a corner from its anchor: the minimum offset belongs to the
// lower-left corner, the maximum offset to the upper-right one.
TEST_F(RectTransformTest, OffsetsMoveOneCornerAndKeepTheOther) {
    RectTransform& panel = *canvas.AddChild("Panel", TransformKind::Rect).GetRectTransform();
    panel.SetFillParent();
    panel.SetOffsetMin({20.0f, 30.0f});
    panel.SetOffsetMax({-40.0f, -50.0f});
    // The left edge is -540 + 20 = -520 and the right edge 540 - 40 = 500, which gives a width of
    // 1020. Vertically -930 to 910 gives 1840.
    ExpectRect(panel.WorldRect(), {-520, -930, 1020, 1840}, "both offsets");
    EXPECT_FLOAT_EQ(panel.OffsetMin().x, 20.0f);
    EXPECT_FLOAT_EQ(panel.OffsetMax().y, -50.0f);

    // The right edge at 500 and the top at 910 must hold while the lower-left corner returns to
    // (-540, -960), so the size grows to 1040 by 1870.
    panel.SetOffsetMin({0.0f, 0.0f});
    ExpectRect(panel.WorldRect(), {-540, -960, 1040, 1870}, "upper-right corner stays");

    // A child that fills a scaled, shifted parent follows both.
    canvas.GetTransform().SetLocalScale({0.5f, 0.5f, 1.0f});
    // Scale applies before the shift: the panel's left edge -540 becomes -270 and then -170, its
    // width 1040 becomes 520 and its height 1870 becomes 935.
    canvas.GetTransform().SetLocalPosition({100.0f, 0.0f, 0.0f});
    RectTransform& inner = *panel.GetSceneObject().AddChild("Inner", TransformKind::Rect).GetRectTransform();
    inner.SetFillParent();
    ExpectRect(inner.WorldRect(), {-170, -480, 520, 935}, "scaled parent");
}

TEST_F(RectTransformTest, WorldPositionWritesGoThroughTheAnchoredPosition) {
    RectTransform& icon = *canvas.AddChild("Icon", TransformKind::Rect).GetRectTransform();
    icon.SetAnchorMin({0.0f, 1.0f});
    icon.SetAnchorMax({0.0f, 1.0f});
    icon.SetSizeDelta({100.0f, 100.0f});
    // The anchor is the canvas's top-left corner (-540, 960), so world (100, 200) must be stored
    // as 100 + 540 = 640 and 200 - 960 = -760. Depth has no anchor and is kept as given.
    icon.SetPosition({100.0f, 200.0f, 5.0f});
    EXPECT_FLOAT_EQ(icon.AnchoredPosition().x, 640.0f);
    EXPECT_FLOAT_EQ(icon.AnchoredPosition().y, -760.0f);
    Vector3 position = icon.Position();
    EXPECT_FLOAT_EQ(position.x, 100.0f);
    EXPECT_FLOAT_EQ(position.y, 200.0f);
    EXPECT_FLOAT_EQ(position.z, 5.0f);

    // The parent growing moves a corner-anchored child with its corner.
    canvas.GetRectTransform()->SetSizeDelta({1080.0f, 2000.0f});
    EXPECT_FLOAT_EQ(icon.Position().y, 240.0f);
    EXPECT_TRUE(icon.WorldRect().Contains({100.0f, 240.0f}));
}

// World values are cached; after every kind of change somewhere up the chain they match those of a fresh
// copy of the tree, whose caches start empty.
TEST_F(RectTransformTest, CachedWorldValuesFollowEveryChangeAboveThem) {
    SceneObject& panel = canvas.AddChild("Panel", TransformKind::Rect);
    RectTransform& panelRect = *panel.GetRectTransform();
    panelRect.SetAnchorMin({0.1f, 0.2f});
    panelRect.SetAnchorMax({0.9f, 0.6f});
    SceneObject& cell = panel.AddChild("Cell", TransformKind::Rect);
    RectTransform& cellRect = *cell.GetRectTransform();
    cellRect.SetAnchorMin({0.0f, 0.0f});
    cellRect.SetAnchorMax({0.5f, 1.0f});
    cellRect.SetAnchoredPosition({12.0f, -8.0f});
    SceneObject& marker = cell.AddChild("Marker");
    marker.GetTransform().SetLocalPosition({5.0f, 6.0f, 1.0f});
    SceneObject& other = canvas.AddChild("Other", TransformKind::Rect);
    other.GetRectTransform()->SetSizeDelta({300.0f, 200.0f});
    other.GetTransform().SetLocalPosition({-100.0f, 400.0f, 0.0f});

    // Each change is a closure over the tree above, so the loop can fill the caches before it is
    // applied.
    struct Case {
        const char* change;
        std::function<void()> apply;
    };
    // The changes pile up on one tree and depend on their order: moving the other parent tests the
    // cell only while the cell hangs under it.
    const std::vector<Case> cases{
        {"the canvas grows",
         [&] {
             canvas.GetRectTransform()->SetSizeDelta({1200.0f, 2000.0f});
         }},
        {"the panel moves",
         [&] {
             panel.GetTransform().SetLocalPosition({30.0f, -40.0f, 0.0f});
         }},
        {"the panel turns",
         [&] {
             panel.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 30.0f});
         }},
        {"the panel scales",
         [&] {
             panel.GetTransform().SetLocalScale({2.0f, 0.5f, 1.0f});
         }},
        {"the panel's anchors spread",
         [&] {
             panelRect.SetAnchorMax({1.0f, 0.8f});
         }},
        {"the panel's pivot moves",
         [&] {
             panelRect.SetPivot({0.0f, 1.0f});
         }},
        {"the panel's offsets change",
         [&] {
             panelRect.SetOffsetMin({20.0f, 10.0f});
         }},
        {"the cell moves to another parent", [&] { cell.SetParent(&other, false); }},
        {"that parent moves",
         [&] {
             other.GetTransform().SetPosition({50.0f, 50.0f, 0.0f});
         }},
        {"the cell comes back keeping its world place", [&] { cell.SetParent(&panel, true); }},
        {"the canvas moves",
         [&] {
             canvas.GetTransform().SetLocalPosition({0.0f, 0.0f, 100.0f});
         }},
    };
    for (const Case& c : cases) {
        // Fill the caches, change, then compare with a fresh copy.
        (void)marker.GetTransform().LocalToWorldMatrix();
        (void)cellRect.GetRect();
        c.apply();
        const std::unique_ptr<SceneObject> fresh = SceneObject::Copy(canvas);
        // The path starts below the copied canvas and has to follow the cell, which changes
        // parents during the run.
        const SceneObject* freshCell = fresh->Find(cell.Parent() == &panel ? "Panel/Cell" : "Other/Cell");
        ASSERT_NE(freshCell, nullptr) << c.change;
        ExpectRect(cellRect.GetRect(), freshCell->GetRectTransform()->GetRect(), c.change);
        ExpectRect(cellRect.WorldRect(), freshCell->GetRectTransform()->WorldRect(), c.change);
        // The marker sits one level below the cell, so a change to the canvas has to reach it
        // through three ancestors.
        const glm::mat4 cached = marker.GetTransform().LocalToWorldMatrix();
        const glm::mat4 expected = freshCell->Find("Marker")->GetTransform().LocalToWorldMatrix();
        for (int column = 0; column < 4; ++column) {
            for (int row = 0; row < 4; ++row) {
                // glm matrices are indexed by column first, then row.
                EXPECT_NEAR(cached[column][row], expected[column][row], 1e-3f) << c.change;
            }
        }
    }
}

}  // namespace
}  // namespace Platform
