/*
 * Builds the daily dish for one date and prints it as text. Content is loaded and its ingredients
 * and recipes initialized, the level is looked up, and a planner made from the catalog's moves
 * feeds the generator. The level only sets the number of cooks to aim at; the date and that target
 * then produce the dish.
 */
#include "cli/daily_command.h"

#include <cstdio>
#include <string>
#include <vector>

#include "game/daily/daily_level_generator.h"
#include "game/settings/content_loader.h"

namespace {

// Puts the separator before each id once the text has content, so {"a", "b"} gives "a, b" and an
// empty list gives an empty string.
std::string JoinIds(const std::vector<std::string>& ids) {
    std::string text;
    for (const std::string& id : ids) {
        text += (text.empty() ? "" : ", ") + id;
    }
    return text;
}

}  // namespace

int RunDailyCommand(const std::filesystem::path& contentDir, const Game::Daily::CalendarDate& date,
                    int levelNum, std::ostream& out, std::ostream& err) {
    Game::Settings::GameContent content = Game::Settings::ContentLoader::Load(contentDir);
    content.ingredients.Initialize();
    content.recipes.Initialize();
    const Game::Settings::LevelSettings* level = content.levels.GetLevel(levelNum);
    // Checked before the level is dereferenced for the target below.
    if (level == nullptr) {
        err << "daily: --level " << levelNum << " is not a level of " << contentDir.string() << " (1 to "
            << content.levels.LevelsCount() << ")\n";
        return 1;
    }
    const Game::Settings::LevelPlanner planner(
        Game::Settings::LevelPlanner::MovesFromCatalog(content.recipes, content.ingredients));
    const Game::Daily::DailyLevelGenerator generator(planner, content.ingredients);
    const std::size_t target = generator.TargetCooksAfter(date, *level);
    const auto dish = generator.Generate(date, target);
    if (!dish) {
        err << "daily: the catalog of " << contentDir.string() << " gives no solvable dish for "
            << date.ToString() << "\n";
        return 1;
    }
    // Sixteen hex digits and the terminator take 17 bytes, so the 24-byte buffer holds any 64-bit
    // hash.
    char catalog[24] = {};
    std::snprintf(catalog, sizeof catalog, "%016llx",
                  static_cast<unsigned long long>(generator.CatalogHash()));
    out << "daily dish " << date.ToString() << " (catalog " << catalog << ", after level " << levelNum
        << ", aiming at " << target << " cooks)\n";
    out << "goals: " << JoinIds(dish->level.QuestResultIngredients()) << "\n";
    out << "start: " << JoinIds(dish->level.StartIngredientIds()) << "\n";
    // When the plan is not marked exact, its length is printed as an upper bound.
    out << "shortest plan: " << dish->plan.Cooks() << (dish->plan.Cooks() == 1 ? " cook" : " cooks")
        << (dish->plan.exact ? "" : " (an upper bound)") << "\n";
    int step = 0;
    for (const std::string& recipeId : dish->plan.recipeIds) {
        const Game::Settings::IRecipe* recipe = content.recipes.GetRecipe(recipeId);
        out << "  " << ++step << ". " << recipeId;
        // A recipe id without a catalog entry still gets its numbered line, just without
        // ingredients and result.
        if (recipe != nullptr) {
            out << ": " << JoinIds(recipe->Ingredients()) << " -> " << recipe->ResultIngredient();
        }
        out << "\n";
    }
    return 0;
}
