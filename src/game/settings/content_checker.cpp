#include "game/settings/content_checker.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "game/settings/content_error.h"
#include "game/settings/content_reader.h"
#include "game/settings/ingredients.h"
#include "game/settings/recipes.h"

namespace Game::Settings {
namespace {

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

std::string JoinQuoted(const std::vector<std::string>& ids) {
    std::string joined;
    for (const std::string& id : ids) {
        joined += (joined.empty() ? "" : ", ") + Quoted(id);
    }
    return joined;
}

class Findings {
public:
    explicit Findings(ContentReport& report) : _report(report) {}

    void Error(std::string_view file, TextLocation location, const std::string& text) {
        Add(IssueSeverity::Error, ContentReader::Where(file, location) + text);
    }
    void Warning(std::string_view file, TextLocation location, const std::string& text) {
        Add(IssueSeverity::Warning, ContentReader::Where(file, location) + text);
    }
    void Add(IssueSeverity severity, std::string message) {
        _report.issues.push_back(ContentIssue{severity, std::move(message)});
    }

private:
    ContentReport& _report;
};

template <typename Read>
auto ReadFile(Findings& findings, Read read) -> std::optional<decltype(read())> {
    try {
        return read();
    } catch (const ContentError& error) {
        findings.Add(IssueSeverity::Error, error.what());
        return std::nullopt;
    }
}

// Duplicate keys: a repeated table key is a repeated id; anything else is a repeated field.
void ReportDuplicateKeys(Findings& findings, std::string_view file, std::string_view tablePointer,
                         std::string_view kind, const std::vector<JsonLocator::DuplicateKey>& duplicates) {
    const std::string prefix = std::string(tablePointer) + "/";
    for (const JsonLocator::DuplicateKey& duplicate : duplicates) {
        const std::string_view pointer = duplicate.pointer;
        const bool tableKey = !tablePointer.empty() && pointer.starts_with(prefix) &&
                              pointer.find('/', prefix.size()) == std::string_view::npos;
        if (tableKey) {
            findings.Error(file, duplicate.location,
                           std::string(kind) + " " + Quoted(pointer.substr(prefix.size())) +
                               ": duplicate id; only the last entry with this key is kept");
        } else {
            findings.Error(file, duplicate.location, duplicate.pointer + ": key occurs twice in its object");
        }
    }
}

void CheckIcon(Findings& findings, const std::filesystem::path& contentDir, std::string_view file,
               TextLocation location, const std::string& what, const std::string& icon) {
    if (icon.empty()) {
        findings.Warning(file, location, what + ": no icon");
        return;
    }
    std::ifstream in(contentDir / icon, std::ios::binary);
    if (!in) {
        findings.Error(file, location, what + ": icon file " + Quoted(icon) + " not found");
        return;
    }
    constexpr std::array<unsigned char, 8> PNG_SIGNATURE = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::array<char, 8> head{};
    in.read(head.data(), head.size());
    const bool png = in.gcount() == static_cast<std::streamsize>(head.size()) &&
                     std::equal(head.begin(), head.end(), PNG_SIGNATURE.begin(),
                                [](char c, unsigned char s) { return static_cast<unsigned char>(c) == s; });
    if (!png) {
        findings.Error(file, location, what + ": icon file " + Quoted(icon) + " is not a PNG image");
    }
}

}  // namespace

std::size_t ContentReport::Count(IssueSeverity severity) const {
    return static_cast<std::size_t>(std::count_if(
        issues.begin(), issues.end(), [&](const ContentIssue& issue) { return issue.severity == severity; }));
}

ContentReport ContentChecker::Check(const std::filesystem::path& contentDir) const {
    ContentReport report;
    Findings findings(report);

    auto ingredientFile = ReadFile(findings, [&] { return ContentReader::ReadIngredients(contentDir); });
    auto recipeFile = ReadFile(findings, [&] { return ContentReader::ReadRecipes(contentDir); });
    auto levelFile = ReadFile(findings, [&] { return ContentReader::ReadLevels(contentDir); });
    auto settings = ReadFile(findings, [&] { return ContentReader::ReadGameSettings(contentDir); });

    // Ingredients: the first record of each id is the one the checks below refer to.
    const std::string_view ingredientsName = ContentReader::INGREDIENTS_FILE;
    std::unordered_map<std::string, const IngredientRecord*> ingredientById;
    std::vector<Ingredient> validIngredients;
    if (ingredientFile) {
        ReportDuplicateKeys(findings, ingredientsName, "/ingredients", "ingredient",
                            ingredientFile->duplicateKeys);
        CheckIcon(findings, contentDir, ingredientsName, ingredientFile->trash.source.location, "trash",
                  ingredientFile->trash.icon);
        for (const IngredientRecord& record : ingredientFile->ingredients) {
            const TextLocation at = record.source.location;
            const std::string what = "ingredient " + Quoted(record.key);
            if (record.key != record.id) {
                findings.Error(ingredientsName, at,
                               what + ": its id " + Quoted(record.id) + " differs from its table key");
            }
            if (record.id.empty()) {
                findings.Error(ingredientsName, at, what + ": empty id");
                continue;
            }
            if (record.key == Ingredients::TRASH_ID || record.id == Ingredients::TRASH_ID) {
                findings.Error(
                    ingredientsName, at,
                    what +
                        ": \"trash\" is reserved for the trash ingredient, which the \"trash\" record "
                        "at the top of the file describes");
            }
            if (!ingredientById.emplace(record.id, &record).second) {
                findings.Error(ingredientsName, at, what + ": duplicate id " + Quoted(record.id));
                continue;
            }
            if (record.name.empty()) {
                findings.Warning(ingredientsName, at, what + ": no name");
            }
            CheckIcon(findings, contentDir, ingredientsName, at, what, record.icon);
            validIngredients.emplace_back(record.id, record.name, record.isTool, record.description,
                                          record.icon);
            report.ingredientCount += 1;
            report.toolCount += record.isTool ? 1 : 0;
        }
    }
    auto isKnown = [&](const std::string& id) { return ingredientById.count(id) > 0; };
    auto isTool = [&](const std::string& id) {
        auto found = ingredientById.find(id);
        return found != ingredientById.end() && found->second->isTool;
    };

    // Recipes.
    const std::string_view recipesName = ContentReader::RECIPES_FILE;
    std::vector<Recipe> validRecipes;
    std::vector<const RecipeRecord*> validRecords;
    if (recipeFile) {
        ReportDuplicateKeys(findings, recipesName, "/recipes", "recipe", recipeFile->duplicateKeys);
        std::unordered_set<std::string> recipeIds;
        for (const RecipeRecord& record : recipeFile->recipes) {
            const TextLocation at = record.source.location;
            const std::string what = "recipe " + Quoted(record.key);
            if (record.key != record.id) {
                findings.Error(recipesName, at,
                               what + ": its id " + Quoted(record.id) + " differs from its table key");
            }
            if (record.id.empty()) {
                findings.Error(recipesName, at, what + ": empty id");
                continue;
            }
            if (!recipeIds.insert(record.id).second) {
                findings.Error(recipesName, at, what + ": duplicate id " + Quoted(record.id));
                continue;
            }
            report.recipeCount += 1;
            if (ingredientFile) {
                for (const std::string& id : record.ingredients) {
                    if (!isKnown(id)) {
                        findings.Error(recipesName, at, what + ": unknown ingredient " + Quoted(id));
                    }
                }
                if (!isKnown(record.result)) {
                    findings.Error(recipesName, at, what + ": unknown result " + Quoted(record.result));
                }
            }
            std::vector<std::string> repeated;
            for (std::size_t i = 0; i < record.ingredients.size(); ++i) {
                const auto begin = record.ingredients.begin();
                if (std::find(begin, begin + static_cast<std::ptrdiff_t>(i), record.ingredients[i]) !=
                        begin + static_cast<std::ptrdiff_t>(i) &&
                    std::find(repeated.begin(), repeated.end(), record.ingredients[i]) == repeated.end()) {
                    repeated.push_back(record.ingredients[i]);
                }
            }
            if (!repeated.empty()) {
                findings.Warning(
                    recipesName, at,
                    what + ": repeats " + JoinQuoted(repeated) +
                        "; the table never holds an item twice, so this recipe is never produced");
            }
            if (ingredientFile) {
                std::size_t tools = 0;
                std::size_t others = 0;
                for (const std::string& id : record.ingredients) {
                    if (isKnown(id)) {
                        (isTool(id) ? tools : others) += 1;
                    }
                }
                if (tools != 1 || others < 1 || others > MAX_TABLE_INGREDIENTS) {
                    findings.Warning(
                        recipesName, at,
                        what + ": has " + std::to_string(tools) + " tools and " + std::to_string(others) +
                            " other ingredients; the table holds one tool and one to four others, "
                            "so this recipe is never produced");
                }
            }
            validRecipes.emplace_back(record.id, record.ingredients, record.result, record.description,
                                      record.cookingTime);
            validRecords.push_back(&record);
        }
    }
    Recipes recipes(std::move(validRecipes));
    recipes.Initialize();
    for (std::size_t i = 0; i < validRecords.size(); ++i) {
        const RecipeRecord& record = *validRecords[i];
        const IRecipe* found = recipes.GetRecipeFor(std::span<const std::string>(record.ingredients));
        if (found != nullptr && found != recipes.All()[i]) {
            findings.Warning(recipesName, record.source.location,
                             "recipe " + Quoted(record.id) + ": same ingredients as the earlier recipe " +
                                 Quoted(found->Id()) +
                                 ", which is always found first; this one is never produced");
        }
    }

    // Levels.
    const std::string_view levelsName = ContentReader::LEVELS_FILE;
    if (levelFile) {
        ReportDuplicateKeys(findings, levelsName, "", "level", levelFile->duplicateKeys);
        if (levelFile->levels.empty()) {
            findings.Error(levelsName, TextLocation{1, 1},
                           "/levels: the level list is empty; add at least one level");
        }
        report.levelCount = levelFile->levels.size();
    }
    if (levelFile && ingredientFile) {
        Ingredients ingredients(std::move(validIngredients), Ingredient(std::string(Ingredients::TRASH_ID)));
        ingredients.Initialize();
        const std::vector<CookMove> moves = LevelPlanner::MovesFromCatalog(recipes, ingredients);
        const LevelPlanner planner(moves, _maxPlannerStates);

        for (std::size_t index = 0; index < levelFile->levels.size(); ++index) {
            const LevelRecord& level = levelFile->levels[index];
            const TextLocation at = level.source.location;
            const int levelNum = static_cast<int>(index) + 1;
            const std::string what = "level " + std::to_string(levelNum);

            std::vector<std::string> goals;
            for (const std::string& goal : level.goals) {
                if (!isKnown(goal)) {
                    findings.Error(levelsName, at, what + ": unknown goal ingredient " + Quoted(goal));
                } else if (std::find(goals.begin(), goals.end(), goal) != goals.end()) {
                    findings.Error(levelsName, at, what + ": goal " + Quoted(goal) + " is listed twice");
                } else {
                    goals.push_back(goal);
                }
            }
            std::vector<std::string> start;
            for (const std::string& item : level.start) {
                if (!isKnown(item)) {
                    findings.Error(levelsName, at, what + ": unknown start ingredient " + Quoted(item));
                } else if (std::find(start.begin(), start.end(), item) != start.end()) {
                    findings.Error(levelsName, at,
                                   what + ": start ingredient " + Quoted(item) + " is listed twice");
                } else {
                    start.push_back(item);
                }
            }
            if (goals.empty()) {
                findings.Error(levelsName, at, what + ": no goals, so the level never completes");
                continue;
            }

            // Tools the inventory can come to hold: the start tools and every tool this level can cook.
            std::set<std::string> items(start.begin(), start.end());
            for (bool grew = true; grew;) {
                grew = false;
                for (const CookMove& move : moves) {
                    if (items.count(move.result) == 0 &&
                        std::all_of(move.needs.begin(), move.needs.end(),
                                    [&](const std::string& need) { return items.count(need) > 0; })) {
                        items.insert(move.result);
                        grew = true;
                    }
                }
            }
            std::vector<std::string> tools;
            for (const std::string& item : items) {
                if (isTool(item)) {
                    tools.push_back(item);
                }
            }
            if (tools.size() > TOOL_ROW_CELLS) {
                findings.Error(levelsName, at,
                               what + ": the inventory can hold " + std::to_string(tools.size()) +
                                   " tools (" + JoinQuoted(tools) + ") but its tool row has " +
                                   std::to_string(TOOL_ROW_CELLS) + " cells");
            }

            const LevelPlan plan = planner.Plan(start, goals);
            if (!plan.solvable) {
                findings.Error(
                    levelsName, at,
                    what + ": cannot be completed; no sequence of recipes from its start items cooks " +
                        JoinQuoted(plan.unreachableGoals));
                continue;
            }
            report.plans.push_back(LevelPlanSummary{levelNum, plan.exact, plan.recipeIds});
        }
    }

    if (settings) {
        ReportDuplicateKeys(findings, ContentReader::GAME_SETTINGS_FILE, "", "setting",
                            settings->duplicateKeys);
    }
    return report;
}

int ContentChecker::Run(const std::filesystem::path& contentDir, std::ostream& out, std::ostream& err) const {
    return Print(Check(contentDir), contentDir, out, err);
}

int ContentChecker::Print(const ContentReport& report, const std::filesystem::path& contentDir,
                          std::ostream& out, std::ostream& err) {
    for (const LevelPlanSummary& plan : report.plans) {
        std::string steps;
        for (const std::string& id : plan.recipeIds) {
            steps += (steps.empty() ? "" : ", ") + id;
        }
        const std::string cooks =
            std::to_string(plan.recipeIds.size()) + (plan.recipeIds.size() == 1 ? " cook" : " cooks");
        out << ContentReader::LEVELS_FILE << ": level " << plan.levelNum << ": "
            << (plan.exact ? cooks : "\u2264 " + cooks + " (upper bound)") << " (" << steps << ")\n";
    }
    for (const ContentIssue& issue : report.issues) {
        err << (issue.severity == IssueSeverity::Error ? "error: " : "warning: ") << issue.message << "\n";
    }

    const std::size_t errors = report.Count(IssueSeverity::Error);
    const std::size_t warnings = report.Count(IssueSeverity::Warning);
    if (errors > 0) {
        err << "content has " << errors << (errors == 1 ? " error" : " errors") << " and " << warnings
            << (warnings == 1 ? " warning" : " warnings") << " in " << contentDir.string() << "\n";
        return 1;
    }
    out << "content ok: " << report.ingredientCount << " ingredients (" << report.toolCount << " tools), "
        << report.recipeCount << " recipes, " << report.levelCount << " levels\n";
    return 0;
}

}  // namespace Game::Settings
