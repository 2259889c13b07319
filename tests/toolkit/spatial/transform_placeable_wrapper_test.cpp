/*
 * Follows a wrapper through the life of its transform: it reads live values while the transform
 * exists, answers with the last values it read once the object is gone, and can then be pointed at
 * another transform.
 */
#include "toolkit/spatial/transform_placeable_wrapper.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/scene/scene_manager.h"

namespace Game {
namespace {

TEST(TransformPlaceableWrapper, KeepsTheLastReadValuesOnceTheTransformIsDestroyed) {
    Platform::SceneManager manager;
    Platform::Scene& scene = manager.CreateScene("Sound");
    Platform::SceneObject& emitter = scene.CreateObject("Emitter");
    emitter.GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
    emitter.GetTransform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    TransformPlaceableWrapper wrapper(&emitter.GetTransform());
    Platform::SceneObject& unread = scene.CreateObject("Unread");
    TransformPlaceableWrapper neverFaced(&unread.GetTransform());

    // Moved after the wrapper was built, so a copy taken in its constructor would fail the next
    // check.
    emitter.GetTransform().SetPosition({4.0f, 5.0f, 6.0f});
    EXPECT_EQ(wrapper.Position(), (Platform::Vector3{4.0f, 5.0f, 6.0f}));
    // A yaw of 90 degrees turns forward onto +x. This read also gives the wrapper a direction to
    // keep.
    EXPECT_NEAR(wrapper.Forward().x, 1.0f, 1e-5f);

    emitter.Destroy();
    unread.Destroy();
    emitter.GetTransform().SetPosition({7.0f, 8.0f, 9.0f});
    EXPECT_EQ(wrapper.Position(), (Platform::Vector3{7.0f, 8.0f, 9.0f}))
        << "alive until the end of the frame";
    // Destruction takes effect here, so the 7, 8, 9 read just before is what remains.
    manager.EndOfFrame();
    EXPECT_EQ(wrapper.Position(), (Platform::Vector3{7.0f, 8.0f, 9.0f}));
    EXPECT_NEAR(wrapper.Forward().x, 1.0f, 1e-5f);
    // Forward was not read while this transform lived, so there is nothing to keep and the answer
    // is zero.
    EXPECT_EQ(neverFaced.Forward(), (Platform::Vector3{0.0f}));

    EXPECT_THROW(wrapper.SetTransform(nullptr), std::invalid_argument);
    Platform::SceneObject& next = scene.CreateObject("Next");
    next.GetTransform().SetPosition({0.0f, -1.0f, 0.0f});
    wrapper.SetTransform(&next.GetTransform());
    EXPECT_EQ(wrapper.Position(), (Platform::Vector3{0.0f, -1.0f, 0.0f}));
}

}  // namespace
}  // namespace Game
