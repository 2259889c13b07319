/*
 * Raises level events on a messenger and checks what the level analytics make of them: numbers,
 * attempts and times. LevelAnalytics is given no controller, yet its events reach the service of
 * the run that is alive, so a run must exist whenever an event is raised. Attempts are kept in the
 * store and outlive a restart, while the start time belongs to one LevelScope.
 */
#include "analytics/level_analytics.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "analytics/analytics_test_support.h"
#include "game/events/level_messenger.h"

namespace Game::Analytics {
namespace {

using Events::Level::LevelCompletedEvent;
using Events::Level::LevelMessenger;
using Events::Level::LevelStartedEvent;
using Testing::AnalyticsRun;
using Testing::FakeAnalyticsService;

// One level's scope: a messenger and the level analytics on it, over the run's store and clock.
struct LevelScope {
    // The analytics listen to the messenger, so it is declared first and destroyed last, and
    // Dispose ends the listening while both still exist.
    LevelScope(Platform::IPreferenceStore& store, const Platform::Clock& clock)
        : analytics(messenger, store, clock) {}
    ~LevelScope() { analytics.Dispose(); }

    LevelMessenger messenger;
    LevelAnalytics analytics;
};

struct LevelAnalyticsFixture : ::testing::Test {
    Platform::FrameLoop loop;
    Platform::MemoryPreferenceStore store;
    // Being optional lets a test end the run and go on without one. The store and the loop stay,
    // so saved values and the clock carry on.
    std::optional<AnalyticsRun> run{std::in_place, store, loop};

    const std::vector<FakeAnalyticsService::Event>& Sent() const { return run->service.events; }
    // The new run has a new, empty service: Sent() starts again at index 0, and references taken
    // from it earlier are no longer valid.
    void Restart() {
        run.reset();
        run.emplace(store, loop);
    }
};

TEST_F(LevelAnalyticsFixture, AStartAndACompletionReportTheLevelTheAttemptAndTheTime) {
    LevelScope level(store, loop.GetClock());
    // Half a second passes before the start, so the expected 0.5 shows that time runs from the
    // start event and not from launch, which would give 1.0.
    loop.Step(0.5f);
    level.messenger.RaiseEvent(LevelStartedEvent(1));
    loop.Step(0.25f);
    loop.Step(0.25f);
    level.messenger.RaiseEvent(LevelCompletedEvent(nullptr, 1));
    EXPECT_EQ(Sent(),
              (std::vector<FakeAnalyticsService::Event>{
                  {"Level_start", {{"level_num", 1}, {"mode", "level_general"}, {"attempt", 1}}, true},
                  {"Level_finish", {{"level_num", 1}, {"time", 0.5f}}, true},
              }));
}

TEST_F(LevelAnalyticsFixture, StartsWithoutACompletionCountAcrossRestarts) {
    {
        LevelScope level(store, loop.GetClock());
        level.messenger.RaiseEvent(LevelStartedEvent(3));
    }
    Restart();
    {
        LevelScope level(store, loop.GetClock());
        level.messenger.RaiseEvent(LevelStartedEvent(3));
        // The first run left one unfinished try of level 3 in the store, so this start is attempt
        // 2. The completion then sets the count to 0, and level 4 begins at attempt 1.
        EXPECT_EQ(*Sent().at(0).parameters.Find("attempt"), Platform::AnalyticsValue(2));
        level.messenger.RaiseEvent(LevelCompletedEvent(nullptr, 3));
    }
    EXPECT_EQ(store.GetInt(LevelAnalytics::LAST_LEVEL_TRIES, -1), 0);
    Restart();
    LevelScope level(store, loop.GetClock());
    level.messenger.RaiseEvent(LevelStartedEvent(4));
    EXPECT_EQ(*Sent().at(0).parameters.Find("attempt"), Platform::AnalyticsValue(1));
}

TEST_F(LevelAnalyticsFixture, ALaterLevelOfTheRunFinishesWithoutAStartAndTimesFromLaunch) {
    {
        LevelScope first(store, loop.GetClock());
        first.messenger.RaiseEvent(LevelStartedEvent(1));
        first.messenger.RaiseEvent(LevelCompletedEvent(nullptr, 1));
    }
    for (int i = 0; i < 4; ++i) {
        loop.Step(0.5f);
    }
    LevelScope second(store, loop.GetClock());
    // This scope never saw a start, so it reports the time on the loop's clock: four steps of 0.5
    // make 2.0.
    second.messenger.RaiseEvent(LevelCompletedEvent(nullptr, 2));
    EXPECT_EQ(run->service.Names(),
              (std::vector<std::string>{"Level_start", "Level_finish", "Level_finish"}));
    EXPECT_EQ(Sent().back().parameters, (Platform::AnalyticsParameters{{"level_num", 2}, {"time", 2.0f}}));
}

TEST_F(LevelAnalyticsFixture, AfterDisposalNoEventIsHeardAndWithoutAControllerAnEventIsAnError) {
    LevelMessenger messenger;
    LevelAnalytics analytics(messenger, store, loop.GetClock());
    analytics.Dispose();
    // Disposing twice is allowed and changes nothing.
    analytics.Dispose();
    messenger.RaiseEvent(LevelStartedEvent(1));
    EXPECT_TRUE(Sent().empty());

    run.reset();
    LevelScope orphan(store, loop.GetClock());
    // The error comes out of RaiseEvent itself, so whoever raises a level event without a live
    // controller gets the exception.
    EXPECT_THROW(orphan.messenger.RaiseEvent(LevelStartedEvent(1)), std::logic_error);
}

}  // namespace
}  // namespace Game::Analytics
