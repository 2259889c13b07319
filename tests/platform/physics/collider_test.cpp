/*
 * Tests how 3D colliders turn their local shape into world space and how they find the rigidbody
 * they belong to. Objects are built in a scene owned by the fixture, given transforms, and then
 * queried directly, without any simulation step. Expected points are worked out by hand and
 * compared within a small tolerance, because rotation leaves rounding errors.
 */
#include "platform/physics/collider.h"

#include <gtest/gtest.h>

#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/scene_manager.h"

namespace Platform {
namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class ColliderTest : public ::testing::Test {
protected:
    SceneManager _manager;
    Scene& _scene = _manager.CreateScene("Physics");
};

TEST_F(ColliderTest, BoxClosestPointHonoursRotationAndScale) {
    SceneObject& object = _scene.CreateObject("Crate");
    object.GetTransform().SetPosition({10, 0, 0});
    object.GetTransform().SetLocalEulerAngles({0, 0, 90});
    object.GetTransform().SetLocalScale({2, 1, 1});
    auto& box = object.AddComponent<BoxCollider>();
    box.SetSize({1, 1, 1});  // 2 along local x (world y), 1 along local y (world x)

    struct Case {
        Vector3 point;
        Vector3 closest;
    };
    // After the turn the box spans x 9.5 to 10.5, y -1 to 1 and z -0.5 to 0.5. Points inside come
    // back unchanged; others are clamped per axis, so (8, -3, 2) becomes (9.5, -1, 0.5).
    const Case cases[] = {
        {{10, 0, 0}, {10, 0, 0}},       {{10.2f, 0.9f, 0.4f}, {10.2f, 0.9f, 0.4f}},
        {{10, 5, 0}, {10, 1, 0}},       {{15, 0, 0}, {10.5f, 0, 0}},
        {{8, -3, 2}, {9.5f, -1, 0.5f}},
    };
    for (const Case& c : cases) {
        ExpectNear(box.ClosestPoint(c.point), c.closest);
    }
    const Bounds bounds = box.WorldBounds();
    ExpectNear(bounds.center, {10, 0, 0});
    ExpectNear(bounds.extents, {0.5f, 1, 0.5f});
}

TEST_F(ColliderTest, SphereUsesTheLargestScale) {
    SceneObject& parent = _scene.CreateObject("Parent");
    parent.GetTransform().SetLocalScale({1, 3, 1});
    SceneObject& object = parent.AddChild("Ball");
    object.GetTransform().SetLocalPosition({0, 1, 0});
    auto& sphere = object.AddComponent<SphereCollider>();
    sphere.SetRadius(1.0f);
    sphere.SetCenter({1, 0, 0});

    // The parent's scale (1, 3, 1) gives radius 1 * 3 on all axes. The centre is scaled per axis
    // instead: the child sits at y 1 * 3 and the offset adds x 1 * 1, giving (1, 3, 0).
    EXPECT_FLOAT_EQ(sphere.WorldRadius(), 3.0f);
    ExpectNear(sphere.WorldCenter(), {1, 3, 0});
    ExpectNear(sphere.ClosestPoint({1, 10, 0}), {1, 6, 0});
    // This point is about 1.41 from the centre, inside the radius of 3, so it is its own closest
    // point.
    ExpectNear(sphere.ClosestPoint({2, 4, 0}), {2, 4, 0});
    const Bounds bounds = sphere.WorldBounds();
    ExpectNear(bounds.Min(), {-2, 0, -3});
    ExpectNear(bounds.Max(), {4, 6, 3});
}

TEST_F(ColliderTest, AttachedRigidbodyIsTheNearestOneAbove) {
    SceneObject& body = _scene.CreateObject("Body");
    Rigidbody& rigidbody = body.AddComponent<Rigidbody>();
    SceneObject& limb = body.AddChild("Limb");
    auto& limbCollider = limb.AddComponent<SphereCollider>();
    SceneObject& loose = _scene.CreateObject("Loose");
    auto& looseCollider = loose.AddComponent<BoxCollider>();

    // Switching the limb off first shows that the search upwards does not depend on the collider's
    // object being active.
    limb.SetActive(false);
    EXPECT_EQ(limbCollider.AttachedRigidbody(), &rigidbody);
    EXPECT_EQ(looseCollider.AttachedRigidbody(), nullptr);
}

}  // namespace
}  // namespace Platform
