/*
 * Drives the state machine with small states that write their enter, exit and dispose calls into a
 * shared journal, so a test can compare the exact order of calls and the active flag during each.
 * States are registered as a set, one object per class, and a transition names the class it wants.
 * The tests cover plain, self and nested transitions, unknown and duplicate classes, replacing the
 * set, and disposal. Tests clear the journal after their setup so that the expected lines hold
 * just the step under test.
 */
#include "toolkit/state_machines/state_machine.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/log.h"

namespace Tarnel::StateMachines {
namespace {

// States keep a raw pointer to the journal, so it is declared before the machine that owns them
// and outlives it.
struct Journal {
    std::vector<std::string> lines;
};

// The common base of the test machine's states; it writes each call into a journal.
class TestState : public State<TestState> {
public:
    TestState(std::string name, Journal* journal) : _name(std::move(name)), _journal(journal) {}

    const std::string& Name() const { return _name; }
    // This and Owner make the base class's view of a state readable from the tests.
    bool IsActive() const { return Active(); }
    Machine* Owner() const { return StateMachine(); }
    std::any lastArg;

    void Dispose() override { _journal->lines.push_back(_name + ".Dispose"); }

protected:
    void OnEnter(TestState* prevState, const std::any& arg) override {
        lastArg = arg;
        // Records the flag as it stands during the call, which shows whether the machine switches
        // it before or after calling the state.
        _journal->lines.push_back(_name + ".OnEnter(" + NameOf(prevState) +
                                  ") active=" + (Active() ? "1" : "0"));
    }
    void OnExit(TestState* nextState) override {
        _journal->lines.push_back(_name + ".OnExit(" + NameOf(nextState) +
                                  ") active=" + (Active() ? "1" : "0"));
    }

private:
    // The first transition has no previous state, so null is an ordinary input here.
    static std::string NameOf(const TestState* state) { return state == nullptr ? "none" : state->Name(); }

    std::string _name;
    Journal* _journal;
};

class IdleState final : public TestState {
public:
    using TestState::TestState;
};
class RunState final : public TestState {
public:
    using TestState::TestState;
};
// Moves on to Idle as soon as it is entered.
class BounceState final : public TestState {
public:
    using TestState::TestState;

protected:
    void OnEnter(TestState* prevState, const std::any& arg) override {
        TestState::OnEnter(prevState, arg);
        // Starts a second transition while the first is still inside its SetState call, so the
        // machine must already treat this state as current.
        StateMachine()->SetState<IdleState>();
    }
};
// Left out of Register on purpose, to stand for a class the machine does not know.
class UnregisteredState final : public TestState {
public:
    using TestState::TestState;
};

class StateMachineTest : public ::testing::Test {
protected:
    void SetUp() override { Register(true); }

    // Replaces the whole set. The suffix tells the new objects from earlier ones of the same
    // classes, such as Run2 from Run.
    void Register(bool showErrors, const std::string& suffix = "") {
        std::vector<std::unique_ptr<TestState>> states;
        states.push_back(std::make_unique<IdleState>("Idle" + suffix, &journal));
        states.push_back(std::make_unique<RunState>("Run" + suffix, &journal));
        states.push_back(std::make_unique<BounceState>("Bounce" + suffix, &journal));
        machine.SetStates(std::move(states), showErrors);
    }

    Journal journal;
    StateMachine<TestState> machine;
    Platform::CaptureLogSink log;
};

TEST_F(StateMachineTest, TheFirstTransitionExitsNothingAndPassesNoPreviousState) {
    EXPECT_EQ(machine.CurrentState(), nullptr);
    // The argument travels as std::any and must be read back as the exact type stored. A bare
    // literal would be held as const char*, and the any_cast to std::string below would throw.
    machine.SetState<IdleState>(std::string("hello"));
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"Idle.OnEnter(none) active=1"}));
    ASSERT_NE(machine.CurrentState(), nullptr);
    EXPECT_EQ(machine.CurrentState()->Name(), "Idle");
    EXPECT_EQ(std::any_cast<std::string>(machine.CurrentState()->lastArg), "hello");
    EXPECT_EQ(machine.CurrentState()->Owner(), &machine);
}

TEST_F(StateMachineTest, ATransitionExitsTheOldStateBeforeEnteringTheNew) {
    machine.SetState<IdleState>();
    TestState* idle = machine.CurrentState();
    journal.lines.clear();
    machine.SetState<RunState>(7);
    // The old state is already inactive when its OnExit runs, and the new one is already active
    // when its OnEnter runs.
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"Idle.OnExit(Run) active=0", "Run.OnEnter(Idle) active=1"}));
    EXPECT_FALSE(idle->IsActive());
    EXPECT_TRUE(machine.CurrentState()->IsActive());
    EXPECT_EQ(std::any_cast<int>(machine.CurrentState()->lastArg), 7);
}

// The journal and errorLines fields are what the second transition should produce; the lines of
// the first are cleared away before it.
struct SelfTransitionCase {
    std::string name;
    bool showErrors;
    bool allowTransitionToSelf;
    std::vector<std::string> journal;
    int errorLines;
};

void PrintTo(const SelfTransitionCase& c, std::ostream* out) {
    *out << c.name;
}

class SelfTransition : public StateMachineTest, public ::testing::WithParamInterface<SelfTransitionCase> {};

TEST_P(SelfTransition, HappensOnlyWhenAllowed) {
    const SelfTransitionCase& param = GetParam();
    // SetUp has registered a set with errors shown; this replaces it with the setting under test,
    // and the dispose lines that causes are cleared below.
    Register(param.showErrors);
    machine.SetState<IdleState>();
    TestState* idle = machine.CurrentState();
    journal.lines.clear();
    log.Clear();

    // The empty braces are an empty argument, needed to reach the second parameter.
    machine.SetState<IdleState>({}, param.allowTransitionToSelf);
    EXPECT_EQ(journal.lines, param.journal);
    EXPECT_EQ(machine.CurrentState(), idle);
    EXPECT_TRUE(idle->IsActive());
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), param.errorLines);
    // The quiet refusal logs nothing, so there is no message to compare in that case.
    if (param.errorLines > 0) {
        EXPECT_EQ(log.Entries().back().message,
                  "Trying to change state from IdleState to the same(IdleState)");
    }
}

// An allowed self transition runs the full exit and enter pair on the same object. The names
// become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    StateMachine, SelfTransition,
    ::testing::Values(
        SelfTransitionCase{"RefusedAndLogged", true, false, {}, 1},
        SelfTransitionCase{"RefusedQuietly", false, false, {}, 0},
        SelfTransitionCase{
            "Allowed", true, true, {"Idle.OnExit(Idle) active=0", "Idle.OnEnter(Idle) active=1"}, 0}),
    [](const ::testing::TestParamInfo<SelfTransitionCase>& info) { return info.param.name; });

TEST_F(StateMachineTest, AnUnregisteredClassRaisesAndChangesNothing) {
    machine.SetState<RunState>();
    // Caught by hand rather than with EXPECT_THROW because the message is compared too.
    try {
        machine.SetState<UnregisteredState>();
        FAIL() << "expected an exception";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "Unknown state with type UnregisteredState");
    }
    // The unknown class is detected before the current state is left, so a failed call leaves Run
    // current and active.
    EXPECT_EQ(machine.CurrentState()->Name(), "Run");
    EXPECT_TRUE(machine.CurrentState()->IsActive());
}

TEST_F(StateMachineTest, SettingStatesAgainDisposesTheFirstSet) {
    machine.SetState<RunState>();
    journal.lines.clear();
    Register(true, "2");
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"Idle.Dispose", "Run.Dispose", "Bounce.Dispose"}));

    // The old current state stays current until the next transition leaves it.
    EXPECT_EQ(machine.CurrentState()->Name(), "Run");
    journal.lines.clear();
    // Both ends are RunState objects, the disposed Run and its replacement Run2. The old object
    // must still be alive to receive OnExit.
    machine.SetState<RunState>();
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"Run.OnExit(Run2) active=0", "Run2.OnEnter(Run) active=1"}));
}

TEST_F(StateMachineTest, ANestedTransitionFromOnEnterRunsToCompletion) {
    machine.SetState<RunState>();
    journal.lines.clear();
    machine.SetState<BounceState>();
    // The outer call exits Run and enters Bounce; the inner call made from that OnEnter exits
    // Bounce and enters Idle. When the outer call resumes it must not set Bounce as current again.
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"Run.OnExit(Bounce) active=0", "Bounce.OnEnter(Run) active=1",
                                        "Bounce.OnExit(Idle) active=0", "Idle.OnEnter(Bounce) active=1"}));
    EXPECT_EQ(machine.CurrentState()->Name(), "Idle");
}

TEST_F(StateMachineTest, DisposingTheMachineDisposesItsStatesOnce) {
    journal.lines.clear();
    machine.Dispose();
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"Idle.Dispose", "Run.Dispose", "Bounce.Dispose"}));
    // A second Dispose is harmless and adds no lines, so the count stays at three.
    machine.Dispose();
    EXPECT_EQ(journal.lines.size(), 3u);
}

TEST(StateMachine, TwoStatesOfOneClassAreRefusedAtTheSecond) {
    Journal journal;
    StateMachine<TestState> machine;
    std::vector<std::unique_ptr<TestState>> states;
    states.push_back(std::make_unique<IdleState>("first", &journal));
    states.push_back(std::make_unique<IdleState>("second", &journal));
    // The exception comes at the second object, after the first was accepted, so the machine can
    // still be used with the first.
    EXPECT_THROW(machine.SetStates(std::move(states), true), std::invalid_argument);
    machine.SetState<IdleState>();
    EXPECT_EQ(machine.CurrentState()->Name(), "first");
}

TEST(StateMachine, LogWritesOnlyInDebug) {
    Platform::CaptureLogSink log;
    StateMachine<TestState> quiet;
    StateMachine<TestState> debug(true);
    quiet.Log("quiet line");
    debug.Log("debug line");
    EXPECT_FALSE(log.Contains("quiet line"));
    EXPECT_TRUE(log.Contains("debug line", Platform::LogLevel::Info));
}

}  // namespace
}  // namespace Tarnel::StateMachines
