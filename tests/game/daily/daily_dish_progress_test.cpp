/*
 * Checks how consecutive days are counted and kept in a preference store. MarkDone stores the last
 * day and the streak under two keys, and IsDone and Streak answer by comparing the day asked about
 * with that stored day.
 */
#include "game/daily/daily_dish_progress.h"

#include <gtest/gtest.h>

#include "platform/storage/memory_preference_store.h"

namespace Game::Daily {
namespace {

TEST(DailyDishProgress, TheStreakGrowsOnConsecutiveDaysAndStartsAgainAfterAGap) {
    Platform::MemoryPreferenceStore preferences;
    DailyDishProgress progress(preferences);
    const CalendarDate first(2027, 2, 27);
    EXPECT_FALSE(progress.IsDone(first));
    EXPECT_EQ(progress.Streak(first), 0);

    EXPECT_EQ(progress.MarkDone(first), 1);
    EXPECT_TRUE(progress.IsDone(first));
    EXPECT_EQ(progress.MarkDone(first), 1);  // the same day twice counts once
    EXPECT_EQ(progress.MarkDone(first.AddDays(1)), 2);
    // 2027 has no February 29, so two days after February 27 is March 1.
    EXPECT_EQ(progress.MarkDone(first.AddDays(2)), 3);  // across the end of February
    EXPECT_EQ(preferences.GetString("dailyDishLastDone", ""), "2027-03-01");
    EXPECT_EQ(preferences.GetInt("dailyDishStreak", 0), 3);

    // The next day the streak still shows, not done yet; a day later it is broken.
    EXPECT_FALSE(progress.IsDone(first.AddDays(3)));
    EXPECT_EQ(progress.Streak(first.AddDays(3)), 3);
    // The last day done is March 1. Asked on March 2 the streak of 3 can still be continued; on
    // March 3 a whole day has been missed, so it reads 0 and the next MarkDone gives 1, not 4.
    EXPECT_EQ(progress.Streak(first.AddDays(4)), 0);
    EXPECT_EQ(progress.MarkDone(first.AddDays(4)), 1);
}

TEST(DailyDishProgress, AStoredDayThatIsNoDateCountsAsNeverDoneAndIsReplaced) {
    Platform::MemoryPreferenceStore preferences;
    preferences.SetString("dailyDishLastDone", "yesterday");
    // The stored count means nothing without a valid day, so 40 is ignored and counting starts
    // again at 1.
    preferences.SetInt("dailyDishStreak", 40);
    DailyDishProgress progress(preferences);
    const CalendarDate today(2027, 1, 1);
    EXPECT_FALSE(progress.IsDone(today));
    EXPECT_EQ(progress.Streak(today), 0);
    EXPECT_EQ(progress.MarkDone(today), 1);
    EXPECT_EQ(preferences.GetString("dailyDishLastDone", ""), "2027-01-01");
}

}  // namespace
}  // namespace Game::Daily
