#pragma once

#include <optional>
#include <string_view>

#include "game/settings/level_settings.h"
#include "game/settings/levels.h"
#include "platform/storage/preference_store.h"

namespace Game::Misc {

// What the main scene plays: the level list, the daily dish or the free kitchen after the ending.
enum class PlayMode { Levels, DailyDish, FreeKitchen };

// Which level the player is on, kept in the preference store so a restart continues there, and whether
// the player has confirmed the start of play in this run. One per run, in the project scope.
class PlayerProfile {
public:
    static constexpr std::string_view CURRENT_LEVEL_INDEX_KEY = "currentLevelIndex";

    // Reads the stored 0-based level index (0 when absent). An index outside the level list (after a
    // content update removed levels) is wrapped into it as NextLevel does, with one warning line.
    // Throws std::invalid_argument for an empty level list.
    PlayerProfile(const Settings::Levels& levels, Platform::IPreferenceStore& preferences);
    PlayerProfile(const PlayerProfile&) = delete;
    PlayerProfile& operator=(const PlayerProfile&) = delete;

    // The level the main scene plays: the special level while one is played, else the current level of
    // the list; never nullptr.
    const Settings::LevelSettings* CurrentLevel() const {
        return _specialLevel ? &*_specialLevel : _currentLevel;
    }
    // The 1-based number of the current level of the list (kept while a special level is played), as
    // events and windows show it.
    int CurrentLevelNum() const { return _currentLevelIndex + 1; }
    // How many levels there are; the current one is the last when CurrentLevelNum() equals it.
    int LevelsCount() const { return _levelsCount; }
    // The player confirmed the start of play in this run.
    bool GameStartConfirmed() const { return _gameStartConfirmed; }

    // Advances to the next level (after the last one, the first) and stores the index.
    void NextLevel();
    // Back to the first level, as after a reset of the stored progress (the index is not written: its
    // key is gone, which reads as the first level).
    void ReturnToFirstLevel() { SetCurrentLevelIndex(0); }
    // The player confirmed the start of play in the start window.
    void ConfirmGameStart() { _gameStartConfirmed = true; }

    PlayMode Mode() const { return _mode; }
    // Plays `level` in the scenes built from now on, instead of the current level of the list, whose
    // index stays as stored. Throws std::invalid_argument for PlayMode::Levels.
    void PlaySpecialLevel(PlayMode mode, Settings::LevelSettings level);
    // Back to the current level of the list.
    void ReturnToLevels();

private:
    void SetCurrentLevelIndex(int value);

    const Settings::Levels& _levels;
    Platform::IPreferenceStore& _preferences;
    const Settings::LevelSettings* _currentLevel = nullptr;
    std::optional<Settings::LevelSettings> _specialLevel;
    PlayMode _mode = PlayMode::Levels;
    bool _gameStartConfirmed = false;
    int _levelsCount = 0;
    int _currentLevelIndex = 0;
};

}  // namespace Game::Misc
