/*
 * Makes a level for a date that comes out the same each time for the same catalog and target. The
 * constructor indexes the planner's moves by result and hashes the catalog; DaySeed mixes the date
 * into that hash. Generate seeds its random numbers from it, runs TryOnce up to ATTEMPTS times and
 * keeps the level whose cook count lies nearest the target. TryOnce picks goals, walks their
 * recipes back to base items, adds a decoy if there is one, and lets the planner confirm that the
 * level can be solved.
 */
#include "game/daily/daily_level_generator.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_set>

#include "platform/math/random_generator.h"

namespace Game::Daily {
namespace {

constexpr std::uint64_t FNV_OFFSET = 14695981039346656037ull;
constexpr std::uint64_t FNV_PRIME = 1099511628211ull;

// Bytes of the text and a separator, so that ("ab", "c") and ("a", "bc") hash apart.
void HashText(std::uint64_t& hash, const std::string& text) {
    for (const char c : text) {
        // The cast keeps bytes above 127 from being sign-extended, so the hash does not depend on
        // whether char is signed.
        hash = (hash ^ static_cast<unsigned char>(c)) * FNV_PRIME;
    }
    hash = (hash ^ 0xffu) * FNV_PRIME;
}

}  // namespace

// One try at a level: goals chosen at random and the base items their recipes come from.
struct DailyLevelGenerator::Attempt {
    Platform::RandomGenerator random;
    std::vector<std::string> goals;
    std::unordered_set<std::string> start;
    // Items on the path from the goal to the one being expanded now, not everything visited.
    std::unordered_set<std::string> expanding;
    bool failed = false;
};

DailyLevelGenerator::DailyLevelGenerator(const Settings::LevelPlanner& planner,
                                         const Settings::Ingredients& ingredients)
    : _planner(planner), _ingredients(ingredients), _catalogHash(FNV_OFFSET) {
    const std::vector<Settings::CookMove>& moves = planner.Moves();
    std::unordered_set<std::string> made;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const Settings::CookMove& move = moves[i];
        HashText(_catalogHash, move.recipeId);
        for (const std::string& need : move.needs) {
            HashText(_catalogHash, need);
        }
        HashText(_catalogHash, move.result);
        _producers[move.result].push_back(i);
        const Settings::IIngredient* result = ingredients.GetIngredient(move.result);
        // The insert stands first so that made also records results that are tools; otherwise the
        // loop below would count a made tool among the base ingredients.
        if (made.insert(move.result).second && result != nullptr && !result->IsTool()) {
            _dishes.push_back(move.result);
        }
    }
    for (const Settings::Ingredient* ingredient : ingredients.All()) {
        HashText(_catalogHash, ingredient->Id() + (ingredient->IsTool() ? "/tool" : ""));
        if (!made.contains(ingredient->Id())) {
            _baseIngredients.push_back(ingredient->Id());
        }
    }
}

std::uint64_t DailyLevelGenerator::DaySeed(const CalendarDate& date) const {
    std::uint64_t hash = _catalogHash;
    HashText(hash, date.ToString());
    return hash;
}

std::size_t DailyLevelGenerator::TargetCooksAfter(const CalendarDate& date,
                                                  const Settings::LevelSettings& current) const {
    const Settings::LevelPlan plan =
        _planner.Plan(current.StartIngredientIds(), current.QuestResultIngredients());
    // One bit of the day's seed adds 0 or 1: a plan of 3 cooks gives a target of 4 or 5.
    return plan.Cooks() + 1 + static_cast<std::size_t>((DaySeed(date) >> 17) & 1u);
}

std::optional<GeneratedLevel> DailyLevelGenerator::Generate(const CalendarDate& date,
                                                            std::size_t targetCooks) const {
    const std::uint64_t seed = DaySeed(date);
    // Folds the high half into the low one, so that all 64 bits of the day's seed affect the
    // 32-bit one.
    Platform::RandomGenerator seeds(static_cast<std::uint32_t>(seed ^ (seed >> 32)));
    std::optional<GeneratedLevel> best;
    std::size_t bestDistance = 0;
    for (int i = 0; i < ATTEMPTS; ++i) {
        // Each attempt gets a seed of its own, so the number of draws inside one does not affect
        // the next.
        std::optional<GeneratedLevel> level = TryOnce(seeds.NextUInt());
        if (!level) {
            continue;
        }
        const std::size_t cooks = level->plan.Cooks();
        const std::size_t distance = cooks > targetCooks ? cooks - targetCooks : targetCooks - cooks;
        // The strict comparison keeps the earlier of two equally near levels: with target 4, cook
        // counts 6, 3, 5 leave the level with 3.
        if (!best || distance < bestDistance) {
            best = std::move(level);
            bestDistance = distance;
        }
        if (bestDistance == 0) {
            break;
        }
    }
    return best;
}

std::optional<GeneratedLevel> DailyLevelGenerator::TryOnce(std::uint32_t seed) const {
    if (_dishes.empty()) {
        return std::nullopt;
    }
    Attempt attempt{Platform::RandomGenerator(seed), {}, {}, {}, false};
    const int goalCount = attempt.random.Range(1, static_cast<int>(MAX_GOALS) + 1);
    const std::vector<Settings::CookMove>& moves = _planner.Moves();

    // Walks back from an item to base items, through one producer chosen at random for each made item;
    // a producer that needs an item being expanded would go round in a circle and is not chosen.
    auto expand = [&](auto& self, const std::string& item) -> void {
        const auto producers = _producers.find(item);
        if (producers == _producers.end()) {
            attempt.start.insert(item);
            return;
        }
        std::vector<std::size_t> choices;
        for (const std::size_t move : producers->second) {
            const auto& needs = moves[move].needs;
            if (std::none_of(needs.begin(), needs.end(),
                             [&](const std::string& need) { return attempt.expanding.contains(need); })) {
                choices.push_back(move);
            }
        }
        if (choices.empty()) {
            // If A is made only from B and B only from A, expanding A reaches B with no choice
            // left. The flag rejects the whole attempt after the walk.
            attempt.failed = true;
            return;
        }
        attempt.expanding.insert(item);
        const std::size_t chosen = choices[attempt.random.Range(0, static_cast<int>(choices.size()))];
        for (const std::string& need : moves[chosen].needs) {
            self(self, need);
        }
        // Taken off again so that another branch may use the same item; that branch picks a
        // producer anew, and the base items of both picks end up in start.
        attempt.expanding.erase(item);
    };
    for (int i = 0; i < goalCount; ++i) {
        const std::string& goal = _dishes[attempt.random.Range(0, static_cast<int>(_dishes.size()))];
        // A repeated pick is dropped and not redrawn, so a level can have fewer goals than
        // goalCount.
        if (std::find(attempt.goals.begin(), attempt.goals.end(), goal) != attempt.goals.end()) {
            continue;
        }
        attempt.goals.push_back(goal);
        expand(expand, goal);
    }
    // One item the recipes do not need, so the table is not filled by elimination alone.
    std::vector<std::string> decoys;
    for (const std::string& id : _baseIngredients) {
        const Settings::IIngredient* item = _ingredients.GetIngredient(id);
        // Has to run after the goals are expanded, since an item counts as a decoy only when start
        // lacks it.
        if (item != nullptr && !item->IsTool() && !attempt.start.contains(id)) {
            decoys.push_back(id);
        }
    }
    if (!decoys.empty()) {
        attempt.start.insert(decoys[attempt.random.Range(0, static_cast<int>(decoys.size()))]);
    }
    if (attempt.failed) {
        return std::nullopt;
    }

    // Ingredients first, then tools, each in catalog order, as the authored levels list them.
    std::vector<std::string> start;
    std::size_t tools = 0;
    for (const bool wantTools : {false, true}) {
        for (const Settings::Ingredient* item : _ingredients.All()) {
            if (item->IsTool() == wantTools && attempt.start.contains(item->Id())) {
                start.push_back(item->Id());
                tools += wantTools ? 1 : 0;
            }
        }
    }
    // The sizes differ when a recipe needs an id that the ingredient catalog does not list; such
    // an item could not be laid out.
    if (tools > MAX_TOOLS || start.size() != attempt.start.size()) {
        return std::nullopt;
    }
    Settings::LevelPlan plan = _planner.Plan(start, attempt.goals);
    if (!plan.solvable) {
        return std::nullopt;
    }
    // The plan was made from start before start is moved into the settings; it carries the cook
    // count that Generate compares.
    return GeneratedLevel{Settings::LevelSettings(attempt.goals, std::move(start)), std::move(plan)};
}

}  // namespace Game::Daily
