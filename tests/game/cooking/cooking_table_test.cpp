/*
 * Drives a cooking table through the steps a level uses and checks what its observers see. Tests
 * put tools and ingredients on the table, hand the task from Cook to the scope's task runner, step
 * frames until ConfirmationWaiting turns true and then call ConfirmCooking, which publishes the
 * result. What was cooked before decides what CheckCooking previews, so several tests cook first
 * and look at the preview afterwards. The table, the recipe library and the task runner belong to
 * one scope, built new for each test.
 */
#include "game/cooking/cooking_table.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/model_fixture.h"
#include "platform/reactive/subscription.h"

namespace Game::CookingSystem {
namespace {

using Settings::IIngredient;

// Null becomes "-", so an empty cell or a missing result can stand in the expected string lists
// beside real ids.
std::string Id(const IIngredient* ingredient) {
    return ingredient == nullptr ? "-" : ingredient->Id();
}

// Member order matters: the profile takes the catalog's levels and the preferences, the scope
// takes all four members above it, and table refers into the scope. Construction runs from top to
// bottom and destruction in reverse, so nothing is used before it exists or after it is gone.
struct CookingTableTest : ::testing::Test {
    std::unique_ptr<Testing::Catalog> catalog = Testing::MakeCatalog(/*delayBeforeRecipeShow=*/0.0f);
    Platform::MemoryPreferenceStore preferences;
    Testing::FrameDriver frames;
    Misc::PlayerProfile profile{catalog->levels, preferences};
    Testing::LevelScope scope{*catalog, profile, preferences, frames};
    CookingTable& table = scope.table;

    const IIngredient* Item(const char* id) const { return catalog->Item(id); }

    // Cooks the current contents to the end and confirms; acknowledges a new recipe at once.
    void CookAndConfirm() {
        scope.tasks.Start(table.Cook());
        // Needs a table that is ready to cook. Otherwise Cook does nothing, ConfirmationWaiting
        // stays false and this loop, which has no frame limit, does not end.
        while (!table.ConfirmationWaiting().Value()) {
            frames.Frame();
        }
        table.ConfirmCooking();
        scope.library.ConfirmRecipeResearching();
        // These frames let the steps that follow the acknowledgement run before the caller reads
        // the library or the preview.
        frames.Frames(2);
    }
};

TEST_F(CookingTableTest, StartsEmpty) {
    ASSERT_EQ(table.Ingredients().Count(), 4u);
    for (const IIngredient* cell : table.Ingredients()) {
        EXPECT_EQ(cell, nullptr);
    }
    EXPECT_EQ(table.CookingTool().Value(), nullptr);
    EXPECT_EQ(table.Result().Value(), nullptr);
    EXPECT_EQ(table.CookingProgress().Value(), 0.0f);
    EXPECT_FALSE(table.ReadyToCook().Value());
    EXPECT_FALSE(table.ConfirmationWaiting().Value());
    EXPECT_FALSE(table.IsFull());
}

TEST_F(CookingTableTest, ReadyNeedsAToolAndAnIngredientAndIsCurrentForOtherObservers) {
    std::vector<bool> readySeenByToolObserver;
    // Subscribing delivers the current value at once, so the list starts with one entry before a
    // tool is put.
    Platform::Subscription toolObserver = table.CookingTool().Subscribe(
        [&](const IIngredient* const&) { readySeenByToolObserver.push_back(table.ReadyToCook().Value()); });

    EXPECT_TRUE(table.PutIngredient(Item("knife"), 0));
    EXPECT_FALSE(table.ReadyToCook().Value());
    table.TakeOffIngredient(Item("knife"));
    EXPECT_TRUE(table.PutIngredient(Item("tomato"), 2));
    EXPECT_FALSE(table.ReadyToCook().Value());
    EXPECT_TRUE(table.PutIngredient(Item("pot"), 0));
    EXPECT_TRUE(table.ReadyToCook().Value());
    // The four entries are the subscription, the knife put, the knife taken off and the pot put.
    // The tomato changes no tool and adds none. The last entry is true because ReadyToCook is
    // already up to date when this observer hears of the pot.
    EXPECT_EQ(readySeenByToolObserver, (std::vector<bool>{false, false, false, true}));
}

TEST_F(CookingTableTest, PutRefusesASecondIngredientWithTheSameIdAndReplacesTools) {
    ASSERT_TRUE(table.PutIngredient(Item("tomato"), 0));
    std::vector<std::string> replacements;
    Platform::Subscription cells = table.Ingredients().ObserveReplace().Subscribe(
        [&](const Platform::CollectionReplaceEvent<const IIngredient*>& e) {
            replacements.push_back(std::to_string(e.Index) + ":" + Id(e.OldValue) + ">" + Id(e.NewValue));
        });

    // A separate object with the same id: the refusal for the free cell 1 shows that ingredients
    // are compared by id and not by address.
    const Settings::Ingredient otherTomato("tomato");
    EXPECT_FALSE(table.PutIngredient(&otherTomato, 1));
    // A refused put writes no cell, so observers hear nothing.
    EXPECT_TRUE(replacements.empty());

    EXPECT_TRUE(table.PutIngredient(Item("onion"), 0));  // an occupied cell: the occupant is replaced
    EXPECT_EQ(replacements, (std::vector<std::string>{"0:tomato>onion"}));

    // The second tool takes the place of the first without a refusal, and the cell index 3 passed
    // with both is ignored.
    EXPECT_TRUE(table.PutIngredient(Item("knife"), 3));
    EXPECT_TRUE(table.PutIngredient(Item("pot"), 3));
    EXPECT_EQ(table.CookingTool().Value(), Item("pot"));
    EXPECT_EQ(table.Ingredients()[3], nullptr);  // a tool never goes into a cell
}

TEST_F(CookingTableTest, PutRejectsCallerErrors) {
    EXPECT_THROW(table.PutIngredient(nullptr, 0), std::invalid_argument);
    // Cells run from 0 to 3, so 4 and -1 are the nearest indexes outside on either side.
    EXPECT_THROW(table.PutIngredient(Item("tomato"), 4), std::out_of_range);
    EXPECT_THROW(table.PutIngredient(Item("tomato"), -1), std::out_of_range);
    EXPECT_NO_THROW(table.PutIngredient(Item("knife"), 7));  // the index means nothing for a tool
}

TEST_F(CookingTableTest, TakeOffRemovesTheToolObjectOrTheIngredientWithTheSameId) {
    table.PutIngredient(Item("knife"), 0);
    table.PutIngredient(Item("tomato"), 1);
    table.PutIngredient(Item("onion"), 2);

    const Settings::Ingredient otherKnife("knife", "Knife", true, "", "");
    // A tool comes off only when the very same object is passed. This one shares the id but not
    // the address, so the knife stays.
    table.TakeOffIngredient(&otherKnife);
    EXPECT_EQ(table.CookingTool().Value(), Item("knife"));
    table.TakeOffIngredient(Item("knife"));
    EXPECT_EQ(table.CookingTool().Value(), nullptr);

    const Settings::Ingredient otherOnion("onion");
    // Ingredients are matched by id instead, so a different onion object empties cell 2 and leaves
    // the tomato in cell 1.
    table.TakeOffIngredient(&otherOnion);
    EXPECT_EQ(table.Ingredients()[2], nullptr);
    EXPECT_EQ(table.Ingredients()[1], Item("tomato"));
    // Null must pass without an exception, unlike in PutIngredient.
    table.TakeOffIngredient(nullptr);
}

TEST_F(CookingTableTest, ReceivesToolsAlwaysAndIngredientsWhileACellIsEmpty) {
    for (int i = 0; i < 4; ++i) {
        // Asked before each put, the last time with three cells taken and one free. After the
        // fourth put an ingredient is refused, while a tool is still welcome because it has its
        // own place.
        EXPECT_TRUE(table.CanReceiveIngredient(Item("salt")));
        table.PutIngredient(Item(std::vector<const char*>{"tomato", "onion", "water", "salt"}[i]), i);
    }
    EXPECT_TRUE(table.IsFull());
    EXPECT_FALSE(table.CanReceiveIngredient(Item("salad")));
    EXPECT_TRUE(table.CanReceiveIngredient(Item("knife")));
}

TEST_F(CookingTableTest, ProgressRisesFrameByFrameAt60FramesPerSecond) {
    table.PutIngredient(Item("tomato"), 0);
    table.PutIngredient(Item("onion"), 1);
    table.PutIngredient(Item("knife"), 0);  // salad: 2 s
    std::vector<float> progress;
    Platform::Subscription observer =
        table.CookingProgress().Subscribe([&](const float& value) { progress.push_back(value); });
    // Drops the 0 delivered on subscribing, so the list holds just what cooking writes.
    progress.clear();

    scope.tasks.Start(table.Cook());
    EXPECT_TRUE(progress.empty());  // the first write, 0, equals the current value
    int frame = 0;
    while (!table.ConfirmationWaiting().Value()) {
        frames.Frame();
        // Two seconds at 60 frames per second take about 120 frames; the limit of 200 turns a cook
        // that hangs into a failure.
        ASSERT_LT(++frame, 200);
    }
    // Each frame adds 1/120. If the sum reaches 1 in frame 120, that frame publishes nothing and
    // 119 values remain; if float rounding leaves it just short, the 120th value is published too.
    // The last value is therefore at least about 119/120, or 0.99, but below 1.
    ASSERT_GE(progress.size(), 119u);
    ASSERT_LE(progress.size(), 120u);
    EXPECT_NEAR(progress[0], 1.0f / 120.0f, 1e-5f);
    EXPECT_NEAR(progress[1], 2.0f / 120.0f, 1e-5f);
    EXPECT_GT(progress.back(), 0.98f);
    EXPECT_LT(progress.back(), 1.0f);
    // The end of cooking only raises ConfirmationWaiting; the result stays hidden until
    // ConfirmCooking.
    EXPECT_EQ(table.Result().Value(), nullptr);

    std::vector<std::string> results;
    Platform::Subscription resultObserver =
        table.Result().Subscribe([&](const IIngredient* const& result) { results.push_back(Id(result)); });
    table.ConfirmCooking();
    // The "-" is the empty result delivered on subscribing, so the confirmation itself makes a
    // single change, straight to salad.
    EXPECT_EQ(results, (std::vector<std::string>{"-", "salad"}));
    EXPECT_EQ(progress.back(), 0.0f);
    EXPECT_FALSE(table.ConfirmationWaiting().Value());
    EXPECT_EQ(table.Ingredients()[0], Item("tomato"));  // the cooked items stay until Clear
}

TEST_F(CookingTableTest, CookDoesNothingUnlessReady) {
    table.PutIngredient(Item("tomato"), 0);
    scope.tasks.Start(table.Cook());
    // The task ends during Start, so the runner keeps nothing to step.
    EXPECT_EQ(scope.tasks.Count(), 0u);
    EXPECT_FALSE(table.ConfirmationWaiting().Value());
    table.ConfirmCooking();  // nothing waits: nothing happens
    EXPECT_EQ(table.Result().Value(), nullptr);
}

TEST_F(CookingTableTest, TrashComesAtOnceAndIsPreviewedInAnyOrderAfterwards) {
    table.PutIngredient(Item("water"), 0);
    table.PutIngredient(Item("salt"), 1);
    table.PutIngredient(Item("pot"), 0);
    // This mix has not been cooked yet, so the preview does not give away that it makes trash.
    EXPECT_EQ(table.CheckCooking(), nullptr);
    int progressNotifications = 0;
    Platform::Subscription observer = table.CookingProgress().Subscribe([&] { ++progressNotifications; });

    scope.tasks.Start(table.Cook());
    // No frame has run since Start: a mix without a recipe skips the timed progress and waits for
    // confirmation at once.
    EXPECT_TRUE(table.ConfirmationWaiting().Value());
    EXPECT_EQ(progressNotifications, 1);  // only the current value on subscribing
    table.ConfirmCooking();
    EXPECT_EQ(table.Result().Value(), catalog->ingredients.Trash());
    EXPECT_EQ(table.CheckCooking(), catalog->ingredients.Trash());

    table.Clear();
    // The same three items in another order and in other cells: water moves from cell 0 to 1 and
    // salt from 1 to 3. Known trash must be found by its contents, not by position.
    table.PutIngredient(Item("salt"), 3);
    table.PutIngredient(Item("pot"), 0);
    table.PutIngredient(Item("water"), 1);
    EXPECT_EQ(table.CheckCooking(), catalog->ingredients.Trash());
}

TEST_F(CookingTableTest, PreviewShowsOnlyRecipesAlreadyCooked) {
    table.PutIngredient(Item("onion"), 0);
    table.PutIngredient(Item("water"), 1);
    table.PutIngredient(Item("pot"), 0);
    // Onion, water and pot do make soup, but the preview stays empty until the recipe has been
    // cooked once.
    EXPECT_EQ(table.CheckCooking(), nullptr);
    CookAndConfirm();
    EXPECT_EQ(table.CheckCooking(), Item("soup"));
    EXPECT_EQ(table.CookingProgress().Value(), 0.0f);
}

TEST_F(CookingTableTest, ARecipeWithoutResultRecordsItsUseButShowsNothing) {
    table.PutIngredient(Item("salt"), 0);
    table.PutIngredient(Item("knife"), 0);
    CookAndConfirm();
    EXPECT_EQ(table.Result().Value(), nullptr);
    // An empty result here does not mean trash: the recipe is recorded as known, and the trash
    // list stays empty.
    EXPECT_TRUE(scope.library.HasRecipe(catalog->Recipe("ghost")));
    EXPECT_EQ(scope.library.TrashRecipes().Count(), 0u);
}

TEST_F(CookingTableTest, ClearNotifiesEveryCellEvenOnAnEmptyTable) {
    std::vector<std::size_t> replaced;
    Platform::Subscription cells = table.Ingredients().ObserveReplace().Subscribe(
        [&](const Platform::CollectionReplaceEvent<const IIngredient*>& e) { replaced.push_back(e.Index); });
    table.Clear();
    // Each cell goes from null to null and still raises a replace event, in index order, so
    // observers can count on four events per Clear.
    EXPECT_EQ(replaced, (std::vector<std::size_t>{0, 1, 2, 3}));
}

}  // namespace
}  // namespace Game::CookingSystem
