/*
 * Checks that state behaviours attached to an animator are injected with their object, and
 * injected again after the object is disabled and enabled. A behaviour writes its name to a
 * journal resolved from the container, so the journal shows who was injected, how often and in
 * what order. The fixture drives a scene by hand through a frame loop and clears the journal after
 * the first injection, so its tests see only the later ones. Switching the panel between calls to
 * Frames places each enabling exactly between two frames.
 */
#include "toolkit/injection/animator_state_auto_reinjecter.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/frame_loop.h"
#include "platform/scene/scene_manager.h"

namespace Tarnel::Injection {
namespace {

struct Journal {
    std::vector<std::string> lines;
};

// A state behaviour that notes, in the journal it is given, each injection it receives.
class NotingBehaviour final : public Platform::AnimatorStateBehaviour, public Platform::IInjectable {
public:
    explicit NotingBehaviour(std::string name) : _name(std::move(name)) {}
    // The copy keeps the name, so a clone writes the same journal line as its source.
    std::unique_ptr<Platform::AnimatorStateBehaviour> Clone() const override {
        return std::make_unique<NotingBehaviour>(*this);
    }
    void InjectFrom(const Platform::DiContainer& container) override {
        // The journal is looked up on each injection and not stored, so the line goes to whatever
        // journal the given container supplies.
        container.Resolve<Journal>().lines.push_back(_name);
    }

private:
    std::string _name;
};

// A panel with a two-clip animator, a behaviour on each clip and the re-injecter, in a scene stepped by
// a real frame loop. Its injection is the scene's first one.
class AnimatorStateAutoReinjecterTest : public ::testing::Test {
public:
    AnimatorStateAutoReinjecterTest() {
        container.BindInstance(journal);
        container.BindInstance(loop.GetScheduler());
        // Both hooks capture this fixture. The scenes receive no update or end of frame except
        // through them, so they must stay held for as long as the loop is stepped.
        updateHook = loop.Add(Platform::FramePhase::Update, [this](float delta) { scenes.Update(delta); });
        endHook = loop.Add(Platform::FramePhase::EndOfFrame, [this](float) { scenes.EndOfFrame(); });

        panel = &scenes.CreateScene("Panels").CreateObject("Panel");
        auto& animator = panel->AddComponent<Platform::Animator>();
        animator.LoadClips(nlohmann::json::parse(R"([{"name": "Show", "duration": 0.2, "tracks": []},
                                                     {"name": "Hide", "duration": 0.2, "tracks": []}])"),
                           "test");
        // Hide is attached before Show although the clips are listed the other way round. This
        // lets a test tell the order of attaching from the order of clips.
        animator.AddBehaviour("Hide", std::make_unique<NotingBehaviour>("hide"));
        animator.AddBehaviour("Show", std::make_unique<NotingBehaviour>("show"));
        reinjecter = &panel->AddComponent<AnimatorStateAutoReinjecter>();
        // Injection comes after all components and behaviours are in place, so that it reaches
        // them all.
        container.InjectGameObject(*panel);
        // Drops the lines of the injection just made; without this the tests could not tell a
        // repeated injection from the first.
        journal.lines.clear();
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            loop.Step(Platform::FrameLoop::FIXED_DELTA);
        }
    }

    Platform::FrameLoop loop;
    Platform::SceneManager scenes;
    Platform::DiContainer container;
    Journal journal;
    // The hooks are declared after the loop and the scenes, so they are destroyed before both.
    // Keep that order, since their callbacks use the scenes.
    Platform::FrameHook updateHook;
    Platform::FrameHook endHook;
    Platform::SceneObject* panel = nullptr;
    AnimatorStateAutoReinjecter* reinjecter = nullptr;
};

TEST(AnimatorStateInjection, InjectingTheObjectServesTheAnimatorsBehavioursInAttachOrder) {
    Platform::DiContainer container;
    Journal journal;
    container.BindInstance(journal);
    Platform::SceneObject panel("Panel");
    auto& animator = panel.AddComponent<Platform::Animator>();
    animator.LoadClips(nlohmann::json::parse(R"([{"name": "Show", "duration": 0.2, "tracks": []}])"), "test");
    animator.AddBehaviour("Show", std::make_unique<NotingBehaviour>("first"));
    animator.AddBehaviour("Show", std::make_unique<NotingBehaviour>("second"));

    container.InjectGameObject(panel);

    EXPECT_EQ(journal.lines, (std::vector<std::string>{"first", "second"}));
    // No clip is called Vanish, so attaching a behaviour to it is refused with an exception.
    EXPECT_THROW(animator.AddBehaviour("Vanish", std::make_unique<NotingBehaviour>("x")),
                 std::invalid_argument);
}

TEST_F(AnimatorStateAutoReinjecterTest,
       TheFirstEnablingDoesNothingAndEachLaterOneReinjectsAtTheEndOfTheNextFrame) {
    Frames(3);
    EXPECT_TRUE(journal.lines.empty()) << "the scene's injection served the behaviours already";

    // The second round shows that the mechanism is ready again after use and does not fire just
    // once.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        journal.lines.clear();
        panel->SetActive(false);
        Frames(1);
        // One frame spent disabled is enough for the component to report that a restart is due on
        // the next enabling.
        EXPECT_TRUE(reinjecter->RestartPresent());
        panel->SetActive(true);
        EXPECT_TRUE(journal.lines.empty());
        // The enabling happened between frames: the first frame after it is the "next" one.
        bool injectedBeforeItsEnd = true;
        // The probe runs in the Render phase, before the end of the frame. Its flag starts as
        // true, so the check below also fails if the probe never runs.
        const Platform::FrameHook probe = loop.Add(
            Platform::FramePhase::Render, [&](float) { injectedBeforeItsEnd = !journal.lines.empty(); });
        Frames(1);
        // Read the flag before stepping further: the probe stays registered during the next frames
        // and would set it to true, as the journal is filled by then.
        EXPECT_FALSE(injectedBeforeItsEnd) << "nothing before the end of the frame";
        EXPECT_EQ(journal.lines, (std::vector<std::string>{"hide", "show"})) << "in the animator's order";
        Frames(3);
        EXPECT_EQ(journal.lines.size(), 2u) << "once per enabling";
    }
}

TEST_F(AnimatorStateAutoReinjecterTest,
       DisablingOrDestroyingBeforeTheEndOfTheNextFrameCancelsTheReinjection) {
    // No frame runs between these three switches, so the request made by the enabling is still
    // waiting when the last one disables the panel again.
    panel->SetActive(false);
    panel->SetActive(true);
    panel->SetActive(false);
    Frames(2);
    EXPECT_TRUE(journal.lines.empty()) << "disabled again while waiting";

    panel->SetActive(true);
    // The panel is not used after this call; only the journal, which belongs to the fixture, is
    // read.
    panel->Destroy();
    Frames(2);
    EXPECT_TRUE(journal.lines.empty()) << "destroyed while waiting";
}

}  // namespace
}  // namespace Tarnel::Injection
