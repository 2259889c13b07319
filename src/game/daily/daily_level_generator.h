#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/daily/calendar_date.h"
#include "game/settings/ingredients.h"
#include "game/settings/level_planner.h"
#include "game/settings/level_settings.h"

namespace Game::Daily {

struct GeneratedLevel {
    Settings::LevelSettings level;
    // The planner's plan for it: solvable, and its Cooks() is the level's difficulty.
    Settings::LevelPlan plan;
};

// Makes the daily dish: a level of its own for each calendar day, built from the catalog's recipes.
// The seed is the date and a hash of the catalog's moves and items, and the random source maps its
// numbers to ranges in code of ours, so every player with the same catalog and level gets the same
// dish on the same day. A level is offered only once the planner has solved it.
class DailyLevelGenerator {
public:
    static constexpr int ATTEMPTS = 120;
    static constexpr std::size_t MAX_GOALS = 3;
    // The inventory's tool row.
    static constexpr std::size_t MAX_TOOLS = 5;

    // `planner` and `ingredients` must outlive the generator.
    DailyLevelGenerator(const Settings::LevelPlanner& planner, const Settings::Ingredients& ingredients);

    // The day's level, as close as the catalog allows to `targetCooks` cooks in its shortest plan; none
    // when no attempt gives a solvable level (a catalog without recipes).
    std::optional<GeneratedLevel> Generate(const CalendarDate& date, std::size_t targetCooks) const;
    // A little harder than `current`: its shortest plan plus one or two cooks (which of them is the
    // day's choice).
    std::size_t TargetCooksAfter(const CalendarDate& date, const Settings::LevelSettings& current) const;

    // FNV-1a over the catalog's moves and items: what the seed knows of the catalog.
    std::uint64_t CatalogHash() const { return _catalogHash; }

private:
    struct Attempt;

    std::uint64_t DaySeed(const CalendarDate& date) const;
    std::optional<GeneratedLevel> TryOnce(std::uint32_t seed) const;

    const Settings::LevelPlanner& _planner;
    const Settings::Ingredients& _ingredients;
    // Items no move makes, in catalog order: what a start inventory is made of.
    std::vector<std::string> _baseIngredients;
    // Items some move makes that are no tools, in move order: the goals to choose from.
    std::vector<std::string> _dishes;
    std::unordered_map<std::string, std::vector<std::size_t>> _producers;
    std::uint64_t _catalogHash = 0;
};

}  // namespace Game::Daily
