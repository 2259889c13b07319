#pragma once

#include <cstddef>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "game/settings/level_planner.h"

namespace Game::Settings {

enum class IssueSeverity { Warning, Error };

// One finding, as a line naming the file, the place and the id ("catalog/recipes.json:40:5: recipe
// \"soup\": unknown ingredient \"leek\"").
struct ContentIssue {
    IssueSeverity severity = IssueSeverity::Error;
    std::string message;
};

// The shortest plan found for one level.
struct LevelPlanSummary {
    int levelNum = 0;
    bool exact = false;  // otherwise `recipeIds` is a valid plan and its length an upper bound
    std::vector<std::string> recipeIds;
    // Decoys: items the inventory can come to hold (start items and everything cookable from them) that
    // the plan neither cooks with nor has as a goal.
    std::size_t decoys = 0;
};

struct ContentReport {
    std::vector<ContentIssue> issues;
    std::vector<LevelPlanSummary> plans;            // solvable levels only
    std::vector<std::string> unreachableRecipeIds;  // in table order; only when every level was planned
    std::size_t ingredientCount = 0;                // table entries, tools included
    std::size_t toolCount = 0;
    std::size_t recipeCount = 0;
    std::size_t levelCount = 0;

    std::size_t Count(IssueSeverity severity) const;
    bool HasErrors() const { return Count(IssueSeverity::Error) > 0; }
};

// Validates a content folder: the files parse and fit their format; ids are unique, equal their table
// keys, are known where they are referenced and do not take the reserved "trash"; goals of a level are
// distinct; a level holds no more tools than the inventory's tool row; every level can be completed from
// its start items. Recipes that can never be produced are warnings.
class ContentChecker {
public:
    static constexpr std::size_t TOOL_ROW_CELLS = 5;
    static constexpr std::size_t MAX_TABLE_INGREDIENTS = 4;

    // maxPlannerStates: inventory states one level's shortest-plan search may visit before it settles
    // for an upper bound.
    explicit ContentChecker(std::size_t maxPlannerStates = LevelPlanner::DEFAULT_MAX_STATES)
        : _maxPlannerStates(maxPlannerStates) {}

    ContentReport Check(const std::filesystem::path& contentDir) const;

    // Check, then print: each level's plan and a difficulty summary (cooks and decoys per level: min,
    // median, max) to `out`, every warning and error to `err`, and on success
    // "content ok: N ingredients (T tools), R recipes, L levels" as the last line of `out`.
    // Returns the exit code: 0 without errors, else 1.
    int Run(const std::filesystem::path& contentDir, std::ostream& out, std::ostream& err) const;
    static int Print(const ContentReport& report, const std::filesystem::path& contentDir, std::ostream& out,
                     std::ostream& err);

private:
    std::size_t _maxPlannerStates = LevelPlanner::DEFAULT_MAX_STATES;
};

}  // namespace Game::Settings
