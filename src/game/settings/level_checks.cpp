/*
 * Takes the levels in file order, reports their problems and, given a planner, gathers which
 * recipes they can reach. Both id lists of a level are first reduced to known, distinct ids, and
 * the planner works only with those. Its plan then feeds the tool count, the verdict on
 * solvability and the summary for the report. A level may drop out at several points, but its
 * cookable recipes are collected before the verdict, so an unsolvable level still contributes
 * them.
 */
#include "game/settings/level_checks.h"

#include <algorithm>

namespace Game::Settings {
namespace {

// The ids of a list that the table knows, each once; the others are reported.
std::vector<std::string> KnownOnce(const std::vector<std::string>& ids, const IngredientIndex& ingredients,
                                   const Place& at, const std::string& what, const std::string& role,
                                   Findings& findings) {
    std::vector<std::string> kept;
    std::unordered_set<std::string> seen;
    for (const std::string& id : ids) {
        // An unknown id never enters seen, so listing it twice gives two unknown reports and no
        // duplicate report.
        if (ingredients.count(id) == 0) {
            findings.Error(at, what + ": unknown " + role + " ingredient " + Quoted(id));
        } else if (!seen.insert(id).second) {
            findings.Error(at, what + ": " + (role == "goal" ? "goal " : "start ingredient ") + Quoted(id) +
                                   " is listed twice");
        } else {
            kept.push_back(id);
        }
    }
    return kept;
}

// Items the inventory can hold that the plan neither cooks with nor aims at.
std::size_t CountDecoys(const LevelPlan& plan, const std::vector<std::string>& goals,
                        const std::unordered_map<std::string_view, const CookMove*>& moveById) {
    // The views point into goals and into the planner's moves, which both outlive this set. With
    // egg, pan, salt and omelette reachable, and a plan that cooks the goal omelette from egg and
    // pan, only salt counts as a decoy.
    std::unordered_set<std::string_view> used(goals.begin(), goals.end());
    for (const std::string& recipeId : plan.recipeIds) {
        // at throws for an unknown id, so the plan must come from the same planner that filled
        // moveById.
        for (const std::string& need : moveById.at(recipeId)->needs) {
            used.insert(need);
        }
    }
    return static_cast<std::size_t>(
        std::count_if(plan.reachableItems.begin(), plan.reachableItems.end(),
                      [&](const std::string& item) { return used.count(item) == 0; }));
}

}  // namespace

std::unordered_set<std::string> CheckLevels(const LevelFile& file, const LevelPlanner* planner,
                                            const IngredientIndex& ingredients, Findings& findings,
                                            ContentReport& report) {
    const std::string_view name = ContentReader::LEVELS_FILE;
    // Keys and pointers refer to the planner's own moves, so nothing is copied. If two moves share
    // a recipe id, emplace keeps the first.
    std::unordered_map<std::string_view, const CookMove*> moveById;
    if (planner != nullptr) {
        for (const CookMove& move : planner->Moves()) {
            moveById.emplace(move.recipeId, &move);
        }
    }
    auto isTool = [&](const std::string& id) {
        auto found = ingredients.find(id);
        // An id outside the table counts as no tool.
        return found != ingredients.end() && found->second->isTool;
    };

    std::unordered_set<std::string> reached;
    for (std::size_t index = 0; index < file.levels.size(); ++index) {
        const LevelRecord& level = file.levels[index];
        const Place at{name, file.places, level.source.pointer};
        // Messages and summaries count levels from 1, while the index starts at 0.
        const int levelNum = static_cast<int>(index) + 1;
        const std::string what = "level " + std::to_string(levelNum);

        const std::vector<std::string> goals =
            KnownOnce(level.goals, ingredients, at, what, "goal", findings);
        const std::vector<std::string> start =
            KnownOnce(level.start, ingredients, at, what, "start", findings);
        // This also holds for a level whose listed goals were all unknown. It has to stop here,
        // because the planner treats an empty goal list as solved.
        if (goals.empty()) {
            findings.Error(at, what + ": no goals, so the level never completes");
            continue;
        }
        if (planner == nullptr) {
            continue;
        }

        const LevelPlan plan = planner->Plan(start, goals);
        // Done before the solvable check, so recipes of a level that cannot be completed still
        // count as reached.
        reached.insert(plan.cookableRecipeIds.begin(), plan.cookableRecipeIds.end());
        std::vector<std::string> tools;
        std::copy_if(plan.reachableItems.begin(), plan.reachableItems.end(), std::back_inserter(tools),
                     isTool);
        // Counts tools that can be cooked as well as those given at the start, and a level with
        // too many can still go on to be planned and summarised.
        if (tools.size() > ContentChecker::TOOL_ROW_CELLS) {
            std::sort(tools.begin(), tools.end());
            findings.Error(at, what + ": the inventory can hold " + std::to_string(tools.size()) +
                                   " tools (" + JoinQuoted(tools) + ") but its tool row has " +
                                   std::to_string(ContentChecker::TOOL_ROW_CELLS) + " cells");
        }
        if (!plan.solvable) {
            findings.Error(
                at, what + ": cannot be completed; no sequence of recipes from its start items cooks " +
                        JoinQuoted(plan.unreachableGoals));
            continue;
        }
        // Decoys are measured against this one plan, so an item that only another route uses
        // counts as a decoy.
        report.plans.push_back(
            LevelPlanSummary{levelNum, plan.exact, plan.recipeIds, CountDecoys(plan, goals, moveById)});
    }
    return reached;
}

}  // namespace Game::Settings
