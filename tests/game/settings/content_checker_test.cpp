/*
 * Runs the content checker over folders on disk and judges its exit code and its two text streams.
 * A typical test starts from a valid fixture folder, edits a piece of its JSON and passes the
 * folder to RunChecker. Errors give exit code 1 and end with a count, while warnings leave the
 * code at 0 and the closing "content ok" line in place. Positions in the expected messages are
 * line and column in the edited fixture text, so respacing the fixture breaks them. The shipped
 * folder is also examined through the checker's report and the loader.
 */
#include "game/settings/content_checker.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "game/settings/content_findings.h"
#include "game/settings/content_fixture.h"
#include "game/settings/content_loader.h"

namespace Game::Settings {
namespace {

using Testing::ContentFixture;

// The exit code starts at -1, which differs from both codes the tests expect, 0 and 1.
struct CheckRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

CheckRun RunChecker(const std::filesystem::path& root) {
    std::ostringstream out;
    std::ostringstream err;
    CheckRun run;
    run.exitCode = ContentChecker().Run(root, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

// Returns the last line without its newline, skipping trailing blank lines. For "a\nok\n" the last
// other character is at 3 and the newline before it at 1, so two characters from position 2 are
// taken: "ok". For empty text the end is npos, the length wraps round to 0 and the result is
// empty.
std::string LastLine(const std::string& text) {
    const std::size_t end = text.find_last_not_of('\n');
    const std::size_t start = text.rfind('\n', end);
    return text.substr(start == std::string::npos ? 0 : start + 1,
                       end - (start == std::string::npos ? 0 : start + 1) + 1);
}

// Whether some line of the text starts with `prefix` and contains `text`.
bool HasLine(const std::string& lines, const std::string& prefix, const std::string& text) {
    // Both conditions must hold on the same line. A search of the whole text could pair the prefix
    // of one message with the words of another.
    std::istringstream in(lines);
    std::string line;
    while (std::getline(in, line)) {
        if (line.starts_with(prefix) && line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// The fixture lists eight ingredients, and its separate trash entry is not counted. Level 2 needs
// chop_tomato, shakshuka and fry_egg, hence 3 cooks. Frying can come at any point among them, so
// the check stops at the opening bracket and leaves the order free.
TEST(ContentChecker, ValidContentPassesWithCountsAndShortestPlans) {
    const ContentFixture content;
    const CheckRun run = RunChecker(content.Root());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(LastLine(run.out), "content ok: 8 ingredients (2 tools), 3 recipes, 2 levels");
    EXPECT_NE(run.out.find("catalog/levels.json: level 1: 1 cook (chop_tomato)"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("catalog/levels.json: level 2: 3 cooks ("), std::string::npos) << run.out;
}

// One edit to the valid fixture: the first occurrence of `from` in `file` becomes `to`. The name
// is also used as the test's name suffix, so it must be unique and made of letters, digits or
// underscores.
struct BrokenContent {
    const char* name;
    std::string file;
    std::string from;
    std::string to;
    std::string message;  // some error line must contain this
};

class ContentCheckerErrors : public testing::TestWithParam<BrokenContent> {};

// The message must stand on an error line that begins with a catalog path. Other errors may appear
// beside it, since one edit can have several consequences.
TEST_P(ContentCheckerErrors, FailNamingFileAndId) {
    const BrokenContent& broken = GetParam();
    const ContentFixture content;
    content.Edit(broken.file, broken.from, broken.to);
    const CheckRun run = RunChecker(content.Root());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(HasLine(run.err, "error: catalog/", broken.message)) << run.err;
    EXPECT_EQ(run.out.find("content ok"), std::string::npos);
}

// These five entries take the place of the fixture's pan, and with the knife already there the
// catalog has six tools. They share pan.png, so no missing icon adds an error of its own.
const char* const SIX_TOOLS =
    R"("pan": {"id": "pan", "name": "Pan", "isTool": true, "description": "Hot.", "icon": "icons/pan.png"},
    "pot": {"id": "pot", "name": "Pot", "isTool": true, "description": "", "icon": "icons/pan.png"},
    "oven": {"id": "oven", "name": "Oven", "isTool": true, "description": "", "icon": "icons/pan.png"},
    "bowl": {"id": "bowl", "name": "Bowl", "isTool": true, "description": "", "icon": "icons/pan.png"},
    "grill": {"id": "grill", "name": "Grill", "isTool": true, "description": "", "icon": "icons/pan.png"})";

INSTANTIATE_TEST_SUITE_P(
    Table, ContentCheckerErrors,
    testing::Values(
        BrokenContent{"UnknownRecipeIngredient", "catalog/recipes.json", R"(["egg", "butter", "pan"])",
                      R"(["egg", "lard", "pan"])",
                      R"(catalog/recipes.json:4:16: recipe "fry_egg": unknown ingredient "lard")"},
        BrokenContent{"UnknownResult", "catalog/recipes.json", R"("result": "fried_egg")",
                      R"("result": "fried_eggs")", R"(recipe "fry_egg": unknown result "fried_eggs")"},
        BrokenContent{"UnknownStartId", "catalog/levels.json", R"("start": ["tomato", "knife"])",
                      R"("start": ["tomato", "knife", "bacon"])",
                      R"(catalog/levels.json:3:5: level 1: unknown start ingredient "bacon")"},
        BrokenContent{"UnknownGoalId", "catalog/levels.json", R"("goals": ["shakshuka", "fried_egg"])",
                      R"("goals": ["shakshuka", "omelette"])",
                      R"(level 2: unknown goal ingredient "omelette")"},
        BrokenContent{"DuplicateGoal", "catalog/levels.json", R"("goals": ["chopped_tomato"])",
                      R"("goals": ["chopped_tomato", "chopped_tomato"])",
                      R"(level 1: goal "chopped_tomato" is listed twice)"},
        BrokenContent{
            "KeyDiffersFromId", "catalog/ingredients.json", R"("egg": {"id": "egg")",
            R"("egg": {"id": "egg2")",
            R"(catalog/ingredients.json:5:12: ingredient "egg": its id "egg2" differs from its table key)"},
        BrokenContent{"DuplicateId", "catalog/recipes.json", R"("fry_egg": {"id": "fry_egg")",
                      R"("chop_tomato": {"id": "chop_tomato")", R"(recipe "chop_tomato": duplicate id)"},
        BrokenContent{
            "ReservedTrashId", "catalog/ingredients.json", R"("tomato": {"id": "tomato")",
            R"("trash": {"id": "trash", "name": "Bin", "description": "", "icon": "icons/trash.png"},
    "tomato": {"id": "tomato")",
            R"(ingredient "trash": "trash" is reserved)"},
        BrokenContent{
            "UnsolvableLevel", "catalog/levels.json",
            R"({"goals": ["chopped_tomato"], "start": ["tomato", "knife"]})",
            R"({"goals": ["shakshuka"], "start": ["tomato", "egg", "pan"]})",
            R"(level 1: cannot be completed; no sequence of recipes from its start items cooks "shakshuka")"},
        BrokenContent{"LevelWithoutGoals", "catalog/levels.json", R"("goals": ["chopped_tomato"])",
                      R"("goals": [])", "level 1: no goals"},
        BrokenContent{"MissingIcon", "catalog/ingredients.json", R"("icon": "icons/egg.png")",
                      R"("icon": "icons/eggs.png")",
                      R"(ingredient "egg": icon file "icons/eggs.png" not found)"},
        BrokenContent{"ParseError", "catalog/levels.json", R"("start": ["tomato", "knife"]})",
                      R"("start": ["tomato", "knife"])", "catalog/levels.json:4:5: syntax error"},
        BrokenContent{"WrongType", "catalog/ingredients.json", R"("isTool": true)", R"("isTool": "yes")",
                      R"(/ingredients/knife/isTool: expected true or false, found the string "yes")"}),
    [](const testing::TestParamInfo<BrokenContent>& info) { return info.param.name; });

TEST(ContentChecker, MoreToolsThanTheToolRowHoldsFailsTheLevel) {
    const ContentFixture content;
    content.Edit(
        "catalog/ingredients.json",
        R"("pan": {"id": "pan", "name": "Pan", "isTool": true, "description": "Hot.", "icon": "icons/pan.png"})",
        SIX_TOOLS);
    // Only level 2 contains this text, so level 1 keeps its single tool and is not reported. Level
    // 2 then starts with knife, pan, pot, oven, bowl and grill: six tools for five cells. The
    // message lists them alphabetically, not in start order.
    content.Edit("catalog/levels.json", R"("butter", "knife", "pan"])",
                 R"("butter", "knife", "pan", "pot", "oven", "bowl", "grill"])");
    const CheckRun run = RunChecker(content.Root());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(HasLine(
        run.err, "error: catalog/levels.json:4:5: level 2: ",
        R"(the inventory can hold 6 tools ("bowl", "grill", "knife", "oven", "pan", "pot") but its tool row has 5 cells)"))
        << run.err;
}

// `recipe` is the JSON object stored under the key "odd", and `message` is the text that must
// directly follow the recipe's name in the warning.
struct Warned {
    const char* name;
    std::string recipe;
    std::string message;
};

class ContentCheckerWarnings : public testing::TestWithParam<Warned> {};

// Recipes the table can never produce are worth a warning, not a failure.
TEST_P(ContentCheckerWarnings, NameTheRecipeAndStillPass) {
    const ContentFixture content;
    content.Edit("catalog/recipes.json", R"("recipes": {)", R"("recipes": {
    "odd": )" + GetParam().recipe + ",");
    const CheckRun run = RunChecker(content.Root());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("warning: catalog/recipes.json:3:12: recipe \"odd\": " + GetParam().message),
              std::string::npos)
        << run.err;
    EXPECT_EQ(LastLine(run.out), "content ok: 8 ingredients (2 tools), 4 recipes, 2 levels");
}

// The cases show that a usable recipe has exactly one tool and no repeated id. Each result is an
// existing ingredient, so the run gets no unknown-result error and still ends with code 0.
INSTANTIATE_TEST_SUITE_P(
    Table, ContentCheckerWarnings,
    testing::Values(
        Warned{
            "TwoTools",
            R"({"id": "odd", "ingredients": ["tomato", "knife", "pan"], "result": "shakshuka", "description": "", "cookingTime": 0})",
            "has 2 tools and 1 other ingredients"},
        Warned{
            "NoTool",
            R"({"id": "odd", "ingredients": ["tomato", "egg"], "result": "shakshuka", "description": "", "cookingTime": 0})",
            "has 0 tools and 2 other ingredients"},
        Warned{
            "RepeatedId",
            R"({"id": "odd", "ingredients": ["egg", "egg", "knife"], "result": "shakshuka", "description": "", "cookingTime": 0})",
            R"(repeats "egg")"}));

// The added recipe lists the ingredients of fry_egg in another order, which shows that sets are
// compared, not sequences. If it could be cooked, shakshuka would take one step and level 2 two
// cooks in all; the expected 3 proves that it is ignored.
TEST(ContentChecker, ALaterRecipeWithTheSameSetIsNeverFound) {
    const ContentFixture content;
    content.Edit("catalog/recipes.json", R"("cookingTime": 4})", R"("cookingTime": 4},
    "fry_egg_again": {"id": "fry_egg_again", "ingredients": ["pan", "butter", "egg"], "result": "shakshuka", "description": "", "cookingTime": 0})");
    const CheckRun run = RunChecker(content.Root());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(
        run.err.find(
            R"(warning: catalog/recipes.json:6:22: recipe "fry_egg_again": same ingredients as the earlier recipe "fry_egg")"),
        std::string::npos)
        << run.err;
    // Only the first is ever cooked, so shakshuka's plan cannot use the shadowed one.
    EXPECT_NE(run.out.find("level 2: 3 cooks"), std::string::npos) << run.out;
}

// The four errors are bacon, ham, lard and level 2, where fried_egg is out of reach once its
// recipe needs an unknown item. Level 1 adds only its two unknown ids, because tomato and knife
// still suffice for its goal.
TEST(ContentChecker, EveryProblemIsListedNotOnlyTheFirst) {
    const ContentFixture content;
    content.Edit("catalog/levels.json", R"("start": ["tomato", "knife"])",
                 R"("start": ["tomato", "knife", "bacon", "ham"])");
    content.Edit("catalog/recipes.json", R"(["egg", "butter", "pan"])", R"(["egg", "lard", "pan"])");
    const CheckRun run = RunChecker(content.Root());
    EXPECT_EQ(run.exitCode, 1);
    for (const char* expected : {R"(unknown start ingredient "bacon")", R"(unknown start ingredient "ham")",
                                 R"(unknown ingredient "lard")", R"(level 2: cannot be completed)"}) {
        EXPECT_NE(run.err.find(expected), std::string::npos) << expected << "\n" << run.err;
    }
    EXPECT_NE(LastLine(run.err).find("content has 4 errors"), std::string::npos) << run.err;
}

TEST(ContentChecker, ListsRecipesNoLevelReachesAndSummarisesDifficulty) {
    const ContentFixture content;
    // Level 1 now holds an egg it never needs; without butter anywhere, no level can fry an egg.
    content.Edit("catalog/levels.json", R"("start": ["tomato", "knife"])",
                 R"("start": ["tomato", "knife", "egg"])");
    // Level 2 now takes two cooks, chopping and then shakshuka, and uses each of its start items.
    // The cooks per level are 1 and 2, the decoys 1 and 0. With two levels the median is the lower
    // value, not the average, so the summary shows 1 and 0.
    content.Edit(
        "catalog/levels.json",
        R"({"goals": ["shakshuka", "fried_egg"], "start": ["tomato", "egg", "butter", "knife", "pan"]})",
        R"({"goals": ["shakshuka"], "start": ["tomato", "egg", "knife", "pan"]})");
    const CheckRun run = RunChecker(content.Root());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err,
              "warning: catalog/recipes.json: 1 recipe that no level can reach from its start items: "
              "\"fry_egg\"\n");
    EXPECT_TRUE(HasLine(run.out, "difficulty: ",
                        "cooks per level min 1, median 1, max 2; decoys per level min 0, median 0, max 1"))
        << run.out;
}

// The limit is the number of ids shown. The tail appears only when something is left out, so a
// limit equal to the list's length adds nothing, and an empty list gives an empty string.
TEST(ContentChecker, LongIdListsNameTheFirstIdsAndCountTheRest) {
    const std::vector<std::string> ids = {"a", "b", "c"};
    EXPECT_EQ(JoinQuoted({}, 2), "");
    EXPECT_EQ(JoinQuoted(ids), "\"a\", \"b\", \"c\"");
    EXPECT_EQ(JoinQuoted(ids, 3), "\"a\", \"b\", \"c\"");
    EXPECT_EQ(JoinQuoted(ids, 1), "\"a\", and 2 more");
}

// Without readable recipes no level could be solved, so the solvability check has to be skipped,
// or one typing mistake would be reported again for each level. Column 144 is where the value
// "slow" starts.
TEST(ContentChecker, BrokenRecipesAreOneErrorNotAnUncompletableLevelEach) {
    const ContentFixture content;
    content.Edit("catalog/recipes.json", R"("cookingTime": 4})", R"("cookingTime": "slow"})");
    const CheckRun run = RunChecker(content.Root());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(HasLine(run.err, "error: catalog/recipes.json:5:144: ", "expected a number")) << run.err;
    EXPECT_EQ(run.err.find("cannot be completed"), std::string::npos) << run.err;
    EXPECT_NE(LastLine(run.err).find("content has 1 error"), std::string::npos) << run.err;
}

// The shipped content: the sizes the game is built for, no warnings, every level solvable with an
// exact plan, a first level of one cook and last ones of at least 15, one to four goals and at most a
// tool row of tools at the start.
TEST(ContentChecker, ShippedContentPasses) {
    const CheckRun run = RunChecker(PANTRYLAB_CONTENT_DIR);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out.find("upper bound"), std::string::npos) << run.out;

    // The same folder is checked again for its report, which gives the counts and plans as values.
    // The summary line of the first run is then compared with these numbers.
    const ContentReport report = ContentChecker().Check(PANTRYLAB_CONTENT_DIR);
    EXPECT_GE(report.ingredientCount, 220u);
    EXPECT_GE(report.toolCount, 8u);
    EXPECT_GE(report.recipeCount, 320u);
    EXPECT_GE(report.levelCount, 60u);
    ASSERT_EQ(report.plans.size(), report.levelCount);
    EXPECT_EQ(report.plans.front().recipeIds.size(), 1u);
    EXPECT_GE(report.plans.back().recipeIds.size(), 15u);
    EXPECT_EQ(LastLine(run.out), "content ok: " + std::to_string(report.ingredientCount) + " ingredients (" +
                                     std::to_string(report.toolCount) + " tools), " +
                                     std::to_string(report.recipeCount) + " recipes, " +
                                     std::to_string(report.levelCount) + " levels");

    // The report has no goals or start items, so the levels are read through the loader.
    // Ingredients are initialized before they are looked up, and levels are numbered from 1.
    GameContent game = ContentLoader::Load(PANTRYLAB_CONTENT_DIR);
    game.ingredients.Initialize();
    for (int levelNum = 1; levelNum <= game.levels.LevelsCount(); ++levelNum) {
        const LevelSettings& level = *game.levels.GetLevel(levelNum);
        EXPECT_GE(level.QuestResultIngredients().size(), 1u) << "level " << levelNum;
        EXPECT_LE(level.QuestResultIngredients().size(), 4u) << "level " << levelNum;
        std::size_t tools = 0;
        for (const std::string& id : level.StartIngredientIds()) {
            // The lookup result is used without a null check: an unknown start id is a checker
            // error, and the assertion on the exit code above would have ended the test.
            tools += game.ingredients.GetIngredient(id)->IsTool() ? 1 : 0;
        }
        EXPECT_LE(tools, ContentChecker::TOOL_ROW_CELLS) << "level " << levelNum;
    }
}

}  // namespace
}  // namespace Game::Settings
