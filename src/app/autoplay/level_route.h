#pragma once

#include <span>
#include <string>
#include <vector>

#include "game/settings/content_loader.h"

namespace Game::Autoplay {

// One cooking the bot means to do: the tool and the other items it puts on the table, and the result it
// expects. A cooking without a recipe id is the level's deliberate trash combination.
struct PlannedCook {
    std::string recipeId;
    std::string tool;
    std::vector<std::string> ingredients;
    std::string result;

    bool IsTrash() const { return recipeId.empty(); }
};

// What the bot cooks in one level, in order: the trash combination first (when the start items make
// one), then a plan that cooks every goal.
struct LevelRoute {
    int levelNum = 0;
    std::vector<PlannedCook> cooks;
    // Goals that no sequence of cooks reaches from the start items (the route then cannot finish).
    std::vector<std::string> unreachableGoals;
    // The start items hold no tool-and-ingredients set that matches no recipe.
    bool withoutTrash = false;
};

// Plans level `levelNum` (1-based) from the catalog alone, as a player who knows the recipe book would:
// from the items of `inventory` (none: the start items) towards the goals not among `reachedGoals` (a
// resumed level shows more items and some goals reached; with every goal reached, nothing is cooked).
// The catalog's recipes must be initialised. Throws std::invalid_argument for a level the catalog does
// not have.
LevelRoute PlanLevelRoute(const Settings::GameContent& content, int levelNum,
                          std::span<const std::string> inventory = {},
                          std::span<const std::string> reachedGoals = {});
// The same for the level `level` (the daily dish or a free kitchen), labelled with `levelNum`.
LevelRoute PlanLevelRoute(const Settings::GameContent& content, const Settings::LevelSettings& level,
                          int levelNum, std::span<const std::string> inventory = {},
                          std::span<const std::string> reachedGoals = {});

// Cooks the first recipe of the route whose result is none of the level's `goals` a second time, right
// after the first, so that the table previews the known result before the repeat. Returns whether the
// route had such a recipe (otherwise it is left alone).
bool RepeatFirstIntermediateCook(LevelRoute& route, const std::vector<std::string>& goals);

// The first set, in start-item order, of one tool and one to four other items among `items` that the
// catalog has no recipe for; smaller sets come first. Empty when every such set is a recipe.
std::vector<std::string> FindTrashCombination(const Settings::GameContent& content,
                                              const std::vector<std::string>& items);

}  // namespace Game::Autoplay
