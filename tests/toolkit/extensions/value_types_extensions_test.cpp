/*
 * Checks float comparison with tolerances, the position of a value relative to a range, and bit
 * operations on a 32-bit int mask. The cases sit close to the limits, where a strict comparison,
 * an inclusive bound or a wrapped bit index changes the answer. Float limits are built from the
 * smallest subnormal value, so the results depend on a processor mode that does not flush such
 * values to zero.
 */
#include "toolkit/extensions/value_types_extensions.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>

#include "toolkit/extensions/bit_mask_extensions.h"
#include "toolkit/extensions/tarnel_math.h"

namespace Tarnel::Extensions {
namespace {

TEST(ValueTypesExtensions, HasLikenessIsStrict) {
    // The difference is exactly 0.5, equal to the tolerance, and equality does not count as alike.
    // The next two lines swap the arguments to show that order does not matter.
    EXPECT_FALSE(ValueTypesExtensions::HasLikeness(1.0f, 1.5f, 0.5f));
    EXPECT_TRUE(ValueTypesExtensions::HasLikeness(1.0f, 1.4f, 0.5f));
    EXPECT_TRUE(ValueTypesExtensions::HasLikeness(1.4f, 1.0f, 0.5f));
}

TEST(ValueTypesExtensions, EpsilonIsTheSmallestFloatThisProcessorKeeps) {
    // These machines keep subnormal floats.
    EXPECT_EQ(ValueTypesExtensions::Epsilon(), std::numeric_limits<float>::denorm_min());
}

struct ApproximateCase {
    float value;
    bool isZero;
    bool isOne;
};

void PrintTo(const ApproximateCase& c, std::ostream* out) {
    *out << c.value;
}

class Approximately : public ::testing::TestWithParam<ApproximateCase> {};

TEST_P(Approximately, IsZeroAndIsOne) {
    EXPECT_EQ(ValueTypesExtensions::IsZero(GetParam().value), GetParam().isZero) << GetParam().value;
    EXPECT_EQ(ValueTypesExtensions::IsOne(GetParam().value), GetParam().isOne) << GetParam().value;
}

const float DENORM = std::numeric_limits<float>::denorm_min();
INSTANTIATE_TEST_SUITE_P(
    ValueTypesExtensions, Approximately,
    ::testing::Values(ApproximateCase{0.0f, true, false}, ApproximateCase{-0.0f, true, false},
                      ApproximateCase{7.0f * DENORM, true, false},
                      ApproximateCase{8.0f * DENORM, false, false}, ApproximateCase{1e-30f, false, false},
                      ApproximateCase{1.0f, false, true}, ApproximateCase{1.0000005f, false, true},
                      ApproximateCase{1.000002f, false, false}, ApproximateCase{0.999999f, false, false}));

struct RangeCase {
    float value;
    float expected;
};

void PrintTo(const RangeCase& c, std::ostream* out) {
    *out << c.value << " -> " << c.expected;
}

class IsForRange : public ::testing::TestWithParam<RangeCase> {};

// The result is a side, not a distance: -1 below the range, 0 inside it and 1 above it. With the
// range 5 to 10, both 4.9 and any lower value would therefore look the same to a caller.
TEST_P(IsForRange, TheBoundsBelongToTheRange) {
    EXPECT_EQ(Math::TarnelMath::IsForRange(GetParam().value, 5.0f, 10.0f), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(TarnelMath, IsForRange,
                         ::testing::Values(RangeCase{5.0f, 0.0f}, RangeCase{10.0f, 0.0f},
                                           RangeCase{7.0f, 0.0f}, RangeCase{4.9f, -1.0f},
                                           RangeCase{10.1f, 1.0f}));

TEST(BitMaskExtensions, BitIndicesAreTakenModulo32) {
    using Game::Extensions::BitMaskExtensions;
    // Index 33 wraps to 1, and 1 shifted left by 1 is 2.
    EXPECT_EQ(BitMaskExtensions::IncludeBit(0, 33), 2);
    EXPECT_EQ(BitMaskExtensions::IncludeBit(0, 31), std::numeric_limits<int>::min());
    // Index -1 wraps to 31, the sign bit, so the result is the lowest int, as on the line before.
    EXPECT_EQ(BitMaskExtensions::IncludeBit(0, -1), std::numeric_limits<int>::min());
    EXPECT_TRUE(BitMaskExtensions::HasBit(-1, 31));
    EXPECT_FALSE(BitMaskExtensions::HasBit(5, 1));
    // Index 34 wraps to 2, and 5 is binary 101, which has bit 2 set.
    EXPECT_TRUE(BitMaskExtensions::HasBit(5, 34));
    EXPECT_EQ(BitMaskExtensions::ExcludeBit(7, 1), 5);
    // Clearing the sign bit of -1, which has all bits set, leaves the highest int.
    EXPECT_EQ(BitMaskExtensions::ExcludeBit(-1, 31), std::numeric_limits<int>::max());
    int value = 0b0101;
    // The mask versions change their first argument in place, so each step works on the result of
    // the one before.
    BitMaskExtensions::IncludeMask(value, 0b0011);
    EXPECT_EQ(value, 0b0111);
    BitMaskExtensions::ExcludeMask(value, 0b0110);
    EXPECT_EQ(value, 0b0001);
}

}  // namespace
}  // namespace Tarnel::Extensions
