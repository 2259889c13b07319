#pragma once

#include <chrono>
#include <cstdint>

namespace Tarnel {

// The clock seed of the toolkit's random sources: the local time in 100-nanosecond ticks since the start
// of year 1 (0001-01-01 00:00 of the proleptic Gregorian calendar), low 32 bits read as a signed int.
class ClockSeed {
public:
    ClockSeed() = delete;

    // Ticks of the moment 1970-01-01 00:00.
    static constexpr std::int64_t UNIX_EPOCH_TICKS = 621'355'968'000'000'000;

    // The seed for the local time now.
    static int Now() { return FromTicks(LocalTimeTicks()); }
    // The local wall clock now, in ticks.
    static std::int64_t LocalTimeTicks();
    // Ticks of a moment given as time since the Unix epoch (UTC) and the local zone's offset from UTC.
    static std::int64_t TicksFromUnixTime(std::chrono::nanoseconds sinceEpoch,
                                          std::chrono::seconds utcOffset) {
        return UNIX_EPOCH_TICKS + (sinceEpoch + utcOffset).count() / 100;
    }
    // Low 32 bits of `ticks` as a signed int.
    static int FromTicks(std::int64_t ticks) {
        return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(ticks)));
    }
};

}  // namespace Tarnel
