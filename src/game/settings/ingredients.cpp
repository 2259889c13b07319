/*
 * Owns the ingredient objects and finds them by id. The constructor moves each one into its own
 * heap object and then indexes it, so the pointers handed out stay valid when the catalog itself
 * is moved.
 */
#include "game/settings/ingredients.h"

#include <stdexcept>
#include <utility>

namespace Game::Settings {

Ingredients::Ingredients(std::vector<Ingredient> table, Ingredient trash)
    : _trash(std::make_unique<Ingredient>(std::move(trash))) {
    _trash->_id = std::string(TRASH_ID);
    _entries.reserve(table.size());
    _order.reserve(table.size());
    for (Ingredient& ingredient : table) {
        if (ingredient.Id().empty()) {
            throw std::invalid_argument(
                "Ingredients: an ingredient has an empty id; give every ingredient an id");
        }
        // Move first, index second: the map key views the id inside the heap object. A short
        // string can keep its characters within itself, so a view of the table's element would not
        // survive the move.
        auto owned = std::make_unique<Ingredient>(std::move(ingredient));
        const Ingredient* entry = owned.get();
        if (!_ingredientTable.emplace(std::string_view(entry->Id()), entry).second) {
            throw std::invalid_argument("Ingredients: the id \"" + entry->Id() +
                                        "\" occurs twice; ingredient ids must be unique");
        }
        _order.push_back(entry);
        _entries.push_back(std::move(owned));
    }
}

void Ingredients::Initialize() {
    _trash->_id = std::string(TRASH_ID);
}

const IIngredient* Ingredients::GetIngredient(std::string_view id) const {
    if (id.empty()) {
        return nullptr;
    }
    auto found = _ingredientTable.find(id);
    return found == _ingredientTable.end() ? nullptr : found->second;
}

}  // namespace Game::Settings
