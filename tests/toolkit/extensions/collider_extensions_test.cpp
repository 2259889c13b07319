/*
 * Checks the collider helpers on components that live in a real scene. One test measures points
 * against a box and a sphere, both by squared distance and by a containment check that allows a
 * small gap. The other builds a small object tree and follows the component lookup from a
 * collider, with and without a rigid body above it.
 */
#include "toolkit/extensions/collider_extensions.h"

#include <gtest/gtest.h>

#include "platform/physics/box_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/scene_manager.h"

namespace Game::Extensions {
namespace {

class ColliderExtensionsTest : public ::testing::Test {
protected:
    // Must stay declared before _scene, whose initializer calls it.
    Platform::SceneManager _manager;
    Platform::Scene& _scene = _manager.CreateScene("Colliders");
};

TEST_F(ColliderExtensionsTest, SqrDistanceAndContainsAroundTheSurface) {
    Platform::SceneObject& crate = _scene.CreateObject("Crate");
    // Centred at x = 1 with edges of 2, the box covers x from 0 to 2 and y and z from -1 to 1.
    crate.GetTransform().SetPosition({1, 0, 0});
    auto& box = crate.AddComponent<Platform::BoxCollider>();
    box.SetSize({2, 2, 2});
    Platform::SceneObject& ball = _scene.CreateObject("Ball");
    auto& sphere = ball.AddComponent<Platform::SphereCollider>();
    sphere.SetRadius(1.0f);

    struct Case {
        const Platform::Collider* collider;
        Platform::Vector3 point;
        float sqrDistance;
        bool contains;
    };
    // A point 0.05 outside (squared 0.0025) still counts as contained, one 0.1 outside (squared
    // 0.01) does not. The corner case adds up as 2 * 2 + 3 * 3 = 13.
    const Case cases[] = {
        {&box, {1, 0, 0}, 0.0f, true},           {&box, {2, 1, 1}, 0.0f, true},
        {&box, {2.05f, 0, 0}, 0.0025f, true},    {&box, {2.1f, 0, 0}, 0.01f, false},
        {&box, {1, 3, 4}, 13.0f, false},  // 2 above and 3 in front of the faces
        {&sphere, {0, 0, 1.05f}, 0.0025f, true}, {&sphere, {0, -1.1f, 0}, 0.01f, false},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(ColliderExtensions::SqrDistance(*c.collider, c.point), c.sqrDistance, 1e-5f)
            << c.point.x << ", " << c.point.y << ", " << c.point.z;
        EXPECT_EQ(ColliderExtensions::Contains(*c.collider, c.point), c.contains)
            << c.point.x << ", " << c.point.y << ", " << c.point.z;
    }
}

// An empty component that only serves as the thing to look for.
struct Owner : Platform::CopyableComponent<Owner> {};

TEST_F(ColliderExtensionsTest, TryGetComponentOptimizedStartsFromTheBody) {
    // Car (Owner) / Body (Rigidbody) / [Wheel (inactive, Owner), Door (BoxCollider)]
    Platform::SceneObject& car = _scene.CreateObject("Car");
    Owner& carOwner = car.AddComponent<Owner>();
    Platform::SceneObject& body = car.AddChild("Body");
    body.AddComponent<Platform::Rigidbody>();
    Platform::SceneObject& wheel = body.AddChild("Wheel");
    Owner& wheelOwner = wheel.AddComponent<Owner>();
    // The only Owner below the body is inactive, so the second argument decides whether it is
    // found.
    wheel.SetActive(false);
    Platform::SceneObject& door = body.AddChild("Door");
    auto& doorCollider = door.AddComponent<Platform::BoxCollider>();

    EXPECT_EQ(ColliderExtensions::TryGetComponentOptimized<Owner>(doorCollider, false), nullptr)
        << "a body looks down, not up";
    EXPECT_EQ(ColliderExtensions::TryGetComponentOptimized<Owner>(doorCollider, true), &wheelOwner);

    // Without a body the search goes up from the collider.
    Platform::SceneObject& sign = car.AddChild("Sign");
    // Sign is a sibling of the body, so no Rigidbody lies on its way up.
    auto& signCollider = sign.AddComponent<Platform::SphereCollider>();
    EXPECT_EQ(ColliderExtensions::TryGetComponentOptimized<Owner>(signCollider, false), &carOwner);
    // The collider's own object is searched before its parents.
    Owner& signOwner = sign.AddComponent<Owner>();
    EXPECT_EQ(ColliderExtensions::TryGetComponentOptimized<Owner>(signCollider, false), &signOwner);
}

}  // namespace
}  // namespace Game::Extensions
