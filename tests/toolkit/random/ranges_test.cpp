/*
 * Checks the range types and the limited integer value, above all which random source each range
 * draws from. The source tests seed a generator, note what it should yield, and compare that with
 * the range's own draws.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/math/global_random.h"
#include "platform/math/random_generator.h"
#include "toolkit/random/limited_int_value.h"
#include "toolkit/random/random.h"
#include "toolkit/random/range_float.h"
#include "toolkit/random/range_int.h"
#include "toolkit/random/tools_random.h"
#include "toolkit/random/tools_range_float.h"

namespace Tarnel {
namespace {

TEST(RangeInt, DrawsBothBoundsInclusive) {
    AdditionTypes::RangeInt range(1, 3);
    std::set<int> seen;
    for (int i = 0; i < 300; ++i) {
        seen.insert(range.GetRandom());
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
    // Equal bounds leave a single possible value.
    EXPECT_EQ(AdditionTypes::RangeInt(4, 4).GetRandom(), 4);
}

TEST(RangeInt, DrawsFromTheGlobalGeneratorNotTheToolkitSources) {
    AdditionTypes::RangeInt range(0, 999'999);
    Platform::GlobalRandom::SetSeed(5);
    Platform::RandomGenerator probe(5);
    Random::SetSeed(5);
    Tools::Random::SetSeed(5);
    // The range includes its maximum and the probe excludes it, so 0 to 999'999 corresponds to an
    // upper bound of 1'000'000 here.
    EXPECT_EQ(range.GetRandom(), probe.Range(0, 1'000'000));
    EXPECT_EQ(range.GetRandom(), probe.Range(0, 1'000'000));
}

TEST(RangeFloat, EachDrawsFromItsOwnSource) {
    AdditionTypes::RangeFloat additionRange{2.0f, 4.0f};
    Tools::RangeFloat toolsRange{-1.0f, 1.0f};
    Random::SetSeed(3);
    const float fromRandom = Random::Range(2.0f, 4.0f);
    Tools::Random::SetSeed(3);
    const float fromTools = Tools::Random::Range(-1.0f, 1.0f);

    // Reseeding rewinds both sources, so each range must repeat the value drawn directly above.
    Random::SetSeed(3);
    Tools::Random::SetSeed(3);
    EXPECT_EQ(additionRange.RandomInRange(), fromRandom);
    EXPECT_EQ(toolsRange.GetRandom(), fromTools);
}

TEST(LimitedIntValue, SettersKeepCurrentNoGreaterThanMax) {
    Tools::LimitedIntValue value(10, 7);
    // Lowering the maximum pulls the current value from 7 down to 5. Raising it later does not
    // restore the old value.
    value.SetMax(5);
    EXPECT_EQ(value.Current(), 5);
    value.SetCurrent(8);
    EXPECT_EQ(value.Current(), 5);
    value.SetCurrent(2);
    EXPECT_EQ(value.Current(), 2);
    value.SetMax(20);
    EXPECT_EQ(value.Current(), 2);
    EXPECT_EQ(value.Max(), 20);
}

TEST(LimitedIntValue, TheConstructorStoresBothValuesUnchanged) {
    Tools::LimitedIntValue value(3, 9);
    EXPECT_EQ(value.Current(), 9);
    EXPECT_EQ(value.Max(), 3);
    // Setting the same maximum again still applies the limit, bringing 9 down to 3.
    value.SetMax(3);
    EXPECT_EQ(value.Current(), 3);
}

}  // namespace
}  // namespace Tarnel
