/*
 * Finds which recipes lead from a set of start items to a set of goals. The constructor turns item
 * names into dense ids and links each item to the moves that need it and the moves that make it.
 * PlanMoves chains forward over those links to learn what is reachable and when, builds a valid
 * plan from the earliest producers, and then looks for a shortest one with a search over bit
 * states. Plan and NextCook only pick their answer from its result. The scratch tables are shared
 * between calls, so a call starts by forgetting what the last one stored.
 */
#include "game/settings/level_planner.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <type_traits>
#include <unordered_set>
#include <utility>

namespace Game::Settings {
namespace {

// The largest int, so an item or move that was never reached compares as later than any real
// round.
constexpr int NOT_YET = std::numeric_limits<int>::max();

using Bits = std::vector<std::uint64_t>;

bool Test(const Bits& bits, std::size_t index) {
    // Index 70 is bit 6 of word 1. The index must lie below the bit count given to Empty, as
    // nothing checks it here.
    return (bits[index / 64] >> (index % 64)) & 1u;
}
void Set(Bits& bits, std::size_t index) {
    // The one is 64 bits wide because shifting a plain int this far would be undefined.
    bits[index / 64] |= std::uint64_t{1} << (index % 64);
}

struct BitsHash {
    std::size_t operator()(const Bits& bits) const {
        std::uint64_t hash = 1469598103934665603ull;
        for (std::uint64_t word : bits) {
            // Multiplying carries bits only upward, so the shift first brings high bits of a word
            // down to where they can affect the whole hash. A collision costs time but not
            // correctness, since the set still compares the full vectors.
            hash = (hash ^ word ^ (word >> 29)) * 1099511628211ull;
        }
        return static_cast<std::size_t>(hash ^ (hash >> 32));
    }
};

// Ids are signed so that -1 can mean none. Rule that out before converting, or the result is a
// huge index.
std::size_t Index(int id) {
    return static_cast<std::size_t>(id);
}

// A move as the search sees it: bits of the state instead of item ids.
struct SearchMove {
    std::size_t move = 0;  // index among the planner's moves
    std::vector<std::size_t> needs;
    std::size_t result = 0;
    int goalBit = -1;  // the bit that records its result as a cooked goal, if it is a goal
};

// These overloads let Search work unchanged on a single word. The index must stay below 64, which
// PlanMoves ensures by choosing this state only when the bits fit.
bool Test(std::uint64_t bits, std::size_t index) {
    return (bits >> index) & 1u;
}
void Set(std::uint64_t& bits, std::size_t index) {
    bits |= std::uint64_t{1} << index;
}
// The first parameter only selects the overload, and its value is ignored.
std::uint64_t Empty(std::uint64_t, std::size_t) {
    return 0;
}
Bits Empty(const Bits&, std::size_t bitCount) {
    // Rounds up to whole words: 64 bits take one word and 65 take two.
    return Bits((bitCount + 63) / 64, 0);
}

template <class State>
using StateSet = std::conditional_t<std::is_same_v<State, Bits>, std::unordered_set<Bits, BitsHash>,
                                    std::unordered_set<State>>;

// Breadth-first search over (inventory, goals cooked) states: the moves of a shortest plan, or nothing
// when the state limit is reached first.
template <class State>
std::optional<std::vector<std::size_t>> Search(const std::vector<SearchMove>& moves,
                                               const std::vector<std::size_t>& initialItems,
                                               std::size_t bitCount, std::size_t goalCount,
                                               std::size_t maxStates) {
    // Nodes form a tree through parent, an index that stays right when the vector grows. The
    // initial state has parent -1, and cookedGoals saves counting the goal bits of a state.
    struct Node {
        State state;
        int parent = -1;
        std::size_t move = 0;
        std::size_t cookedGoals = 0;
    };
    State initial = Empty(State{}, bitCount);
    // Only inventory bits are set here, so a goal that is also a start item still counts as
    // uncooked.
    for (std::size_t item : initialItems) {
        Set(initial, item);
    }
    std::vector<Node> nodes;
    StateSet<State> seen;
    nodes.push_back(Node{initial, -1, 0, 0});
    seen.insert(initial);
    // Without goals the initial state is already the answer, which gives an empty plan.
    int found = goalCount == 0 ? 0 : -1;
    // The vector doubles as the queue: head walks it in order of depth, so the first state with
    // all goals cooked lies at the end of a shortest plan.
    for (std::size_t head = 0; found < 0 && head < nodes.size(); ++head) {
        for (const SearchMove& move : moves) {
            // Taken anew for each move, because the push_back below may reallocate nodes and leave
            // an older reference dangling.
            const State& state = nodes[head].state;
            // A move is worth trying while its result is missing or its goal is unrecorded. A
            // start item that is also a goal has its item bit set but its goal bit clear, so
            // cooking it still changes the state.
            const bool changesNothing =
                Test(state, move.result) && (move.goalBit < 0 || Test(state, Index(move.goalBit)));
            if (changesNothing || !std::all_of(move.needs.begin(), move.needs.end(),
                                               [&](std::size_t need) { return Test(state, need); })) {
                continue;
            }
            State next = state;
            Set(next, move.result);
            std::size_t cookedGoals = nodes[head].cookedGoals;
            if (move.goalBit >= 0 && !Test(next, Index(move.goalBit))) {
                Set(next, Index(move.goalBit));
                ++cookedGoals;
            }
            // States are marked when queued rather than when expanded, so the same state never
            // enters the queue twice.
            if (!seen.insert(next).second) {
                continue;
            }
            // The limit counts stored states, the initial one included. Reaching it abandons the
            // search, and the caller falls back to its other plan.
            if (nodes.size() >= maxStates) {
                return std::nullopt;
            }
            nodes.push_back(Node{std::move(next), static_cast<int>(head), move.move, cookedGoals});
            if (cookedGoals == goalCount) {
                found = static_cast<int>(nodes.size() - 1);
                // Leaves the loop over moves, and found then stops the outer loop.
                break;
            }
        }
    }
    if (found < 0) {
        return std::nullopt;
    }
    std::vector<std::size_t> plan;
    // Parents lead from the last cook back to the first, hence the reversal below. The initial
    // node contributes no move.
    for (int node = found; nodes[Index(node)].parent >= 0; node = nodes[Index(node)].parent) {
        plan.push_back(nodes[Index(node)].move);
    }
    std::reverse(plan.begin(), plan.end());
    return plan;
}

}  // namespace

LevelPlanner::LevelPlanner(std::vector<CookMove> moves, std::size_t maxStates)
    : _moves(std::move(moves)), _maxStates(maxStates) {
    auto intern = [this](const std::string& name) {
        auto [it, inserted] = _itemIds.emplace(name, static_cast<int>(_itemNames.size()));
        if (inserted) {
            // Keys of an unordered_map keep their address when it rehashes, so this pointer stays
            // valid while more names are added.
            _itemNames.push_back(&it->first);
        }
        return it->second;
    };
    _graph.reserve(_moves.size());
    for (const CookMove& cook : _moves) {
        Move move;
        for (const std::string& need : cook.needs) {
            const int id = intern(need);
            // A need listed twice is stored once, so _neededBy names a move once per item and the
            // countdown in PlanMoves matches the size of needs.
            if (std::find(move.needs.begin(), move.needs.end(), id) == move.needs.end()) {
                move.needs.push_back(id);
            }
        }
        move.result = intern(cook.result);
        _graph.push_back(std::move(move));
    }
    // Sized only now, because the number of items is known once all names are interned. The loop
    // fills the lists in rising move order, which is catalog order.
    _neededBy.resize(_itemNames.size());
    _producedBy.resize(_itemNames.size());
    for (std::size_t m = 0; m < _graph.size(); ++m) {
        for (int need : _graph[m].needs) {
            _neededBy[Index(need)].push_back(static_cast<int>(m));
        }
        _producedBy[Index(_graph[m].result)].push_back(static_cast<int>(m));
    }
    const std::size_t items = _itemNames.size();
    // The second argument is what Get returns for an entry the current plan has not touched.
    _itemRound.Reset(items, NOT_YET);
    _producer.Reset(items, -1);
    _local.Reset(items, -1);
    _goalSlot.Reset(items, -1);
    _needed.Reset(items, false);
    _missing.Reset(_graph.size(), -1);
    _moveRound.Reset(_graph.size(), NOT_YET);
    _relevant.Reset(_graph.size(), false);
}

std::vector<CookMove> LevelPlanner::MovesFromCatalog(const Recipes& recipes, const Ingredients& ingredients) {
    std::vector<CookMove> moves;
    for (const Recipe* recipe : recipes.All()) {
        const std::vector<std::string>& ids = recipe->Ingredients();
        int tools = 0;
        int others = 0;
        bool usable = ingredients.GetIngredient(recipe->ResultIngredient()) != nullptr;
        for (std::size_t i = 0; usable && i < ids.size(); ++i) {
            const IIngredient* ingredient = ingredients.GetIngredient(ids[i]);
            // Searching only the ids before position i finds a repeat: in egg, pan, egg the third
            // id is found at position 0. One unusable id ends the loop and drops the recipe.
            usable = ingredient != nullptr &&
                     std::find(ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(i), ids[i]) ==
                         ids.begin() + static_cast<std::ptrdiff_t>(i);
            if (usable) {
                (ingredient->IsTool() ? tools : others) += 1;
            }
        }
        usable = usable && tools == 1 && others >= 1 && others <= 4;
        // The comparison is by address, so a recipe is dropped when the lookup answers with a
        // different one for the same ids.
        if (usable && recipes.GetRecipeFor(std::span<const std::string>(ids)) == recipe) {
            moves.push_back(CookMove{recipe->Id(), ids, recipe->ResultIngredient()});
        }
    }
    return moves;
}

int LevelPlanner::ItemId(const std::string& name) const {
    auto found = _itemIds.find(name);
    // No move mentions a name without an id, so such an item can neither be cooked nor help to
    // cook.
    return found == _itemIds.end() ? -1 : found->second;
}

LevelPlan LevelPlanner::Plan(std::span<const std::string> startIds,
                             std::span<const std::string> goalIds) const {
    return PlanMoves(startIds, goalIds).plan;
}

const CookMove* LevelPlanner::NextCook(std::span<const std::string> inventoryIds,
                                       std::span<const std::string> unfinishedGoalIds) const {
    const IndexedPlan planned = PlanMoves(inventoryIds, unfinishedGoalIds);
    // The pointer refers to the planner's own list and lives as long as that. If the search gave
    // up, the first move of the fallback plan is returned, which can also be cooked at once.
    return planned.plan.solvable && !planned.moves.empty() ? &_moves[planned.moves.front()] : nullptr;
}

LevelPlanner::IndexedPlan LevelPlanner::PlanMoves(std::span<const std::string> startIds,
                                                  std::span<const std::string> goalIds) const {
    // Must come before the first Set or Get, otherwise rounds and producers of the previous plan
    // would leak into this one.
    for (auto* scratch : {&_itemRound, &_producer, &_local, &_goalSlot, &_missing, &_moveRound}) {
        scratch->Forget();
    }
    _needed.Forget();
    _relevant.Forget();

    IndexedPlan result;
    LevelPlan& plan = result.plan;
    std::unordered_set<std::string_view> listed;
    for (const std::string& item : startIds) {
        // Start items that no move mentions are listed here too, though the chaining below skips
        // them for want of an id.
        if (listed.insert(item).second) {
            plan.reachableItems.push_back(item);
        }
    }

    // Forward chaining, breadth first: items in the order of the round in which they first become
    // available, a move firing in the round after its last need. The producer of an item is the first
    // move (in catalog order) of the earliest round that makes it.
    std::vector<int> start;
    std::vector<int> queue;
    for (const std::string& item : startIds) {
        const int id = ItemId(item);
        // Round 0 marks the start items, and the test keeps an item listed twice from being queued
        // twice.
        if (id >= 0 && _itemRound.Get(Index(id)) == NOT_YET) {
            _itemRound.Set(Index(id), 0);
            start.push_back(id);
            queue.push_back(id);
        }
    }
    std::vector<std::size_t> cookable;
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const int item = queue[head];
        const int round = _itemRound.Get(Index(item)) + 1;
        for (int m : _neededBy[Index(item)]) {
            const std::size_t move = Index(m);
            int missing = _missing.Get(move);
            // The count starts when the first need of a move turns up, so untouched moves cost
            // nothing. With needs from rounds 0 and 2, it goes from 2 to 1 to 0, and the move
            // fires in round 3.
            if (missing < 0) {
                missing = static_cast<int>(_graph[move].needs.size());
            }
            _missing.Set(move, --missing);
            if (missing > 0) {
                continue;
            }
            _moveRound.Set(move, round);
            cookable.push_back(move);
            const std::size_t made = Index(_graph[move].result);
            // Only a new item is queued, so an item is expanded once and a move's count reaches
            // zero at most once. This also ends the loop when recipes form a cycle.
            if (_itemRound.Get(made) == NOT_YET) {
                _itemRound.Set(made, round);
                queue.push_back(_graph[move].result);
                if (listed.insert(*_itemNames[made]).second) {
                    plan.reachableItems.push_back(*_itemNames[made]);
                }
            }
            const int producer = _producer.Get(made);
            // Within a round, moves fire in queue order, so a lower index may come later and then
            // takes over. If move 7 and then move 3 make an item in round 2, move 3 wins, but move
            // 1 in round 3 does not. Start items get producers as well, since they may be goals.
            if (producer < 0 || (_moveRound.Get(Index(producer)) == round && m < producer)) {
                _producer.Set(made, m);
            }
        }
    }
    // Firing order already rises by round, but inside a round it follows the queue. The sort puts
    // those ties in catalog order.
    std::sort(cookable.begin(), cookable.end(), [this](std::size_t left, std::size_t right) {
        const int leftRound = _moveRound.Get(left);
        const int rightRound = _moveRound.Get(right);
        return leftRound != rightRound ? leftRound < rightRound : left < right;
    });
    for (std::size_t move : cookable) {
        plan.cookableRecipeIds.push_back(_moves[move].recipeId);
    }

    std::vector<int> goals;
    for (const std::string& goal : goalIds) {
        const int id = ItemId(goal);
        // Having a producer is what counts, not being available: a start item that no reachable
        // move makes is an unreachable goal.
        if (id < 0 || _producer.Get(Index(id)) < 0) {
            if (std::find(plan.unreachableGoals.begin(), plan.unreachableGoals.end(), goal) ==
                plan.unreachableGoals.end()) {
                plan.unreachableGoals.push_back(goal);
            }
        } else if (_goalSlot.Get(Index(id)) < 0) {
            // Distinct goals get slots 0, 1, 2 and so on, which later become their bits in the
            // search state. A repeated goal keeps its first slot.
            _goalSlot.Set(Index(id), static_cast<int>(goals.size()));
            goals.push_back(id);
        }
    }
    if (!plan.unreachableGoals.empty()) {
        // The reachable items and cookable recipes are already filled in, while the plan itself
        // stays empty.
        return result;
    }
    plan.solvable = true;
    auto isStart = [this](int item) { return _itemRound.Get(Index(item)) == 0; };

    // Upper bound: the first producer of each goal and, recursively, of each need not in the start items.
    std::vector<std::size_t> bound;
    {
        std::vector<int> pending(goals.begin(), goals.end());
        std::unordered_set<int> expanded;
        while (!pending.empty()) {
            const int item = pending.back();
            pending.pop_back();
            // An item wanted by several moves is expanded once.
            if (!expanded.insert(item).second) {
                continue;
            }
            // The producer exists here: goals without one ended the plan above, and a need that is
            // not a start item was made by a move that fired.
            const auto m = Index(_producer.Get(Index(item)));
            if (std::find(bound.begin(), bound.end(), m) == bound.end()) {
                bound.push_back(m);
            }
            for (int need : _graph[m].needs) {
                if (!isStart(need)) {
                    pending.push_back(need);
                }
            }
        }
        // The producer of such a need fired in an earlier round than the move using it, so sorting
        // by round puts every cook after the cooks it depends on.
        std::sort(bound.begin(), bound.end(), [this](std::size_t left, std::size_t right) {
            const int leftRound = _moveRound.Get(left);
            const int rightRound = _moveRound.Get(right);
            return leftRound != rightRound ? leftRound < rightRound : left < right;
        });
    }

    // Exact: breadth-first search over (inventory, goals cooked), using only reachable moves whose result
    // is a goal or a missing need of another such move.
    std::vector<std::size_t> useful;
    {
        std::vector<int> frontier(goals.begin(), goals.end());
        // Goals are marked before the walk so that a goal which is also a need does not enter the
        // frontier again.
        for (int goal : goals) {
            _needed.Set(Index(goal), true);
        }
        while (!frontier.empty()) {
            const int item = frontier.back();
            frontier.pop_back();
            for (int m : _producedBy[Index(item)]) {
                const std::size_t move = Index(m);
                // Moves that never fired are left out, since they cannot be cooked from these
                // start items. Unlike the bound above, this keeps all reachable producers of an
                // item, because a later one may give a shorter plan.
                if (_relevant.Get(move) || _moveRound.Get(move) == NOT_YET) {
                    continue;
                }
                _relevant.Set(move, true);
                useful.push_back(move);
                for (int need : _graph[move].needs) {
                    if (!isStart(need) && !_needed.Get(Index(need))) {
                        _needed.Set(Index(need), true);
                        frontier.push_back(need);
                    }
                }
            }
        }
        // Catalog order decides which move the search tries first, and so which of several equally
        // short plans it returns.
        std::sort(useful.begin(), useful.end());
    }

    // The search's own numbering of the items it can see: one bit per item (in the inventory), then one
    // bit per goal (cooked).
    std::size_t localCount = 0;
    // Gives an item the next free bit on first use and the same bit afterwards.
    auto local = [&](int item) {
        int bit = _local.Get(Index(item));
        if (bit < 0) {
            bit = static_cast<int>(localCount++);
            _local.Set(Index(item), bit);
        }
        return Index(bit);
    };
    // All items must have their bits before the loop below, because goal bits begin at localCount.
    // With 5 items and 2 goals, items take bits 0 to 4 and goals 5 and 6; an item numbered later
    // would share a bit with a goal.
    for (std::size_t move : useful) {
        for (int need : _graph[move].needs) {
            local(need);
        }
        local(_graph[move].result);
    }
    std::vector<SearchMove> search;
    search.reserve(useful.size());
    for (std::size_t move : useful) {
        SearchMove entry{move, {}, local(_graph[move].result), -1};
        for (int need : _graph[move].needs) {
            entry.needs.push_back(local(need));
        }
        const int slot = _goalSlot.Get(Index(_graph[move].result));
        entry.goalBit = slot >= 0 ? static_cast<int>(localCount) + slot : -1;
        search.push_back(std::move(entry));
    }
    std::vector<std::size_t> initial;
    for (int item : start) {
        // Start items that no useful move touches stay out of the state. Calling local for them
        // would hand out bits already given to goals.
        if (_local.Get(Index(item)) >= 0) {
            initial.push_back(local(item));
        }
    }
    // One machine word holds the state of almost every level; wider states take a bit vector.
    const std::size_t bits = localCount + goals.size();
    const std::optional<std::vector<std::size_t>> found =
        bits <= 64 ? Search<std::uint64_t>(search, initial, bits, goals.size(), _maxStates)
                   : Search<Bits>(search, initial, bits, goals.size(), _maxStates);

    // Also taken when there are no goals, giving an exact plan of no cooks.
    if (found) {
        plan.exact = true;
        result.moves = *found;
    } else {
        // The state limit was reached, so exact stays false and the plan from the first producers
        // is used.
        result.moves = std::move(bound);
    }
    for (std::size_t m : result.moves) {
        plan.recipeIds.push_back(_moves[m].recipeId);
    }
    return result;
}

}  // namespace Game::Settings
