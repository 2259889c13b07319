#pragma once

#include <vector>

#include "game/settings/level_settings.h"

namespace Game::Settings {

// The levels in play order. Level numbers are 1-based.
class Levels {
public:
    explicit Levels(std::vector<LevelSettings> allLevels);

    int LevelsCount() const { return static_cast<int>(_allLevels.size()); }
    // The level with this 1-based number; nullptr when levelNum is below 1 or above LevelsCount().
    const LevelSettings* GetLevel(int levelNum) const;

private:
    std::vector<LevelSettings> _allLevels;
};

}  // namespace Game::Settings
