#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/clock.h"

namespace Game::Daily {

// A day of the proleptic Gregorian calendar, as a count of days since 1970-01-01 (negative before).
class CalendarDate {
public:
    constexpr CalendarDate() = default;
    // Throws std::out_of_range unless the date lies in the years 1 to 9999 and the day exists.
    CalendarDate(int year, int month, int day);

    // "YYYY-MM-DD" with a valid day in the years 1 to 9999; none for anything else.
    static std::optional<CalendarDate> Parse(std::string_view text);
    static constexpr CalendarDate FromDayNumber(long long days) { return CalendarDate(days); }
    // Today on the clock's local wall clock.
    static CalendarDate Today(const Platform::Clock& clock);

    long long DayNumber() const { return _days; }
    int Year() const;
    int Month() const;
    int Day() const;
    CalendarDate AddDays(long long days) const { return CalendarDate(_days + days); }
    // "YYYY-MM-DD".
    std::string ToString() const;

    friend constexpr auto operator<=>(const CalendarDate&, const CalendarDate&) = default;

private:
    constexpr explicit CalendarDate(long long days) : _days(days) {}

    long long _days = 0;
};

}  // namespace Game::Daily
