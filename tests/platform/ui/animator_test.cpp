/*
 * Drives an Animator on a small scene of a cell with an icon child and checks the icon's scale
 * after chosen frame times. A trigger picks a clip by name or hash, Frame advances time, and the
 * clip writes its interpolated value into the child its track path names. The later tests cover
 * reduced motion, warnings for names that do not resolve, the enter, update and exit calls made to
 * state behaviours, and the errors thrown for malformed clip JSON.
 */
#include "platform/ui/animator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/display_preferences.h"
#include "platform/core/log.h"
#include "ui_test_support.h"

namespace Platform {
namespace {

using ::testing::HasSubstr;

// Hashed at compile time. The tests trigger by this hash and by the plain name, and both must
// reach the same clip.
constexpr int APPEAR_ID = Animator::StringToHash("Appear");

// The item cell's pop: the icon grows from 0.6 past full size and settles at 1 in 0.3 s.
const char* const APPEAR_CLIPS = R"([{"name": "Appear", "tracks": [
    {"path": "Icon", "property": "scale",
     "keys": [{"time": 0, "value": 0.6}, {"time": 0.2, "value": 1.2}, {"time": 0.3, "value": [1, 1, 1]}]}]}])";

// googletest builds a fresh fixture for each test, so no clip progress carries over. The three
// pointers refer to things the scene holds, and no test here destroys them.
class AnimatorTest : public Testing::UiTest {
public:
    AnimatorTest() {
        cell = &AddNode("Cell", Rect{0, 0, 100, 100});
        icon = &AddNode(*cell, "Icon", Rect{0, 0, 100, 100});
        animator = &cell->AddComponent<Animator>();
        // The track path "Icon" is resolved from the animator's own object, so the icon has to sit
        // under the cell.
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
    // Halfway between the keys at 0 and 0.2 s: 0.6 + (1.2 - 0.6) * 0.5 = 0.9.
    Frame(0.1f);
    EXPECT_FLOAT_EQ(IconScale(), 0.9f);
    Frame(0.15f);
    EXPECT_FLOAT_EQ(IconScale(), 1.1f) << "between the second and the last key";
    EXPECT_TRUE(animator->IsPlaying());
    // The clip is now at 0.35 s, past its last key at 0.3 s, so it stops and holds that key's
    // value.
    Frame(0.1f);
    EXPECT_FLOAT_EQ(IconScale(), 1.0f);
    EXPECT_FALSE(animator->IsPlaying());
    EXPECT_EQ(icon->GetTransform().LocalScale().z, 1.0f);

    animator->SetTrigger("Appear");
    // Leaves the clip running at 0.05 s, where the scale is 0.75. The 0.6 read after the next
    // trigger can therefore come only from a restart.
    Frame(0.05f);
    animator->SetTrigger(APPEAR_ID);
    EXPECT_FLOAT_EQ(IconScale(), 0.6f) << "a second trigger restarts the clip";
}

TEST_F(AnimatorTest, TriggersOfAnInactiveAnimatorAreDroppedAndDisablingJumpsToTheEnd) {
    cell->SetActive(false);
    animator->SetTrigger(APPEAR_ID);
    cell->SetActive(true);
    // A trigger that had been queued while inactive would start here and move the scale off 1, the
    // value it has had since the node was made.
    Frame(0.1f);
    EXPECT_FALSE(animator->IsPlaying());
    EXPECT_FLOAT_EQ(IconScale(), 1.0f);

    animator->SetTrigger(APPEAR_ID);
    Frame(0.05f);
    // At 0.05 s the scale stands at 0.75. Disabling writes the last key's value instead of leaving
    // the icon there.
    cell->SetActive(false);
    EXPECT_FLOAT_EQ(IconScale(), 1.0f) << "a hidden cell is not left half-grown";
}

TEST_F(AnimatorTest, UnderReducedMotionAClipPlaysInAQuarterOfItsTimeAndEndsOnItsLastValue) {
    // The preference is static state shared by the whole test program. A destructor resets it even
    // when the test leaves early, so later tests do not run at four times the speed.
    struct Restore {
        ~Restore() { DisplayPreferences::Reset(); }
    } restore;
    DisplayPreferences::SetReduceMotion(true);
    animator->SetTrigger(APPEAR_ID);
    EXPECT_FLOAT_EQ(IconScale(), 0.6f) << "the first key still shows at once";
    Frame(0.025f);
    EXPECT_FLOAT_EQ(IconScale(), 0.9f) << "0.025 s is 0.1 s of the clip";
    EXPECT_FLOAT_EQ(animator->ClipTime(), 0.1f);
    Frame(0.05f);
    EXPECT_FALSE(animator->IsPlaying()) << "the 0.3 s clip is over in 0.075 s";
    EXPECT_FLOAT_EQ(IconScale(), 1.0f);

    // Changed back once the first clip has ended, so this test says nothing about switching in the
    // middle of a clip.
    DisplayPreferences::SetReduceMotion(false);
    animator->SetTrigger(APPEAR_ID);
    Frame(0.1f);
    EXPECT_FLOAT_EQ(IconScale(), 0.9f) << "full motion again for the next clip";
}

TEST_F(AnimatorTest, AnUnknownTriggerOrPathLogsAndChangesNothing) {
    CaptureLogSink log;
    animator->SetTrigger("Vanish");
    EXPECT_TRUE(log.Contains("Animator: 'Canvas/Cell' has no clip for trigger 'Vanish'", LogLevel::Warning));

    // The newly loaded clip takes over the name "Appear". Had the fixture's clip still answered
    // the trigger, the icon would jump to 0.6 and the final check would fail.
    animator->LoadClips(nlohmann::json::parse(R"([{"name": "Appear", "tracks": [
        {"path": "Frame", "property": "position", "keys": [{"time": 0, "value": [1, 2]}]}]}])"),
                        "test");
    animator->SetTrigger(APPEAR_ID);
    EXPECT_TRUE(log.Contains("has no child 'Frame' that clip 'Appear' animates", LogLevel::Warning));
    EXPECT_FLOAT_EQ(IconScale(), 1.0f);
}

// Notes what its clip's animator tells it, as "enter Appear", "update Appear 0.1", "exit Appear".
class StateJournal final : public AnimatorStateBehaviour {
public:
    // Keeps a pointer to the caller's vector. Clones copy that pointer, so a copied animator
    // writes to the same journal, and the vector must outlive the last notification.
    explicit StateJournal(std::vector<std::string>& lines) : _lines(&lines) {}
    std::unique_ptr<AnimatorStateBehaviour> Clone() const override {
        return std::make_unique<StateJournal>(*this);
    }
    void OnStateEnter(Animator&, const AnimationClip& clip) override {
        _lines->push_back("enter " + clip.name);
    }
    void OnStateUpdate(Animator&, const AnimationClip& clip, float time) override {
        // std::to_string gives six decimals, as in "0.100000". Three characters leave one decimal
        // for times below 10 s and hide float noise further down.
        _lines->push_back("update " + clip.name + " " + std::to_string(time).substr(0, 3));
    }
    void OnStateExit(Animator&, const AnimationClip& clip) override {
        _lines->push_back("exit " + clip.name);
    }

private:
    std::vector<std::string>* _lines;
};

TEST_F(AnimatorTest, StateBehavioursHearTheirClipStartPlayAndEndWhicheverWayItEnds) {
    std::vector<std::string> lines;
    animator->AddBehaviour("Appear", std::make_unique<StateJournal>(lines));

    animator->SetTrigger(APPEAR_ID);
    Frame(0.1f);
    // This frame carries the clip from 0.1 to 0.35 s. The frame that ends a clip reports an exit
    // and no update.
    Frame(0.25f);
    EXPECT_EQ(lines, (std::vector<std::string>{"enter Appear", "update Appear 0.1", "exit Appear"}));

    lines.clear();
    animator->SetTrigger(APPEAR_ID);
    // No frame runs between the two triggers, so the journal holds no update, just the first run's
    // exit before the second run's enter.
    animator->SetTrigger(APPEAR_ID);
    cell->SetActive(false);
    EXPECT_EQ(lines, (std::vector<std::string>{"enter Appear", "exit Appear", "enter Appear", "exit Appear"}))
        << "a restart ends the clip first; disabling cuts it short";

    lines.clear();
    SceneObject& copy = SceneObject::Instantiate(*cell, *canvasObject);
    // The source cell was disabled above. The copy has to be active before its trigger, because an
    // inactive animator drops triggers.
    copy.SetActive(true);
    Animator& copied = *copy.GetComponent<Animator>();
    // An assertion rather than an expectation, since the next line indexes the first element.
    ASSERT_EQ(copied.GetBehaviours().size(), 1u);
    EXPECT_NE(copied.GetBehaviours()[0], animator->GetBehaviours()[0]) << "a copy has its own behaviours";
    copied.SetTrigger(APPEAR_ID);
    copy.SetActive(false);
    EXPECT_EQ(lines, (std::vector<std::string>{"enter Appear", "exit Appear"}));
}

// One malformed clip: the name becomes the test's suffix, and the message is the part of the error
// text that must appear.
struct BadClip {
    const char* name;
    const char* json;
    const char* message;
};

class AnimationClipErrorTest : public ::testing::TestWithParam<BadClip> {};

TEST_P(AnimationClipErrorTest, MalformedClipsAreRejectedWithWhereAndWhat) {
    try {
        AnimationClip::FromJson(nlohmann::json::parse(GetParam().json), "templates/item_cell.json");
        // Reached when FromJson accepts the clip. FAIL returns from the test, and an exception of
        // another type is not caught here, so it fails the test too.
        FAIL() << "no error";
    } catch (const std::invalid_argument& error) {
        EXPECT_THAT(error.what(), HasSubstr("templates/item_cell.json"));
        EXPECT_THAT(error.what(), HasSubstr(GetParam().message));
    }
}

// Each case breaks a single rule, so the message can be tied to it. Tracks and keys are counted
// from 0: "key 1" is the second key, whose 0.1 s falls before 0.2 s. A single number is a valid
// scale, as in the clip at the top, but not a valid position.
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
