/*
 * Exercises a list with a fixed maximum size that drops its oldest value to make room for a new
 * one. Parameterised cases fill it below, up to and past the limit and compare what is left,
 * oldest first; the other tests cover reading, clearing and sizes too small to hold anything.
 */
#include "toolkit/special_collections/size_limited_list.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <vector>

#include "toolkit/extensions/list_extensions.h"

namespace Tarnel::SpecialCollections {
namespace {

std::vector<int> Contents(const SizeLimitedList<int>& list) {
    return std::vector<int>(list.begin(), list.end());
}

struct AddCase {
    int maxSize;
    std::vector<int> added;
    std::vector<int> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of AddCase.
void PrintTo(const AddCase& c, std::ostream* out) {
    *out << "size " << c.maxSize << " after " << c.added.size() << " values";
}

class SizeLimitedListAdd : public ::testing::TestWithParam<AddCase> {};

TEST_P(SizeLimitedListAdd, KeepsTheMostRecentValuesOldestFirst) {
    SizeLimitedList<int> list(GetParam().maxSize);
    for (int value : GetParam().added) {
        list.Add(value);
    }
    EXPECT_EQ(Contents(list), GetParam().expected);
    EXPECT_LE(list.Count(), GetParam().maxSize);
}

// With size 3, adding 4 drops 1 and adding 5 drops 2, which leaves 3, 4, 5. Four values in a list
// of four are the boundary where nothing is dropped yet.
INSTANTIATE_TEST_SUITE_P(SizeLimitedList, SizeLimitedListAdd,
                         ::testing::Values(AddCase{3, {1, 2, 3, 4, 5}, {3, 4, 5}}, AddCase{3, {1, 2}, {1, 2}},
                                           AddCase{3, {}, {}}, AddCase{1, {1, 2, 3}, {3}},
                                           AddCase{4, {1, 2, 3, 4}, {1, 2, 3, 4}}));

TEST(SizeLimitedList, IsAReadOnlyListThatClears) {
    SizeLimitedList<int> list(2);
    list.Add(1);
    list.Add(2);
    list.Add(3);
    // Adding 3 pushed out 1, so index 0 now means the oldest survivor, 2.
    EXPECT_EQ(list[0], 2);
    EXPECT_EQ(Extensions::ListExtensions::LastElement(list), 3);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    list.Add(9);
    EXPECT_EQ(Contents(list), (std::vector<int>{9}));
}

TEST(SizeLimitedList, ASizeBelowOneCannotHoldValues) {
    // Size 0 can be constructed and fails at the first Add, while a negative size is already
    // refused by the constructor.
    SizeLimitedList<int> list(0);
    EXPECT_THROW(list.Add(1), std::out_of_range);
    EXPECT_THROW(SizeLimitedList<int>(-1), std::out_of_range);
}

}  // namespace
}  // namespace Tarnel::SpecialCollections
