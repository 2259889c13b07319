/*
 * Checks that the loader turns a content folder into a usable catalog, and that broken content
 * stops it with a ContentError. The error cases edit or remove files of a valid fixture folder,
 * call Load and compare the message, which names the file and, where there is one, the place and
 * the field. The loader stops at the first problem, so one message is expected per load. The last
 * test loads the shipped folder and checks the rules that its names, descriptions and recipes must
 * keep.
 */
#include "game/settings/content_loader.h"

#include <gtest/gtest.h>

#include <string>

#include "game/settings/content_error.h"
#include "game/settings/content_fixture.h"
#include "platform/json/json_file.h"

namespace Game::Settings {
namespace {

using Testing::ContentFixture;

TEST(ContentLoader, BuildsTheCatalogFromAContentFolder) {
    const ContentFixture content;
    GameContent game = ContentLoader::Load(content.Root());
    game.ingredients.Initialize();
    game.recipes.Initialize();

    ASSERT_NE(game.ingredients.GetIngredient("pan"), nullptr);
    EXPECT_TRUE(game.ingredients.GetIngredient("pan")->IsTool());
    EXPECT_FALSE(game.ingredients.GetIngredient("egg")->IsTool());
    EXPECT_EQ(game.ingredients.GetIngredient("egg")->Icon(), "icons/egg.png");
    EXPECT_EQ(game.ingredients.Trash()->Id(), "trash");
    EXPECT_EQ(game.ingredients.Trash()->Icon(), "icons/trash.png");

    ASSERT_EQ(game.recipes.Count(), 3u);
    EXPECT_EQ(game.recipes.All()[2]->Id(), "shakshuka");  // table order is file order
    // The file gives chop_tomato a cooking time of 0, which stands for the default in the game
    // settings, 2.0. The 3.5 of fry_egg is used as written.
    EXPECT_FLOAT_EQ(game.recipes.GetRecipe("chop_tomato")->CookingTime(), 2.0f);
    EXPECT_FLOAT_EQ(game.recipes.GetRecipe("fry_egg")->CookingTime(), 3.5f);
    // The file lists egg, butter, pan. The reversed order must find the same recipe, since the
    // lookup goes by the set of ingredients.
    const std::vector<std::string> ids = {"pan", "butter", "egg"};
    EXPECT_EQ(game.recipes.GetRecipeFor(ids), game.recipes.GetRecipe("fry_egg"));

    ASSERT_EQ(game.levels.LevelsCount(), 2);
    EXPECT_EQ(game.levels.GetLevel(2)->QuestResultIngredients(),
              (std::vector<std::string>{"shakshuka", "fried_egg"}));
    EXPECT_FLOAT_EQ(game.gameSettings.DelayBeforeRecipeShow(), 0.6f);
    EXPECT_FLOAT_EQ(game.gameSettings.TimeToCatchItemInScroll(), 0.25f);
}

// Describes one broken file: the first occurrence of `from` is replaced by `to`, and an empty `to`
// deletes it.
struct BrokenFile {
    const char* name;
    std::string file;
    std::string from;
    std::string to;
    std::string message;  // the error line must contain this
};

class ContentLoaderErrors : public testing::TestWithParam<BrokenFile> {};

TEST_P(ContentLoaderErrors, StopWithOneLineNamingFilePlaceAndProblem) {
    const BrokenFile& broken = GetParam();
    const ContentFixture content;
    content.Edit(broken.file, broken.from, broken.to);
    try {
        // Load has to throw, otherwise FAIL ends the test. An exception of another type is not
        // caught here and fails the test as well.
        ContentLoader::Load(content.Root());
        FAIL() << "loaded broken content";
    } catch (const ContentError& error) {
        const std::string what = error.what();
        EXPECT_NE(what.find(broken.message), std::string::npos) << what;
        EXPECT_EQ(what.find('\n'), std::string::npos) << what;
    }
}

// Paths count from 0, positions from 1: /levels/1/goals/2 is the third goal of the second level. A
// repeated key is reported at the key itself, 6:5, a differing id at the object's brace, 5:12.
// NestedTooDeep shows the limit exactly: the root, the level list and the level are three levels
// deep, the first inserted bracket, at column 44, is the fourth, so the 65th stands at 44 + 61 =
// 105. The value 1e400 is valid JSON but beyond the range of a double.
INSTANTIATE_TEST_SUITE_P(
    Table, ContentLoaderErrors,
    testing::Values(
        BrokenFile{"BadJson", "catalog/recipes.json", R"("cookingTime": 3.5})", R"("cookingTime": 3.5,})",
                   "catalog/recipes.json:4:"},
        BrokenFile{
            "WrongType", "catalog/recipes.json", R"("cookingTime": 4})", R"("cookingTime": "slow"})",
            R"(catalog/recipes.json:5:144: /recipes/shakshuka/cookingTime: expected a number, found the string "slow")"},
        BrokenFile{"NegativeTime", "catalog/recipes.json", R"("cookingTime": 4})", R"("cookingTime": -1})",
                   "/recipes/shakshuka/cookingTime: expected a number of seconds, 0 or more"},
        BrokenFile{"MissingField", "catalog/recipes.json", R"("result": "fried_egg", )", "",
                   R"(catalog/recipes.json:4:16: /recipes/fry_egg: missing field "result")"},
        BrokenFile{"IdNotString", "catalog/recipes.json", R"(["tomato", "knife"])", R"(["tomato", 7])",
                   "/recipes/chop_tomato/ingredients/1: expected an id string, found the number 7"},
        BrokenFile{"UnknownField", "catalog/ingredients.json", R"("isTool": true)", R"("istool": true)",
                   R"(/ingredients/knife/istool: unknown field "istool")"},
        BrokenFile{
            "KeyDiffersFromId", "catalog/ingredients.json", R"("egg": {"id": "egg")",
            R"("egg": {"id": "eggs")",
            R"(catalog/ingredients.json:5:12: /ingredients/egg/id: the id "eggs" differs from its table key "egg")"},
        BrokenFile{"DuplicateKey", "catalog/ingredients.json", R"("butter": {"id": "butter")",
                   R"("egg": {"id": "egg")",
                   "catalog/ingredients.json:6:5: /ingredients/egg: key occurs twice"},
        BrokenFile{"EmptyLevelList", "catalog/levels.json",
                   R"({"goals": ["chopped_tomato"], "start": ["tomato", "knife"]},
    {"goals": ["shakshuka", "fried_egg"], "start": ["tomato", "egg", "butter", "knife", "pan"]})",
                   "", "catalog/levels.json: /levels: the level list is empty"},
        BrokenFile{"RepeatedGoal", "catalog/levels.json", R"("goals": ["shakshuka", "fried_egg"])",
                   R"("goals": ["shakshuka", "fried_egg", "shakshuka"])",
                   R"(catalog/levels.json:4:42: /levels/1/goals/2: the goal "shakshuka" is listed twice)"},
        BrokenFile{"NumberOutOfRange", "catalog/recipes.json", R"("cookingTime": 4})",
                   R"("cookingTime": 1e400})", "catalog/recipes.json:5:144: number overflow parsing '1e400'"},
        BrokenFile{"NestedTooDeep", "catalog/levels.json", R"("start": ["tomato", "knife"])",
                   R"("start": )" + std::string(100, '[') + std::string(100, ']'),
                   "catalog/levels.json:3:105: nested deeper than 64 levels"},
        BrokenFile{"SettingsNotObject", "catalog/game_settings.json", R"({"defaultCookingTime")",
                   R"([{"defaultCookingTime")", "catalog/game_settings.json:1:"}),
    [](const testing::TestParamInfo<BrokenFile>& info) { return info.param.name; });

TEST(ContentLoader, MissingFileIsNamed) {
    const ContentFixture content;
    content.Remove("catalog/game_settings.json");
    // The inner catch compares the text and throws again, so that EXPECT_THROW still sees the
    // exception. It fails the test if nothing is thrown or the type is wrong.
    EXPECT_THROW(
        {
            try {
                ContentLoader::Load(content.Root());
            } catch (const ContentError& error) {
                EXPECT_STREQ(error.what(),
                             "catalog/game_settings.json: cannot open (No such file or directory)");
                throw;
            }
        },
        ContentError);
}

// Recipes are removed first, yet the ingredients must be named: the order of loading decides, not
// the order of removal.
TEST(ContentLoader, WithTwoFilesMissingTheIngredientsAreNamedFirst) {
    const ContentFixture content;
    content.Remove("catalog/recipes.json");
    content.Remove("catalog/ingredients.json");
    try {
        ContentLoader::Load(content.Root());
        ADD_FAILURE() << "the load went through";
    } catch (const ContentError& error) {
        EXPECT_STREQ(error.what(), "catalog/ingredients.json: cannot open (No such file or directory)");
    }
}

TEST(ContentLoader, AFileLargerThanTheLimitIsRefusedUnread) {
    const ContentFixture content;
    // The padding alone is as long as the limit, so the text around it takes the file over. The
    // content is well-formed JSON, which leaves the size as the reason named in the message.
    content.Write("catalog/recipes.json", R"({"recipes": {}, "padding": ")" +
                                              std::string(Platform::JsonFile::MAX_BYTES, ' ') + "\"}");
    try {
        ContentLoader::Load(content.Root());
        FAIL() << "loaded a file over the size limit";
    } catch (const ContentError& error) {
        EXPECT_STREQ(error.what(), "catalog/recipes.json: larger than the 16 MiB a content file may hold");
    }
}

// Every recipe is found by its own ingredients; every item has a name that fits a cell's name tag at
// the large text size, and items and recipes have the descriptions that cells and hints show.
TEST(ContentLoader, LoadsTheShippedContent) {
    // The limit applies to size(), the length of the stored name, so a name of 14 passes and one
    // of 15 fails.
    constexpr std::size_t NAME_TAG_CHARACTERS = 14;
    GameContent game = ContentLoader::Load(PANTRYLAB_CONTENT_DIR);
    game.ingredients.Initialize();
    game.recipes.Initialize();
    EXPECT_GE(game.ingredients.All().size(), 220u);
    EXPECT_GE(game.recipes.Count(), 320u);
    EXPECT_GE(game.levels.LevelsCount(), 60);
    for (const Ingredient* ingredient : game.ingredients.All()) {
        EXPECT_LE(ingredient->Name().size(), NAME_TAG_CHARACTERS) << ingredient->Id();
        EXPECT_FALSE(ingredient->Description().empty()) << ingredient->Id();
    }
    for (const Recipe* recipe : game.recipes.All()) {
        // The result must exist as an ingredient. The assertion ends the test at the first recipe
        // that breaks this, while the checks below only record a failure and go on.
        ASSERT_NE(game.ingredients.GetIngredient(recipe->ResultIngredient()), nullptr) << recipe->Id();
        // Compares pointers, so an equal-looking recipe is not enough. If two recipes had the same
        // ingredient set, the lookup could return only one of them, and the other would fail here.
        EXPECT_EQ(game.recipes.GetRecipeFor(std::span<const std::string>(recipe->Ingredients())), recipe)
            << recipe->Id();
        EXPECT_FALSE(recipe->Description().empty()) << recipe->Id();
    }
}

}  // namespace
}  // namespace Game::Settings
