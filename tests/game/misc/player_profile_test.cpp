/*
 * Checks how the profile turns a stored level index into the current level and keeps the two in
 * step. Each test builds a level list and an in-memory store, sets the index where needed before
 * the profile is made, and then reads both the profile and the store. The stored index counts from
 * 0, the level number from 1.
 */
#include "game/misc/player_profile.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/storage/memory_preference_store.h"

namespace Game::Misc {
namespace {

// Each level has one goal of its own, "goal0", "goal1" and so on, and no start items, so the
// levels can be told apart by their goals.
Settings::Levels MakeLevels(int count) {
    std::vector<Settings::LevelSettings> levels;
    for (int i = 0; i < count; ++i) {
        levels.emplace_back(std::vector<std::string>{"goal" + std::to_string(i)}, std::vector<std::string>{});
    }
    return Settings::Levels(std::move(levels));
}

TEST(PlayerProfile, AFreshInstallationStartsAtTheFirstLevel) {
    const Settings::Levels levels = MakeLevels(3);
    Platform::MemoryPreferenceStore preferences;
    PlayerProfile profile(levels, preferences);
    EXPECT_EQ(profile.CurrentLevelNum(), 1);
    EXPECT_EQ(profile.CurrentLevel(), levels.GetLevel(1));
    EXPECT_FALSE(profile.GameStartConfirmed());
    // With no stored index the profile falls back to the first level without writing it.
    EXPECT_FALSE(preferences.HasKey("currentLevelIndex"));
    profile.ConfirmGameStart();
    EXPECT_TRUE(profile.GameStartConfirmed());
}

TEST(PlayerProfile, NextLevelStoresTheIndexAndWrapsAfterTheLast) {
    const Settings::Levels levels = MakeLevels(10);
    Platform::MemoryPreferenceStore preferences;
    // Index 8 is level 9 of 10. One step stores 9 (level 10); the next would be 10, which wraps to
    // 0 (level 1).
    preferences.SetInt("currentLevelIndex", 8);
    PlayerProfile profile(levels, preferences);
    EXPECT_EQ(profile.CurrentLevelNum(), 9);
    profile.NextLevel();
    EXPECT_EQ(profile.CurrentLevelNum(), 10);
    EXPECT_EQ(preferences.GetInt("currentLevelIndex", -1), 9);
    profile.NextLevel();
    EXPECT_EQ(profile.CurrentLevelNum(), 1);
    EXPECT_EQ(profile.CurrentLevel(), levels.GetLevel(1));
    EXPECT_EQ(preferences.GetInt("currentLevelIndex", -1), 0);
}

TEST(PlayerProfile, AStoredIndexOutsideTheLevelsIsWrappedIntoThemWithAWarningAndStored) {
    const Settings::Levels levels = MakeLevels(10);
    struct Case {
        int stored;
        int expectedNum;
        int warnings;
    };
    // With ten levels, 12 wraps to index 2, so level 3. For -1 the result is index 9, level 10; a
    // plain % would leave -1 in C++.
    for (const Case& c : {Case{0, 1, 0}, Case{9, 10, 0}, Case{10, 1, 1}, Case{12, 3, 1}, Case{-1, 10, 1}}) {
        SCOPED_TRACE("stored index " + std::to_string(c.stored));
        Platform::MemoryPreferenceStore preferences;
        preferences.SetInt("currentLevelIndex", c.stored);
        Platform::CaptureLogSink capture;
        PlayerProfile profile(levels, preferences);
        EXPECT_EQ(profile.CurrentLevelNum(), c.expectedNum);
        EXPECT_NE(profile.CurrentLevel(), nullptr);
        EXPECT_EQ(capture.Count(Platform::LogLevel::Warning), c.warnings);
        EXPECT_EQ(preferences.GetInt("currentLevelIndex", -100), c.expectedNum - 1);
        // A second profile over the same store stands for the next run: it finds the corrected
        // index and has nothing to warn about.
        PlayerProfile nextStart(levels, preferences);
        EXPECT_EQ(nextStart.CurrentLevelNum(), c.expectedNum);
        EXPECT_EQ(capture.Count(Platform::LogLevel::Warning), c.warnings) << "the warning came again";
    }
}

TEST(PlayerProfile, RefusesAnEmptyLevelList) {
    // Without levels there is no index to wrap into, so the constructor has to throw.
    const Settings::Levels levels = MakeLevels(0);
    Platform::MemoryPreferenceStore preferences;
    EXPECT_THROW(PlayerProfile(levels, preferences), std::invalid_argument);
}

}  // namespace
}  // namespace Game::Misc
