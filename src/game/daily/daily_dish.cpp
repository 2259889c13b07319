/*
 * Makes the dish of the day on demand and hands it to the player profile. TodaysDish builds the
 * planner, the generator and the dish lazily and keeps them; Start remembers the day on which play
 * began, and Complete marks that day as done in the progress.
 */
#include "game/daily/daily_dish.h"

namespace Game::Daily {

DailyDish::DailyDish(Settings::GameContent& content, Platform::IPreferenceStore& preferences,
                     const Platform::Clock& clock)
    : _content(content), _clock(clock), _progress(preferences) {}

const GeneratedLevel* DailyDish::TodaysDish(const Settings::LevelSettings& current) {
    const CalendarDate today = Today();
    // The level is compared by address. An empty _dish also counts as an answer, so a day without
    // a dish is not generated again at each call.
    if (_dishDate == today && _dishAfter == &current) {
        return _dish ? &*_dish : nullptr;
    }
    if (!_generator) {
        _generator.emplace(Planner(), _content.ingredients);
    }
    _dish = _generator->Generate(today, _generator->TargetCooksAfter(today, current));
    _dishDate = today;
    _dishAfter = &current;
    return _dish ? &*_dish : nullptr;
}

const Settings::LevelPlanner& DailyDish::Planner() {
    if (!_planner) {
        // The catalogs are initialised by the first scene; tests may come first.
        _content.recipes.Initialize();
        _planner.emplace(Settings::LevelPlanner::MovesFromCatalog(_content.recipes, _content.ingredients));
    }
    return *_planner;
}

int DailyDish::Complete() {
    return _playedDate ? _progress.MarkDone(*_playedDate) : 0;
}

bool DailyDish::Start(Misc::PlayerProfile& profile) {
    if (profile.Mode() != Misc::PlayMode::Levels || _progress.IsDone(Today())) {
        return false;
    }
    const GeneratedLevel* dish = TodaysDish(*profile.CurrentLevel());
    if (dish == nullptr) {
        return false;
    }
    _playedDate = Today();
    profile.PlaySpecialLevel(Misc::PlayMode::DailyDish, dish->level);
    return true;
}

}  // namespace Game::Daily
