/*
 * Checks how an inventory is filled from start ids and which later additions it accepts, reading
 * the contents back as ids and through add events.
 */
#include "game/inventory/inventory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/model_fixture.h"
#include "platform/reactive/subscription.h"

namespace Game::InventorySystem {
namespace {

std::vector<std::string> Ids(const Inventory& inventory) {
    std::vector<std::string> ids;
    // Reads each item without a null check, relying on the inventory to hold real ingredients.
    for (const Settings::IIngredient* item : inventory.Contents()) {
        ids.push_back(item->Id());
    }
    return ids;
}

TEST(Inventory, StartsWithTheKnownStartIdsInOrder) {
    auto catalog = Testing::MakeCatalog();
    // The catalog has no ingredient "unknown"; it is skipped without leaving a gap, so onion moves
    // up to index 1.
    const std::vector<std::string> start = {"tomato", "unknown", "onion", "knife"};
    Inventory inventory(catalog->ingredients, start);
    EXPECT_EQ(Ids(inventory), (std::vector<std::string>{"tomato", "onion", "knife"}));
}

TEST(Inventory, AppendsOnlyNewRealIngredients) {
    auto catalog = Testing::MakeCatalog();
    const std::vector<std::string> start = {"tomato", "knife"};
    Inventory inventory(catalog->ingredients, start);
    std::vector<std::string> added;
    Platform::Subscription additions = inventory.Contents().ObserveAdd().Subscribe(
        [&](const Platform::CollectionAddEvent<const Settings::IIngredient*>& e) {
            added.push_back(std::to_string(e.Index) + ":" + e.Value->Id());
        });

    // Another object with an id already held, so it counts as a duplicate although the address
    // differs.
    const Settings::Ingredient otherTomato("tomato");
    inventory.AppendIngredient(&otherTomato);
    inventory.AppendIngredient(catalog->ingredients.Trash());
    inventory.AppendIngredient(nullptr);
    // The duplicate, the trash and the null are each refused without an exception or an event.
    EXPECT_TRUE(added.empty());

    inventory.AppendIngredient(catalog->Item("salad"));
    inventory.AppendIngredient(catalog->Item("salad"));
    // Tomato and knife hold indexes 0 and 1, so salad arrives at 2; appending it again raises no
    // second event.
    EXPECT_EQ(added, (std::vector<std::string>{"2:salad"}));
    EXPECT_EQ(Ids(inventory), (std::vector<std::string>{"tomato", "knife", "salad"}));
}

}  // namespace
}  // namespace Game::InventorySystem
