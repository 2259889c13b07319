#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/settings/ingredients.h"
#include "game/settings/recipes.h"

namespace Game::Settings {

// One recipe the player can cook: with every id of needs in the inventory, cooking adds result.
struct CookMove {
    std::string recipeId;
    std::vector<std::string> needs;
    std::string result;
};

struct LevelPlan {
    bool solvable = false;
    // recipeIds is a shortest plan; otherwise it is a valid plan whose length is an upper bound.
    bool exact = false;
    // The recipes to cook, in an order in which each can be cooked.
    std::vector<std::string> recipeIds;
    // Goals that no sequence of cooks reaches from the start items.
    std::vector<std::string> unreachableGoals;
    // What the inventory can come to hold: the start items, then every item cookable from them, in the
    // order they become available (solvable or not).
    std::vector<std::string> reachableItems;
    // The recipes that can be cooked from the start items, in the order they become cookable.
    std::vector<std::string> cookableRecipeIds;

    std::size_t Cooks() const { return recipeIds.size(); }
};

// Plans a level: which recipes to cook, from the start items, so that every goal is cooked at least once.
// Inventory items are never used up, so a level is solvable exactly when forward chaining reaches every
// goal. The shortest plan comes from a breadth-first search over inventory sets, limited to the recipes
// that can lead to a goal; past the state limit the plan from forward chaining is returned as an upper
// bound. Item ids are interned once, when the planner is made; a plan touches only the recipes its start
// items reach, so planning every level of a catalog costs about what reading it does.
class LevelPlanner {
public:
    static constexpr std::size_t DEFAULT_MAX_STATES = 200000;

    explicit LevelPlanner(std::vector<CookMove> moves, std::size_t maxStates = DEFAULT_MAX_STATES);

    // The moves the cooking table can really make with this catalog: recipes with exactly one tool and
    // one to four other distinct ingredients of the table, found by the lookup for their own ingredients
    // (so not hidden by an earlier recipe of the same set), with a result in the table. `recipes` must be
    // initialised.
    static std::vector<CookMove> MovesFromCatalog(const Recipes& recipes, const Ingredients& ingredients);

    // A plan that cooks every goal (a goal already among the start items must be cooked too, since a goal
    // counts when a recipe producing it is used). Not re-entrant: plans share scratch space.
    LevelPlan Plan(std::span<const std::string> startIds, std::span<const std::string> goalIds) const;

    // The first cook of a shortest plan from what the inventory holds now toward the goals not yet
    // cooked, or nullptr when those goals cannot be reached (or there are none).
    const CookMove* NextCook(std::span<const std::string> inventoryIds,
                             std::span<const std::string> unfinishedGoalIds) const;

    const std::vector<CookMove>& Moves() const { return _moves; }

private:
    struct Move {
        std::vector<int> needs;  // distinct
        int result = -1;
    };

    // Values per item or per move for one plan; a new plan forgets them in constant time, so a plan
    // costs what it touches, not the size of the catalog.
    template <class T>
    class Scratch {
    public:
        void Reset(std::size_t size, T fallback) {
            _values.assign(size, fallback);
            _stamps.assign(size, 0);
            _fallback = fallback;
        }
        void Forget() {
            if (++_stamp == 0) {
                _stamps.assign(_stamps.size(), 0);
                _stamp = 1;
            }
        }
        T Get(std::size_t index) const { return _stamps[index] == _stamp ? _values[index] : _fallback; }
        void Set(std::size_t index, T value) {
            _stamps[index] = _stamp;
            _values[index] = value;
        }

    private:
        std::vector<T> _values;
        std::vector<std::uint32_t> _stamps;
        std::uint32_t _stamp = 1;
        T _fallback{};
    };

    // A plan with the indices of its moves.
    struct IndexedPlan {
        LevelPlan plan;
        std::vector<std::size_t> moves;
    };
    int ItemId(const std::string& name) const;
    IndexedPlan PlanMoves(std::span<const std::string> startIds, std::span<const std::string> goalIds) const;

    std::vector<CookMove> _moves;
    std::size_t _maxStates = DEFAULT_MAX_STATES;
    std::unordered_map<std::string, int> _itemIds;
    std::vector<const std::string*> _itemNames;  // the keys of _itemIds, by id
    std::vector<Move> _graph;                    // parallel to _moves
    std::vector<std::vector<int>> _neededBy;
    std::vector<std::vector<int>> _producedBy;

    mutable Scratch<int> _itemRound;
    mutable Scratch<int> _producer;
    mutable Scratch<int> _local;  // an item's bit in the search, or -1
    mutable Scratch<int> _goalSlot;
    mutable Scratch<int> _missing;  // needs of a move not yet available
    mutable Scratch<int> _moveRound;
    mutable Scratch<bool> _needed;
    mutable Scratch<bool> _relevant;
};

}  // namespace Game::Settings
