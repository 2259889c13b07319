/*
 * Calls RunDailyCommand inside the test process, with string streams in place of the two output
 * streams, on the content folder named at build time. Whole outputs are compared: one date run
 * twice must give equal text and the next day a different one. A level number past the list must
 * end with 1 and a message.
 */
#include "cli/daily_command.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

struct DailyRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// `date` must be a day that Parse accepts, because its result is dereferenced directly.
DailyRun RunDaily(const char* date, int levelNum) {
    std::ostringstream out;
    std::ostringstream err;
    DailyRun run;
    run.exitCode =
        RunDailyCommand(PANTRYLAB_CONTENT_DIR, *Game::Daily::CalendarDate::Parse(date), levelNum, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

TEST(DailyCommand, PrintsTheSameLevelAndPlanForTheSameDate) {
    const DailyRun first = RunDaily("2027-01-01", 1);
    const DailyRun again = RunDaily("2027-01-01", 1);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.out, again.out);
    EXPECT_NE(first.out.find("daily dish 2027-01-01"), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("\ngoals: "), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("\nstart: "), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("\n  1. "), std::string::npos) << first.out;
    EXPECT_NE(RunDaily("2027-01-02", 1).out, first.out);
}

TEST(DailyCommand, ALevelBeyondTheListIsAnError) {
    const DailyRun run = RunDaily("2027-01-01", 100000);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("--level 100000 is not a level"), std::string::npos) << run.err;
}

}  // namespace
