/*
 * Turns a level's progress into JSON and back, and decides whether a stored copy may be resumed.
 * Restore reads the text, FromJson checks its shape, and Misfit checks its meaning against the
 * level and the catalog. Both kinds of failure end the same way: a warning, the key deleted and a
 * Fresh state returned. Restore does not write the state it returns, so storing it is left to the
 * code that follows the level.
 */
#include "game/misc/level_state.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/core/log.h"

namespace Game::Misc {
namespace {

using Json = nlohmann::json;

bool Contains(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// All or nothing: a single element that is no string rejects the whole array, while an empty array
// gives an empty list.
std::optional<std::vector<std::string>> ReadIds(const Json& value) {
    if (!value.is_array()) {
        return std::nullopt;
    }
    std::vector<std::string> ids;
    for (const Json& id : value) {
        if (!id.is_string()) {
            return std::nullopt;
        }
        ids.push_back(id.get<std::string>());
    }
    return ids;
}

// Why the stored state cannot be resumed in this level, or empty when it can.
std::string Misfit(const LevelState& state, const Settings::Ingredients& ingredients,
                   const Settings::LevelSettings& level, int levelIndex) {
    // Checked first, since the items and goals below are only comparable with the level they were
    // earned in. Both indices are printed 1-based: index 2 reads as level 3.
    if (state.levelIndex != levelIndex) {
        return "belongs to level " + std::to_string(state.levelIndex + 1) + ", not to level " +
               std::to_string(levelIndex + 1);
    }
    for (std::size_t i = 0; i < state.inventory.size(); ++i) {
        const std::string& id = state.inventory[i];
        const Settings::IIngredient* item = ingredients.GetIngredient(id);
        if (item == nullptr || item == ingredients.Trash()) {
            return "holds '" + id + "', which is no inventory item of the catalog";
        }
        // Searches only the entries before position i: in [a, b, a] the search at i = 2 covers [a,
        // b], finds the first a and reports the repeat.
        if (std::find(state.inventory.begin(), state.inventory.begin() + static_cast<std::ptrdiff_t>(i),
                      id) != state.inventory.begin() + static_cast<std::ptrdiff_t>(i)) {
            return "holds '" + id + "' twice";
        }
    }
    for (const std::string& id : level.StartIngredientIds()) {
        // A start id the catalog does not know is skipped when the inventory is filled, so
        // demanding it here could reject every state saved in such a level.
        if (ingredients.GetIngredient(id) != nullptr && !Contains(state.inventory, id)) {
            return "lacks the level's start item '" + id + "'";
        }
    }
    for (const std::string& id : state.finishedGoals) {
        if (!Contains(level.QuestResultIngredients(), id)) {
            return "names '" + id + "' as a reached goal, which is no goal of level " +
                   std::to_string(levelIndex + 1);
        }
    }
    return {};
}

}  // namespace

std::string LevelState::ToJson() const {
    const Json value{{"levelIndex", levelIndex}, {"finishedGoals", finishedGoals}, {"inventory", inventory}};
    // Replacing invalid UTF-8 keeps a save from failing over one odd id.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<LevelState> LevelState::FromJson(std::string_view text) {
    // With exceptions off, malformed text gives a discarded value, which fails is_object below
    // like any other wrong shape.
    const Json value = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    // Exactly three entries plus the three required keys together mean that no extra key is
    // accepted.
    if (!value.is_object() || value.size() != 3 || !value.contains("levelIndex") ||
        !value["levelIndex"].is_number_integer() || !value.contains("finishedGoals") ||
        !value.contains("inventory")) {
        return std::nullopt;
    }
    // Read as 64 bits so that the range check below sees the large number: 4294967297 is refused,
    // whereas narrowing it to a 32-bit int first would turn it into 1.
    const auto index = value["levelIndex"].get<std::int64_t>();
    std::optional<std::vector<std::string>> goals = ReadIds(value["finishedGoals"]);
    std::optional<std::vector<std::string>> inventory = ReadIds(value["inventory"]);
    if (index < 0 || index > std::numeric_limits<int>::max() || !goals || !inventory) {
        return std::nullopt;
    }
    return LevelState{static_cast<int>(index), std::move(*goals), std::move(*inventory)};
}

LevelState LevelState::Fresh(const Settings::LevelSettings& level, int levelIndex) {
    return LevelState{levelIndex, {}, level.StartIngredientIds()};
}

LevelState LevelState::Restore(Platform::IPreferenceStore& preferences,
                               const Settings::Ingredients& ingredients, const Settings::LevelSettings& level,
                               int levelIndex) {
    if (!preferences.HasKey(LEVEL_STATE_KEY)) {
        return Fresh(level, levelIndex);
    }
    const std::string text = preferences.GetString(LEVEL_STATE_KEY, "");
    const std::optional<LevelState> stored = FromJson(text);
    std::string problem;
    if (!stored) {
        constexpr std::size_t SHOWN = 80;
        problem = "is not a level state (stored text: " +
                  (text.size() > SHOWN ? text.substr(0, SHOWN) + "..." : text) + ")";
    } else {
        problem = Misfit(*stored, ingredients, level, levelIndex);
    }
    if (problem.empty()) {
        return *stored;
    }
    Platform::Log::Warning("LevelState: the stored \"" + std::string(LEVEL_STATE_KEY) + "\" " + problem +
                           "; level " + std::to_string(levelIndex + 1) + " starts fresh");
    // Deleted at once, so the next start neither warns again nor resumes something else.
    preferences.DeleteKey(LEVEL_STATE_KEY);
    return Fresh(level, levelIndex);
}

}  // namespace Game::Misc
