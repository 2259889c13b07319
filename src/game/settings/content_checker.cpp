/*
 * Reads the ingredient, recipe, level and settings files of a content directory and gathers
 * errors, warnings and counts in one ContentReport. Ingredients are checked first because recipes
 * and levels refer to them by id, then recipes, and last the levels, which are planned with the
 * recipes and ingredients that passed. A file that cannot be read becomes one error, and the
 * checks that need it are skipped, so the rest of the content is still examined. Print turns the
 * report into text and an exit code.
 */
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
#include "game/settings/content_findings.h"
#include "game/settings/content_reader.h"
#include "game/settings/ingredients.h"
#include "game/settings/level_checks.h"
#include "game/settings/recipes.h"

namespace Game::Settings {
namespace {

// Unreachable recipes named in the warning; a catalog grown by copying can have thousands.
constexpr std::size_t UNREACHABLE_SHOWN = 20;

// Runs one reader and turns its ContentError into an error finding, giving an empty optional
// instead of ending the check. Other exception types pass through to the caller.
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
                         std::string_view kind, const DuplicateKeys& duplicates) {
    // The trailing slash keeps a longer sibling name from matching. With the table "/ingredients",
    // the pointer "/ingredients/salt" has no further slash after the prefix, so it is the repeated
    // id "salt"; "/ingredients/salt/name" has one, so it is a repeated field. An empty
    // tablePointer makes every duplicate a field.
    const std::string prefix = std::string(tablePointer) + "/";
    for (const Platform::JsonLocator::DuplicateKey& duplicate : duplicates) {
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

// What is wrong with an icon file, or nothing.
std::optional<std::string> IconProblem(const std::filesystem::path& contentDir, const std::string& icon) {
    std::ifstream in(contentDir / icon, std::ios::binary);
    if (!in) {
        return "icon file " + Quoted(icon) + " not found";
    }
    constexpr std::array<unsigned char, 8> PNG_SIGNATURE = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::array<char, 8> head{};
    in.read(head.data(), head.size());
    // A file shorter than the signature gives a smaller gcount and fails here before any bytes are
    // compared. The cast matters where char is signed: the byte 0x89 would read as -119 and not
    // equal 137.
    const bool png = in.gcount() == static_cast<std::streamsize>(head.size()) &&
                     std::equal(head.begin(), head.end(), PNG_SIGNATURE.begin(),
                                [](char c, unsigned char s) { return static_cast<unsigned char>(c) == s; });
    if (!png) {
        return "icon file " + Quoted(icon) + " is not a PNG image";
    }
    return std::nullopt;
}

// Checks the icons of records; a file that many records share is read once.
class IconChecker {
public:
    IconChecker(Findings& findings, const std::filesystem::path& contentDir)
        : _findings(findings), _contentDir(contentDir) {}

    // The problem is cached by icon name but reported per record: three records that share one
    // missing file cause a single attempt to open it and three errors, each at its own place. An
    // empty name is only a warning and does not reach the cache.
    void Check(const Place& location, const std::string& what, const std::string& icon) {
        if (icon.empty()) {
            _findings.Warning(location, what + ": no icon");
            return;
        }
        auto known = _problems.find(icon);
        if (known == _problems.end()) {
            known = _problems.emplace(icon, IconProblem(_contentDir, icon)).first;
        }
        if (known->second) {
            _findings.Error(location, what + ": " + *known->second);
        }
    }

private:
    Findings& _findings;
    // Held by reference, like the findings, so both must outlive the checker; in
    // ContentChecker::Check all three belong to the same call.
    const std::filesystem::path& _contentDir;
    // An entry holding an empty optional means the file was examined and is fine, which differs
    // from having no entry yet.
    std::unordered_map<std::string, std::optional<std::string>> _problems;
};

// "min 1, median 3, max 7" (the lower median for an even count).
std::string Spread(std::vector<std::size_t> values) {
    // Takes a copy so that sorting leaves the caller's order alone. The list must not be empty,
    // because front and back are read. For 9, 2, 5, 1 the sorted index (4 - 1) / 2 = 1 gives the
    // median 2.
    std::sort(values.begin(), values.end());
    return "min " + std::to_string(values.front()) + ", median " +
           std::to_string(values[(values.size() - 1) / 2]) + ", max " + std::to_string(values.back());
}

}  // namespace

std::size_t ContentReport::Count(IssueSeverity severity) const {
    return static_cast<std::size_t>(std::count_if(
        issues.begin(), issues.end(), [&](const ContentIssue& issue) { return issue.severity == severity; }));
}

ContentReport ContentChecker::Check(const std::filesystem::path& contentDir) const {
    ContentReport report;
    Findings findings(report);

    // The four files are read independently up front, so a failure in one still lets the problems
    // of the others show up in the same run.
    auto ingredientFile = ReadFile(findings, [&] { return ContentReader::ReadIngredients(contentDir); });
    auto recipeFile = ReadFile(findings, [&] { return ContentReader::ReadRecipes(contentDir); });
    auto levelFile = ReadFile(findings, [&] { return ContentReader::ReadLevels(contentDir); });
    auto settings = ReadFile(findings, [&] { return ContentReader::ReadGameSettings(contentDir); });

    // Ingredients: the first record of each id is the one the checks below refer to.
    const std::string_view ingredientsName = ContentReader::INGREDIENTS_FILE;
    // The pointers refer to records inside ingredientFile, which therefore must stay alive and
    // unchanged until the level checks are done.
    std::unordered_map<std::string, const IngredientRecord*> ingredientById;
    std::vector<Ingredient> validIngredients;
    IconChecker icons(findings, contentDir);
    if (ingredientFile) {
        ReportDuplicateKeys(findings, ingredientsName, "/ingredients", "ingredient",
                            ingredientFile->duplicateKeys);
        icons.Check(Place{ingredientsName, ingredientFile->places, ingredientFile->trash.source.pointer},
                    "trash", ingredientFile->trash.icon);
        for (const IngredientRecord& record : ingredientFile->ingredients) {
            const Place at{ingredientsName, ingredientFile->places, record.source.pointer};
            const std::string what = "ingredient " + Quoted(record.key);
            // A mismatch does not drop the record. From here on the id counts, not the key:
            // recipes and levels have to use the id to find it.
            if (record.key != record.id) {
                findings.Error(at, what + ": its id " + Quoted(record.id) + " differs from its table key");
            }
            if (record.id.empty()) {
                findings.Error(at, what + ": empty id");
                continue;
            }
            if (record.key == Ingredients::TRASH_ID || record.id == Ingredients::TRASH_ID) {
                findings.Error(
                    at, what +
                            ": \"trash\" is reserved for the trash ingredient, which the \"trash\" record "
                            "at the top of the file describes");
            }
            // emplace leaves an existing entry in place, so the first record with an id wins. A
            // later one is reported and skipped before its icon is checked or it is counted.
            if (!ingredientById.emplace(record.id, &record).second) {
                findings.Error(at, what + ": duplicate id " + Quoted(record.id));
                continue;
            }
            if (record.name.empty()) {
                findings.Warning(at, what + ": no name");
            }
            icons.Check(at, what, record.icon);
            validIngredients.emplace_back(record.id, record.name, record.isTool, record.description,
                                          record.icon);
            report.ingredientCount += 1;
            report.toolCount += record.isTool ? 1 : 0;
        }
    }
    // Both lookups answer false for an unknown id, so isTool alone cannot tell an unknown item
    // from an ordinary one; callers ask isKnown first where that matters.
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
            const Place at{recipesName, recipeFile->places, record.source.pointer};
            const std::string what = "recipe " + Quoted(record.key);
            if (record.key != record.id) {
                findings.Error(at, what + ": its id " + Quoted(record.id) + " differs from its table key");
            }
            if (record.id.empty()) {
                findings.Error(at, what + ": empty id");
                continue;
            }
            if (!recipeIds.insert(record.id).second) {
                findings.Error(at, what + ": duplicate id " + Quoted(record.id));
                continue;
            }
            report.recipeCount += 1;
            // Without the ingredient file each id would look unknown and bury the one real error,
            // so references are checked only when it was read.
            if (ingredientFile) {
                for (const std::string& id : record.ingredients) {
                    if (!isKnown(id)) {
                        findings.Error(at, what + ": unknown ingredient " + Quoted(id));
                    }
                }
                if (!isKnown(record.result)) {
                    findings.Error(at, what + ": unknown result " + Quoted(record.result));
                }
            }
            // Collects each repeated id once, in the order its first repeat appears. For a, b, a,
            // a the third entry finds an earlier a and is added; the fourth finds one too, but a
            // is already listed. At i = 0 the searched range is empty, so nothing matches.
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
                    at, what + ": repeats " + JoinQuoted(repeated) +
                            "; the table never holds an item twice, so this recipe is never produced");
            }
            if (ingredientFile) {
                std::size_t tools = 0;
                std::size_t others = 0;
                for (const std::string& id : record.ingredients) {
                    // Unknown ids count neither as tools nor as others. A recipe of one tool and
                    // one misspelled item thus gets the unknown-ingredient error and also this
                    // warning, with 1 tool and 0 others.
                    if (isKnown(id)) {
                        (isTool(id) ? tools : others) += 1;
                    }
                }
                if (tools != 1 || others < 1 || others > MAX_TABLE_INGREDIENTS) {
                    findings.Warning(
                        at, what + ": has " + std::to_string(tools) + " tools and " + std::to_string(others) +
                                " other ingredients; the table holds one tool and one to four others, "
                                "so this recipe is never produced");
                }
            }
            // Recipes with unknown ids or an impossible shape are still kept. Both vectors grow
            // together, so index i names the same recipe in each; the loop after Initialize relies
            // on that.
            validRecipes.emplace_back(record.id, record.ingredients, record.result, record.description,
                                      record.cookingTime);
            validRecords.push_back(&record);
        }
    }
    // Built even when the recipe file could not be read; it is then empty and the loop below does
    // nothing, which is also why recipeFile can be dereferenced there.
    Recipes recipes(std::move(validRecipes));
    recipes.Initialize();
    for (std::size_t i = 0; i < validRecords.size(); ++i) {
        const RecipeRecord& record = *validRecords[i];
        // Looks the recipe up by its own ingredients. Getting back a different object means that
        // another recipe answers for this combination, so this one is shadowed. Comparing
        // pointers, not ids, relies on All() keeping the order in which the recipes were passed
        // in.
        const IRecipe* found = recipes.GetRecipeFor(std::span<const std::string>(record.ingredients));
        if (found != nullptr && found != recipes.All()[i]) {
            findings.Warning(Place{recipesName, recipeFile->places, record.source.pointer},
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
            findings.Error(levelsName, Platform::TextLocation{1, 1},
                           "/levels: the level list is empty; add at least one level");
        }
        report.levelCount = levelFile->levels.size();
    }
    // Level checks need the ingredients to resolve item ids; without them only the duplicate keys,
    // the empty list and the level count above are handled.
    if (levelFile && ingredientFile) {
        // Without the recipes every level would look uncompletable: that is one error, already reported.
        std::optional<LevelPlanner> planner;
        if (recipeFile) {
            Ingredients ingredients(std::move(validIngredients),
                                    Ingredient(std::string(Ingredients::TRASH_ID)));
            ingredients.Initialize();
            // The planner gets its moves from the catalogs and a limit on the states it may
            // search, _maxPlannerStates.
            planner.emplace(LevelPlanner::MovesFromCatalog(recipes, ingredients), _maxPlannerStates);
        }
        // CheckLevels runs even without a planner and takes nullptr then. The result holds the ids
        // of recipes that some level can reach, and it means something for the warning below only
        // when there was a planner.
        const std::unordered_set<std::string> reached =
            CheckLevels(*levelFile, planner ? &*planner : nullptr, ingredientById, findings, report);
        if (planner) {
            for (const Recipe* recipe : recipes.All()) {
                if (reached.count(recipe->Id()) == 0) {
                    report.unreachableRecipeIds.push_back(recipe->Id());
                }
            }
            const std::size_t unreachable = report.unreachableRecipeIds.size();
            if (unreachable > 0) {
                // Added without a place because it concerns the whole recipe file. The text names
                // at most UNREACHABLE_SHOWN ids, while the report keeps the full list.
                findings.Add(IssueSeverity::Warning,
                             std::string(recipesName) + ": " + std::to_string(unreachable) +
                                 (unreachable == 1 ? " recipe" : " recipes") +
                                 " that no level can reach from its start items: " +
                                 JoinQuoted(report.unreachableRecipeIds, UNREACHABLE_SHOWN));
            }
        }
    }

    // Settings take no part in the other checks; beyond being readable, only their duplicate keys
    // are looked at here.
    if (settings) {
        ReportDuplicateKeys(findings, ContentReader::GAME_SETTINGS_FILE, "", "setting",
                            settings->duplicateKeys);
    }
    return report;
}

int ContentChecker::Run(const std::filesystem::path& contentDir, std::ostream& out, std::ostream& err) const {
    return Print(Check(contentDir), contentDir, out, err);
}

// Writes plans and the success line to out, and issues and the failure summary to err. Returns 1
// if there is at least one error and 0 otherwise, so warnings alone do not fail the run.
int ContentChecker::Print(const ContentReport& report, const std::filesystem::path& contentDir,
                          std::ostream& out, std::ostream& err) {
    for (const LevelPlanSummary& plan : report.plans) {
        std::string steps;
        for (const std::string& id : plan.recipeIds) {
            steps += (steps.empty() ? "" : ", ") + id;
        }
        // A plan that is not exact is marked as a bound: three recipes print as "3 cooks" when
        // exact and as "≤ 3 cooks (upper bound)" when not, followed by the recipe ids in plan
        // order.
        const std::string cooks =
            std::to_string(plan.recipeIds.size()) + (plan.recipeIds.size() == 1 ? " cook" : " cooks");
        out << ContentReader::LEVELS_FILE << ": level " << plan.levelNum << ": "
            << (plan.exact ? cooks : "\u2264 " + cooks + " (upper bound)") << " (" << steps << ")\n";
    }
    // Spread needs at least one value, so the difficulty line is left out when no level has a
    // plan. Bounds that are not exact enter the cook figures like exact ones.
    if (!report.plans.empty()) {
        std::vector<std::size_t> cooks;
        std::vector<std::size_t> decoys;
        for (const LevelPlanSummary& plan : report.plans) {
            cooks.push_back(plan.recipeIds.size());
            decoys.push_back(plan.decoys);
        }
        out << "difficulty: cooks per level " << Spread(cooks) << "; decoys per level " << Spread(decoys)
            << " (decoys: items a level can hold that its shortest plan does not use)\n";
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
