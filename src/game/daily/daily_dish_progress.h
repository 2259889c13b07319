#pragma once

#include <optional>
#include <string_view>

#include "game/daily/calendar_date.h"
#include "platform/storage/preference_store.h"

namespace Game::Daily {

// Which day's daily dish was cooked last and the streak of consecutive days that ends there, kept in
// the preference store. The streak holds while the last dish done is today's or yesterday's.
class DailyDishProgress {
public:
    static constexpr std::string_view LAST_DONE_KEY = "dailyDishLastDone";
    static constexpr std::string_view STREAK_KEY = "dailyDishStreak";

    // `preferences` must outlive the progress.
    explicit DailyDishProgress(Platform::IPreferenceStore& preferences) : _preferences(preferences) {}

    // Whether the dish of `today` has been cooked.
    bool IsDone(const CalendarDate& today) const;
    // Consecutive days with the dish cooked, ending today or yesterday; 0 when the run was broken.
    int Streak(const CalendarDate& today) const;
    // Stores `today`'s dish as cooked: the streak grows by one after yesterday's, starts again at 1
    // after a gap, and stays as it is for a second completion on the same day. Returns the streak.
    int MarkDone(const CalendarDate& today);
    // The streak MarkDone(today) gives, without storing anything.
    int StreakWhenDone(const CalendarDate& today) const;

private:
    // The stored day; none when absent, or (with a warning) when it is no date.
    std::optional<CalendarDate> LastDone() const;

    Platform::IPreferenceStore& _preferences;
};

}  // namespace Game::Daily
