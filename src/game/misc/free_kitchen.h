#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "game/settings/ingredients.h"
#include "game/settings/level_planner.h"
#include "game/settings/level_settings.h"

namespace Game::Misc {

// Free play after the ending: kitchens with every base ingredient, whose goals are the dishes not yet
// discovered, a few at a time, until the player has discovered every dish the base ingredients lead to.
class FreeKitchen {
public:
    static constexpr std::size_t GOALS_AT_ONCE = 3;
    // The inventory's tool row.
    static constexpr std::size_t MAX_TOOLS = 5;

    // `planner` and `ingredients` must outlive the object.
    FreeKitchen(const Settings::LevelPlanner& planner, const Settings::Ingredients& ingredients);

    // The next kitchen for a player who knows the recipes `knownRecipeIds`: as goals the first dishes,
    // in catalog order, that no known recipe makes and that the base ingredients lead to; as start items
    // every base ingredient and the tools those goals need, topped up to the tool row in catalog order.
    // None once every such dish is discovered.
    std::optional<Settings::LevelSettings> NextKitchen(
        const std::unordered_set<std::string>& knownRecipeIds) const;

private:
    const Settings::LevelPlanner& _planner;
    const Settings::Ingredients& _ingredients;
    std::vector<std::string> _baseIngredients;  // catalog order, no tools
    std::vector<std::string> _tools;            // catalog order
    std::vector<std::string> _dishes;           // what all base items lead to, in move order
};

}  // namespace Game::Misc
