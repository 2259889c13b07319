/*
 * Runs one target's check on demand: Tick polls the space key and passes the returned text to the
 * log.
 */
#include "app/universal_tester.h"

#include <stdexcept>
#include <string>

#include "platform/core/log.h"

namespace Game::Tools {

UniversalTester::UniversalTester(ITestable* testable, const Platform::Input& input)
    : _testable(testable), _input(input) {
    // Refusing null here lets Tick call the target without a check.
    if (_testable == nullptr) {
        throw std::invalid_argument("Universal tester has no target to test");
    }
}

void UniversalTester::Tick() {
    if (!_input.GetKeyDown(Platform::KeyCode::Space)) {
        return;
    }
    std::string result = _testable->Test();
    if (!result.empty()) {
        Platform::Log::Info(result);
    }
}

}  // namespace Game::Tools
