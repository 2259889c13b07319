#pragma once

#include <span>
#include <string>

#include "game/settings/ingredient.h"
#include "game/settings/ingredients.h"
#include "platform/reactive/reactive_collection.h"

namespace Game::InventorySystem {

// The items the player can use in this level: the level's start ingredients, then every new result in
// order of arrival. Items never leave it; it never holds nullptr, the trash, or two items with one id.
// One per level, in the scene scope.
class Inventory {
public:
    // startContents: the current level's start ingredient ids; ids missing from the catalog are skipped.
    Inventory(const Settings::Ingredients& ingredients, std::span<const std::string> startContents);
    Inventory(const Inventory&) = delete;
    Inventory& operator=(const Inventory&) = delete;

    // The items; only additions at the end are ever notified.
    const Platform::IReadOnlyReactiveCollection<const Settings::IIngredient*>& Contents() const {
        return _contents;
    }

    // Appends a newly obtained ingredient, unless it is nullptr, the trash object, or an item with the same
    // id is already there.
    void AppendIngredient(const Settings::IIngredient* ingredient);

    // A new observable list of the catalog ingredients with these ids, in order; unknown ids are skipped.
    static Platform::ReactiveCollection<const Settings::IIngredient*> GenerateContents(
        const Settings::Ingredients& ingredients, std::span<const std::string> contents);

private:
    Platform::ReactiveCollection<const Settings::IIngredient*> _contents;
    const Settings::IIngredient* _trash;
};

}  // namespace Game::InventorySystem
