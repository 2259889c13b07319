#include "platform/math/random_generator.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <stdexcept>

namespace Platform {
namespace {

TEST(RandomGenerator, IntegerRangesCoverTheirSpanUniformly) {
    RandomGenerator generator(1);
    std::array<int, 4> counts{};
    for (int i = 0; i < 40'000; ++i) {
        ++counts[static_cast<std::size_t>(generator.Range(0, 4))];
    }
    for (int count : counts) {
        EXPECT_GT(count, 9'000);
        EXPECT_LT(count, 11'000);
    }
    for (int i = 0; i < 100; ++i) {
        const int value = generator.Range(INT_MIN, INT_MAX);
        EXPECT_LT(value, INT_MAX);
    }
    EXPECT_EQ(generator.Range(-3, -3), -3);
    EXPECT_THROW(generator.Range(1, 0), std::invalid_argument);
}

TEST(RandomGenerator, OneSeedGivesOneSequenceOnEveryStandardLibrary) {
    // The Mersenne Twister's 10000th output for the default seed is fixed by the C++ standard; our
    // mappings on top of it are plain arithmetic.
    RandomGenerator generator(5489u);
    for (int i = 0; i < 9'999; ++i) {
        (void)generator.NextUInt();
    }
    EXPECT_EQ(generator.NextUInt(), 4'123'659'995u);
}

TEST(RandomGenerator, DoublesLieInTheHalfOpenUnitInterval) {
    RandomGenerator generator(3);
    for (int i = 0; i < 10'000; ++i) {
        const double value = generator.NextDouble();
        EXPECT_GE(value, 0.0);
        EXPECT_LT(value, 1.0);
    }
}

}  // namespace
}  // namespace Platform
