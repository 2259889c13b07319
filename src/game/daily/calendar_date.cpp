/*
 * Converts between a day count and year, month and day, and checks dates by converting them there
 * and back. The arithmetic uses years that begin in March, grouped in 400-year eras of 146097
 * days, so the leap day falls at the end of a year. Parse and the public constructor go through
 * IsValid, while the accessors and ToString work the fields out from the stored count at each
 * call.
 */
#include "game/daily/calendar_date.h"

#include <chrono>
#include <cstdio>
#include <stdexcept>

namespace Game::Daily {
namespace {

struct CivilDay {
    int year = 1970;
    int month = 1;
    int day = 1;
};

// Days since 1970-01-01 of a Gregorian date, and back (H. Hinnant's civil-day algorithms): exact for
// every year of the calendar, with no table and no time zone.
long long DaysFromCivil(int year, int month, int day) {
    const long long y = static_cast<long long>(year) - (month <= 2 ? 1 : 0);
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yearOfEra = y - era * 400;
    // March counts as month 0 and February as 11; (153 * m + 2) / 5 gives the days before month m:
    // 0 for March, 31 for April, 61 for May.
    const long long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

CivilDay CivilFromDays(long long days) {
    const long long z = days + 719468;
    // Division truncates toward zero, so the offset makes negative values round down: z = -1 gives
    // era -1 and day 146096 of that era.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long dayOfEra = z - era * 146097;
    // Takes out the leap days before dividing by 365. On the era's last day, 146096 - 100 + 4 - 1
    // = 145999 gives year 399, where plain division would give 400.
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long monthIndex = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    const int month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    const long long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return CivilDay{static_cast<int>(year), month, day};
}

bool IsValid(int year, int month, int day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) {
        return false;
    }
    // A day the month lacks comes back as another date: 2023-02-30 returns as 2023-03-02.
    const CivilDay back = CivilFromDays(DaysFromCivil(year, month, day));
    return back.year == year && back.month == month && back.day == day;
}

// The digits of text[from, from + count) as a number; -1 when any is no digit.
int Digits(std::string_view text, std::size_t from, std::size_t count) {
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return -1;
        }
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

CalendarDate::CalendarDate(int year, int month, int day) {
    if (!IsValid(year, month, day)) {
        throw std::out_of_range("CalendarDate: " + std::to_string(year) + "-" + std::to_string(month) + "-" +
                                std::to_string(day) + " is no day of the years 1 to 9999");
    }
    _days = DaysFromCivil(year, month, day);
}

std::optional<CalendarDate> CalendarDate::Parse(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return std::nullopt;
    }
    // A -1 from Digits fails the range check in IsValid, so bad digits need no test of their own.
    const int year = Digits(text, 0, 4);
    const int month = Digits(text, 5, 2);
    const int day = Digits(text, 8, 2);
    if (!IsValid(year, month, day)) {
        return std::nullopt;
    }
    return CalendarDate(year, month, day);
}

CalendarDate CalendarDate::Today(const Platform::Clock& clock) {
    // floor rounds down, so one hour before the epoch is day -1 and not day 0.
    const auto days = std::chrono::floor<std::chrono::days>(clock.LocalNow().time_since_epoch());
    return CalendarDate(static_cast<long long>(days.count()));
}

int CalendarDate::Year() const {
    return CivilFromDays(_days).year;
}

int CalendarDate::Month() const {
    return CivilFromDays(_days).month;
}

int CalendarDate::Day() const {
    return CivilFromDays(_days).day;
}

std::string CalendarDate::ToString() const {
    const CivilDay civil = CivilFromDays(_days);
    char text[40] = {};
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", civil.year, civil.month, civil.day);
    return text;
}

}  // namespace Game::Daily
