/*
 * Checks how recipes are compared and how the catalog finds the one that fits a list of
 * ingredients. The hash ignores order but lets different lists collide, so a match also rests on a
 * rule of count and membership, and table order settles ties. Lookup by id works on a freshly
 * built catalog, while matching needs Initialize first. The last test compares the indexed lookup
 * with a plain scan on random catalogs, which guards the two against drifting apart.
 */
#include "game/settings/recipes.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "game/settings/ingredients.h"

namespace Game::Settings {
namespace {

// Gives a braced list of literals the type std::vector<std::string>, so that overloaded calls such
// as Recipe(...) and GetRecipeFor(...) pick the version that takes ids and not the one that takes
// ingredient pointers.
std::vector<std::string> Ids(std::initializer_list<const char*> ids) {
    return {ids.begin(), ids.end()};
}

// Initializes the catalog before returning it, because GetRecipeFor throws on one that has not
// been initialized.
Recipes MakeRecipes(std::vector<Recipe> table) {
    Recipes recipes(std::move(table));
    recipes.Initialize();
    return recipes;
}

TEST(Recipe, StoredZeroCookingTimeReadsAsDefault) {
    EXPECT_FLOAT_EQ(Recipe("a", Ids({"x", "knife"}), "y", "", 0.0f).CookingTime(), 2.0f);
    EXPECT_FLOAT_EQ(Recipe("b", Ids({"x", "knife"}), "y", "", 3.5f).CookingTime(), 3.5f);
    EXPECT_FLOAT_EQ(Recipe(Ids({"x"})).CookingTime(), Recipe::DEFAULT_COOKING_TIME);
}

TEST(Recipe, HashIgnoresOrderAndRepeatedIdsCancelOut) {
    const Recipe ab("ab", Ids({"a", "b"}), "r", "", 0.0f);
    const Recipe ba(Ids({"b", "a"}));
    const Recipe aab(Ids({"a", "a", "b"}));
    const Recipe b(Ids({"b"}));
    EXPECT_EQ(ab.GetHashCode(), ba.GetHashCode());
    // The two a's cancel, so {a, a, b} hashes like {b} although the lists differ in length. Equal
    // hashes therefore do not prove a match.
    EXPECT_EQ(aab.GetHashCode(), b.GetHashCode());
    EXPECT_EQ(Recipe::GetHashForList(std::span<const std::string>()), 0u);
}

TEST(Recipe, ConsistsOfFollowsTheCountAndMembershipRule) {
    const Recipe aab("aab", Ids({"a", "a", "b"}), "r", "", 0.0f);
    const std::vector<std::string> aba = Ids({"a", "b", "a"});
    const std::vector<std::string> bbb = Ids({"b", "b", "b"});
    const std::vector<std::string> ab = Ids({"a", "b"});
    EXPECT_TRUE(aab.ConsistsOf(aba));
    // Both lists have three entries and each b occurs in the recipe, so the rule accepts them
    // although no a was given. The list {a, b} below fails on its count alone, 2 against 3.
    EXPECT_TRUE(aab.ConsistsOf(bbb));  // weaker than multiset equality, as the matching rule is
    EXPECT_FALSE(aab.ConsistsOf(ab));
}

TEST(Recipe, IdLessCombinationEqualsCatalogRecipeWithTheSameIngredients) {
    const Ingredient a("a");
    const Ingredient b("b");
    const std::vector<const IIngredient*> combination = {&a, &b};
    const Recipe idLess(combination);
    const Recipe catalog("whatever_id", Ids({"b", "a"}), "r", "", 0.0f);
    const Recipe other("other", Ids({"a", "c"}), "r", "", 0.0f);

    EXPECT_TRUE(idLess.Id().empty());
    EXPECT_EQ(idLess.Ingredients(), Ids({"a", "b"}));
    // One side has no id, so the ingredients decide, in any order. The answer must be the same
    // from both sides.
    EXPECT_TRUE(idLess.Equals(&catalog));
    EXPECT_TRUE(catalog.Equals(&idLess));
    EXPECT_FALSE(idLess.Equals(&other));
    EXPECT_FALSE(idLess.Equals(nullptr));
    // A recipe with an id equals another with that id, whatever their ingredients.
    EXPECT_FALSE(Recipe("same", Ids({"x"}), "", "", 0.0f).Equals(&catalog));
    EXPECT_TRUE(Recipe("whatever_id", Ids({"x"}), "", "", 0.0f).Equals(&catalog));
}

TEST(Recipes, LookupIgnoresOrderAndTakesTheFirstMatchInTableOrder) {
    const Recipes recipes = MakeRecipes({
        Recipe("first", Ids({"a", "b", "knife"}), "r1", "", 0.0f),
        Recipe("second", Ids({"knife", "b", "a"}), "r2", "", 0.0f),
        Recipe("other", Ids({"a", "knife"}), "r3", "", 0.0f),
    });
    const Ingredient a("a");
    const Ingredient b("b");
    const Ingredient knife("knife");
    const std::vector<const IIngredient*> bak = {&b, &a, &knife};
    const std::vector<std::string> abk = Ids({"a", "b", "knife"});

    ASSERT_NE(recipes.GetRecipeFor(abk), nullptr);
    EXPECT_EQ(recipes.GetRecipeFor(abk)->Id(), "first");
    // Equal pointers show that both overloads, and both orders, lead to the same table entry.
    EXPECT_EQ(recipes.GetRecipeFor(bak), recipes.GetRecipeFor(abk));
    EXPECT_EQ(recipes.GetRecipeFor(Ids({"knife", "a"}))->Id(), "other");
    // Part of a recipe is not enough: {a, b} lacks the knife of the first two, and b is not in
    // "other".
    EXPECT_EQ(recipes.GetRecipeFor(Ids({"a", "b"})), nullptr);
    EXPECT_EQ(recipes.GetRecipeFor(std::vector<std::string>()), nullptr);
}

TEST(Recipes, EmptyListMatchesOnlyARecipeWithoutIngredients) {
    const Recipes recipes =
        MakeRecipes({Recipe("x", Ids({"a", "knife"}), "r", "", 0.0f), Recipe("empty", {}, "r", "", 0.0f)});
    ASSERT_NE(recipes.GetRecipeFor(std::vector<std::string>()), nullptr);
    EXPECT_EQ(recipes.GetRecipeFor(std::vector<std::string>())->Id(), "empty");
}

TEST(Recipes, GetRecipeByIdWorksBeforeInitializeButMatchingNeedsIt) {
    Recipes recipes({Recipe("soup", Ids({"water", "pot"}), "broth", "", 0.0f)});
    ASSERT_NE(recipes.GetRecipe("soup"), nullptr);
    EXPECT_EQ(recipes.GetRecipe("soup")->ResultIngredient(), "broth");
    EXPECT_EQ(recipes.GetRecipe(""), nullptr);
    EXPECT_EQ(recipes.GetRecipe("missing"), nullptr);
    // Matching too early is reported as an error, so it cannot be mistaken for "no such recipe",
    // which is null.
    EXPECT_THROW(recipes.GetRecipeFor(Ids({"water", "pot"})), std::logic_error);
    recipes.Initialize();
    recipes.Initialize();  // idempotent
    EXPECT_EQ(recipes.GetRecipeFor(Ids({"pot", "water"})), recipes.GetRecipe("soup"));
}

TEST(Recipes, RefusesDuplicateAndEmptyIdsAndNullIngredients) {
    EXPECT_THROW(Recipes({Recipe("a", Ids({"x"}), "r", "", 0.0f), Recipe("a", Ids({"y"}), "r", "", 0.0f)}),
                 std::invalid_argument);
    EXPECT_THROW(Recipes({Recipe("", Ids({"x"}), "r", "", 0.0f)}), std::invalid_argument);
    const Recipes recipes = MakeRecipes({Recipe("a", Ids({"x"}), "r", "", 0.0f)});
    const std::vector<const IIngredient*> withNull = {nullptr};
    EXPECT_THROW(recipes.GetRecipeFor(withNull), std::invalid_argument);
}

// The hash index must give exactly what the plain walk gives, repeated-id quirks and hash-equal
// collisions included. Small alphabets make shared sets, repeats and equal hashes common.
TEST(Recipes, IndexedLookupMatchesTheLinearScanOnRandomCatalogs) {
    // The fixed seed repeats the same sequence on each run, so the catalog and query numbers in a
    // failure message can be found again.
    std::mt19937 random(1234);
    for (int catalog = 0; catalog < 30; ++catalog) {
        // Runs from 3 to 8 letters. With 3 letters and at most 4 ids there are only 35 different
        // combinations, so a table of 60 recipes must contain repeats.
        const int alphabet = 3 + catalog % 6;
        std::uniform_int_distribution<int> letter(0, alphabet - 1);
        // Length 0 is included, so empty recipes and empty queries take part too.
        std::uniform_int_distribution<int> length(0, 4);
        auto randomIds = [&] {
            std::vector<std::string> ids;
            const int count = length(random);
            for (int i = 0; i < count; ++i) {
                ids.push_back("i" + std::to_string(letter(random)));
            }
            return ids;
        };
        std::vector<Recipe> table;
        for (int r = 0; r < 60; ++r) {
            // Ingredient sets may repeat but recipe ids may not, since the constructor refuses
            // duplicates; the running number keeps them unique.
            table.emplace_back("r" + std::to_string(r), randomIds(), "out", "", 0.0f);
        }
        const Recipes recipes = MakeRecipes(std::move(table));
        for (int query = 0; query < 300; ++query) {
            const std::vector<std::string> ids = randomIds();
            // The views point into the strings of ids, which must stay alive and unchanged until
            // both lookups are done.
            const std::vector<std::string_view> views(ids.begin(), ids.end());
            const IRecipe* indexed = recipes.GetRecipeFor(ids);
            // Pointers are compared, so the index must return the very entry the scan finds, not
            // just an equal recipe, and null when the scan finds none.
            ASSERT_EQ(indexed, recipes.FindByScan(views)) << "catalog " << catalog << ", query " << query;
            ASSERT_EQ(indexed, recipes.GetRecipeFor(std::span<const std::string_view>(views)));
        }
    }
}

}  // namespace
}  // namespace Game::Settings
