/*
 * Checks the two static random sources with one shared set of typed tests, then the clock
 * arithmetic that can supply a seed. Sequences are compared either with an earlier run from the
 * same seed or with a separate generator seeded alike. The clock tests go from ticks to seed, from
 * Unix time to ticks, and finally to the running system clock.
 */
#include "toolkit/random/random.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <ostream>
#include <set>
#include <stdexcept>
#include <vector>

#include "platform/math/random_generator.h"
#include "toolkit/random/clock_seed.h"
#include "toolkit/random/tools_random.h"

namespace Tarnel {
namespace {

// Runs each typed test once per source, which holds both to the same contract through their static
// functions.
template <class TRandom>
class RandomSource : public ::testing::Test {};

using RandomSources = ::testing::Types<Random, Tools::Random>;
TYPED_TEST_SUITE(RandomSource, RandomSources);

TYPED_TEST(RandomSource, IntegerRangeExcludesTheMaximum) {
    // An empty range is allowed and returns its bound, although the maximum is otherwise excluded.
    // Only a maximum below the minimum throws.
    EXPECT_EQ(TypeParam::Range(5, 5), 5);
    std::set<int> seen;
    // With 300 draws over three values, the chance of missing one is negligible, so the unseeded
    // test does not fail at random.
    for (int i = 0; i < 300; ++i) {
        seen.insert(TypeParam::Range(0, 3));
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
    for (int i = 0; i < 100; ++i) {
        int value = TypeParam::Range(-2, 1);
        EXPECT_GE(value, -2);
        EXPECT_LT(value, 1);
    }
    EXPECT_THROW(TypeParam::Range(3, 2), std::invalid_argument);
}

TYPED_TEST(RandomSource, FloatRangeScalesAUniformValueRoundedToFloat) {
    TypeParam::SetSeed(11);
    // Mirrors the source: each float draw must consume exactly one double from the generator, or
    // the two sequences drift apart.
    Platform::RandomGenerator probe(11);
    for (int i = 0; i < 200; ++i) {
        const float value = TypeParam::Range(2.0f, 4.0f);
        EXPECT_EQ(value, (4.0f - 2.0f) * static_cast<float>(probe.NextDouble()) + 2.0f);
        EXPECT_GE(value, 2.0f);
        // The maximum itself is possible, because a double just below 1 can round to 1.0f.
        EXPECT_LE(value, 4.0f);
    }
}

TYPED_TEST(RandomSource, ASeedReproducesItsSequence) {
    auto draw = [] {
        std::vector<float> values;
        for (int i = 0; i < 10; ++i) {
            // Mixes integer and float draws in one sequence. Integers below 1000 convert to float
            // exactly, so the comparison loses nothing.
            values.push_back(static_cast<float>(TypeParam::Range(0, 1000)));
            values.push_back(TypeParam::Range(0.0f, 1.0f));
        }
        return values;
    };
    TypeParam::SetSeed(42);
    const std::vector<float> first = draw();
    TypeParam::SetSeed(42);
    EXPECT_EQ(draw(), first);
    TypeParam::SetSeed(-42);
    EXPECT_NE(draw(), first);
}

TEST(Random, TheTwoSourcesNeverShareState) {
    Random::SetSeed(7);
    const int first = Random::Range(0, 1'000'000);
    const int second = Random::Range(0, 1'000'000);
    Random::SetSeed(7);
    Tools::Random::SetSeed(7);
    // These draws come between the two from the other source. If the state were shared, the values
    // expected below would shift.
    for (int i = 0; i < 5; ++i) {
        (void)Tools::Random::Range(0, 10);
    }
    EXPECT_EQ(Random::Range(0, 1'000'000), first);
    Tools::Random::SetSeed(8);
    EXPECT_EQ(Random::Range(0, 1'000'000), second);
}

struct SeedCase {
    std::int64_t ticks;
    int seed;
};

// Found by the test framework through argument lookup, so a failing case prints its values instead
// of raw bytes.
void PrintTo(const SeedCase& c, std::ostream* out) {
    *out << c.ticks << " -> " << c.seed;
}

class ClockSeedFromTicks : public ::testing::TestWithParam<SeedCase> {};

TEST_P(ClockSeedFromTicks, KeepsTheLow32BitsAsASignedInt) {
    EXPECT_EQ(ClockSeed::FromTicks(GetParam().ticks), GetParam().seed);
}

// For example, 0x1'0000'0005 loses its upper half and leaves 5, while 0xFFFF'FFFF has all low bits
// set and reads as -1.
INSTANTIATE_TEST_SUITE_P(Random, ClockSeedFromTicks,
                         ::testing::Values(SeedCase{0, 0}, SeedCase{5, 5}, SeedCase{0x1'0000'0005, 5},
                                           SeedCase{0xFFFF'FFFF, -1},
                                           SeedCase{0x7'8000'0000, -2147483647 - 1},
                                           SeedCase{0x7FFF'FFFF, 2147483647},
                                           // 2000-01-01 00:00
                                           SeedCase{630'822'816'000'000'000, 0x47E4'4000}));

TEST(Random, TicksCountHundredNanosecondsSinceYearOne) {
    using namespace std::chrono;
    EXPECT_EQ(ClockSeed::TicksFromUnixTime(nanoseconds(0), seconds(0)), 621'355'968'000'000'000);
    // 2000-01-01 00:00 UTC seen from a zone two hours ahead is 02:00 local time.
    EXPECT_EQ(ClockSeed::TicksFromUnixTime(seconds(946'684'800), hours(2)),
              630'822'816'000'000'000 + 2LL * 3600 * 10'000'000);
    // A tick is 100 nanoseconds, so 250 of them make two whole ticks and the rest is dropped.
    EXPECT_EQ(ClockSeed::TicksFromUnixTime(nanoseconds(250), seconds(0)), 621'355'968'000'000'002);
}

TEST(Random, LocalTimeTicksReadTheLocalWallClock) {
    // Read the ticks back as a calendar time and compare with the C library's local time, allowing for a
    // minute boundary between the two reads.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::int64_t ticks = ClockSeed::LocalTimeTicks();
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        // The ticks already include the zone offset, so reading them as UTC yields the local
        // calendar fields. Ten million ticks make a second.
        const std::time_t asUtc =
            static_cast<std::time_t>((ticks - ClockSeed::UNIX_EPOCH_TICKS) / 10'000'000);
        std::tm fromTicks{};
        gmtime_r(&asUtc, &fromTicks);
        // The minute turned between the two reads, so the fields may differ for good reason. Try
        // again, up to three times in all.
        if (fromTicks.tm_min != local.tm_min) {
            continue;
        }
        EXPECT_EQ(fromTicks.tm_year, local.tm_year);
        EXPECT_EQ(fromTicks.tm_yday, local.tm_yday);
        EXPECT_EQ(fromTicks.tm_hour, local.tm_hour);
        return;
    }
    ADD_FAILURE() << "local ticks never matched the local clock's minute";
}

}  // namespace
}  // namespace Tarnel
