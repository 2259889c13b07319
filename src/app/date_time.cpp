/*
 * Converts calendar times between UTC, local time, wall-clock time points and a 64-bit stored
 * form. The conversions work on plain tick counts and ask the given clock for its zone's offset at
 * the instant concerned. Results are clamped to the calendar before they reach the constructor,
 * which throws on ticks outside it. Decoding reports bad data as an empty optional instead of
 * throwing.
 */
#include "app/date_time.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <stdexcept>

namespace {

using Platform::Clock;

// MAX_TICKS is below 2 to the power 62, so a valid tick count never spills into the two kind bits.
constexpr std::int64_t TICKS_MASK = (std::int64_t{1} << 62) - 1;
constexpr int KIND_SHIFT = 62;
// Seconds either side of 1970 that a nanosecond time point holds, with a margin.
constexpr std::int64_t TIME_POINT_LIMIT_SECONDS = 9'000'000'000;

// An offset can push a time near either end of the calendar past it, which the constructor would
// reject.
std::int64_t ClampTicks(std::int64_t ticks) {
    return std::clamp<std::int64_t>(ticks, 0, DateTime::MAX_TICKS);
}

Clock::TimePoint TimePointOfUtcTicks(std::int64_t utcTicks) {
    const std::int64_t fromEpoch = utcTicks - DateTime::UNIX_EPOCH_TICKS;
    // Whole seconds are clamped before they become nanoseconds, since the conversion would
    // overflow for distant years.
    const std::int64_t seconds = std::clamp(fromEpoch / DateTime::TICKS_PER_SECOND, -TIME_POINT_LIMIT_SECONDS,
                                            TIME_POINT_LIMIT_SECONDS);
    // Division truncates towards zero, so both parts share a sign: one tick before 1970 gives 0
    // seconds and -1 tick, which is -100 nanoseconds.
    const std::int64_t remainder = fromEpoch % DateTime::TICKS_PER_SECOND;
    return Clock::TimePoint(std::chrono::duration_cast<Clock::TimePoint::duration>(
        std::chrono::seconds(seconds) + std::chrono::nanoseconds(remainder * 100)));
}

// Offset of the clock's time zone from UTC at the instant of these UTC ticks, in ticks.
std::int64_t OffsetTicksAt(const Clock& clock, std::int64_t utcTicks) {
    return clock.LocalUtcOffset(TimePointOfUtcTicks(utcTicks)).count() * DateTime::TICKS_PER_SECOND;
}

std::int64_t LocalToUtcTicks(const Clock& clock, std::int64_t localTicks) {
    // The offset belongs to the instant, which is what is being found: take the offset at the local
    // ticks read as UTC, then correct once if the instant found has another offset (near a DST change).
    const std::int64_t guess = OffsetTicksAt(clock, localTicks);
    // Say the zone goes from +1 to +2 hours at 01:00 UTC. Local 01:30 is first read with +2,
    // giving 23:30 the day before; the offset there is +1, so the result becomes 00:30 UTC.
    std::int64_t utc = localTicks - guess;
    const std::int64_t actual = OffsetTicksAt(clock, utc);
    if (actual != guess) {
        utc = localTicks - actual;
    }
    return ClampTicks(utc);
}

std::int64_t UtcToLocalTicks(const Clock& clock, std::int64_t utcTicks) {
    return ClampTicks(utcTicks + OffsetTicksAt(clock, utcTicks));
}

}  // namespace

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) : _ticks(ticks), _kind(kind) {
    if (ticks < 0 || ticks > MAX_TICKS) {
        throw std::out_of_range("DateTime: " + std::to_string(ticks) +
                                " ticks is outside the calendar (0 to MAX_TICKS)");
    }
}

DateTime DateTime::UtcNow(const Clock& clock) {
    return FromUtcTimePoint(clock.UtcNow());
}

DateTime DateTime::Now(const Clock& clock) {
    return UtcNow(clock).ToLocalTime(clock);
}

DateTime DateTime::FromUtcTimePoint(Clock::TimePoint instant) {
    const auto fromEpoch =
        std::chrono::duration_cast<std::chrono::nanoseconds>(instant.time_since_epoch()).count();
    // A tick is 100 nanoseconds, so any finer part of the instant is dropped.
    return DateTime(ClampTicks(UNIX_EPOCH_TICKS + fromEpoch / 100), DateTimeKind::Utc);
}

DateTime DateTime::ToUniversalTime(const Clock& clock) const {
    if (_kind == DateTimeKind::Utc) {
        return *this;
    }
    return DateTime(LocalToUtcTicks(clock, _ticks), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime(const Clock& clock) const {
    if (_kind == DateTimeKind::Local) {
        return *this;
    }
    return DateTime(UtcToLocalTicks(clock, _ticks), DateTimeKind::Local);
}

Clock::TimePoint DateTime::ToUtcTimePoint(const Clock& clock) const {
    return TimePointOfUtcTicks(ToUniversalTime(clock).Ticks());
}

std::int64_t DateTime::ToBinary(const Clock& clock) const {
    std::int64_t ticks = _ticks;
    if (_kind == DateTimeKind::Local) {
        // Unspecified ticks are stored unconverted here, although ToUniversalTime would treat them
        // as local.
        ticks = LocalToUtcTicks(clock, _ticks);
    }
    // The shift is done unsigned because the local kind, 2, sets bit 63. UTC tick 0, for example,
    // encodes as 4611686018427387904.
    const auto kindBits = static_cast<std::uint64_t>(_kind) << KIND_SHIFT;
    return static_cast<std::int64_t>(kindBits | static_cast<std::uint64_t>(ticks));
}

std::string DateTime::ToBinaryText(const Clock& clock) const {
    return std::to_string(ToBinary(clock));
}

std::optional<DateTime> DateTime::FromBinary(std::int64_t data, const Clock& clock) {
    const auto kind = static_cast<int>(static_cast<std::uint64_t>(data) >> KIND_SHIFT);
    const std::int64_t ticks = data & TICKS_MASK;
    // The mask has removed the sign, so the upper bound is the one check needed before the
    // constructor.
    if (ticks > MAX_TICKS) {
        return std::nullopt;
    }
    switch (kind) {
        case static_cast<int>(DateTimeKind::Unspecified):
            return DateTime(ticks, DateTimeKind::Unspecified);
        case static_cast<int>(DateTimeKind::Utc):
            return DateTime(ticks, DateTimeKind::Utc);
        case static_cast<int>(DateTimeKind::Local):
            return DateTime(UtcToLocalTicks(clock, ticks), DateTimeKind::Local);
        default:
            return std::nullopt;
    }
}

std::optional<DateTime> DateTime::FromBinaryText(std::string_view text, const Clock& clock) {
    std::int64_t data = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, data);
    // Checking where parsing stopped rejects trailing characters, as in "12x"; a number too large
    // for 64 bits comes back as an error.
    if (text.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return FromBinary(data, clock);
}
