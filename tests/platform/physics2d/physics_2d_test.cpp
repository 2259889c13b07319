/*
 * Tests 2D point queries, the set of colliders that take part in them, world bounds and layer
 * masks. The fixture's helpers create one object per collider, and HitName turns a query result
 * into an object name so that cases can be written as plain text. Physics2D is queried through
 * static calls, so the colliders reach it by being in the scene rather than by being passed in.
 * The set they join changes as components are enabled, objects are activated or copied, and
 * destruction is completed at the end of a frame.
 */
#include "platform/physics2d/physics_2d.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/physics2d/box_collider_2d.h"
#include "platform/physics2d/circle_collider_2d.h"
#include "platform/physics2d/layer_mask.h"
#include "platform/scene/scene_manager.h"

namespace Platform {
namespace {

class Physics2DTest : public ::testing::Test {
protected:
    BoxCollider2D& AddBox(const std::string& name, Vector3 position, Vector2 size, int layer) {
        SceneObject& object = _scene.CreateObject(name);
        object.SetLayer(layer);
        object.GetTransform().SetPosition(position);
        auto& box = object.AddComponent<BoxCollider2D>();
        box.SetSize(size);
        return box;
    }
    CircleCollider2D& AddCircle(const std::string& name, Vector3 position, float radius, int layer) {
        SceneObject& object = _scene.CreateObject(name);
        object.SetLayer(layer);
        object.GetTransform().SetPosition(position);
        auto& circle = object.AddComponent<CircleCollider2D>();
        circle.SetRadius(radius);
        return circle;
    }
    // A miss becomes an empty string, so a test object must have a non-empty name to be told apart
    // from no hit.
    static std::string HitName(Vector2 point, int mask) {
        Collider2D* hit = Physics2D::OverlapPoint(point, mask);
        return hit != nullptr ? hit->GetSceneObject().Name() : "";
    }

    SceneManager _manager;
    Scene& _scene = _manager.CreateScene("Physics");
};

TEST_F(Physics2DTest, PointQueryFindsTheFirstColliderOnAMaskedLayer) {
    AddBox("Button", {0, 0, 0}, {2, 2}, LayerMask::UI_LAYER);
    AddCircle("Coin", {5, 0, 0}, 1.0f, LayerMask::DEFAULT_LAYER);
    // The quarter turn about z swaps the 4 by 1 size and carries the offset (1, 0) to (0, 1). The
    // box is then centred on (0, 11) and covers x -0.5 to 0.5 and y 9 to 13.
    BoxCollider2D& tilted = AddBox("Tilted", {0, 10, 0}, {4, 1}, LayerMask::UI_LAYER);
    tilted.GetTransform().SetLocalEulerAngles({0, 0, 90});
    tilted.SetOffset({1, 0});
    // Covers x -0.5 to 1.5 and so overlaps Button, which ends at x = 1. At (0, 0) both match and
    // Button has to win; at x = 1.01 only this one is left.
    AddBox("Behind", {0.5f, 0, 3}, {2, 2}, LayerMask::UI_LAYER);

    const int ui = LayerMask::GetMask({"UI"});
    struct Case {
        Vector2 point;
        int mask;
        std::string expected;
    };
    // The same point (5, 0.9) misses or hits Coin depending on the mask alone. The point (5.8,
    // 0.8) is about 1.13 from Coin's centre, beyond its radius of 1. A mask of 0 selects no layer
    // and finds nothing.
    const Case cases[] = {
        {{0, 0}, ui, "Button"},
        {{1, 1}, ui, "Button"},  // edges count
        {{1.01f, 0}, ui, "Behind"},
        {{5, 0.9f}, ui, ""},
        {{5, 0.9f}, LayerMask::ALL_LAYERS, "Coin"},
        {{5.8f, 0.8f}, LayerMask::ALL_LAYERS, ""},  // inside the box around the disc, outside the disc
        {{0, 0}, LayerMask::GetMask({"Default"}), ""},
        {{0, 0}, 0, ""},
        {{0, 12.9f}, ui, "Tilted"},  // turned a quarter: 4 tall, offset moved up
        {{1.5f, 11}, ui, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HitName(c.point, c.mask), c.expected) << c.point.x << ", " << c.point.y;
    }
}

TEST_F(Physics2DTest, OnlyEnabledCollidersOnActiveObjectsAnswer) {
    BoxCollider2D& box = AddBox("Box", {0, 0, 0}, {2, 2}, 0);
    // The count is shared by the whole process, so later checks are relative to this value, which
    // already includes Box.
    const std::size_t before = Physics2D::ColliderCount();

    box.SetEnabled(false);
    EXPECT_EQ(HitName({0, 0}, LayerMask::ALL_LAYERS), "");
    box.SetEnabled(true);
    box.GetSceneObject().SetActive(false);
    EXPECT_EQ(HitName({0, 0}, LayerMask::ALL_LAYERS), "");
    box.GetSceneObject().SetActive(true);
    EXPECT_EQ(HitName({0, 0}, LayerMask::ALL_LAYERS), "Box");

    // A template outside any scene never joins; a copy in the scene does.
    SceneObject original("Template");
    original.AddComponent<CircleCollider2D>();
    EXPECT_EQ(Physics2D::ColliderCount(), before);
    SceneObject& copy = SceneObject::Instantiate(original, _scene);
    EXPECT_EQ(Physics2D::ColliderCount(), before + 1);

    box.GetSceneObject().Destroy();
    copy.Destroy();
    // Destroy only marks the objects; the count is read after the end of the frame, when both have
    // left. Box was part of the starting count and the copy was not, hence one less than before.
    _manager.EndOfFrame();
    EXPECT_EQ(Physics2D::ColliderCount(), before - 1);
    EXPECT_EQ(HitName({0, 0}, LayerMask::ALL_LAYERS), "");
}

TEST_F(Physics2DTest, WorldBoundsFollowTheTransform) {
    BoxCollider2D& box = AddBox("Box", {1, 2, 3}, {2, 4}, 0);
    box.GetTransform().SetLocalEulerAngles({0, 0, 90});
    const Bounds boxBounds = box.WorldBounds();
    EXPECT_NEAR(boxBounds.center.x, 1.0f, 1e-5f);
    EXPECT_NEAR(boxBounds.center.y, 2.0f, 1e-5f);
    EXPECT_FLOAT_EQ(boxBounds.center.z, 3.0f);
    // Half of the size (2, 4) is (1, 2), and the quarter turn swaps it to (2, 1). A 2D collider
    // has no depth, so the z extent is 0.
    EXPECT_NEAR(boxBounds.extents.x, 2.0f, 1e-5f);
    EXPECT_NEAR(boxBounds.extents.y, 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(boxBounds.extents.z, 0.0f);

    CircleCollider2D& circle = AddCircle("Circle", {0, 0, 0}, 1.0f, 0);
    circle.GetTransform().SetLocalScale({2, 3, 1});
    circle.SetOffset({1, 0});
    const Bounds circleBounds = circle.WorldBounds();
    // The offset follows the x scale, 1 * 2, while the radius takes the larger of the x and y
    // scales, 1 * 3. The point (2, 2.9) is 2.9 from that centre and therefore inside.
    EXPECT_EQ(circleBounds.center, (Vector3{2, 0, 0}));
    EXPECT_EQ(circleBounds.extents, (Vector3{3, 3, 0}));
    EXPECT_TRUE(circle.OverlapPoint({2, 2.9f}));
}

TEST(LayerMask, NamesAndMasks) {
    EXPECT_EQ(LayerMask::NameToLayer("UI"), LayerMask::UI_LAYER);
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Water"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    EXPECT_EQ(LayerMask::LayerToName(LayerMask::UI_LAYER), "UI");
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    // The unknown name adds no bit, although NameToLayer answers -1 for it. Default is layer 0 and
    // contributes the 1.
    EXPECT_EQ(LayerMask::GetMask({"UI", "Default", "Water"}), (1 << LayerMask::UI_LAYER) | 1);
    EXPECT_TRUE(LayerMask::Contains(LayerMask::ALL_LAYERS, 31));
    // Layers 32 and -1 lie outside a 32-bit mask, where shifting by them would be undefined, so
    // even the full mask is expected to answer false.
    EXPECT_FALSE(LayerMask::Contains(LayerMask::ALL_LAYERS, 32));
    EXPECT_FALSE(LayerMask::Contains(LayerMask::ALL_LAYERS, -1));
}

}  // namespace
}  // namespace Platform
