/*
 * Checks the policy that decides when a level asks for an interstitial: around the result screen,
 * on return from the background, and after a time without touches. Level events, application
 * pauses and frame ticks go into the policy; its requests are read back from the log and its last
 * request time from the preference store. Two clocks are involved: the background delay compares
 * wall-clock times that the tests set by hand, while inactivity is counted on the frame loop's
 * game time. The manager may still refuse a request, so asking for an ad and showing one are
 * checked separately.
 */
#include "advertising/level_ad.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "advertising/ad_placements.h"
#include "advertising_fixture.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/storage/memory_preference_store.h"

namespace Game::Advertisement {
namespace {

using Advertising::ADPlacements;
using Advertising::Testing::AdvertisingWorld;
using Events::Level::AfterResultShowEvent;
using Events::Level::BeforeResultShowEvent;
using Lines = std::vector<std::string>;
using namespace std::chrono_literals;

// 2024-03-01 12:00:00 UTC.
const Platform::Clock::TimePoint START_WALL_TIME = Platform::Clock::TimePoint{} + 1'709'294'400s;

// The seven switches and thresholds of the policy.
struct PolicyRecords {
    Remote::RemoteConfigInt startLevel{"start_level", 1};
    Remote::RemoteConfigInt afterBackgroundDelay{"after_background_delay", 60};
    Remote::RemoteConfigInt inactivityDelay{"inactivity_delay", 20};
    Remote::RemoteConfigBool beforeResult{"before_result", true};
    Remote::RemoteConfigBool afterResult{"after_result", true};
    Remote::RemoteConfigBool afterBackground{"after_background", true};
    Remote::RemoteConfigBool inactivity{"inactivity", true};
    // Points at the records above by position, so the order must match RemoteValues, and this
    // object must not be copied or moved while a policy uses it.
    Settings::RemoteValues values{&startLevel,  &afterBackgroundDelay, &inactivityDelay, &beforeResult,
                                  &afterResult, &afterBackground,      &inactivity};

    void Fill(std::string_view json) {
        Platform::RemoteSettingsTable table = AdvertisingWorld::Settings(json);
        for (Remote::RemoteConfig* record : std::initializer_list<Remote::RemoteConfig*>{
                 &startLevel, &afterBackgroundDelay, &inactivityDelay, &beforeResult, &afterResult,
                 &afterBackground, &inactivity}) {
            // Keys missing from the JSON bring a record back to its default, so one case in a loop
            // does not inherit the switches of the case before it.
            record->Initialize(table, true);
        }
    }
};

class LevelAdTest : public ::testing::Test {
protected:
    LevelAdTest() {
        world.AddFake();
        world.StartManager();
        world.TakeCalls();
        wallTime = START_WALL_TIME;
        // The clock reads the member on each call, so a test moves wall time simply by assigning
        // to it. Running frames does not change it.
        clock().SetWallClock([this] { return wallTime; });
    }

    // Creates the level's policy with the given remote values and ticks it every frame.
    LevelAd& Start(std::string_view remoteValues = "{}") {
        // The records are filled before the policy is built from them. Calling Start again
        // replaces the policy, and the old one must stop listening, or the loops below would see
        // doubled requests.
        records.Fill(remoteValues);
        policy = std::make_unique<LevelAd>(messenger, records.values, preferences, clock(), input);
        // The hook looks up the policy at each tick, so it ticks whichever one is current.
        tick = world.loop.Add(Platform::FramePhase::Update, [this](float) { policy->Tick(); });
        return *policy;
    }
    // The placements the policy asked for so far (the "My ShowInterstitial(...)" lines), then forgets them.
    Lines TakeRequests() {
        // Reads the log rather than the mediator's calls, because requests the manager refuses are
        // logged too.
        Lines placements;
        const std::string prefix = "My ShowInterstitial(";
        for (const auto& entry : log.Entries()) {
            if (entry.message.starts_with(prefix)) {
                // The extra 1 drops the closing parenthesis. The prefix has 20 characters, so a
                // line of 22 leaves a placement of one.
                placements.push_back(
                    entry.message.substr(prefix.size(), entry.message.size() - prefix.size() - 1));
            }
        }
        log.Clear();
        return placements;
    }
    std::string Stored() const { return preferences.GetString(LevelAd::LAST_INTERSTITIAL_KEY, ""); }
    static std::string Encoded(Platform::Clock::TimePoint time) {
        // Converts to units of 100 ns since 1970. The fixture's start time of 1,709,294,400 s
        // becomes 17,092,944,000,000,000 such units.
        const auto ticks =
            std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(
                time.time_since_epoch())
                .count();
        // The constant moves the start of counting from 1970 to the one the stored form uses. For
        // the start time the sum is 638,448,912,000,000,000, the value used in the last test.
        return LevelAd::EncodeUtcTicks(621'355'968'000'000'000 + ticks);
    }
    // Sends the application to the background and back after `away` of wall-clock time.
    void LeaveAndReturn(std::chrono::seconds away) {
        // Only wall time moves while the application is paused. No frame runs, so the return
        // itself has to trigger the request.
        input.SetPaused(true);
        wallTime += away;
        input.SetPaused(false);
    }
    Platform::Clock& clock() { return world.loop.GetClock(); }

    AdvertisingWorld world;
    PolicyRecords records;
    Events::Level::LevelMessenger messenger;
    Platform::MemoryPreferenceStore preferences;
    Platform::Input input;
    Platform::CaptureLogSink log;
    Platform::Clock::TimePoint wallTime;
    // Declared after everything the policy refers to, so it is destroyed before them. The tick
    // hook comes last and goes first, so no tick can reach a dead policy.
    std::unique_ptr<LevelAd> policy;
    Platform::FrameHook tick;
};

// The start level is inclusive: with a value of 3, level 2 asks for nothing and level 3 asks at
// both moments. The two switches work independently of each other.
TEST_F(LevelAdTest, ResultTriggersFollowTheirSwitchesAndTheStartLevel) {
    struct Case {
        const char* values;
        int completedLevel;
        Lines expected;
    };
    const std::string before(ADPlacements::BEFORE_RESULT);
    const std::string after(ADPlacements::AFTER_RESULT);
    const Case cases[] = {
        {R"({"start_level": 3})", 2, {}},
        {R"({"start_level": 3})", 3, {before, after}},
        {R"({"start_level": 3})", 7, {before, after}},
        {R"({"before_result": false})", 1, {after}},
        {R"({"after_result": false})", 1, {before}},
        {R"({"before_result": false, "after_result": false})", 5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.values) + " level " + std::to_string(c.completedLevel));
        Start(c.values);
        messenger.RaiseEvent(BeforeResultShowEvent{c.completedLevel});
        messenger.RaiseEvent(AfterResultShowEvent{c.completedLevel});
        EXPECT_EQ(TakeRequests(), c.expected);
    }
}

// The before-result ad is on screen when the second event arrives. The policy asks anyway and logs
// its request, while the manager keeps it from the mediator, so the log shows two placements and
// the mediator one show.
TEST_F(LevelAdTest, AfterResultRequestIsRefusedByTheManagerWhileTheFirstInterstitialRuns) {
    Start(R"({"start_level": 3})");
    world.Run(1.0);
    messenger.RaiseEvent(BeforeResultShowEvent{3});
    EXPECT_EQ(world.TakeCalls(), (Lines{"HideBanner", "ShowInterstitial"}));
    world.manager->Mediator();
    auto* fake = dynamic_cast<Advertising::Testing::FakeMediator*>(world.manager->Mediator());
    fake->Shown().Raise();
    messenger.RaiseEvent(AfterResultShowEvent{3});
    EXPECT_TRUE(world.TakeCalls().empty());
    EXPECT_EQ(TakeRequests(),
              (Lines{std::string(ADPlacements::BEFORE_RESULT), std::string(ADPlacements::AFTER_RESULT)}));
    EXPECT_EQ(Stored(), Encoded(wallTime));  // renewed by the refused request too
}

// After 30 s the delay of 60 s has not passed, and the silent return leaves the stored time alone.
// Another 31 s makes 61 s, which triggers a request and renews the time. The next 59 s count from
// there and fall short.
TEST_F(LevelAdTest, ReturnFromTheBackgroundWaitsForTheDelaySinceTheLastRequest) {
    preferences.SetString(LevelAd::LAST_INTERSTITIAL_KEY, Encoded(wallTime));
    Start(R"({"after_background_delay": 60})");
    LeaveAndReturn(30s);
    EXPECT_TRUE(TakeRequests().empty());
    LeaveAndReturn(31s);  // 61 s after the stored request
    EXPECT_EQ(TakeRequests(), (Lines{std::string(ADPlacements::AFTER_BACKGROUND)}));
    EXPECT_EQ(Stored(), Encoded(wallTime));
    LeaveAndReturn(59s);  // counts from the renewed time
    EXPECT_TRUE(TakeRequests().empty());
}

TEST_F(LevelAdTest, BackgroundTriggerEdgeCases) {
    struct Case {
        const char* name;
        std::optional<std::string> stored;  // relative to the start wall time, or a raw text
        const char* values;
        std::chrono::seconds away;
        bool expected;
    };
    // With the one second spent away this makes 61 s, equal to that case's delay, so the limit
    // counts as reached.
    const std::string afterDelay = Encoded(START_WALL_TIME - 60s);
    // Ten seconds away still leaves the stored time 3590 s ahead, so the elapsed time is negative
    // and below the delay. An unreadable text, in contrast, is treated as if nothing had been
    // stored.
    const std::string future = Encoded(START_WALL_TIME + 1h);
    const Case cases[] = {
        {"fresh installation", std::nullopt, "{}", 1s, true},
        {"exactly the delay", afterDelay, R"({"after_background_delay": 61})", 1s, true},
        {"switch off", std::nullopt, R"({"after_background": false})", 1s, false},
        {"clock set back before the stored time", future, "{}", 10s, false},
        {"unreadable stored value", std::string("yesterday"), "{}", 1s, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wallTime = START_WALL_TIME;
        // A request made in the previous case has stored a time, which would otherwise hold back
        // the next one.
        preferences.DeleteAll();
        if (c.stored) {
            preferences.SetString(LevelAd::LAST_INTERSTITIAL_KEY, *c.stored);
        }
        Start(c.values);
        LeaveAndReturn(c.away);
        EXPECT_EQ(TakeRequests().size(), c.expected ? 1u : 0u);
    }
}

// Without touches the requests come at 200, 400 and 600 s. The next would be due at 800 s, but the
// touch seen at 700.5 s starts the count again and moves it to 900.5 s.
TEST_F(LevelAdTest, InactivityRequestsEveryDelayWithoutTouchesAndATouchRestartsTheCount) {
    world.Run(5.0);
    Start(R"({"inactivity_delay": 200})");
    // The clock already reads 5 s, so times are taken relative to the policy's creation; the count
    // must not start at zero game time.
    const double created = clock().Time();
    std::vector<double> requestTimes;
    auto runUntil = [&](double gameTime) {
        while (clock().Time() < created + gameTime - 1e-9) {
            world.loop.Step(0.5f);
            // The log is read after each frame, so a recorded time is that of the frame which made
            // the request.
            if (!TakeRequests().empty()) {
                requestTimes.push_back(clock().Time() - created);
            }
        }
    };
    runUntil(601.0);
    EXPECT_EQ(requestTimes, (std::vector<double>{200.0, 400.0, 600.0}));

    requestTimes.clear();
    runUntil(700.0);
    input.FingerDown(0, {10.0f, 10.0f});
    world.loop.Step(0.5f);  // the touch is seen at 700.5 s
    // Lifted before the next frame, so just one frame sees the touch and the new count starts at a
    // known time.
    input.FingerUp(0, {10.0f, 10.0f});
    runUntil(905.0);
    EXPECT_EQ(requestTimes, (std::vector<double>{900.5}));
}

// The larger of the remote delay and the floor applies, so 0, 20 and 179 behave alike. The check
// stops one second before the floor and then goes half a second past it.
TEST_F(LevelAdTest, RemoteInactivityDelaysBelowTheFloorWaitForTheFloor) {
    for (int remoteDelay : {0, 20, 179}) {
        SCOPED_TRACE(remoteDelay);
        Start(R"({"inactivity_delay": )" + std::to_string(remoteDelay) + "}");
        world.Run(LevelAd::MIN_INACTIVITY_DELAY - 1.0);
        EXPECT_TRUE(TakeRequests().empty());
        world.Run(1.5);
        EXPECT_EQ(TakeRequests(), (Lines{std::string(ADPlacements::INACTIVITY)}));
    }
}

// Visible time is 100 s before the pause and 99 s after it, 199 s in all, just under the delay of
// 200 s. The last 1.5 s passes it. The 500 hidden seconds don't count, and neither the pause nor
// the request on return restarts the count.
TEST_F(LevelAdTest, PausedApplicationMakesNoRequestAndItsHiddenTimeIsNotInactivity) {
    Start(R"({"inactivity_delay": 200, "start_level": 1, "after_background_delay": 0})");
    world.Run(100.0);
    input.SetPaused(true);
    // The frame time runs on here (the engine stops it); the policy must not count it either way.
    world.Run(500.0);
    // Result events that arrive during the pause are dropped, not saved for later, and they leave
    // no stored time.
    messenger.RaiseEvent(BeforeResultShowEvent{4});
    messenger.RaiseEvent(AfterResultShowEvent{4});
    EXPECT_TRUE(TakeRequests().empty());
    EXPECT_FALSE(preferences.HasKey(LevelAd::LAST_INTERSTITIAL_KEY));

    input.SetPaused(false);
    // Nothing has been stored yet and the delay is 0, so the return triggers a request at once.
    EXPECT_EQ(TakeRequests(), (Lines{std::string(ADPlacements::AFTER_BACKGROUND)}));
    world.Run(99.0);  // 199 s of visible time without a touch
    EXPECT_TRUE(TakeRequests().empty());
    world.Run(1.5);
    EXPECT_EQ(TakeRequests(), (Lines{std::string(ADPlacements::INACTIVITY)}));
}

// Without a touch screen the held button counts as a touch in each frame, so inactivity does not
// build up. With one the mouse is ignored and a request comes at 200 s; 205 s is too short for a
// second.
TEST_F(LevelAdTest, HeldMouseCountsAsATouchOnlyWithoutATouchScreen) {
    for (bool touchScreen : {false, true}) {
        SCOPED_TRACE(touchScreen ? "touch screen" : "no touch screen");
        input.SetTouchSupported(touchScreen);
        Start(R"({"inactivity_delay": 200})");
        input.MouseDown(0, {5.0f, 5.0f});
        world.Run(205.0);
        input.MouseUp(0, {5.0f, 5.0f});
        EXPECT_EQ(TakeRequests().size(), touchScreen ? 1u : 0u);
    }
}

// Five full delays go by, so a switch that was ignored would be noticed.
TEST_F(LevelAdTest, InactivitySwitchedOffNeverRequests) {
    Start(R"({"inactivity": false, "inactivity_delay": 200})");
    world.Run(1000.0);
    EXPECT_TRUE(TakeRequests().empty());
    EXPECT_FALSE(preferences.HasKey(LevelAd::LAST_INTERSTITIAL_KEY));
}

// Disposing twice is allowed. Level 5 is above the start level and 120 s is beyond the default
// delay of 60 s, so a policy still listening would have made requests for both.
TEST_F(LevelAdTest, DisposedPolicyHearsNoMoreEvents) {
    LevelAd& levelAd = Start();
    levelAd.Dispose();
    levelAd.Dispose();
    messenger.RaiseEvent(BeforeResultShowEvent{5});
    LeaveAndReturn(120s);
    EXPECT_TRUE(TakeRequests().empty());
}

// The stored number has bit 62 set as a mark above the ticks: zero ticks is written as 2 to the
// power 62. Decoding removes the mark, so a real date survives the round trip.
TEST(LevelAdDateTest, StoredFormIsTheUtcKindOverTheTicks) {
    EXPECT_EQ(LevelAd::EncodeUtcTicks(0), "4611686018427387904");
    EXPECT_EQ(LevelAd::DecodeUtcTicks("4611686018427387904"), 0);
    const LevelAd::Ticks ticks = 638'448'912'000'000'000;  // 2024-03-01 12:00:00
    EXPECT_EQ(LevelAd::DecodeUtcTicks(LevelAd::EncodeUtcTicks(ticks)), ticks);
    // Decoding is strict: an empty text, a trailing letter, a leading space, a plus sign or a
    // number too large for 64 bits gives no value instead of a partial one.
    for (const char* bad : {"", "12a", " 12", "+5", "99999999999999999999", "3155378976000000000"}) {
        EXPECT_EQ(LevelAd::DecodeUtcTicks(bad), std::nullopt) << bad;
    }
}

}  // namespace
}  // namespace Game::Advertisement
