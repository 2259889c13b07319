/*
 * Turns a 1-based level number into a list position: of three levels, 3 reads index 2, 4 gives
 * nullptr.
 */
#include "game/settings/levels.h"

#include <utility>

namespace Game::Settings {

Levels::Levels(std::vector<LevelSettings> allLevels) : _allLevels(std::move(allLevels)) {}

const LevelSettings* Levels::GetLevel(int levelNum) const {
    if (levelNum <= 0 || levelNum > LevelsCount()) {
        return nullptr;
    }
    return &_allLevels[static_cast<std::size_t>(levelNum - 1)];
}

}  // namespace Game::Settings
