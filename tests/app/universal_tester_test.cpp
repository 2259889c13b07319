/*
 * Feeds key events to the tester frame by frame and checks when it calls its target and what it
 * logs. A frame in which Space went down runs the test once, and only a result with text is
 * logged. Construction without a target throws.
 */
#include "app/universal_tester.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/core/log.h"

namespace Game::Tools {
namespace {

class CountingTestable final : public ITestable {
public:
    std::string Test() override {
        ++calls;
        return result;
    }
    int calls = 0;
    std::string result;
};

TEST(UniversalTester, WithoutATargetItRefusesToExist) {
    Platform::Input input;
    try {
        UniversalTester tester(nullptr, input);
        FAIL() << "a tester without target was made";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Universal tester has no target to test");
    }
}

TEST(UniversalTester, RunsTheTestInFramesWhereSpaceWentDownAndLogsAResult) {
    struct Case {
        Platform::KeyCode key;
        std::string result;
        int expectedCalls;
        bool logged;
    };
    const Case cases[] = {
        {Platform::KeyCode::Space, "cooked 3 recipes", 1, true},
        {Platform::KeyCode::Space, "", 1, false},
        {Platform::KeyCode::Escape, "cooked 3 recipes", 0, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.result + " " + std::to_string(static_cast<int>(test.key)));
        Platform::Input input;
        CountingTestable testable;
        testable.result = test.result;
        UniversalTester tester(&testable, input);
        Platform::CaptureLogSink log;
        input.KeyDown(test.key);
        tester.Tick();
        // No key release is sent, so Space is still held in the second frame. The call count stays
        // at 1 only if the tester reacts to the key going down, not to its being held.
        input.NewFrame();
        tester.Tick();
        EXPECT_EQ(testable.calls, test.expectedCalls);
        EXPECT_EQ(log.Entries().size(), test.logged ? 1u : 0u);
        if (test.logged) {
            EXPECT_EQ(log.Entries()[0].message, test.result);
        }
    }
}

}  // namespace
}  // namespace Game::Tools
