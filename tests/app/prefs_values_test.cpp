/*
 * Checks typed values that sit between the game and a preference store: they take the stored entry
 * or a default, write only on a change and then tell their listeners. The later tests go through
 * Saves, which holds a whole table of such values, and pin its keys and several defaults. Clocks
 * are fixed, so two calls for the current time agree, and a second clock set later plays the next
 * run over the same store.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "app/prefs_date.h"
#include "app/prefs_double.h"
#include "app/prefs_int.h"
#include "app/prefs_string.h"
#include "app/saves.h"
#include "platform/core/log.h"
#include "platform/reactive/subscription.h"
#include "platform/storage/memory_preference_store.h"

namespace {

using namespace std::chrono_literals;

// Counts the writes that reach the store.
class CountingStore final : public Platform::IPreferenceStore {
public:
    // Only the three setters raise this; deletions do not.
    int writes = 0;
    // Tests use this directly to seed or read entries without moving the counter.
    Platform::MemoryPreferenceStore inner;

    int GetInt(std::string_view key, int defaultValue) const override {
        return inner.GetInt(key, defaultValue);
    }
    void SetInt(std::string_view key, int value) override {
        ++writes;
        inner.SetInt(key, value);
    }
    float GetFloat(std::string_view key, float defaultValue) const override {
        return inner.GetFloat(key, defaultValue);
    }
    void SetFloat(std::string_view key, float value) override {
        ++writes;
        inner.SetFloat(key, value);
    }
    std::string GetString(std::string_view key, std::string_view defaultValue) const override {
        return inner.GetString(key, defaultValue);
    }
    void SetString(std::string_view key, std::string_view value) override {
        ++writes;
        inner.SetString(key, value);
    }
    bool HasKey(std::string_view key) const override { return inner.HasKey(key); }
    void DeleteKey(std::string_view key) override { inner.DeleteKey(key); }
    void DeleteAll() override { inner.DeleteAll(); }
    bool Flush() override { return true; }
    void EndFrame() override {}
    std::vector<Platform::PreferenceEntry> Entries() const override { return inner.Entries(); }
};

// Builds a clock that stands still at unixTime with a given offset from UTC, so results depend
// neither on the machine's time zone nor on how long a test takes.
Platform::Clock FixedClock(std::chrono::seconds utcOffset, std::chrono::seconds unixTime = 1'700'000'000s) {
    Platform::Clock clock;
    // The time is captured by value because the function outlives this call inside the returned
    // clock.
    clock.SetWallClock([unixTime] { return Platform::Clock::TimePoint(unixTime); });
    clock.SetFixedUtcOffset(utcOffset);
    return clock;
}

TEST(PrefsValues, WriteThroughOnlyOnChangeAndTellTheListenersOnce) {
    CountingStore store;
    store.inner.SetInt("count", 4);
    PrefsInt count("count", 0, store);
    EXPECT_EQ(count.Value(), 4);
    // Picking up an existing entry costs no write.
    EXPECT_EQ(store.writes, 0);
    std::vector<int> heard;
    Platform::Subscription listener =
        count.OnValueChanged().Subscribe([&](const int& v) { heard.push_back(v); });

    count.SetValue(4);
    EXPECT_EQ(store.writes, 0);
    EXPECT_TRUE(heard.empty());
    count.SetValue(5);
    EXPECT_EQ(store.writes, 1);
    EXPECT_EQ(store.inner.GetInt("count", 0), 5);
    EXPECT_EQ(heard, std::vector<int>{5});

    PrefsString name("name", "fallback", store);
    EXPECT_EQ(name.Value(), "fallback");
    // Setting the default while nothing is stored counts as no change, so the counter stays at the
    // 1 left by the integer above.
    name.SetValue("fallback");
    EXPECT_EQ(store.writes, 1);
    name.SetValue("Ada");
    EXPECT_EQ(store.inner.GetString("name", ""), "Ada");
}

TEST(PrefsValues, ADoubleKeepsItsValueForTheRunButIsStoredAsAFloat) {
    Platform::MemoryPreferenceStore store;
    PrefsDouble power("power", 0.0, store);
    power.SetValue(0.1);
    EXPECT_EQ(power.Value(), 0.1);
    PrefsDouble afterRestart("power", 0.0, store);
    // The object that was set keeps the exact double 0.1, while a new one reads back the stored
    // float, which widens to about 0.1000000015. The two differ, so a value can shift slightly
    // between runs.
    EXPECT_EQ(afterRestart.Value(), static_cast<double>(0.1f));
    EXPECT_NEAR(afterRestart.Value(), 0.100000001, 1e-9);
    PrefsDouble fresh("other", 0.1, store);  // the default is narrowed too
    EXPECT_EQ(fresh.Value(), static_cast<double>(0.1f));
}

TEST(PrefsValues, ADateIsStoredAtFirstUseAndKeptAfterwards) {
    Platform::MemoryPreferenceStore store;
    const Platform::Clock clock = FixedClock(2h);
    const DateTime firstUse = DateTime::Now(clock);
    PrefsDate first("first", firstUse, store, clock);
    EXPECT_EQ(first.Value(), firstUse);
    // By the time the value has been read, the default has been written. Without that, every run
    // would take its own start time as the first use.
    EXPECT_EQ(store.GetString("first", ""), firstUse.ToBinaryText(clock));

    const Platform::Clock later = FixedClock(2h, 1'800'000'000s);
    // The default offered here is 100,000,000 seconds later than the first one, but the stored
    // text wins.
    PrefsDate again("first", DateTime::Now(later), store, later);
    EXPECT_EQ(again.Value(), firstUse);
    EXPECT_EQ(again.Value().Kind(), DateTimeKind::Local);
}

TEST(PrefsValues, AStoredDateThatDoesNotDecodeFallsBackToTheDefaultWithAWarning) {
    const Platform::Clock clock = FixedClock(0h);
    const DateTime fallback = DateTime::Now(clock);
    // The last text is a whole number, so being numeric is not enough to be accepted as a date.
    for (const char* stored : {"yesterday", "", "-4611686018427387904"}) {
        SCOPED_TRACE(stored);
        Platform::MemoryPreferenceStore store;
        store.SetString("date", stored);
        // Has to exist before the date is built, or the warning would be missed. A new sink per
        // case starts the count at zero.
        Platform::CaptureLogSink capture;
        PrefsDate date("date", fallback, store, clock);
        EXPECT_EQ(date.Value(), fallback);
        EXPECT_EQ(capture.Count(Platform::LogLevel::Warning), 1);
        // The unreadable text is replaced by the default, so the next run finds a date that
        // decodes.
        EXPECT_EQ(store.GetString("date", ""), fallback.ToBinaryText(clock));
    }
}

TEST(PrefsValues, DatesCompareByTicksWhenWritten) {
    Platform::MemoryPreferenceStore store;
    const Platform::Clock clock = FixedClock(0h);
    PrefsDate date("date", DateTime(1000, DateTimeKind::Local), store, clock);
    int heard = 0;
    Platform::Subscription listener = date.OnValueChanged().Subscribe([&] { ++heard; });
    // The same 1000 ticks with another kind count as equal: the listener is not called, and only
    // the move to 2000 reaches it.
    date.SetValue(DateTime(1000, DateTimeKind::Utc));
    EXPECT_EQ(heard, 0);
    date.SetValue(DateTime(2000, DateTimeKind::Utc));
    EXPECT_EQ(heard, 1);
}

struct SavesTableTest : ::testing::Test {
    Platform::MemoryPreferenceStore store;
    Platform::Clock clock = FixedClock(1h);
    // Built from the two members above, which must stay declared before it because members are
    // initialised in declaration order. The folders need not exist, as the table tests save no
    // files.
    Saves saves{store, clock, SaveLocations{"/nonexistent-data", "/nonexistent-resources", {}}, "1.4.2"};
};

TEST_F(SavesTableTest, AFreshInstallationStoresOnlyTheTwoDatesAtFirstUse) {
    EXPECT_TRUE(store.Entries().empty());  // nothing happens before the first use
    // Reading one unrelated count is enough to store both dates. The count itself is not stored,
    // since the exact key list below has no room for it.
    EXPECT_EQ(saves.RewardedShowCount().Value(), 0);
    std::vector<std::string> keys;
    for (const auto& entry : store.Entries()) {
        keys.push_back(entry.key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"FIRST_LAUNCH_DATE_KEY", "FIRST_RUN_DATE_KEY"}));
    EXPECT_EQ(saves.FirstLaunchDate().Value(), DateTime::Now(clock));
    EXPECT_EQ(saves.FirstRunDate().Value(), DateTime::Now(clock));

    const Platform::Clock nextRun = FixedClock(1h, 1'800'000'000s);
    // A second object over the same store stands for the next run; it has to find the date of the
    // first run rather than take its own clock's.
    Saves later(store, nextRun, SaveLocations{}, "1.4.3");
    EXPECT_EQ(later.FirstLaunchDate().Value(), DateTime::Now(clock));
}

TEST_F(SavesTableTest, EveryEntryHasItsKeyAndDefault) {
    struct Entry {
        std::function<void()> write;  // writes a value unlike the default
        std::string key;
    };
    // Capturing the reference parameter by reference refers to the entry itself, so the closure
    // stays valid after this helper returns. Adding to the current value guarantees a change,
    // without which nothing would be written.
    const auto intEntry = [](PrefsInt& entry) { return [&entry] { entry.SetValue(entry.Value() + 7); }; };
    const auto doubleEntry = [](PrefsDouble& entry) {
        return [&entry] { entry.SetValue(entry.Value() + 0.5); };
    };
    const auto stringEntry = [](PrefsString& entry) {
        return [&entry] { entry.SetValue(entry.Value() + "x"); };
    };

    // Defaults have to be read before the loop below, which changes the entries.
    EXPECT_EQ(saves.CurrentLevel().Value(), 1);
    EXPECT_EQ(saves.CurrentAnalyticsLevel().Value(), 1);
    EXPECT_EQ(saves.CurrentSurviveLevel().Value(), 1);
    EXPECT_EQ(saves.IsFirstRun().Value(), 1);
    EXPECT_EQ(saves.StartStarsCount().Value(), -1);
    EXPECT_EQ(saves.AppVersion().Value(), "1.4.2");
    EXPECT_EQ(saves.GameplayType().Value(), "");
    EXPECT_EQ(saves.AdRevenue().Value(), 0.0);

    // The keys are part of the saved data and are written out literally here. If one changes by a
    // single letter or in case, a value stored under the old key is no longer found. A new entry
    // needs its own row and a higher total at the end.
    const std::vector<Entry> entries = {
        {intEntry(saves.RewardedNoAdsFailCount()), "REWARDED_NO_ADS_FAIL_COUNT_KEY"},
        {intEntry(saves.RewardedNoInternetFailCount()), "REWARDED_NO_INTERNET_FAIL_COUNT_KEY"},
        {intEntry(saves.InterstitialNoAdsFailCount()), "INTERSTITIAL_NO_ADS_FAIL_COUNT_KEY"},
        {intEntry(saves.InterstitialNoInternetFailCount()), "INTERSTITIAL_NO_INTERNET_FAIL_COUNT_KEY"},
        {doubleEntry(saves.LastPlayerPower()), "LAST_PLAYER_POWER_KEY"},
        {intEntry(saves.IsRaidButtonUnlocked()), "RAID_BUTTON_UNLOCK_KEY"},
        {intEntry(saves.IsRaidButtonClicked()), "RAID_BUTTON_KEY"},
        {doubleEntry(saves.SurviveTopScore()), "SURVIVE_TOP_SCORE_KEY"},
        {stringEntry(saves.GameplayType()), "GAMEPLAY_TYPE_KEY"},
        {intEntry(saves.CurrentLevel()), "current_level_key"},
        {intEntry(saves.CurrentLocationIndex()), "CURRENT_LOCATION_INDEX_KEY"},
        {intEntry(saves.CurrentAnalyticsLevel()), "CURRENT_ANALYTICS_LEVEL_KEY"},
        {intEntry(saves.CurrentSurviveLevel()), "current_survive_level_key"},
        {intEntry(saves.CurrentBonusLevel()), "current_bonus_level_key"},
        {doubleEntry(saves.SoftCurrency()), "soft_currency_key"},
        {intEntry(saves.HardCurrency()), "hard_currency_key"},
        {doubleEntry(saves.SpenSoftCurrency()), "SPEND_SOFT_CURRENCY_KEY"},
        {intEntry(saves.InterstitialShowCount()), "INTERSTITIAL_SHOW_KEY"},
        {intEntry(saves.InterstitialTotalCount()), "INTERSTITAL_TOTAL_KEY"},
        {intEntry(saves.RewardedShowCount()), "REWARDED_SHOW_KEY"},
        {intEntry(saves.RewardedTotalCount()), "REWARDED_TOTAL_KEY"},
        {intEntry(saves.LastRetantionDay()), "LAST_RETENTION_DAY_KEY"},
        {intEntry(saves.IsFirstRun()), "IS_FIRST_RUN_KEY"},
        {stringEntry(saves.AppVersion()), "CURRENT_APP_VERSION_KEY"},
        {intEntry(saves.IsRateUsShown()), "IS_RATE_US_SHOWN_KEY"},
        {intEntry(saves.ChestKeysCount()), "CHEST_KEYS_COUNT_KEY"},
        {intEntry(saves.ChestRoomNumber()), "CHEST_ROOM_NUMBER_KEY"},
        {intEntry(saves.TotalStarsCount()), "TOTAL_STARS_COUNT_KEY"},
        {intEntry(saves.StartStarsCount()), "START_STARS_COUNT_KEY"},
        {doubleEntry(saves.AdRevenue()), "AD_REVENU_KEY"},
    };
    for (const Entry& entry : entries) {
        SCOPED_TRACE(entry.key);
        // Still absent although some defaults were read above, so reading does not store them.
        // This also fails if two rows share a key, because the first would already have written
        // it.
        EXPECT_FALSE(store.HasKey(entry.key));
        entry.write();
        EXPECT_TRUE(store.HasKey(entry.key));
    }
    // The 30 rows plus the two dates stored at first use make 32.
    EXPECT_EQ(store.Entries().size(), 32u);
}

}  // namespace
