/*
 * Checks the player's choices for text size, motion and usage data: their defaults, their effect
 * on the process-wide display preferences and their return from the store. A PlayerSettings
 * applies its choices while it lives and puts the display defaults back when it is destroyed, so
 * the tests use object lifetimes as runs of the game.
 */
#include "game/misc/player_settings.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/display_preferences.h"
#include "platform/storage/memory_preference_store.h"

namespace Game::Misc {
namespace {

using Platform::DisplayPreferences;

TEST(PlayerSettingsTest, AFreshInstallationSharesUsageDataAndShowsNormalTextAndFullMotion) {
    Platform::MemoryPreferenceStore store;
    PlayerSettings settings(store);
    EXPECT_FALSE(settings.LargeText().Value());
    EXPECT_FALSE(settings.ReduceMotion().Value());
    EXPECT_TRUE(settings.ShareUsageData().Value());
    // The static reader needs no PlayerSettings object and has to agree with it on the default for
    // a missing key.
    EXPECT_TRUE(PlayerSettings::StoredShareUsageData(store));
    EXPECT_FLOAT_EQ(DisplayPreferences::TextScale(), 1.0f);
    EXPECT_FALSE(store.HasKey(PlayerSettings::LARGE_TEXT_KEY)) << "reading writes nothing";
}

TEST(PlayerSettingsTest, ChoicesApplyAtOnceAreStoredAndComeBackWithTheNextRun) {
    Platform::MemoryPreferenceStore store;
    {
        PlayerSettings settings(store);
        std::vector<bool> heard;
        // Declared after the vector its callback fills, so it is destroyed first and can't write
        // to a dead vector.
        Platform::Subscription listening =
            settings.ShareUsageData().Subscribe([&](bool on) { heard.push_back(on); });
        settings.SetLargeText(true);
        settings.SetReduceMotion(true);
        settings.SetShareUsageData(false);
        // Setting the same value again must not notify: heard stays at two entries.
        settings.SetShareUsageData(false);
        EXPECT_FLOAT_EQ(DisplayPreferences::TextScale(), DisplayPreferences::LARGE_TEXT_SCALE);
        EXPECT_TRUE(DisplayPreferences::ReduceMotion());
        EXPECT_EQ(heard, (std::vector<bool>{true, false})) << "the current value, then the one change";
        // The fallback of -1 tells a stored 0 from a key that was not written.
        EXPECT_EQ(store.GetInt(PlayerSettings::SHARE_USAGE_DATA_KEY, -1), 0);
    }
    EXPECT_FLOAT_EQ(DisplayPreferences::TextScale(), 1.0f) << "the run's end gives the defaults back";
    EXPECT_FALSE(DisplayPreferences::ReduceMotion());

    // Nothing is set on this object: what it shows and applies comes from the store the first run
    // left behind.
    PlayerSettings next(store);
    EXPECT_TRUE(next.LargeText().Value());
    EXPECT_FLOAT_EQ(DisplayPreferences::TextScale(), DisplayPreferences::LARGE_TEXT_SCALE);
    EXPECT_TRUE(next.ReduceMotion().Value());
    EXPECT_FALSE(next.ShareUsageData().Value());
    EXPECT_FALSE(PlayerSettings::StoredShareUsageData(store));
}

}  // namespace
}  // namespace Game::Misc
