#include "toolkit/extensions/scene_object_extensions.h"

#include <gtest/gtest.h>

namespace Tarnel::Extensions {
namespace {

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
    SceneObjectExtensions::SetLayerRecursively(hidden, 2);
    EXPECT_EQ(deep.Layer(), 2);
    EXPECT_EQ(root.Layer(), 8);
}

}  // namespace
}  // namespace Tarnel::Extensions
