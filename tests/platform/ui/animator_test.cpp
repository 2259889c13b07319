#include "platform/ui/animator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "ui_test_support.h"

namespace Platform {
namespace {

using ::testing::HasSubstr;

constexpr int APPEAR_ID = Animator::StringToHash("Appear");

// The item cell's pop: the icon grows from 0.6 past full size and settles at 1 in 0.3 s.
const char* const APPEAR_CLIPS = R"([{"name": "Appear", "tracks": [
    {"path": "Icon", "property": "scale",
     "keys": [{"time": 0, "value": 0.6}, {"time": 0.2, "value": 1.2}, {"time": 0.3, "value": [1, 1, 1]}]}]}])";

class AnimatorTest : public Testing::UiTest {
public:
    AnimatorTest() {
        cell = &AddNode("Cell", Rect{0, 0, 100, 100});
        icon = &AddNode(*cell, "Icon", Rect{0, 0, 100, 100});
        animator = &cell->AddComponent<Animator>();
        animator->LoadClips(nlohmann::json::parse(APPEAR_CLIPS), "templates/item_cell.json");
    }
    float IconScale() const { return icon->GetTransform().LocalScale().x; }

    SceneObject* cell = nullptr;
    SceneObject* icon = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, ATriggerPlaysItsClipFromTheStartAndTheLastValueStays) {
    animator->SetTrigger(APPEAR_ID);
    EXPECT_FLOAT_EQ(IconScale(), 0.6f) << "the first key shows at once";
    Frame(0.1f);
    EXPECT_FLOAT_EQ(IconScale(), 0.9f);
    Frame(0.15f);
    EXPECT_FLOAT_EQ(IconScale(), 1.1f) << "between the second and the last key";
    EXPECT_TRUE(animator->IsPlaying());
    Frame(0.1f);
    EXPECT_FLOAT_EQ(IconScale(), 1.0f);
    EXPECT_FALSE(animator->IsPlaying());
    EXPECT_EQ(icon->GetTransform().LocalScale().z, 1.0f);

    animator->SetTrigger("Appear");
    Frame(0.05f);
    animator->SetTrigger(APPEAR_ID);
    EXPECT_FLOAT_EQ(IconScale(), 0.6f) << "a second trigger restarts the clip";
}

TEST_F(AnimatorTest, TriggersOfAnInactiveAnimatorAreDroppedAndDisablingJumpsToTheEnd) {
    cell->SetActive(false);
    animator->SetTrigger(APPEAR_ID);
    cell->SetActive(true);
    Frame(0.1f);
    EXPECT_FALSE(animator->IsPlaying());
    EXPECT_FLOAT_EQ(IconScale(), 1.0f);

    animator->SetTrigger(APPEAR_ID);
    Frame(0.05f);
    cell->SetActive(false);
    EXPECT_FLOAT_EQ(IconScale(), 1.0f) << "a hidden cell is not left half-grown";
}

TEST_F(AnimatorTest, AnUnknownTriggerOrPathLogsAndChangesNothing) {
    CaptureLogSink log;
    animator->SetTrigger("Vanish");
    EXPECT_TRUE(log.Contains("Animator: 'Canvas/Cell' has no clip for trigger 'Vanish'", LogLevel::Warning));

    animator->LoadClips(nlohmann::json::parse(R"([{"name": "Appear", "tracks": [
        {"path": "Frame", "property": "position", "keys": [{"time": 0, "value": [1, 2]}]}]}])"),
                        "test");
    animator->SetTrigger(APPEAR_ID);
    EXPECT_TRUE(log.Contains("has no child 'Frame' that clip 'Appear' animates", LogLevel::Warning));
    EXPECT_FLOAT_EQ(IconScale(), 1.0f);
}

struct BadClip {
    const char* name;
    const char* json;
    const char* message;
};

class AnimationClipErrorTest : public ::testing::TestWithParam<BadClip> {};

TEST_P(AnimationClipErrorTest, MalformedClipsAreRejectedWithWhereAndWhat) {
    try {
        AnimationClip::FromJson(nlohmann::json::parse(GetParam().json), "templates/item_cell.json");
        FAIL() << "no error";
    } catch (const std::invalid_argument& error) {
        EXPECT_THAT(error.what(), HasSubstr("templates/item_cell.json"));
        EXPECT_THAT(error.what(), HasSubstr(GetParam().message));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Clips, AnimationClipErrorTest,
    ::testing::Values(
        BadClip{"NoName", R"({"tracks": []})", "needs \"name\""},
        BadClip{"UnknownProperty",
                R"({"name": "A", "tracks": [{"property": "alpha", "keys": [{"time": 0, "value": 1}]}]})",
                "clip 'A', track 0, property: is \"alpha\"; use \"scale\" or \"position\""},
        BadClip{
            "KeysOutOfOrder",
            R"({"name": "A", "tracks": [{"property": "scale", "keys": [{"time": 0.2, "value": 1}, {"time": 0.1, "value": 1}]}]})",
            "key 1, time: comes before the previous key"},
        BadClip{"NumberForPosition",
                R"({"name": "A", "tracks": [{"property": "position", "keys": [{"time": 0, "value": 3}]}]})",
                "expects [x, y] or [x, y, z]"},
        BadClip{"UnknownField", R"({"name": "A", "loop": true, "tracks": []})", "has no field \"loop\""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Platform
