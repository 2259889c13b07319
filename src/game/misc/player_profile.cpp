/*
 * Tracks the player's place in a circular level list and, beside it, an optional special level.
 * The constructor restores and corrects the stored index, NextLevel advances and stores it, and
 * switching to or from a special level changes neither the index nor the preference store.
 */
#include "game/misc/player_profile.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "platform/core/log.h"

namespace Game::Misc {

PlayerProfile::PlayerProfile(const Settings::Levels& levels, Platform::IPreferenceStore& preferences)
    : _levels(levels), _preferences(preferences), _levelsCount(levels.LevelsCount()) {
    // Must come before the wrapping below, which would otherwise divide by zero.
    if (_levelsCount <= 0) {
        throw std::invalid_argument("PlayerProfile: the level list is empty; the content must hold a level");
    }
    const int stored = _preferences.GetInt(CURRENT_LEVEL_INDEX_KEY, 0);
    // Wrapped the way NextLevel wraps; negative values too.
    const int index = ((stored % _levelsCount) + _levelsCount) % _levelsCount;
    // With 10 levels a stored 12 gives index 2 and a stored -1 gives 9.
    if (index != stored) {
        Platform::Log::Warning("PlayerProfile: the stored level index " + std::to_string(stored) +
                               " is outside 0.." + std::to_string(_levelsCount - 1) +
                               "; continuing at index " + std::to_string(index) + " and storing it");
        // Stored at once, so the next start neither warns again nor lands elsewhere.
        _preferences.SetInt(CURRENT_LEVEL_INDEX_KEY, index);
    }
    SetCurrentLevelIndex(index);
}

void PlayerProfile::NextLevel() {
    SetCurrentLevelIndex((_currentLevelIndex + 1) % _levelsCount);
    _preferences.SetInt(CURRENT_LEVEL_INDEX_KEY, _currentLevelIndex);
}

void PlayerProfile::PlaySpecialLevel(PlayMode mode, Settings::LevelSettings level) {
    if (mode == PlayMode::Levels) {
        throw std::invalid_argument(
            "PlayerProfile: PlaySpecialLevel needs the daily dish or the free kitchen; "
            "call ReturnToLevels for the level list");
    }
    _specialLevel = std::move(level);
    _mode = mode;
}

void PlayerProfile::ReturnToLevels() {
    _specialLevel.reset();
    _mode = PlayMode::Levels;
}

// Sets index and level together to keep them in step; the index is 0-based while GetLevel counts
// from 1. Storing is left to the caller.
void PlayerProfile::SetCurrentLevelIndex(int value) {
    _currentLevelIndex = value;
    _currentLevel = _levels.GetLevel(value + 1);
}

}  // namespace Game::Misc
