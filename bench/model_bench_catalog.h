#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/settings/game_settings.h"
#include "game/settings/ingredients.h"
#include "game/settings/recipes.h"

namespace Bench {

// A generated catalog for the gameplay benchmarks: recipe i is tool (i % 5) plus ingredients i, i+1
// and i+2 of a pool as large as the recipe count, so every recipe has its own set.
struct ModelCatalog {
    Game::Settings::Ingredients ingredients;
    Game::Settings::Recipes recipes;
    Game::Settings::GameSettings settings{2.0f, 0.0f, 0.0f, 0.25f};

    static std::unique_ptr<ModelCatalog> Make(int recipeCount) {
        using Game::Settings::Ingredient;
        std::vector<Ingredient> table;
        for (int i = 0; i < 5; ++i) {
            table.emplace_back("tool_" + std::to_string(i), "Tool", true, "", "");
        }
        for (int i = 0; i < recipeCount + 2; ++i) {
            table.emplace_back("ingredient_" + std::to_string(i), "Ingredient", false, "", "");
        }
        std::vector<Game::Settings::Recipe> recipes;
        for (int i = 0; i < recipeCount; ++i) {
            recipes.emplace_back("recipe_" + std::to_string(i),
                                 std::vector<std::string>{
                                     "ingredient_" + std::to_string(i), "ingredient_" + std::to_string(i + 1),
                                     "ingredient_" + std::to_string(i + 2), "tool_" + std::to_string(i % 5)},
                                 "ingredient_" + std::to_string(i), "", 0.0f);
        }
        auto catalog = std::unique_ptr<ModelCatalog>(
            new ModelCatalog{Game::Settings::Ingredients(std::move(table), Ingredient("trash")),
                             Game::Settings::Recipes(std::move(recipes))});
        catalog->ingredients.Initialize();
        catalog->recipes.Initialize();
        return catalog;
    }
};

}  // namespace Bench
