/*
 * Checks iterators that share one pair of calls, HasMore and GetNext, over a list they point to
 * but do not own. They differ in how they choose the next element: once in order, in an endless
 * cycle, at random, by weight, or not at all. When nothing is left, GetNext gives a default value,
 * such as an empty string or 0, and does not throw. Several tests change the list during
 * iteration, since the iterators have to follow its current size.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/math/random_generator.h"
#include "toolkit/iterators/empty_list_iterator.h"
#include "toolkit/iterators/list_sequence_iterator.h"
#include "toolkit/iterators/looped_list_sequence_iterator.h"
#include "toolkit/iterators/random_list_iterator.h"
#include "toolkit/iterators/weight_random_list_iterator.h"
#include "toolkit/random/random.h"
#include "toolkit/special_collections/size_limited_list.h"

namespace Tarnel::Iterators {
namespace {

TEST(ListSequenceIterator, YieldsEachElementOnceThenDefault) {
    std::vector<std::string> list{"a", "b"};
    ListSequenceIterator<std::string> iterator(&list);
    EXPECT_TRUE(iterator.HasMore());
    EXPECT_EQ(iterator.GetNext(), "a");
    EXPECT_EQ(iterator.GetNext(), "b");
    EXPECT_FALSE(iterator.HasMore());
    // Asking past the end does not move the position on, so an element added afterwards is still
    // found.
    EXPECT_EQ(iterator.GetNext(), "");
    list.push_back("c");  // the iterator reads the list itself, not a copy
    EXPECT_TRUE(iterator.HasMore());
    EXPECT_EQ(iterator.GetNext(), "c");
}

TEST(LoopedListSequenceIterator, CyclesForever) {
    std::vector<std::string> list{"a", "b"};
    LoopedListSequenceIterator<std::string> iterator(&list);
    std::vector<std::string> seen;
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(iterator.HasMore());
        seen.push_back(iterator.GetNext());
    }
    // Five draws over two elements wrap twice and stop in the middle of a cycle.
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "a", "b", "a"}));
}

TEST(ListSequenceIterators, AListThatShrankUnderThemIsNeverReadPastItsEnd) {
    std::vector<std::string> list{"a", "b", "c"};
    ListSequenceIterator<std::string> once(&list);
    LoopedListSequenceIterator<std::string> looped(&list);
    for (int i = 0; i < 2; ++i) {
        once.GetNext();
        looped.GetNext();
    }
    // Both iterators have taken two elements and stand at index 2, which is now outside the list
    // of one. The single pass counts as finished, while the loop goes back to index 0.
    list.resize(1);
    EXPECT_FALSE(once.HasMore());
    EXPECT_EQ(once.GetNext(), "");
    EXPECT_TRUE(looped.HasMore());
    EXPECT_EQ(looped.GetNext(), "a");  // starts over
    EXPECT_EQ(looped.GetNext(), "a");
    list.clear();
    EXPECT_FALSE(looped.HasMore());
    EXPECT_EQ(looped.GetNext(), "");
}

TEST(LoopedListSequenceIterator, OverAnEmptyListYieldsDefault) {
    std::vector<std::string> list;
    LoopedListSequenceIterator<std::string> iterator(&list);
    EXPECT_FALSE(iterator.HasMore());
    EXPECT_EQ(iterator.GetNext(), "");
}

TEST(RandomListIterator, DrawsUniformlyWhileTheListHasElements) {
    std::vector<int> list{1, 2, 3};
    RandomListIterator<int> iterator(&list);
    EXPECT_TRUE(iterator.HasMore());
    // The iterator draws from the shared generator, so seeding that and a private one alike gives
    // both the same sequence. The match holds only while each GetNext makes exactly one draw from
    // 0 up to but excluding 3; an additional draw would shift all later values.
    Random::SetSeed(9);
    Platform::RandomGenerator probe(9);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(iterator.GetNext(), list[static_cast<std::size_t>(probe.Range(0, 3))]);
    }
    list.clear();
    EXPECT_FALSE(iterator.HasMore());
    EXPECT_EQ(iterator.GetNext(), 0);
}

TEST(WeightRandomListIterator, DrawsByIntegerWeight) {
    std::vector<int> list{0, 0, 5};
    // Each element serves as its own weight. Collecting the results in a set drops order and
    // counts, so the test checks which values turn up in 100 draws and not how often.
    WeightRandomListIterator<int> iterator(&list, [](const int& weight) { return weight; });
    std::set<int> seen;
    for (int i = 0; i < 100; ++i) {
        seen.insert(iterator.GetNext());
    }
    EXPECT_EQ(seen, (std::set<int>{0, 5}));
    EXPECT_TRUE(iterator.HasMore());
}

TEST(EmptyListIterator, YieldsNothing) {
    EmptyListIterator<std::string> iterator;
    EXPECT_FALSE(iterator.HasMore());
    EXPECT_EQ(iterator.GetNext(), "");
}

TEST(ListIterators, RefuseAMissingList) {
    // A typed null pointer, so that it matches the list parameter of each constructor.
    const std::vector<int>* missing = nullptr;
    EXPECT_THROW(ListSequenceIterator<int>{missing}, std::invalid_argument);
    EXPECT_THROW(LoopedListSequenceIterator<int>{missing}, std::invalid_argument);
    EXPECT_THROW(RandomListIterator<int>{missing}, std::invalid_argument);
    // The outer parentheses are needed because the macro would otherwise split its arguments at
    // the comma inside the braces.
    EXPECT_THROW((WeightRandomListIterator<int>{missing, [](const int&) { return 1; }}),
                 std::invalid_argument);
}

TEST(ListIterators, WorkOverAnyReadOnlyList) {
    // With room for two, adding 3 pushes out 1, the oldest, which leaves 2 and 3 in that order.
    // The list type is the second template argument, so a container other than a vector can be
    // read.
    SpecialCollections::SizeLimitedList<int> recent(2);
    recent.Add(1);
    recent.Add(2);
    recent.Add(3);
    ListSequenceIterator<int, SpecialCollections::SizeLimitedList<int>> iterator(&recent);
    EXPECT_EQ(iterator.GetNext(), 2);
    EXPECT_EQ(iterator.GetNext(), 3);
    EXPECT_FALSE(iterator.HasMore());
}

}  // namespace
}  // namespace Tarnel::Iterators
