/*
 * Plays the two special modes, the daily dish and the free kitchen, and checks the start and
 * finish events of each. The profile must be in the special mode before SpecialLevelAnalytics is
 * made, as the mode decides which events are sent. No LevelStartedEvent is raised: the start
 * report comes without one, and a completion on the messenger brings the finish.
 */
#include "analytics/special_level_analytics.h"

#include <gtest/gtest.h>

#include <chrono>

#include "analytics/analytics_test_support.h"
#include "game/settings/content_loader.h"

namespace Game::Analytics {
namespace {

using Testing::FakeAnalyticsService;

// The clock stands at noon on 1 January 2027 with no UTC offset, so the local date is plainly
// 2027-01-01. It is set after the members are built, so the daily dish must read the date later
// than its construction.
struct SpecialLevelAnalyticsFixture : ::testing::Test {
    SpecialLevelAnalyticsFixture() {
        const auto noon = std::chrono::sys_days(std::chrono::year(2027) / 1 / 1) + std::chrono::hours(12);
        loop.GetClock().SetWallClock([noon] { return Platform::Clock::TimePoint(noon); });
        loop.GetClock().SetFixedUtcOffset(std::chrono::hours(0));
    }

    Platform::FrameLoop loop;
    Platform::MemoryPreferenceStore store;
    Testing::AnalyticsRun run{store, loop};
    Settings::GameContent content = Settings::ContentLoader::Load(PANTRYLAB_CONTENT_DIR);
    Misc::PlayerProfile profile{content.levels, store};
    Daily::DailyDish dailyDish{content, store, loop.GetClock()};
    Events::Level::LevelMessenger messenger;
};

TEST_F(SpecialLevelAnalyticsFixture, TheDailyDishReportsItsDayLevelStreakAndTime) {
    // The last dish was done the day before, so the streak of 4 is still alive: the start reports
    // 4 and the finish 5. The two steps of 0.5 give the time of 1.0.
    store.SetString(Daily::DailyDishProgress::LAST_DONE_KEY, "2026-12-31");
    store.SetInt(Daily::DailyDishProgress::STREAK_KEY, 4);
    ASSERT_TRUE(dailyDish.Start(profile));
    SpecialLevelAnalytics analytics(messenger, profile, &dailyDish, loop.GetClock());
    loop.Step(0.5f);
    loop.Step(0.5f);
    messenger.RaiseEvent(
        Events::Level::LevelCompletedEvent(profile.CurrentLevel(), profile.CurrentLevelNum()));
    analytics.Dispose();
    EXPECT_EQ(run.service.events,
              (std::vector<FakeAnalyticsService::Event>{
                  {"Daily_dish_start", {{"date", "2027-01-01"}, {"level_num", 1}, {"streak", 4}}, true},
                  {"Daily_dish_finish", {{"date", "2027-01-01"}, {"time", 1.0f}, {"streak", 5}}, true},
              }));
}

TEST_F(SpecialLevelAnalyticsFixture, TheFreeKitchenReportsItsGoals) {
    // "goals" is the size of the first list, bread and popcorn, so it is 2; the four entries of
    // the second list are not counted. The daily dish is passed in as well, but the profile's mode
    // keeps its events out.
    profile.PlaySpecialLevel(Misc::PlayMode::FreeKitchen,
                             Settings::LevelSettings({"bread", "popcorn"}, {"flour", "corn", "oven", "pan"}));
    SpecialLevelAnalytics analytics(messenger, profile, &dailyDish, loop.GetClock());
    loop.Step(0.25f);
    messenger.RaiseEvent(
        Events::Level::LevelCompletedEvent(profile.CurrentLevel(), profile.CurrentLevelNum()));
    analytics.Dispose();
    EXPECT_EQ(run.service.events, (std::vector<FakeAnalyticsService::Event>{
                                      {"Free_kitchen_start", {{"goals", 2}}, true},
                                      {"Free_kitchen_finish", {{"goals", 2}, {"time", 0.25f}}, true},
                                  }));
}

}  // namespace
}  // namespace Game::Analytics
