/*
 * Checks the rules that lookups in the ingredient and level catalogs keep. Ingredients compare and
 * hash by id alone, so separately built objects can stand for the same thing, while the catalog
 * hands out pointers to its own entries. Those pointers must survive a move of the catalog, and
 * the trash item is kept apart from the table. The tests that look ingredients up call Initialize
 * on the catalog first. Levels are fetched by number, and a number out of range gives null.
 */
#include "game/settings/ingredients.h"

#include <gtest/gtest.h>

#include <unordered_set>

#include "game/settings/levels.h"

namespace Game::Settings {
namespace {

Ingredients MakeIngredients() {
    std::vector<Ingredient> table;
    table.emplace_back("tomato", "Tomato", false, "Red and round.", "icons/tomato.png");
    table.emplace_back("knife", "Knife", true, "Sharp.", "icons/knife.png");
    // The trash goes in with the id "ignored", but the catalog must report it as "trash" and keep
    // its name, which LookupByIdAndTheTrash checks.
    Ingredients ingredients(std::move(table),
                            Ingredient("ignored", "Burnt mess", false, "Oops.", "icons/trash.png"));
    ingredients.Initialize();
    return ingredients;
}

TEST(Ingredient, EqualityIsByIdAndNullSafe) {
    const Ingredient a("tomato");
    const Ingredient b("tomato", "Other name", true, "", "");
    const Ingredient c("Tomato");
    EXPECT_TRUE(a.Equals(&b));
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a.Equals(&c));  // ids are case-sensitive
    EXPECT_FALSE(a.Equals(nullptr));
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
    EXPECT_EQ(Ingredient("").GetHashCode(), 0u);
    EXPECT_EQ(a.ToString(), "tomato");

    EXPECT_TRUE(SameIngredient(nullptr, nullptr));
    EXPECT_FALSE(SameIngredient(&a, nullptr));
    EXPECT_FALSE(SameIngredient(nullptr, &a));
    EXPECT_TRUE(SameIngredient(&a, &b));
    // The set holds pointers, and a and b have different addresses, so b is found only if both the
    // hash and the equality go by id.
    std::unordered_set<const IIngredient*, IngredientIdHash, IngredientIdEqual> set = {&a};
    EXPECT_EQ(set.count(&b), 1u);
}

TEST(Ingredients, LookupByIdAndTheTrash) {
    const Ingredients ingredients = MakeIngredients();
    ASSERT_NE(ingredients.GetIngredient("knife"), nullptr);
    EXPECT_TRUE(ingredients.GetIngredient("knife")->IsTool());
    EXPECT_EQ(ingredients.GetIngredient("tomato")->Icon(), "icons/tomato.png");
    EXPECT_EQ(ingredients.GetIngredient(""), nullptr);
    EXPECT_EQ(ingredients.GetIngredient("missing"), nullptr);
    EXPECT_EQ(ingredients.GetIngredient("trash"), nullptr);

    EXPECT_EQ(ingredients.Trash()->Id(), "trash");
    EXPECT_EQ(ingredients.Trash()->Name(), "Burnt mess");
    EXPECT_EQ(ingredients.All().size(), 2u);
    EXPECT_EQ(ingredients.All()[1]->Id(), "knife");
}

TEST(Ingredients, ATableEntryNamedTrashIsFoundButIsNotTheTrashObject) {
    std::vector<Ingredient> table;
    table.emplace_back("trash", "Table trash", false, "", "");
    Ingredients ingredients(std::move(table), Ingredient("trash"));
    ingredients.Initialize();
    ASSERT_NE(ingredients.GetIngredient("trash"), nullptr);
    // Addresses are compared here: the two objects share an id, so only identity tells them apart.
    EXPECT_NE(ingredients.GetIngredient("trash"), ingredients.Trash());
    EXPECT_EQ(ingredients.GetIngredient("trash")->Name(), "Table trash");
}

TEST(Ingredients, PointersStayValidWhenTheCatalogMoves) {
    Ingredients ingredients = MakeIngredients();
    const IIngredient* tomato = ingredients.GetIngredient("tomato");
    const IIngredient* trash = ingredients.Trash();
    // Both pointers were taken before the move. A trash item held directly inside the catalog
    // object would get a new address here and fail the check below.
    Ingredients moved = std::move(ingredients);
    EXPECT_EQ(moved.GetIngredient("tomato"), tomato);
    EXPECT_EQ(moved.Trash(), trash);
}

TEST(Ingredients, RefusesDuplicateIds) {
    std::vector<Ingredient> table;
    table.emplace_back("egg");
    table.emplace_back("egg");
    EXPECT_THROW(Ingredients(std::move(table), Ingredient("trash")), std::invalid_argument);
}

TEST(Levels, GetLevelIsOneBasedAndBounded) {
    const Levels levels(
        {LevelSettings({"soup"}, {"water", "pot"}), LevelSettings({"salad"}, {"lettuce", "bowl"})});
    EXPECT_EQ(levels.LevelsCount(), 2);
    // With two levels the valid numbers are 1 and 2, so 0 and 3 are the nearest misses on either
    // side.
    EXPECT_EQ(levels.GetLevel(0), nullptr);
    EXPECT_EQ(levels.GetLevel(-1), nullptr);
    EXPECT_EQ(levels.GetLevel(3), nullptr);
    ASSERT_NE(levels.GetLevel(1), nullptr);
    EXPECT_EQ(levels.GetLevel(1)->QuestResultIngredients(), std::vector<std::string>{"soup"});
    EXPECT_EQ(levels.GetLevel(2)->StartIngredientIds(), (std::vector<std::string>{"lettuce", "bowl"}));
}

}  // namespace
}  // namespace Game::Settings
