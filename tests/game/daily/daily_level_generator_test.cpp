/*
 * Checks the levels generated for calendar days from the bundled content. The suite loads the
 * content and one planner once, and each test builds its own generators and passes a date and a
 * wanted number of cooks. A generated dish carries both a level and its plan, so the tests can
 * plan the level again and compare. They cover repeatability, difficulty over a year, the catalog
 * hash and a planner with no moves.
 */
#include "game/daily/daily_level_generator.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/settings/content_loader.h"

namespace Game::Daily {
namespace {

// The bundled catalog with its planner, read once for the suite.
class DailyLevelGeneratorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        content = new Settings::GameContent(Settings::ContentLoader::Load(PANTRYLAB_CONTENT_DIR));
        // Both catalogs are initialized before the planner's moves are read from them.
        content->ingredients.Initialize();
        content->recipes.Initialize();
        planner = new Settings::LevelPlanner(
            Settings::LevelPlanner::MovesFromCatalog(content->recipes, content->ingredients));
    }
    static void TearDownTestSuite() {
        // The planner goes first, in reverse order of creation, because it was built from the
        // content.
        delete planner;
        delete content;
    }

    static Settings::GameContent* content;
    static Settings::LevelPlanner* planner;
};

Settings::GameContent* DailyLevelGeneratorTest::content = nullptr;
Settings::LevelPlanner* DailyLevelGeneratorTest::planner = nullptr;

TEST_F(DailyLevelGeneratorTest, TheSameDateAndCatalogGiveTheSameLevelAndOtherDatesOthers) {
    const DailyLevelGenerator generator(*planner, content->ingredients);
    const DailyLevelGenerator again(*planner, content->ingredients);
    const CalendarDate date(2027, 1, 1);
    const auto first = generator.Generate(date, 4);
    // A second generator with the same inputs must agree, so the level may not depend on what one
    // generator object has produced before.
    const auto second = again.Generate(date, 4);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->level.QuestResultIngredients(), second->level.QuestResultIngredients());
    EXPECT_EQ(first->level.StartIngredientIds(), second->level.StartIngredientIds());
    EXPECT_EQ(first->plan.recipeIds, second->plan.recipeIds);

    std::set<std::vector<std::string>> goalsOfAWeek;
    for (int day = 0; day < 7; ++day) {
        goalsOfAWeek.insert(generator.Generate(date.AddDays(day), 4)->level.QuestResultIngredients());
    }
    // Different dates may happen to share goals: at least 5 distinct sets among 7 days leaves room
    // for up to two repeats.
    EXPECT_GE(goalsOfAWeek.size(), 5u);
}

TEST_F(DailyLevelGeneratorTest, AYearOfDishesAllPassThePlannerNearTheirDifficulty) {
    const DailyLevelGenerator generator(*planner, content->ingredients);
    const Settings::LevelSettings& current = *content->levels.GetLevel(5);
    // The difficulty is measured from this level's own plan. If it takes 4 cooks, the target for a
    // day is 5 or 6, depending on the date.
    const std::size_t currentCooks =
        planner->Plan(current.StartIngredientIds(), current.QuestResultIngredients()).Cooks();
    const CalendarDate first(2027, 1, 1);
    for (int day = 0; day < 365; ++day) {
        const CalendarDate date = first.AddDays(day);
        // Adds the date to failure messages, which would otherwise not tell which of the 365 days
        // failed.
        SCOPED_TRACE(date.ToString());
        const std::size_t target = generator.TargetCooksAfter(date, current);
        ASSERT_TRUE(target == currentCooks + 1 || target == currentCooks + 2);
        const auto dish = generator.Generate(date, target);
        ASSERT_TRUE(dish);
        // Planned again from scratch, as the game's own check would.
        const Settings::LevelPlan plan =
            planner->Plan(dish->level.StartIngredientIds(), dish->level.QuestResultIngredients());
        EXPECT_TRUE(plan.solvable);
        EXPECT_EQ(plan.Cooks(), dish->plan.Cooks());
        EXPECT_LE(dish->level.QuestResultIngredients().size(), DailyLevelGenerator::MAX_GOALS);
        int tools = 0;
        for (const std::string& id : dish->level.StartIngredientIds()) {
            // Tools are counted among the start ingredients, since a level lists both in one
            // sequence of ids.
            tools += content->ingredients.GetIngredient(id)->IsTool() ? 1 : 0;
        }
        EXPECT_LE(tools, static_cast<int>(DailyLevelGenerator::MAX_TOOLS));
        EXPECT_LE(plan.Cooks(), target + 2);
        // Together with the line above this keeps the plan within two cooks of the target, so a
        // target of 5 allows 3 to 7. The 2 is added on the left because these are unsigned counts,
        // and target - 2 would wrap around for a target below 2.
        EXPECT_GE(plan.Cooks() + 2, target);
    }
}

TEST_F(DailyLevelGeneratorTest, AChangedCatalogChangesTheSeed) {
    const DailyLevelGenerator generator(*planner, content->ingredients);
    std::vector<Settings::CookMove> moves = planner->Moves();
    // Removing a single move is enough to change the hash.
    moves.pop_back();
    const Settings::LevelPlanner smaller(moves);
    EXPECT_NE(DailyLevelGenerator(smaller, content->ingredients).CatalogHash(), generator.CatalogHash());
}

TEST_F(DailyLevelGeneratorTest, ACatalogWithoutRecipesGivesNoDish) {
    // With no moves there is nothing to cook, and Generate answers with an empty optional instead
    // of throwing.
    const Settings::LevelPlanner empty({});
    const DailyLevelGenerator generator(empty, content->ingredients);
    EXPECT_FALSE(generator.Generate(CalendarDate(2027, 1, 1), 3));
}

}  // namespace
}  // namespace Game::Daily
