#include "app/autoplay/level_route.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Game::Autoplay {
namespace {

using Ids = std::vector<std::string>;

// A kitchen in which the knife cuts each vegetable on its own, and tomato and onion together make a
// salad with the bowl; a pepper soup needs cut pepper from the pot.
//   cut_tomato = tomato + knife   cut_onion = onion + knife   cut_pepper = pepper + knife
//   salad      = cut_tomato + cut_onion + bowl
//   soup       = cut_pepper + water + pot
std::unique_ptr<Settings::GameContent> MakeKitchen(std::vector<Settings::LevelSettings> levels) {
    std::vector<Settings::Ingredient> table;
    for (const char* id :
         {"tomato", "onion", "pepper", "water", "cut_tomato", "cut_onion", "cut_pepper", "salad", "soup"}) {
        table.emplace_back(id, id, false, "", "");
    }
    for (const char* id : {"knife", "bowl", "pot"}) {
        table.emplace_back(id, id, true, "", "");
    }
    std::vector<Settings::Recipe> recipes;
    recipes.emplace_back("cut_tomato", Ids{"tomato", "knife"}, "cut_tomato", "", 0.5f);
    recipes.emplace_back("cut_onion", Ids{"onion", "knife"}, "cut_onion", "", 0.5f);
    recipes.emplace_back("cut_pepper", Ids{"pepper", "knife"}, "cut_pepper", "", 0.5f);
    recipes.emplace_back("salad", Ids{"cut_tomato", "cut_onion", "bowl"}, "salad", "", 1.0f);
    recipes.emplace_back("soup", Ids{"cut_pepper", "water", "pot"}, "soup", "", 1.0f);
    auto content = std::make_unique<Settings::GameContent>(Settings::GameContent{
        Settings::Ingredients(std::move(table), Settings::Ingredient("trash", "Trash", false, "", "")),
        Settings::Recipes(std::move(recipes)), Settings::GameSettings(2.0f, 0.6f, 1.0f, 0.25f),
        Settings::Levels(std::move(levels))});
    content->ingredients.Initialize();
    content->recipes.Initialize();
    return content;
}

TEST(LevelRouteTest, TrashComesFirstAndThePlanCooksEveryGoalInAnOrderThatWorks) {
    auto kitchen = MakeKitchen({Settings::LevelSettings({"salad"}, {"tomato", "onion", "knife", "bowl"})});

    const LevelRoute route = PlanLevelRoute(*kitchen, 1);

    EXPECT_EQ(route.levelNum, 1);
    EXPECT_FALSE(route.withoutTrash);
    EXPECT_TRUE(route.unreachableGoals.empty());
    ASSERT_EQ(route.cooks.size(), 4u);
    // Each vegetable alone with the knife is a recipe, so the trash is the bowl with one of them.
    EXPECT_TRUE(route.cooks[0].IsTrash());
    EXPECT_EQ(route.cooks[0].tool, "bowl");
    EXPECT_EQ(route.cooks[0].ingredients, (Ids{"tomato"}));
    EXPECT_EQ(route.cooks[0].result, "trash");
    // Both cuts before the salad that needs them, the tool apart from the ingredients.
    EXPECT_EQ(route.cooks[3].recipeId, "salad");
    EXPECT_EQ(route.cooks[3].tool, "bowl");
    EXPECT_EQ(route.cooks[3].ingredients, (Ids{"cut_tomato", "cut_onion"}));
    Ids cuts{route.cooks[1].recipeId, route.cooks[2].recipeId};
    std::sort(cuts.begin(), cuts.end());
    EXPECT_EQ(cuts, (Ids{"cut_onion", "cut_tomato"}));
    EXPECT_EQ(route.cooks[1].tool, "knife");
}

TEST(LevelRouteTest, RepeatingAnIntermediateCookDoublesTheFirstRecipeThatIsNoGoal) {
    auto kitchen = MakeKitchen({Settings::LevelSettings({"salad"}, {"tomato", "onion", "knife", "bowl"}),
                                Settings::LevelSettings({"cut_tomato"}, {"tomato", "knife"})});

    LevelRoute salad = PlanLevelRoute(*kitchen, 1);
    const std::string firstCut = salad.cooks[1].recipeId;
    ASSERT_TRUE(RepeatFirstIntermediateCook(salad, {"salad"}));
    ASSERT_EQ(salad.cooks.size(), 5u);
    EXPECT_TRUE(salad.cooks[0].IsTrash());
    EXPECT_EQ(salad.cooks[1].recipeId, firstCut);
    EXPECT_EQ(salad.cooks[2].recipeId, firstCut);
    EXPECT_EQ(salad.cooks[4].recipeId, "salad");

    LevelRoute onlyTheGoal = PlanLevelRoute(*kitchen, 2);
    const std::size_t cooks = onlyTheGoal.cooks.size();
    EXPECT_FALSE(RepeatFirstIntermediateCook(onlyTheGoal, {"cut_tomato"}));
    EXPECT_EQ(onlyTheGoal.cooks.size(), cooks);
}

TEST(LevelRouteTest, TheTrashSearchGrowsTheSetUntilNoRecipeMatches) {
    auto kitchen = MakeKitchen({});
    struct Case {
        Ids items;
        Ids trash;
    };
    const std::vector<Case> cases{
        // Every single vegetable with the knife is a recipe; two together are not.
        {{"tomato", "onion", "knife"}, {"tomato", "onion", "knife"}},
        // A tool later in the list with a single item beats a larger set with the first tool.
        {{"tomato", "onion", "knife", "pot"}, {"tomato", "pot"}},
        // One item and one tool that make a recipe, and nothing else: no trash at all.
        {{"tomato", "knife"}, {}},
        // Without a tool nothing can be cooked.
        {{"tomato", "onion"}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindTrashCombination(*kitchen, c.items), c.trash) << ::testing::PrintToString(c.items);
    }
}

TEST(LevelRouteTest, ALevelWithoutTrashOrWithAnUnreachableGoalSaysSo) {
    auto kitchen = MakeKitchen({Settings::LevelSettings({"cut_tomato"}, {"tomato", "knife"}),
                                Settings::LevelSettings({"soup"}, {"pepper", "knife"})});

    const LevelRoute onlyRecipe = PlanLevelRoute(*kitchen, 1);
    EXPECT_TRUE(onlyRecipe.withoutTrash);
    ASSERT_EQ(onlyRecipe.cooks.size(), 1u);
    EXPECT_EQ(onlyRecipe.cooks[0].recipeId, "cut_tomato");

    const LevelRoute noPot = PlanLevelRoute(*kitchen, 2);
    EXPECT_EQ(noPot.unreachableGoals, (Ids{"soup"}));

    EXPECT_THROW(PlanLevelRoute(*kitchen, 3), std::invalid_argument);
    EXPECT_THROW(PlanLevelRoute(*kitchen, 0), std::invalid_argument);
}

TEST(LevelRouteTest, AResumedLevelIsPlannedFromItsInventoryTowardsTheGoalsStillOpen) {
    auto kitchen = MakeKitchen({Settings::LevelSettings(
        {"salad", "soup"}, {"tomato", "onion", "pepper", "water", "knife", "bowl", "pot"})});
    const Ids inventory{"tomato", "onion", "pepper",     "water",     "knife",
                        "bowl",   "pot",   "cut_tomato", "cut_pepper"};

    // The soup was reached before: only the salad is left, and one cut of it is in the inventory.
    const LevelRoute salad = PlanLevelRoute(*kitchen, 1, inventory, Ids{"soup"});
    ASSERT_EQ(salad.cooks.size(), 3u);
    EXPECT_TRUE(salad.cooks[0].IsTrash());
    EXPECT_EQ(salad.cooks[1].recipeId, "cut_onion");
    EXPECT_EQ(salad.cooks[2].recipeId, "salad");

    // Every goal reached: nothing is left to cook, not even the trash.
    EXPECT_TRUE(PlanLevelRoute(*kitchen, 1, inventory, Ids{"salad", "soup"}).cooks.empty());
}

}  // namespace
}  // namespace Game::Autoplay
