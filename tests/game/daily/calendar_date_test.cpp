/*
 * Checks strict parsing of date text with an exact round trip, day arithmetic across month, year
 * and leap-day borders, and the step from a clock's instant to a local date.
 */
#include "game/daily/calendar_date.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

namespace Game::Daily {
namespace {

TEST(CalendarDate, ParsesOnlyRealDaysAndPrintsThemBack) {
    for (const char* text : {"2027-01-01", "2024-02-29", "1970-01-01", "0001-01-01", "9999-12-31"}) {
        const std::optional<CalendarDate> date = CalendarDate::Parse(text);
        ASSERT_TRUE(date) << text;
        EXPECT_EQ(date->ToString(), text);
    }
    // The list mixes days that do not exist, such as February 29 in 2027, with text of the wrong
    // shape: a missing zero, other separators, a short year, a trailing character and a sign.
    for (const char* text : {"2027-02-29", "2027-13-01", "2027-00-10", "2027-01-32", "0000-01-01",
                             "2027-1-01", "2027/01/01", "27-01-01", "2027-01-01x", "", "+027-01-01"}) {
        EXPECT_FALSE(CalendarDate::Parse(text)) << text;
    }
}

TEST(CalendarDate, DaysFollowEachOtherAcrossMonthsYearsAndLeapDays) {
    // Day numbers count from 1970-01-01, which is day 0.
    EXPECT_EQ(CalendarDate(1970, 1, 1).DayNumber(), 0);
    EXPECT_EQ(CalendarDate(2024, 2, 28).AddDays(1).ToString(), "2024-02-29");
    EXPECT_EQ(CalendarDate(2023, 2, 28).AddDays(1).ToString(), "2023-03-01");
    EXPECT_EQ(CalendarDate(2026, 12, 31).AddDays(1), CalendarDate(2027, 1, 1));
    // Century years differ: 2000 is divisible by 400 and has a February 29, while 1900 is not and
    // goes from February 28 to March 1.
    EXPECT_EQ(CalendarDate(2000, 3, 1).AddDays(-1).ToString(), "2000-02-29");
    EXPECT_EQ(CalendarDate(1900, 3, 1).AddDays(-1).ToString(), "1900-02-28");
}

TEST(CalendarDate, TodayIsTheLocalDateOfTheClock) {
    Platform::Clock clock;
    // 2027-01-01 23:30 UTC, which is already 2027-01-02 two hours east of Greenwich.
    const auto instant =
        std::chrono::sys_days(std::chrono::year(2027) / 1 / 1) + std::chrono::minutes(23 * 60 + 30);
    clock.SetWallClock([instant] { return Platform::Clock::TimePoint(instant); });
    clock.SetFixedUtcOffset(std::chrono::hours(0));
    EXPECT_EQ(CalendarDate::Today(clock).ToString(), "2027-01-01");
    // The instant stays the same and just the offset changes: 23:30 plus two hours is 01:30 on the
    // next day.
    clock.SetFixedUtcOffset(std::chrono::hours(2));
    EXPECT_EQ(CalendarDate::Today(clock).ToString(), "2027-01-02");
}

}  // namespace
}  // namespace Game::Daily
