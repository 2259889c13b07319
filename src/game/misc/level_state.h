#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/settings/ingredients.h"
#include "game/settings/level_settings.h"
#include "platform/storage/preference_store.h"

namespace Game::Misc {

// What the level in play has earned, kept in the preference store so that a restart resumes the level:
// the 0-based index of the level it belongs to, the goals reached and the inventory's items in order.
// Stored as compact JSON under one key; the level's completion deletes it.
struct LevelState {
    static constexpr std::string_view LEVEL_STATE_KEY = "levelState";

    int levelIndex = 0;
    std::vector<std::string> finishedGoals;
    std::vector<std::string> inventory;

    bool operator==(const LevelState&) const = default;

    // {"finishedGoals":["soup"],"inventory":["tomato","onion","knife","soup"],"levelIndex":2}
    std::string ToJson() const;
    // The state written by ToJson, or none for any text of another shape.
    static std::optional<LevelState> FromJson(std::string_view text);

    // The level at `levelIndex` from its start items, with no goal reached.
    static LevelState Fresh(const Settings::LevelSettings& level, int levelIndex);

    // The state level `levelIndex` starts from: the stored one when it belongs to that level and still
    // fits it and the catalog (every item known and no trash, every start item there, every reached goal a
    // goal of the level), else Fresh. A stored state that does not fit is deleted, with one warning line.
    static LevelState Restore(Platform::IPreferenceStore& preferences,
                              const Settings::Ingredients& ingredients, const Settings::LevelSettings& level,
                              int levelIndex);
};

}  // namespace Game::Misc
