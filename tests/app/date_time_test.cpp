/*
 * Checks DateTime's tick arithmetic, time zone handling and stored text form against a clock
 * frozen at one instant. ClockAt builds clocks that agree on UTC and differ only in their offset,
 * so the expected ticks do not depend on the machine. Encoding and decoding both take a clock,
 * because a local time is stored as UTC and needs an offset in each direction.
 */
#include "app/date_time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

using namespace std::chrono_literals;
using Platform::Clock;

// 2024-03-10 12:34:56.789 UTC, as a wall-clock instant and as ticks.
constexpr std::int64_t INSTANT_UNIX_SECONDS = 1'710'074'096;
// A millisecond is 10,000 ticks, so the 789 ms that ClockAt adds come to 7,890,000.
constexpr std::int64_t INSTANT_TICKS =
    DateTime::UNIX_EPOCH_TICKS + INSTANT_UNIX_SECONDS * DateTime::TICKS_PER_SECOND + 7'890'000;

Clock ClockAt(std::chrono::seconds utcOffset) {
    Clock clock;
    // The time source returns a constant, so repeated reads within a test agree to the tick.
    clock.SetWallClock([] {
        return Clock::TimePoint(std::chrono::seconds(INSTANT_UNIX_SECONDS)) + std::chrono::milliseconds(789);
    });
    clock.SetFixedUtcOffset(utcOffset);
    return clock;
}

TEST(DateTime, ReadsTheClockAsUtcOrLocalTime) {
    const Clock clock = ClockAt(2h);
    EXPECT_EQ(DateTime::UtcNow(clock).Ticks(), INSTANT_TICKS);
    EXPECT_EQ(DateTime::UtcNow(clock).Kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTime::Now(clock).Ticks(), INSTANT_TICKS + 2 * 3600 * DateTime::TICKS_PER_SECOND);
    EXPECT_EQ(DateTime::Now(clock).Kind(), DateTimeKind::Local);
}

TEST(DateTime, EncodingRoundTripsEveryKind) {
    const Clock clock = ClockAt(-5h);
    struct Case {
        DateTime date;
        const char* name;
    };
    for (const Case& c : {Case{DateTime::UtcNow(clock), "utc now"}, Case{DateTime::Now(clock), "local now"},
                          Case{DateTime(INSTANT_TICKS, DateTimeKind::Unspecified), "unspecified"},
                          Case{DateTime(0, DateTimeKind::Utc), "first tick"},
                          Case{DateTime(DateTime::MAX_TICKS, DateTimeKind::Utc), "last tick"}}) {
        SCOPED_TRACE(c.name);
        const std::string text = c.date.ToBinaryText(clock);
        const std::optional<DateTime> decoded = DateTime::FromBinaryText(text, clock);
        ASSERT_TRUE(decoded.has_value()) << text;
        EXPECT_EQ(decoded->Ticks(), c.date.Ticks());
        EXPECT_EQ(decoded->Kind(), c.date.Kind());
    }
}

TEST(DateTime, TheStoredFormHoldsTheKindInTheTopBits) {
    const Clock clock = ClockAt(3h);
    EXPECT_EQ(DateTime(INSTANT_TICKS, DateTimeKind::Unspecified).ToBinary(clock), INSTANT_TICKS);
    // Bits 62 and 63 hold the kind: 0 is unspecified, 1 is UTC, 2 is local. Kind 2 sets the sign
    // bit, which is why the local form is compared as unsigned below.
    EXPECT_EQ(DateTime::UtcNow(clock).ToBinary(clock), INSTANT_TICKS | (std::int64_t{1} << 62));
    // A local time stores the UTC ticks of its instant, and its text is negative.
    const std::int64_t local = DateTime::Now(clock).ToBinary(clock);
    EXPECT_EQ(static_cast<std::uint64_t>(local), static_cast<std::uint64_t>(INSTANT_TICKS) | (2ull << 62));
    EXPECT_EQ(DateTime::Now(clock).ToBinaryText(clock).front(), '-');
}

TEST(DateTime, ALocalDateDecodesToTheSameInstantAfterATimeZoneChange) {
    const Clock home = ClockAt(9h);
    const std::string stored = DateTime::Now(home).ToBinaryText(home);

    // 12:34 UTC is stored at +9 h, where local time is 21:34, and reads back at -4 h as 08:34.
    const Clock abroad = ClockAt(-4h);
    const std::optional<DateTime> decoded = DateTime::FromBinaryText(stored, abroad);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->Kind(), DateTimeKind::Local);
    EXPECT_EQ(decoded->Ticks(), INSTANT_TICKS - 4 * 3600 * DateTime::TICKS_PER_SECOND);
    EXPECT_EQ(decoded->ToUniversalTime(abroad).Ticks(), INSTANT_TICKS);
    EXPECT_EQ(decoded->ToUtcTimePoint(abroad), abroad.UtcNow());
}

TEST(DateTime, TextThatIsNoEncodedDateDoesNotDecode) {
    const Clock clock = ClockAt(0h);
    // The variants of 5 with a space or a plus sign show that parsing is strict, and the
    // twenty-digit number does not fit in 64 bits.
    for (const char* text :
         {"", "abc", " 5", "5 ", "+5", "12x", "-", "99999999999999999999",
          "-4611686018427387904" /* kind 3 */, "3155378976000000000" /* past the calendar */}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(DateTime::FromBinaryText(text, clock).has_value());
    }
}

TEST(DateTime, ComparesByTicksWhateverTheKind) {
    // Equality ignores the kind, so these two are equal even though they name different instants
    // wherever the offset is not zero.
    EXPECT_EQ(DateTime(42, DateTimeKind::Utc), DateTime(42, DateTimeKind::Local));
    EXPECT_LT(DateTime(41, DateTimeKind::Local), DateTime(42, DateTimeKind::Utc));
    EXPECT_THROW(DateTime(-1, DateTimeKind::Utc), std::out_of_range);
}

}  // namespace
