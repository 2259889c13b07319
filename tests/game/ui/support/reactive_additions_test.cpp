/*
 * The activity of a scene object is observed as a stream that gives a value on subscribing, then
 * one for each change, and ends with the object. The two overloads differ in where the first value
 * comes from, and the tests collect what each subscriber sees into a vector.
 */
#include "game/ui/support/reactive_additions.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"

namespace Game::Tools {
namespace {

struct ReactiveAdditionsTest : ::testing::Test {
    Platform::SceneManager scenes;
    Platform::Scene& scene = scenes.CreateScene("Main");
    Platform::SceneObject& parent = scene.CreateObject("Panel");
    Platform::SceneObject& child = parent.AddChild("Line");
};

TEST_F(ReactiveAdditionsTest, ObjectOverloadStartsFromTheOwnFlagComponentOverloadFromTheHierarchy) {
    // Switching the parent off first makes the two sources disagree: the child's own flag is true,
    // yet it is inactive in the hierarchy.
    parent.SetActive(false);
    std::vector<bool> own;
    std::vector<bool> inHierarchy;
    auto ownSubscription = ReactiveAdditions::ActivityChangedAsObservable(child).Subscribe(
        [&own](const bool& active) { own.push_back(active); });
    auto hierarchySubscription =
        ReactiveAdditions::ActivityChangedAsObservable(child.GetTransform())
            .Subscribe([&inHierarchy](const bool& active) { inHierarchy.push_back(active); });
    EXPECT_EQ(own, std::vector<bool>{true});
    EXPECT_EQ(inHierarchy, std::vector<bool>{false});

    // This takes the hierarchy stream from false to true. The other stream already holds true, so
    // it emits nothing here and ends up with three values instead of four.
    parent.SetActive(true);
    child.SetActive(false);
    child.SetActive(false);  // no change, no emission
    child.SetActive(true);
    EXPECT_EQ(own, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(inHierarchy, (std::vector<bool>{false, true, false, true}));
}

TEST_F(ReactiveAdditionsTest, TheValueEndsWithTheObject) {
    std::vector<bool> seen;
    auto subscription = ReactiveAdditions::ActivityChangedAsObservable(child.GetTransform())
                            .Subscribe([&seen](const bool& active) { seen.push_back(active); });
    child.Destroy();
    // The destroy is carried through at the end of the frame, so the results are read after this
    // call.
    scenes.EndOfFrame();
    EXPECT_EQ(seen, (std::vector<bool>{true, false})) << "disabled on the way out";
    // An empty subscription shows that the stream has completed and let go of its subscriber.
    EXPECT_TRUE(subscription.IsEmpty());
}

}  // namespace
}  // namespace Game::Tools
