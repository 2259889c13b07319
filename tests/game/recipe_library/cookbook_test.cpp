/*
 * Checks the cookbook's view of the recipes: which dishes it counts, how it orders and filters
 * them, and how its entries link to each other. Make stores a list of known recipe ids, builds a
 * library that reads it and puts a cookbook over that library. From then on discoveries arrive as
 * events on the shared messenger, either from the library after its announcement delay or raised
 * directly by a test. The tests read the result as lists of ids, with brackets around the dishes
 * still undiscovered.
 */
#include "game/recipe_library/cookbook.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/model_fixture.h"
#include "platform/storage/storage_test_support.h"

namespace Game::RecipeLibrarySystem {
namespace {

using Settings::Ingredient;

// A kitchen where dishes lead to dishes: stew needs soup and sauce, soup has two recipes, and one recipe
// makes something the catalog lacks.
std::unique_ptr<Testing::Catalog> MakeCookbookCatalog() {
    std::vector<Ingredient> table;
    for (const char* id : {"tomato", "onion", "water", "salt"}) {
        table.emplace_back(id, std::string(id), false, "", "");
    }
    table.emplace_back("salad", "Salad", false, "Crisp.", "icons/salad.png");
    table.emplace_back("soup", "soup", false, "Hot.", "icons/soup.png");
    table.emplace_back("sauce", "Sauce", false, "Red.", "icons/sauce.png");
    table.emplace_back("stew", "Beef stew", false, "Slow.", "icons/stew.png");
    table.emplace_back("knife", "Knife", true, "", "");
    table.emplace_back("pot", "Pot", true, "", "");
    std::vector<Settings::Recipe> recipes;
    // The knife stands in the middle here, and the pot comes first in the stew below, so that
    // listing the tool last takes real reordering.
    recipes.emplace_back("salad", std::vector<std::string>{"tomato", "knife", "onion"}, "salad", "", 0.0f);
    recipes.emplace_back("soup", std::vector<std::string>{"water", "onion", "pot"}, "soup", "", 1.0f);
    recipes.emplace_back("sauce", std::vector<std::string>{"tomato", "salt", "pot"}, "sauce", "", 0.5f);
    recipes.emplace_back("stew", std::vector<std::string>{"pot", "soup", "sauce"}, "stew", "", 0.5f);
    recipes.emplace_back("ghost", std::vector<std::string>{"salt", "knife"}, "nowhere", "", 0.5f);
    // The second way to make soup. It shares its result with the recipe "soup" but is an entry of
    // its own, and it comes last in catalog order.
    recipes.emplace_back("tomato_soup", std::vector<std::string>{"tomato", "water", "pot"}, "soup", "", 1.0f);
    std::vector<Settings::LevelSettings> levels;
    // Salt is missing from the start items on purpose: the level filter has to drop sauce, and
    // stew with it.
    levels.emplace_back(std::vector<std::string>{"salad"},
                        std::vector<std::string>{"tomato", "onion", "water", "knife", "pot"});
    auto catalog = std::make_unique<Testing::Catalog>(
        Testing::Catalog{Settings::Ingredients(std::move(table), Ingredient("trash", "Trash", false, "", "")),
                         Settings::Recipes(std::move(recipes)), Settings::Levels(std::move(levels)),
                         Settings::GameSettings(2.0f, /*delayBeforeRecipeShow=*/1.5f, 0.5f, 0.25f)});
    catalog->ingredients.Initialize();
    catalog->recipes.Initialize();
    return catalog;
}

struct CookbookTest : ::testing::Test {
    std::unique_ptr<Testing::Catalog> catalog = MakeCookbookCatalog();
    Platform::MemoryPreferenceStore preferences;
    Testing::FrameDriver frames;
    Platform::TaskScope tasks{frames.scheduler};
    Events::Level::LevelMessenger messenger;
    // Held by the fixture because the cookbook that Make returns is built over it. As the last
    // member it is destroyed first, while the messenger, the task scope and the catalog it was
    // given still exist.
    std::unique_ptr<KnownRecipesLibrary> library;

    // The destructor body runs before the members are destroyed, so the coroutines end while the
    // library is still there.
    ~CookbookTest() override { tasks.End(); }

    // A library that knows `known` (recipe ids, in discovery order) and a cookbook over it.
    std::unique_ptr<Cookbook> Make(const std::string& known) {
        // The ids have to be stored before the library is built, which takes its known recipes
        // from this key. Call Make once per test: a second call would destroy the library under
        // the first cookbook.
        preferences.SetString(KnownRecipesLibrary::RecipesKey, known);
        library = std::make_unique<KnownRecipesLibrary>(messenger, catalog->recipes, catalog->ingredients,
                                                        catalog->settings, preferences, tasks);
        return std::make_unique<Cookbook>(catalog->recipes, catalog->ingredients, *library, messenger,
                                          catalog->levels.GetLevel(1)->StartIngredientIds());
    }
    // Recipe ids of the shown dishes, undiscovered ones in brackets.
    static std::vector<std::string> Shown(const Cookbook& cookbook) {
        std::vector<std::string> ids;
        for (const CookbookEntry* entry : cookbook.Shown()) {
            // Uses the recipe id, not the id of the dish, so the two soup recipes stay distinct in
            // the expected lists.
            ids.push_back(entry->Discovered() ? entry->recipe->Id() : "(" + entry->recipe->Id() + ")");
        }
        return ids;
    }
    static std::vector<std::string> Ids(const std::vector<const Settings::IIngredient*>& items) {
        std::vector<std::string> ids;
        for (const Settings::IIngredient* item : items) {
            ids.push_back(item->Id());
        }
        return ids;
    }
};

TEST_F(CookbookTest, CountsEveryRecipeWithACatalogResultAndFollowsAnnouncedDiscoveries) {
    auto cookbook = Make(R"(["sauce"])");
    // Six recipes less ghost leave five; the two soup recipes count separately.
    EXPECT_EQ(cookbook->TotalCount(), 5u) << "ghost makes nothing the catalog holds";
    std::vector<std::size_t> heard;
    Platform::Subscription subscription =
        cookbook->DiscoveredCount().Subscribe([&](std::size_t count) { heard.push_back(count); });
    // The known sauce moves to the front, and the others follow in catalog order.
    EXPECT_EQ(Shown(*cookbook),
              (std::vector<std::string>{"sauce", "(salad)", "(soup)", "(stew)", "(tomato_soup)"}));

    library->FixateRecipeUsage(catalog->Recipe("soup"));
    // The announcement delay of this catalog is 1.5 s. After 1.0 s the count is still the 1 heard
    // on subscribing; the further 0.6 s makes 1.6 s and brings the 2.
    frames.RunFor(1.0);
    EXPECT_EQ(heard, (std::vector<std::size_t>{1})) << "a recipe counts once it is announced, not before";
    frames.RunFor(0.6);
    EXPECT_EQ(heard, (std::vector<std::size_t>{1, 2}));
    EXPECT_EQ(Shown(*cookbook),
              (std::vector<std::string>{"sauce", "soup", "(salad)", "(stew)", "(tomato_soup)"}));

    // A recipe reported used straight on the messenger (no announcement delay) counts as well.
    messenger.RaiseEvent(Events::Level::RecipeUsedEvent(catalog->Recipe("stew")));
    // Sauce, soup and now stew, with no frame run in between.
    EXPECT_EQ(cookbook->DiscoveredCount().Value(), 3u);
}

TEST_F(CookbookTest, OrdersDiscoveredDishesByDiscoveryOrByNameAndKeepsTheRestInCatalogOrder) {
    // Deliberately not the catalog order, so the first check shows that the stored order is the
    // one kept.
    auto cookbook = Make(R"(["stew", "tomato_soup", "salad"])");
    EXPECT_EQ(cookbook->Order(), CookbookOrder::Discovery);
    EXPECT_EQ(Shown(*cookbook),
              (std::vector<std::string>{"stew", "tomato_soup", "salad", "(soup)", "(sauce)"}));
    cookbook->SetOrder(CookbookOrder::AToZ);
    // "Beef stew" < "Salad" < "soup", whatever the case.
    EXPECT_EQ(Shown(*cookbook),
              (std::vector<std::string>{"stew", "salad", "tomato_soup", "(soup)", "(sauce)"}));
    cookbook->SetOrder(CookbookOrder::Discovery);
    EXPECT_EQ(Shown(*cookbook).front(), "stew");
}

TEST_F(CookbookTest, TheLevelFilterKeepsTheDishesTheLevelsItemsCanMake) {
    auto cookbook = Make(R"(["sauce", "salad"])");
    // Being discovered does not exempt a dish: sauce was known first and still goes.
    cookbook->SetLevelItemsOnly(true);
    // The level has no salt: no sauce, and so no stew.
    EXPECT_EQ(Shown(*cookbook), (std::vector<std::string>{"salad", "(soup)", "(tomato_soup)"}));
    cookbook->SetOrder(CookbookOrder::AToZ);
    // The filter has to survive a change of order. The list is the same as before because salad is
    // the one discovered dish left to sort.
    EXPECT_EQ(Shown(*cookbook), (std::vector<std::string>{"salad", "(soup)", "(tomato_soup)"}));
    cookbook->SetLevelItemsOnly(false);
    EXPECT_EQ(Shown(*cookbook).size(), 5u);
}

TEST_F(CookbookTest, MadeFromListsTheRecipeWithItsToolLastAndUsedInTheDiscoveredDishesThatNeedIt) {
    auto cookbook = Make(R"(["tomato_soup"])");
    // FindEntry also finds undiscovered dishes, as both of these are, whereas FindDiscovered gives
    // nullptr for them.
    const CookbookEntry& stew = *cookbook->FindEntry(catalog->Recipe("stew"));
    const CookbookEntry& salad = *cookbook->FindEntry(catalog->Recipe("salad"));
    // The recipe names pot, soup, sauce: the tool moves to the end and the ingredients keep their
    // order.
    EXPECT_EQ(Ids(cookbook->MadeFrom(stew)), (std::vector<std::string>{"soup", "sauce", "pot"}));
    EXPECT_EQ(Ids(cookbook->MadeFrom(salad)), (std::vector<std::string>{"tomato", "onion", "knife"}));

    // Soup is discovered through its second recipe; its card is that recipe's.
    const CookbookEntry* soup = cookbook->FindDiscovered("soup");
    ASSERT_NE(soup, nullptr);
    // The recipe "soup" comes first in the catalog, but it is undiscovered, so the lookup has to
    // pass over it.
    EXPECT_EQ(soup->recipe->Id(), "tomato_soup");
    EXPECT_TRUE(cookbook->UsedIn(*soup).empty()) << "stew is not discovered yet";
    EXPECT_EQ(cookbook->FindDiscovered("stew"), nullptr);

    messenger.RaiseEvent(Events::Level::RecipeUsedEvent(catalog->Recipe("stew")));
    // The entry pointer was taken before stew was discovered, so entries must keep their address
    // when a discovery arrives. The match goes by the dish: stew needs soup, whichever recipe made
    // it.
    const std::vector<const CookbookEntry*> uses = cookbook->UsedIn(*soup);
    // Has to stop the test on a mismatch, since front() on an empty vector is undefined.
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_EQ(uses.front()->recipe->Id(), "stew");
    EXPECT_EQ(cookbook->FindDiscovered("stew"), uses.front());
}

}  // namespace
}  // namespace Game::RecipeLibrarySystem
