#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/clock.h"

// Whether a DateTime is a UTC time, a local time, or neither.
enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

// A calendar time as a count of 100-nanosecond ticks since 0001-01-01 00:00:00, with its kind. A local
// time holds the ticks of the local wall clock; converting it needs the clock's time zone.
//
// Stored form (the 64-bit date encoding): bits 0-61 hold ticks, bits 62-63 the kind. A UTC or
// unspecified time stores its own ticks; a local time stores the ticks of the same instant in UTC, so it
// decodes to the same instant in whatever time zone the device is in later. Its text is the signed
// decimal of the 64-bit value; a local time's is negative, as bit 63 is set.
class DateTime {
public:
    static constexpr std::int64_t TICKS_PER_SECOND = 10'000'000;
    // 9999-12-31 23:59:59.9999999.
    static constexpr std::int64_t MAX_TICKS = 3'155'378'975'999'999'999;
    // 1970-01-01 00:00:00.
    static constexpr std::int64_t UNIX_EPOCH_TICKS = 621'355'968'000'000'000;

    // 0001-01-01 00:00:00, unspecified.
    constexpr DateTime() = default;
    // Throws std::out_of_range unless 0 <= ticks <= MAX_TICKS.
    DateTime(std::int64_t ticks, DateTimeKind kind);

    // The current UTC time, from the clock's wall clock.
    static DateTime UtcNow(const Platform::Clock& clock);
    // The current local time, in the clock's time zone.
    static DateTime Now(const Platform::Clock& clock);
    // A UTC time from a wall-clock instant.
    static DateTime FromUtcTimePoint(Platform::Clock::TimePoint instant);

    // 100-nanosecond ticks since 0001-01-01 00:00:00 (of the local wall clock for a local time).
    std::int64_t Ticks() const { return _ticks; }
    // Whether the ticks are UTC, local or neither.
    DateTimeKind Kind() const { return _kind; }

    // The same instant as UTC. An unspecified time is taken as local.
    DateTime ToUniversalTime(const Platform::Clock& clock) const;
    // The same instant in the clock's current time zone. An unspecified time is taken as UTC.
    DateTime ToLocalTime(const Platform::Clock& clock) const;
    // The instant as a wall-clock time point; times beyond what a time point holds (about the years
    // 1678 to 2261) are clamped to its range.
    Platform::Clock::TimePoint ToUtcTimePoint(const Platform::Clock& clock) const;

    // The 64-bit encoding, and its decimal text.
    std::int64_t ToBinary(const Platform::Clock& clock) const;
    std::string ToBinaryText(const Platform::Clock& clock) const;
    // Decodes the 64-bit encoding; none for a kind of 3 or ticks beyond MAX_TICKS. A local time comes
    // out in the clock's current time zone.
    static std::optional<DateTime> FromBinary(std::int64_t data, const Platform::Clock& clock);
    // Decodes the decimal text (ASCII digits, an optional leading minus, nothing else); none otherwise.
    static std::optional<DateTime> FromBinaryText(std::string_view text, const Platform::Clock& clock);

    // Times compare by their ticks, whatever their kind.
    friend bool operator==(const DateTime& left, const DateTime& right) {
        return left._ticks == right._ticks;
    }
    friend std::strong_ordering operator<=>(const DateTime& left, const DateTime& right) {
        return left._ticks <=> right._ticks;
    }

private:
    std::int64_t _ticks = 0;
    DateTimeKind _kind = DateTimeKind::Unspecified;
};
