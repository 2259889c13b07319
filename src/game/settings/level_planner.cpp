#include "game/settings/level_planner.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace Game::Settings {
namespace {

constexpr int NOT_YET = std::numeric_limits<int>::max();

using Bits = std::vector<std::uint64_t>;

bool Test(const Bits& bits, std::size_t index) {
    return (bits[index / 64] >> (index % 64)) & 1u;
}
void Set(Bits& bits, std::size_t index) {
    bits[index / 64] |= std::uint64_t{1} << (index % 64);
}

struct BitsHash {
    std::size_t operator()(const Bits& bits) const {
        std::size_t hash = 1469598103934665603ull;
        for (std::uint64_t word : bits) {
            hash = (hash ^ static_cast<std::size_t>(word ^ (word >> 29))) * 1099511628211ull;
        }
        return hash;
    }
};

// Item ids of one planning problem as small integers.
class Interner {
public:
    int Id(const std::string& name) {
        auto [it, inserted] = _ids.emplace(name, static_cast<int>(_ids.size()));
        return it->second;
    }
    int Find(const std::string& name) const {
        auto it = _ids.find(name);
        return it == _ids.end() ? -1 : it->second;
    }
    std::size_t Size() const { return _ids.size(); }

private:
    std::unordered_map<std::string, int> _ids;
};

struct Move {
    std::vector<int> needs;
    int result = -1;
};

}  // namespace

LevelPlanner::LevelPlanner(std::vector<CookMove> moves, std::size_t maxStates)
    : _moves(std::move(moves)), _maxStates(maxStates) {}

std::vector<CookMove> LevelPlanner::MovesFromCatalog(const Recipes& recipes, const Ingredients& ingredients) {
    std::vector<CookMove> moves;
    for (const Recipe* recipe : recipes.All()) {
        const std::vector<std::string>& ids = recipe->Ingredients();
        int tools = 0;
        int others = 0;
        bool usable = ingredients.GetIngredient(recipe->ResultIngredient()) != nullptr;
        for (std::size_t i = 0; usable && i < ids.size(); ++i) {
            const IIngredient* ingredient = ingredients.GetIngredient(ids[i]);
            usable = ingredient != nullptr &&
                     std::find(ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(i), ids[i]) ==
                         ids.begin() + static_cast<std::ptrdiff_t>(i);
            if (usable) {
                (ingredient->IsTool() ? tools : others) += 1;
            }
        }
        usable = usable && tools == 1 && others >= 1 && others <= 4;
        if (usable && recipes.GetRecipeFor(std::span<const std::string>(ids)) == recipe) {
            moves.push_back(CookMove{recipe->Id(), ids, recipe->ResultIngredient()});
        }
    }
    return moves;
}

LevelPlan LevelPlanner::Plan(std::span<const std::string> startIds,
                             std::span<const std::string> goalIds) const {
    Interner names;
    std::vector<Move> moves;
    moves.reserve(_moves.size());
    for (const CookMove& cook : _moves) {
        Move move;
        for (const std::string& need : cook.needs) {
            move.needs.push_back(names.Id(need));
        }
        move.result = names.Id(cook.result);
        moves.push_back(std::move(move));
    }
    std::vector<int> goals;
    for (const std::string& goal : goalIds) {
        const int id = names.Id(goal);
        if (std::find(goals.begin(), goals.end(), id) == goals.end()) {
            goals.push_back(id);
        }
    }
    std::vector<int> start;
    for (const std::string& item : startIds) {
        start.push_back(names.Id(item));
    }
    const std::size_t itemCount = names.Size();

    // Forward chaining by rounds: the round in which each item is first available, and the move that
    // first produces it.
    std::vector<int> itemRound(itemCount, NOT_YET);
    std::vector<int> producer(itemCount, -1);
    std::vector<int> moveRound(moves.size(), NOT_YET);
    for (int item : start) {
        itemRound[static_cast<std::size_t>(item)] = 0;
    }
    for (int round = 1;; ++round) {
        std::vector<std::size_t> ready;
        for (std::size_t m = 0; m < moves.size(); ++m) {
            if (moveRound[m] != NOT_YET) {
                continue;
            }
            bool available = true;
            for (int need : moves[m].needs) {
                available = available && itemRound[static_cast<std::size_t>(need)] < round;
            }
            if (available) {
                ready.push_back(m);
            }
        }
        if (ready.empty()) {
            break;
        }
        for (std::size_t m : ready) {
            moveRound[m] = round;
            const auto result = static_cast<std::size_t>(moves[m].result);
            if (producer[result] == -1) {
                producer[result] = static_cast<int>(m);
            }
            itemRound[result] = std::min(itemRound[result], round);
        }
    }

    LevelPlan plan;
    for (const std::string& goal : goalIds) {
        if (producer[static_cast<std::size_t>(names.Find(goal))] == -1 &&
            std::find(plan.unreachableGoals.begin(), plan.unreachableGoals.end(), goal) ==
                plan.unreachableGoals.end()) {
            plan.unreachableGoals.push_back(goal);
        }
    }
    if (!plan.unreachableGoals.empty()) {
        return plan;
    }
    plan.solvable = true;

    // Upper bound: the first producer of each goal and, recursively, of each need not in the start items.
    std::vector<bool> startItem(itemCount, false);
    for (int item : start) {
        startItem[static_cast<std::size_t>(item)] = true;
    }
    std::vector<bool> chosen(moves.size(), false);
    std::vector<int> pending(goals.begin(), goals.end());
    std::vector<bool> expanded(itemCount, false);
    while (!pending.empty()) {
        const auto item = static_cast<std::size_t>(pending.back());
        pending.pop_back();
        if (expanded[item]) {
            continue;
        }
        expanded[item] = true;
        const auto m = static_cast<std::size_t>(producer[item]);
        chosen[m] = true;
        for (int need : moves[m].needs) {
            if (!startItem[static_cast<std::size_t>(need)]) {
                pending.push_back(need);
            }
        }
    }
    std::vector<std::size_t> bound;
    for (std::size_t m = 0; m < moves.size(); ++m) {
        if (chosen[m]) {
            bound.push_back(m);
        }
    }
    std::stable_sort(bound.begin(), bound.end(),
                     [&](std::size_t left, std::size_t right) { return moveRound[left] < moveRound[right]; });

    // Exact: breadth-first search over (inventory, goals cooked), using only reachable moves whose result
    // is a goal or a missing need of another such move.
    std::vector<bool> neededItem(itemCount, false);
    std::vector<bool> relevant(moves.size(), false);
    std::vector<int> frontier(goals.begin(), goals.end());
    for (int goal : goals) {
        neededItem[static_cast<std::size_t>(goal)] = true;
    }
    while (!frontier.empty()) {
        const int item = frontier.back();
        frontier.pop_back();
        for (std::size_t m = 0; m < moves.size(); ++m) {
            if (relevant[m] || moves[m].result != item || moveRound[m] == NOT_YET) {
                continue;
            }
            relevant[m] = true;
            for (int need : moves[m].needs) {
                const auto n = static_cast<std::size_t>(need);
                if (!startItem[n] && !neededItem[n]) {
                    neededItem[n] = true;
                    frontier.push_back(need);
                }
            }
        }
    }
    std::vector<std::size_t> useful;
    for (std::size_t m = 0; m < moves.size(); ++m) {
        if (relevant[m]) {
            useful.push_back(m);
        }
    }

    // State layout: one bit per item (in the inventory), then one bit per goal (cooked).
    const std::size_t bitCount = itemCount + goals.size();
    const std::size_t words = (bitCount + 63) / 64;
    Bits initial(words, 0);
    for (int item : start) {
        Set(initial, static_cast<std::size_t>(item));
    }
    std::vector<int> goalSlot(itemCount, -1);
    for (std::size_t g = 0; g < goals.size(); ++g) {
        goalSlot[static_cast<std::size_t>(goals[g])] = static_cast<int>(g);
    }

    struct Node {
        Bits state;
        int parent = -1;
        int move = -1;
        std::size_t cookedGoals = 0;
    };
    std::vector<Node> nodes;
    std::unordered_set<Bits, BitsHash> seen;
    nodes.push_back(Node{initial, -1, -1, 0});
    seen.insert(initial);
    int found = goals.empty() ? 0 : -1;
    for (std::size_t head = 0; found < 0 && head < nodes.size(); ++head) {
        for (std::size_t m : useful) {
            bool cookable = true;
            for (int need : moves[m].needs) {
                cookable = cookable && Test(nodes[head].state, static_cast<std::size_t>(need));
            }
            if (!cookable) {
                continue;
            }
            const auto result = static_cast<std::size_t>(moves[m].result);
            Bits next = nodes[head].state;
            Set(next, result);
            std::size_t cookedGoals = nodes[head].cookedGoals;
            if (goalSlot[result] >= 0 &&
                !Test(next, itemCount + static_cast<std::size_t>(goalSlot[result]))) {
                Set(next, itemCount + static_cast<std::size_t>(goalSlot[result]));
                ++cookedGoals;
            }
            if (!seen.insert(next).second) {
                continue;
            }
            if (nodes.size() >= _maxStates) {
                found = -2;
                break;
            }
            nodes.push_back(Node{std::move(next), static_cast<int>(head), static_cast<int>(m), cookedGoals});
            if (cookedGoals == goals.size()) {
                found = static_cast<int>(nodes.size() - 1);
                break;
            }
        }
    }

    if (found >= 0) {
        plan.exact = true;
        std::vector<std::string> reversed;
        for (int node = found; nodes[static_cast<std::size_t>(node)].parent >= 0;
             node = nodes[static_cast<std::size_t>(node)].parent) {
            reversed.push_back(
                _moves[static_cast<std::size_t>(nodes[static_cast<std::size_t>(node)].move)].recipeId);
        }
        plan.recipeIds.assign(reversed.rbegin(), reversed.rend());
        return plan;
    }
    for (std::size_t m : bound) {
        plan.recipeIds.push_back(_moves[m].recipeId);
    }
    return plan;
}

}  // namespace Game::Settings
