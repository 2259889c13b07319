/*
 * Checks the remote config records, the RemoteValues that read them and the RemotesController that
 * decides when they are filled. Records are filled by Initialize from fake settings, whose flag
 * says whether the server has answered. The controller tests step a real frame loop: Initialize
 * starts the wait, and a step ends it through readiness, the end of the fetch or the passing of
 * the longest delay. The callback then tells whether the values came from an answer, and the
 * records hold remote values or defaults.
 */
#include "remote_config/remote_config.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/frame_loop.h"
#include "platform/core/log.h"
#include "platform/storage/memory_preference_store.h"
#include "remote_config/fake_remote_settings.h"
#include "remote_config/remote_config_bool.h"
#include "remote_config/remote_config_float.h"
#include "remote_config/remote_config_int.h"
#include "remote_config/remote_config_string.h"
#include "remote_config/remote_values.h"
#include "remote_config/remotes_controller.h"

namespace Game::Remote {
namespace {

using Testing::FakeRemoteSettings;

// A filled record ignores a further Initialize with false, so it keeps 20 although the settings
// now say 10. With true it is read again and becomes 10. The default of 45 stays available
// separately and does not count as a value.
TEST(RemoteConfigTest, ARecordIsFilledOnceUnlessTheServerAnswered) {
    FakeRemoteSettings settings;
    settings.Set("cooldown", 20);
    RemoteConfigInt record("cooldown", 45);
    EXPECT_FALSE(record.Value().has_value());
    EXPECT_EQ(std::get<int>(record.DefaultValue()), 45);

    record.Initialize(settings, false);
    EXPECT_EQ(record.Value(), 20);
    settings.Set("cooldown", 10);
    record.Initialize(settings, false);
    EXPECT_EQ(record.Value(), 20);
    record.Initialize(settings, true);
    EXPECT_EQ(record.Value(), 10);
}

// Even with an answer from the server, an absent key gives the default. The empty text matters
// here: it is a value like any other and must not be mistaken for a record that was never filled.
TEST(RemoteConfigTest, AnAbsentKeyFillsEachTypeWithItsDefault) {
    FakeRemoteSettings empty;
    RemoteConfigBool flag("flag", true);
    RemoteConfigInt number("number", -3);
    RemoteConfigFloat ratio("ratio", 0.5f);
    RemoteConfigString emptyText("text", "");
    for (RemoteConfig* record : std::vector<RemoteConfig*>{&flag, &number, &ratio, &emptyText}) {
        record->Initialize(empty, true);
        EXPECT_TRUE(record->IsInitialized()) << record->Key();
    }
    EXPECT_EQ(flag.Value(), true);
    EXPECT_EQ(number.Value(), -3);
    EXPECT_EQ(ratio.Value(), 0.5f);
    EXPECT_EQ(emptyText.Value(), std::optional<std::string>(""));
}

// Both bounds are inclusive, so 5 and 3600 pass while 4 and 3601 give the default of 90.
// Not-a-number is refused too, though it compares as neither below nor above a bound. A text may
// have up to 8 characters: "B-2.x:y_" has exactly 8, "123456789" has one too many, and the others
// are short enough but hold a space, a line break or bytes outside ASCII.
TEST(RemoteConfigTest, AValueOutsideItsBoundsFillsTheDefaultWithOneWarning) {
    RemoteConfigInt delay("delay", 90, 5, 3600);
    RemoteConfigFloat ratio("ratio", 0.5f, 0.0f, 1.0f);
    RemoteConfigString group("group", "0", 8);
    // Finds the typed record by its address, since a case holds just a pointer to the base. It
    // dereferences the optional, so the record must have been filled before.
    auto filled = [&](const RemoteConfig* record) {
        return record == &delay   ? RemoteConfigValue(*delay.Value())
               : record == &ratio ? RemoteConfigValue(*ratio.Value())
                                  : RemoteConfigValue(*group.Value());
    };
    struct Case {
        FakeRemoteSettings::Value remote;
        RemoteConfig* record;
        RemoteConfigValue expected;
        bool refused;
    } cases[] = {
        {5, &delay, 5, false},
        {3600, &delay, 3600, false},
        {4, &delay, 90, true},
        {3601, &delay, 90, true},
        {-1, &delay, 90, true},
        {1.0f, &ratio, 1.0f, false},
        {1.5f, &ratio, 0.5f, true},
        {-0.1f, &ratio, 0.5f, true},
        {std::numeric_limits<float>::quiet_NaN(), &ratio, 0.5f, true},
        {"B-2.x:y_", &group, "B-2.x:y_", false},
        {"123456789", &group, "0", true},
        {"a b", &group, "0", true},
        {"a\nb", &group, "0", true},
        {"caf\xc3\xa9", &group, "0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record->Key() + " case " + std::to_string(&c - cases));
        // Fresh settings hold only this case's value, but the records are shared between cases.
        // Initialize therefore gets true: with false, a record filled by an earlier case would
        // keep its old value.
        FakeRemoteSettings settings;
        settings.Set(c.record->Key(), c.remote);
        // Created anew for each case and before Initialize, so it counts this case's warnings
        // alone.
        Platform::CaptureLogSink log;
        c.record->Initialize(settings, true);
        EXPECT_EQ(filled(c.record), c.expected);
        EXPECT_EQ(log.Count(Platform::LogLevel::Warning), c.refused ? 1 : 0);
    }
    // A default that breaks the record's own rules is refused by the constructor, since there
    // would be nothing valid to fall back to.
    EXPECT_THROW(RemoteConfigInt("delay", 2, 5, 3600), std::invalid_argument);
    EXPECT_THROW(RemoteConfigString("group", "a\nb"), std::invalid_argument);
}

TEST(RemoteConfigTest, ReadingAnUnfilledValueNamesItsKey) {
    RemoteConfigInt level("interstitial_start_level", 2);
    RemoteConfigBool on("interstitial_before_result", true);
    // One record may serve several slots. RemoteValues refers to the records and copies nothing
    // out of them, so the same object throws now and gives values once they are filled.
    Settings::RemoteValues values(&level, &level, &level, &on, &on, &on, &on);
    try {
        (void)values.InterstitialStartLevel();
        FAIL() << "no error";
    } catch (const std::logic_error& error) {
        EXPECT_NE(
            std::string(error.what()).find("\"interstitial_start_level\" was read before it was filled"),
            std::string::npos);
    }
    FakeRemoteSettings settings;
    settings.Set("interstitial_before_result", false);
    level.Initialize(settings, false);
    on.Initialize(settings, false);
    // The settings have no value for this key, so the default of 2 is read, while the switch below
    // takes the remote false over its default of true.
    EXPECT_EQ(values.InterstitialStartLevel(), 2);
    EXPECT_FALSE(values.InterstitialBeforeResult());
    // A missing record is refused when the object is built, not at the first read.
    EXPECT_THROW(Settings::RemoteValues(&level, nullptr, &level, &on, &on, &on, &on), std::invalid_argument);
}

// Frames of a fixed length on a real frame loop, as the game runs them; a fetch is under way unless a
// test says otherwise.
struct RemotesControllerFixture : ::testing::Test {
    Platform::FrameLoop loop;
    Platform::MemoryPreferenceStore preferences;
    FakeRemoteSettings settings;
    // Passed to the controller apart from the list of records to fill, as the key that tells
    // whether the server has answered.
    RemoteConfigBool ready{"remote_settings_ready", false};
    RemoteConfigInt cooldown{"interstitial_cooldown_seconds", 45};
    RemoteConfigString mediator{"mediator_type", "Advertising.IronSourceMediator"};
    RemotesController controller;
    // Empty until the controller calls back, which keeps "not reported yet" apart from a report of
    // false.
    std::optional<bool> reported;

    RemotesControllerFixture() {
        controller.Construct(settings, preferences, loop.GetScheduler(), {&cooldown, &mediator}, &ready,
                             3.0f);
        settings.SetFetchUnderWay(true);
    }
    void Initialize() {
        controller.Initialize([this](bool fromServer) { reported = fromServer; });
    }
};

// Initialize alone fills nothing; the first step does. The mediator has no remote value, so it
// takes its default although the server has answered.
TEST_F(RemotesControllerFixture, ReadinessAtTheFirstCheckFillsAtTheEndOfThatFrame) {
    settings.Set("remote_settings_ready", true);
    settings.Set("interstitial_cooldown_seconds", 20);
    Initialize();
    EXPECT_FALSE(cooldown.IsInitialized());
    loop.Step(0.5f);
    EXPECT_EQ(reported, true);
    EXPECT_EQ(cooldown.Value(), 20);
    EXPECT_EQ(mediator.Value(), "Advertising.IronSourceMediator");
    EXPECT_EQ(RemotesController::Instance(), &controller);
}

TEST_F(RemotesControllerFixture, WithoutAnAnswerTheRecordsAreFilledOnceMoreThanMaxDelayHasPassed) {
    Initialize();
    for (int frame = 1; frame <= 6; ++frame) {  // real time 0.5 .. 3.0 s: not more than 3 s yet
        loop.Step(0.5f);
    }
    EXPECT_FALSE(reported.has_value());
    EXPECT_FALSE(cooldown.IsInitialized());
    // The seventh step brings the time to 3.5 s, the first moment that is more than the delay of 3
    // s. The report is false because no answer came.
    loop.Step(0.5f);
    EXPECT_EQ(reported, false);
    EXPECT_EQ(cooldown.Value(), 45);
}

// The answer is seen in the second frame, at 1 s, and ends the wait there without using up the 3
// s.
TEST_F(RemotesControllerFixture, AnAnswerDuringTheWaitEndsItInTheFrameItIsSeen) {
    Initialize();
    loop.Step(0.5f);
    settings.Set("remote_settings_ready", true);
    settings.Set("interstitial_cooldown_seconds", 25);
    loop.Step(0.5f);
    EXPECT_EQ(reported, true);
    EXPECT_EQ(cooldown.Value(), 25);
}

TEST_F(RemotesControllerFixture, WithNoFetchUnderWayTheRecordsAreFilledAtTheEndOfTheFirstFrame) {
    // Nothing can arrive, so the values at hand are used at once: a cached answer's, or the defaults.
    for (bool cachedReadiness : {false, true}) {
        SCOPED_TRACE(cachedReadiness ? "a cached answer" : "no cached answer");
        RemoteConfigInt record{"interstitial_cooldown_seconds", 45};
        // These settings keep the fake's initial state of no fetch under way, unlike the fixture's
        // own.
        FakeRemoteSettings cache;
        if (cachedReadiness) {
            cache.Set("remote_settings_ready", true);
            cache.Set("interstitial_cooldown_seconds", 30);
        }
        RemotesController quick;
        quick.Construct(cache, preferences, loop.GetScheduler(), {&record}, &ready, 3.0f);
        std::optional<bool> quickReport;
        quick.Initialize([&quickReport](bool fromServer) { quickReport = fromServer; });
        loop.Step(0.5f);
        // An empty optional is not equal to false, so this also proves that the callback ran. What
        // is reported follows the readiness value and not whether a fetch took place: a cached
        // answer counts as true.
        EXPECT_EQ(quickReport, cachedReadiness);
        EXPECT_EQ(record.Value(), cachedReadiness ? 30 : 45);
    }
}

// The fetch stops without setting readiness, so the controller reports false at 1 s and fills the
// defaults without waiting for the 3 s to pass.
TEST_F(RemotesControllerFixture, AFetchThatEndsWithoutAnAnswerEndsTheWaitInTheFrameItEnds) {
    Initialize();
    loop.Step(0.5f);
    EXPECT_FALSE(reported.has_value());
    settings.SetFetchUnderWay(false);
    loop.Step(0.5f);
    EXPECT_EQ(reported, false);
    EXPECT_EQ(cooldown.Value(), 45);
}

// Filling the records from an answer leaves the preference unset, so IsConfigured stays false
// until the test writes the key itself.
TEST_F(RemotesControllerFixture, IsConfiguredOnlyReadsAKeyThatNothingWrites) {
    Initialize();
    settings.Set("remote_settings_ready", true);
    loop.Step(0.5f);
    EXPECT_FALSE(controller.IsConfigured());
    EXPECT_FALSE(preferences.HasKey(RemotesController::REMOTES_CONFIGURED_KEY));
    preferences.SetInt(RemotesController::REMOTES_CONFIGURED_KEY, 1);
    EXPECT_TRUE(controller.IsConfigured());
}

// The controller is destroyed between Initialize and the first step, so the check it started must
// not call back or fill a record. Instance becomes null and does not go back to the fixture's
// controller, which still exists.
TEST_F(RemotesControllerFixture, ADestroyedControllerNeverReports) {
    auto doomed = std::make_unique<RemotesController>();
    doomed->Construct(settings, preferences, loop.GetScheduler(), {&cooldown}, &ready, 3.0f);
    doomed->Initialize([this](bool fromServer) { reported = fromServer; });
    EXPECT_EQ(RemotesController::Instance(), doomed.get());
    doomed.reset();
    EXPECT_EQ(RemotesController::Instance(), nullptr);
    settings.Set("remote_settings_ready", true);
    loop.Step(0.5f);
    EXPECT_FALSE(reported.has_value());
    EXPECT_FALSE(cooldown.IsInitialized());
}

TEST(RemotesControllerTest, MisuseIsRefusedWithAMessage) {
    Platform::FrameLoop loop;
    Platform::MemoryPreferenceStore preferences;
    FakeRemoteSettings settings;
    RemoteConfigBool ready{"ready", false};
    RemotesController controller;
    // Initialize needs a Construct before it; without one it throws instead of starting a wait.
    EXPECT_THROW(controller.Initialize(nullptr), std::logic_error);
    // The calls below each carry one bad argument in turn: no readiness record, a null entry among
    // the records and a negative delay.
    EXPECT_THROW(controller.Construct(settings, preferences, loop.GetScheduler(), {}, nullptr, 3.0f),
                 std::invalid_argument);
    EXPECT_THROW(controller.Construct(settings, preferences, loop.GetScheduler(), {nullptr}, &ready, 3.0f),
                 std::invalid_argument);
    EXPECT_THROW(controller.Construct(settings, preferences, loop.GetScheduler(), {}, &ready, -1.0f),
                 std::invalid_argument);
}

}  // namespace
}  // namespace Game::Remote
