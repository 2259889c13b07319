/*
 * Compares and hashes ingredients by id alone, so objects with different names or icons but one id
 * are equal. Equality and hash must keep to the same field, or hashed containers would miss
 * entries.
 */
#include "game/settings/ingredient.h"

#include <functional>
#include <utility>

namespace Game::Settings {

std::size_t HashId(std::string_view id) {
    return id.empty() ? 0 : std::hash<std::string_view>{}(id);
}

bool operator==(const IIngredient& left, const IIngredient& right) {
    return left.Id() == right.Id();
}

bool SameIngredient(const IIngredient* left, const IIngredient* right) {
    // With at least one null, comparing the pointers gives true only for two nulls, and neither is
    // dereferenced.
    if (left == nullptr || right == nullptr) {
        return left == right;
    }
    return left->Id() == right->Id();
}

Ingredient::Ingredient(std::string id) : _id(std::move(id)) {}

Ingredient::Ingredient(std::string id, std::string name, bool isTool, std::string description,
                       std::string icon)
    : _id(std::move(id)),
      _name(std::move(name)),
      _isTool(isTool),
      _description(std::move(description)),
      _icon(std::move(icon)) {}

bool Ingredient::Equals(const IIngredient* other) const {
    return other != nullptr && other->Id() == _id;
}

}  // namespace Game::Settings
