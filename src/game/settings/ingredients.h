#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/settings/ingredient.h"

namespace Game::Settings {

// The ingredient catalog: every ingredient and tool of the game, plus the trash ingredient that a
// combination without recipe yields. Movable; the ingredient objects keep their addresses for the run.
class Ingredients {
public:
    static constexpr std::string_view TRASH_ID = "trash";

    // table: the ingredients in content order, ids unique and non-empty (throws std::invalid_argument
    // otherwise). trash: the trash ingredient's name, description and icon; its id becomes "trash".
    Ingredients(std::vector<Ingredient> table, Ingredient trash);
    Ingredients(Ingredients&&) noexcept = default;
    Ingredients& operator=(Ingredients&&) noexcept = default;
    Ingredients(const Ingredients&) = delete;
    Ingredients& operator=(const Ingredients&) = delete;
    ~Ingredients() = default;

    // Run after the scope is built; sets the trash ingredient's id to "trash". Idempotent.
    void Initialize();

    // The table entry with this id; nullptr for an empty or unknown id. The trash is not found this way
    // (unless the table itself holds an entry "trash"). Allocates nothing.
    const IIngredient* GetIngredient(std::string_view id) const;

    // The trash ingredient object; never nullptr.
    const IIngredient* Trash() const { return _trash.get(); }

    // Every table entry, in content order.
    std::span<const Ingredient* const> All() const { return _order; }

private:
    std::unique_ptr<Ingredient> _trash;
    std::vector<std::unique_ptr<Ingredient>> _entries;
    std::vector<const Ingredient*> _order;
    // Keys view the ids of the owned entries.
    std::unordered_map<std::string_view, const Ingredient*> _ingredientTable;
};

}  // namespace Game::Settings
