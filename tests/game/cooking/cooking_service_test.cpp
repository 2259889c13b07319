/*
 * Checks how a set of ingredients maps to an outcome, which pairs the resulting item with the
 * recipe that matched. Each test builds a service on the fixture catalog and compares whole
 * outcomes, so both halves must be right. Ingredients may be given as items or as ids.
 */
#include "game/cooking/cooking_service.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/model_fixture.h"

namespace Game::CookingSystem {
namespace {

using Settings::IIngredient;

TEST(CookingService, MapsIngredientsToTheRecipeResultOrTrash) {
    auto catalog = Testing::MakeCatalog();
    CookingService service(catalog->recipes, catalog->ingredients);
    const auto item = [&](const char* id) { return catalog->Item(id); };

    const std::vector<const IIngredient*> none;
    // Cooking nothing gives neither a dish nor trash: both halves are null.
    EXPECT_EQ(service.TryCook(none), (CookingOutcome{nullptr, nullptr}));

    const std::vector<const IIngredient*> salad = {item("knife"), item("onion"), item("tomato")};
    EXPECT_EQ(service.TryCook(salad), (CookingOutcome{item("salad"), catalog->Recipe("salad")}));

    const std::vector<const IIngredient*> nothing = {item("tomato"), item("pot")};
    EXPECT_EQ(service.TryCook(nothing), (CookingOutcome{catalog->ingredients.Trash(), nullptr}));

    // A recipe whose result is missing from the catalog still reports the recipe.
    const std::vector<const IIngredient*> ghost = {item("salt"), item("knife")};
    EXPECT_EQ(service.TryCook(ghost), (CookingOutcome{nullptr, catalog->Recipe("ghost")}));
}

TEST(CookingService, CooksByIdsToo) {
    auto catalog = Testing::MakeCatalog();
    CookingService service(catalog->recipes, catalog->ingredients);
    const std::vector<std::string> soup = {"pot", "water", "onion"};
    EXPECT_EQ(service.TryCook(soup), (CookingOutcome{catalog->Item("soup"), catalog->Recipe("soup")}));
    // Two of the soup's three ingredients match no recipe, so the result is trash with a null
    // recipe.
    const std::vector<std::string> unknown = {"pot", "water"};
    EXPECT_EQ(service.TryCook(unknown), (CookingOutcome{catalog->ingredients.Trash(), nullptr}));
}

}  // namespace
}  // namespace Game::CookingSystem
