#pragma once

#include "app/testable.h"
#include "platform/injection/lifecycle.h"
#include "platform/input/input.h"

namespace Game::Tools {

// A developer hook: every frame in which the space key went down it runs its target's Test() and
// writes a non-empty result to the log. The scene scope does not register one in the shipped game.
class UniversalTester final : public Platform::ITickable {
public:
    // Throws std::invalid_argument "Universal tester has no target to test" without a target. Both
    // must outlive the tester.
    UniversalTester(ITestable* testable, const Platform::Input& input);

    void Tick() override;

private:
    ITestable* _testable;
    const Platform::Input& _input;
};

}  // namespace Game::Tools
