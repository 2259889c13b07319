#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Game::Settings {

// One level: the goal ingredients and the ingredients the inventory starts with.
class LevelSettings {
public:
    LevelSettings(std::vector<std::string> questResultIngredients,
                  std::vector<std::string> startIngredientIds)
        : _questResultIngredients(std::move(questResultIngredients)),
          _startIngredientIds(std::move(startIngredientIds)) {}

    // Goal ingredient ids, in display order; distinct within a level.
    const std::vector<std::string>& QuestResultIngredients() const { return _questResultIngredients; }
    // Inventory at level start, in order.
    const std::vector<std::string>& StartIngredientIds() const { return _startIngredientIds; }

private:
    std::vector<std::string> _questResultIngredients;
    std::vector<std::string> _startIngredientIds;
};

}  // namespace Game::Settings
