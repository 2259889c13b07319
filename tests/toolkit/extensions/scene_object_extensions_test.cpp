/*
 * Checks the helpers that work on a whole scene tree: joining the world boxes of its renderers or
 * colliders, and setting one layer throughout. The tests build small trees in memory, with one
 * branch switched off, and compare exact corners or layer numbers. In the two box helpers the
 * boolean argument decides whether switched-off objects count. Boxes are given as centre and full
 * size, so a size of 2 reaches 1 to each side of the centre.
 */
#include "toolkit/extensions/scene_object_extensions.h"

#include <gtest/gtest.h>

#include "platform/physics/box_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/renderer.h"

namespace Tarnel::Extensions {
namespace {

// Draws a fixed world box.
class BoxRenderer final : public Platform::CopyableComponent<BoxRenderer>, public Platform::IRenderer {
public:
    // The box is returned as given and is never combined with the object's transform, so positions
    // set in a test do not shift it.
    explicit BoxRenderer(Platform::Bounds box = {}) : _box(box) {}
    Platform::Bounds WorldBounds() const override { return _box; }

private:
    Platform::Bounds _box;
};

TEST(SceneObjectExtensions, CalcTotalRendererWorldBoundsEnclosesTheRenderersOfTheTree) {
    Platform::SceneObject root("Root");
    root.GetTransform().SetPosition({3.0f, 4.0f, 5.0f});
    Platform::SceneObject& empty = root.AddChild("Empty");
    EXPECT_EQ(SceneObjectExtensions::CalcTotalRendererWorldBounds(root, true),
              Platform::Bounds({3.0f, 4.0f, 5.0f}, Platform::Vector3{0.0f}))
        << "no renderer: a zero-size box at the object";

    // Far from the origin, so a box grown from an empty one at (0, 0, 0) would show.
    empty.AddComponent<BoxRenderer>(Platform::Bounds({10.0f, 10.0f, 10.0f}, Platform::Vector3{2.0f}));
    // Only Hidden is switched off directly. Deep is inactive through its parent alone, so a check
    // of Deep's own switch would not be enough to leave it out.
    Platform::SceneObject& hidden = root.AddChild("Hidden");
    hidden.SetActive(false);
    hidden.AddChild("Deep").AddComponent<BoxRenderer>(
        Platform::Bounds({20.0f, 10.0f, 12.0f}, Platform::Vector3{2.0f}));

    // The root at (3, 4, 5) has no renderer, so its position no longer counts once a real box is
    // found; otherwise the minimum would drop below 9.
    Platform::Bounds active = SceneObjectExtensions::CalcTotalRendererWorldBounds(root, false);
    EXPECT_EQ(active.Min(), Platform::Vector3{9.0f});
    EXPECT_EQ(active.Max(), Platform::Vector3{11.0f});
    Platform::Bounds all = SceneObjectExtensions::CalcTotalRendererWorldBounds(root, true);
    // Deep's box spans (19, 9, 11) to (21, 11, 13). Joined with the cube from 9 to 11, it moves
    // only the maximum of x and z.
    EXPECT_EQ(all.Min(), (Platform::Vector3{9.0f, 9.0f, 9.0f}));
    EXPECT_EQ(all.Max(), (Platform::Vector3{21.0f, 11.0f, 13.0f}));
}

TEST(SceneObjectExtensions, CalcTotalColliderWorldBoundsEnclosesTheCollidersOfTheTree) {
    Platform::SceneObject root("Root");
    root.GetTransform().SetPosition({-4.0f, 0.0f, 0.0f});
    EXPECT_EQ(SceneObjectExtensions::CalcTotalColliderWorldBounds(root, false),
              Platform::Bounds({-4.0f, 0.0f, 0.0f}, Platform::Vector3{0.0f}));

    Platform::SceneObject& crate = root.AddChild("Crate");
    crate.GetTransform().SetLocalPosition({14.0f, 10.0f, 10.0f});  // world (10, 10, 10)
    crate.AddComponent<Platform::BoxCollider>().SetSize(Platform::Vector3{2.0f});
    Platform::SceneObject& hidden = root.AddChild("Hidden");
    hidden.SetActive(false);
    hidden.GetTransform().SetLocalPosition({24.0f, 10.0f, 10.0f});
    hidden.AddComponent<Platform::SphereCollider>().SetRadius(2.0f);

    Platform::Bounds active = SceneObjectExtensions::CalcTotalColliderWorldBounds(root, false);
    EXPECT_EQ(active.Min(), Platform::Vector3{9.0f});
    EXPECT_EQ(active.Max(), Platform::Vector3{11.0f});
    Platform::Bounds all = SceneObjectExtensions::CalcTotalColliderWorldBounds(root, true);
    // The sphere sits at x = -4 + 24 = 20 with radius 2, so it spans 18 to 22 in x and 8 to 12 in
    // y and z. The crate still supplies the minimum x of 9.
    EXPECT_EQ(all.Min(), (Platform::Vector3{9.0f, 8.0f, 8.0f}));
    EXPECT_EQ(all.Max(), (Platform::Vector3{22.0f, 12.0f, 12.0f}));
}

TEST(SceneObjectExtensions, SetLayerRecursivelyReachesInactiveDescendants) {
    Platform::SceneObject root("Root");
    Platform::SceneObject& hidden = root.AddChild("Hidden");
    hidden.SetActive(false);
    Platform::SceneObject& deep = hidden.AddChild("Deep");
    Platform::SceneObject& sibling = root.AddChild("Sibling");
    SceneObjectExtensions::SetLayerRecursively(root, 8);
    for (const Platform::SceneObject* object : {&root, &hidden, &deep, &sibling}) {
        EXPECT_EQ(object->Layer(), 8) << object->Name();
    }
    // Starting at an inner object changes that branch only: Deep follows Hidden to 2 while the
    // root above keeps 8.
    SceneObjectExtensions::SetLayerRecursively(hidden, 2);
    EXPECT_EQ(deep.Layer(), 2);
    EXPECT_EQ(root.Layer(), 8);
}

}  // namespace
}  // namespace Tarnel::Extensions
