/*
 * Keeps a level's items as an observable list that starts from ids resolved against the catalog
 * and afterwards grows only at its end. Later items pass a filter first, so observers hear only of
 * items that were really added.
 */
#include "game/inventory/inventory.h"

#include <vector>

namespace Game::InventorySystem {

using Settings::IIngredient;

Inventory::Inventory(const Settings::Ingredients& ingredients, std::span<const std::string> startContents)
    : _contents(GenerateContents(ingredients, startContents)), _trash(ingredients.Trash()) {}

void Inventory::AppendIngredient(const IIngredient* ingredient) {
    if (ingredient == nullptr || ingredient == _trash) {
        return;
    }
    // Returning on a match leaves the list untouched, so observers get no add event for a repeated
    // item.
    for (const IIngredient* item : _contents) {
        if (Settings::SameIngredient(item, ingredient)) {
            return;
        }
    }
    _contents.Add(ingredient);
}

Platform::ReactiveCollection<const IIngredient*> Inventory::GenerateContents(
    const Settings::Ingredients& ingredients, std::span<const std::string> contents) {
    std::vector<const IIngredient*> items;
    items.reserve(contents.size());
    for (const std::string& id : contents) {
        if (const IIngredient* ingredient = ingredients.GetIngredient(id)) {
            items.push_back(ingredient);
        }
    }
    return Platform::ReactiveCollection<const IIngredient*>(std::move(items));
}

}  // namespace Game::InventorySystem
