#pragma once

#include <optional>

#include "game/daily/calendar_date.h"
#include "game/daily/daily_dish_progress.h"
#include "game/daily/daily_level_generator.h"
#include "game/misc/player_profile.h"
#include "game/settings/content_loader.h"
#include "platform/core/clock.h"
#include "platform/storage/preference_store.h"

namespace Game::Daily {

// Today's daily dish and its progress, for the whole run (project scope). The dish is made when first
// asked for, once per day and current level; playing it puts it into the player profile instead of the
// current level, which stays where it is.
class DailyDish {
public:
    // Everything passed in must outlive the object.
    DailyDish(Settings::GameContent& content, Platform::IPreferenceStore& preferences,
              const Platform::Clock& clock);
    DailyDish(const DailyDish&) = delete;
    DailyDish& operator=(const DailyDish&) = delete;

    // Today on the local wall clock.
    CalendarDate Today() const { return CalendarDate::Today(_clock); }
    DailyDishProgress& Progress() { return _progress; }
    const DailyDishProgress& Progress() const { return _progress; }

    // Today's dish for a player on the current level `current`; nullptr when the catalog gives none.
    // Initialises the recipe catalog if needed.
    const GeneratedLevel* TodaysDish(const Settings::LevelSettings& current);
    // Starts today's dish in `profile` (from the level list only); false when it is done already, no dish
    // exists or a special level is being played.
    bool Start(Misc::PlayerProfile& profile);
    // Stores the dish being played as cooked on its day; returns the streak (0 before Start).
    int Complete();
    // The planner of the catalog, made at first use (initialising the recipe catalog if needed).
    const Settings::LevelPlanner& Planner();
    // The day of the dish being played, kept while play runs past midnight; none before Start.
    std::optional<CalendarDate> PlayedDate() const { return _playedDate; }

private:
    Settings::GameContent& _content;
    const Platform::Clock& _clock;
    DailyDishProgress _progress;
    std::optional<Settings::LevelPlanner> _planner;
    std::optional<DailyLevelGenerator> _generator;
    std::optional<GeneratedLevel> _dish;
    std::optional<CalendarDate> _dishDate;
    const Settings::LevelSettings* _dishAfter = nullptr;
    std::optional<CalendarDate> _playedDate;
};

}  // namespace Game::Daily
