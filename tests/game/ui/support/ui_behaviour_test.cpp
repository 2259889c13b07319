/*
 * A UI component base keeps the rectangle transform of its object, or null if the object has none.
 * A small probe component makes the kept pointer readable, for new objects and for a copy.
 */
#include "game/ui/support/ui_behaviour.h"

#include <gtest/gtest.h>

#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"

namespace Game::Tools {
namespace {

class Probe final : public Platform::CopyableComponent<Probe, UiBehaviour> {
public:
    Platform::RectTransform* Seen() const { return RectTransform(); }
};

TEST(UiBehaviourTest, KeepsTheRectangleTransformOnceTheObjectIsCreated) {
    Platform::SceneManager scenes;
    Platform::Scene& scene = scenes.CreateScene("Main");
    Platform::SceneObject& panel = scene.CreateObject("Panel", Platform::TransformKind::Rect);
    Platform::SceneObject& plain = scene.CreateObject("Plain");
    EXPECT_EQ(panel.AddComponent<Probe>().Seen(), panel.GetRectTransform());
    EXPECT_EQ(plain.AddComponent<Probe>().Seen(), nullptr);

    // Copying the stored pointer would leave the new probe on the original panel's rectangle, so
    // the copy has to look up its own.
    Platform::SceneObject& copy = Platform::SceneObject::Instantiate(panel, scene);
    EXPECT_EQ(copy.GetComponent<Probe>()->Seen(), copy.GetRectTransform()) << "not the original's";
}

}  // namespace
}  // namespace Game::Tools
