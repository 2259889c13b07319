/*
 * Keeps the last completed day and the streak length as two preferences, and derives the current
 * streak by comparing that day with today.
 */
#include "game/daily/daily_dish_progress.h"

#include <algorithm>
#include <string>

#include "platform/core/log.h"

namespace Game::Daily {

std::optional<CalendarDate> DailyDishProgress::LastDone() const {
    if (!_preferences.HasKey(LAST_DONE_KEY)) {
        return std::nullopt;
    }
    const std::string stored = _preferences.GetString(LAST_DONE_KEY, "");
    const std::optional<CalendarDate> date = CalendarDate::Parse(stored);
    if (!date) {
        Platform::Log::Warning("DailyDishProgress: the stored '" + std::string(LAST_DONE_KEY) + "' \"" +
                               stored + "\" is no YYYY-MM-DD date; no daily dish counts as done");
    }
    return date;
}

bool DailyDishProgress::IsDone(const CalendarDate& today) const {
    return LastDone() == today;
}

int DailyDishProgress::Streak(const CalendarDate& today) const {
    const std::optional<CalendarDate> last = LastDone();
    // A dish done on the 10th keeps the streak through the 11th; on the 12th it is 0.
    if (!last || (*last != today && *last != today.AddDays(-1))) {
        return 0;
    }
    // A stored day means at least one dish was done, so a missing, zero or negative count still
    // reads as 1.
    return std::max(1, _preferences.GetInt(STREAK_KEY, 1));
}

int DailyDishProgress::StreakWhenDone(const CalendarDate& today) const {
    const std::optional<CalendarDate> last = LastDone();
    if (last == today) {
        return Streak(today);
    }
    return last == today.AddDays(-1) ? Streak(today) + 1 : 1;
}

int DailyDishProgress::MarkDone(const CalendarDate& today) {
    if (IsDone(today)) {
        return Streak(today);
    }
    // Computed before the writes: once today is stored as the last day, StreakWhenDone would
    // return the old streak without adding one.
    const int streak = StreakWhenDone(today);
    _preferences.SetString(LAST_DONE_KEY, today.ToString());
    _preferences.SetInt(STREAK_KEY, streak);
    return streak;
}

}  // namespace Game::Daily
