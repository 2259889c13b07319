/*
 * Checks the list helpers: searching, picking extremes, removing, copying, shuffling and random
 * choice. Fixed inputs cover empty lists, ties and indices out of range, where some helpers return
 * a default and others throw. The random tests seed the toolkit's generator and a separate probe
 * alike, so the probe's draw predicts which element must be chosen.
 */
#include "toolkit/extensions/list_extensions.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <list>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/math/random_generator.h"
#include "toolkit/random/random.h"

namespace Tarnel::Extensions {
namespace {

// The default values matter: an empty list yields a default-constructed Item, which the weighted
// tests recognise by its name.
struct Item {
    std::string name;
    int weight = 0;
};

TEST(ListExtensions, AddListAndFillList) {
    std::vector<int> list{1};
    std::array<int, 2> addition{2, 3};
    // Appends, and accepts a source of another container type.
    ListExtensions::AddList(list, addition);
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3}));
    // Replaces the old content instead of adding to it.
    ListExtensions::FillList(list, std::vector<int>{7});
    EXPECT_EQ(list, (std::vector<int>{7}));
}

TEST(ListExtensions, FindByNamePart) {
    std::vector<const Item*> none;
    Item salt{"Sea Salt"};
    Item sugar{"Sugar"};
    std::vector<const Item*> items{&salt, &sugar};
    auto name = [](const Item* item) { return item->name; };
    EXPECT_EQ(ListExtensions::FindByNamePart(items, name, "SALT", false), &salt);
    EXPECT_EQ(ListExtensions::FindByNamePart(items, name, "SALT", true), nullptr);
    EXPECT_EQ(ListExtensions::FindByNamePart(items, name, "gar", true), &sugar);
    // An empty part is contained in every name, so the first item is returned.
    EXPECT_EQ(ListExtensions::FindByNamePart(items, name, "", true), &salt);
    EXPECT_EQ(ListExtensions::FindByNamePart(none, name, "", true), nullptr);
}

TEST(ListExtensions, FindByNamePartFoldsCaseBeyondAscii) {
    Item brulee{"Crème Brûlée"};
    Item street{"Straße"};
    Item sigma{"ΣΟΦΊΑ"};
    // The hex escape ends at the space. The lone byte is not valid UTF-8 and has to match itself,
    // while the letters around it still fold.
    Item broken{"Bad \xff Byte"};
    std::vector<const Item*> items{&brulee, &street, &sigma, &broken};
    auto name = [](const Item* item) { return item->name; };
    // Folding may change the length of a text: "STRASSE" finds "Straße" because ß folds to ss.
    // With case sensitivity on, only the exact spelling matches.
    struct Case {
        const char* part;
        bool caseSensitive;
        const Item* found;
    } cases[] = {
        {"BRÛLÉE", false, &brulee}, {"BRÛLÉE", true, nullptr},  {"STRASSE", false, &street},
        {"σοφία", false, &sigma},   {"crème", false, &brulee},  {"bad \xff", false, &broken},
        {"Brûlée", true, &brulee},  {"ÉCLAIR", false, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ListExtensions::FindByNamePart(items, name, c.part, c.caseSensitive), c.found) << c.part;
    }
}

TEST(ListExtensions, LastElementAndGetLast) {
    std::vector<int> empty;
    std::vector<int> values{4, 5};
    EXPECT_EQ(ListExtensions::LastElement(values), 5);
    // LastElement answers an empty list with the type's default, where GetLast throws.
    EXPECT_EQ(ListExtensions::LastElement(empty), 0);
    EXPECT_EQ(ListExtensions::GetLast(values), 5);
    EXPECT_THROW(ListExtensions::GetLast(empty), std::out_of_range);
}

struct ExtremeCase {
    std::vector<float> values;
    int expectedMinIndex;  // -1: default
    int expectedMaxIndex;
};

void PrintTo(const ExtremeCase& c, std::ostream* out) {
    *out << c.values.size() << " values, min at " << c.expectedMinIndex << ", max at " << c.expectedMaxIndex;
}

class FindExtremes : public ::testing::TestWithParam<ExtremeCase> {};

TEST_P(FindExtremes, PickTheEarliestOnTies) {
    const ExtremeCase& param = GetParam();
    // The searched elements are pointers, so the result shows which of several equal values was
    // picked.
    std::vector<const float*> pointers;
    // The loop variable has to be a reference; with a copy, every pointer would refer to the
    // loop's own variable and not to the element.
    for (const float& value : param.values) {
        pointers.push_back(&value);
    }
    auto selector = [](const float* value) { return *value; };
    // Turns an index into the element's address, and a negative index into null.
    auto expected = [&](int index) {
        return index < 0 ? nullptr : &param.values[static_cast<std::size_t>(index)];
    };
    EXPECT_EQ(ListExtensions::FindMin(pointers, selector), expected(param.expectedMinIndex));
    EXPECT_EQ(ListExtensions::FindMax(pointers, selector), expected(param.expectedMaxIndex));
}

constexpr float LOWEST = std::numeric_limits<float>::lowest();
// In {3, 1, 1} the minimum is the first 1, at index 1. Two values equal to the lowest float give
// no maximum at all, as a candidate has to be greater than that to count, while the minimum is
// still found at index 0.
INSTANTIATE_TEST_SUITE_P(ListExtensions, FindExtremes,
                         ::testing::Values(ExtremeCase{{3, 1, 1}, 1, 0}, ExtremeCase{{2, 5, 5}, 0, 1},
                                           ExtremeCase{{}, -1, -1}, ExtremeCase{{LOWEST, LOWEST}, 0, -1}));

TEST(ListExtensions, FindMinAndWhereAndFindWhere) {
    std::vector<int> values{5, 2, 8, 1};
    auto identity = [](int value) { return static_cast<float>(value); };
    auto even = [](int value) { return value % 2 == 0; };
    // Only 2 and 8 pass the filter, so the smaller 1 is ignored; when nothing passes, the default
    // 0 comes back.
    EXPECT_EQ(ListExtensions::FindMinAndWhere(values, identity, even), 2);
    EXPECT_EQ(ListExtensions::FindMinAndWhere(values, identity, [](int value) { return value > 10; }), 0);
    EXPECT_EQ(ListExtensions::FindWhere(values, [](int value) { return value > 6; }), 8);
    EXPECT_EQ(ListExtensions::FindWhere(values, [](int value) { return value > 9; }), 0);
    // A linked list has no access by index, so FindWhere has to manage with plain iteration. Of
    // the two matches it returns the first.
    std::list<std::string> linked{"a", "bb", "cc"};
    EXPECT_EQ(ListExtensions::FindWhere(linked, [](const std::string& value) { return value.size() == 2; }),
              "bb");
    EXPECT_EQ(ListExtensions::FindWhere(linked, [](const std::string& value) { return value.empty(); }), "");
}

TEST(ListExtensions, MinAndMaxOfAnEmptyListAreTheFloatExtremes) {
    std::vector<int> empty;
    std::vector<int> values{3, -2};
    auto func = [](int value) { return static_cast<float>(value); };
    // An empty list gives the value that any element would replace: the largest float for Min and
    // the lowest for Max.
    EXPECT_EQ(ListExtensions::Min(empty, func), 3.4028235e38f);
    EXPECT_EQ(ListExtensions::Max(empty, func), -3.4028235e38f);
    EXPECT_EQ(ListExtensions::Min(values, func), -2.0f);
    EXPECT_EQ(ListExtensions::Max(values, func), 3.0f);
}

TEST(ListExtensions, TakeWhereRemoveFirstRemoveLastElement) {
    std::vector<int> values{1, 2, 3, 4, 2};
    // The leftover 9 shows that TakeWhere clears the results before filling them.
    std::vector<int> results{9};
    ListExtensions::TakeWhere(
        values, [](int value) { return value % 2 == 0; }, results);
    EXPECT_EQ(results, (std::vector<int>{2, 4, 2}));
    // Removes the 2 at index 1 and leaves the one at the end. The source still had all five
    // elements, as TakeWhere only copies.
    ListExtensions::RemoveFirst(values, [](int value) { return value == 2; });
    EXPECT_EQ(values, (std::vector<int>{1, 3, 4, 2}));
    // Without a match the list stays as it is, so the next call removes the trailing 2.
    ListExtensions::RemoveFirst(values, [](int value) { return value == 7; });
    ListExtensions::RemoveLastElement(values);
    EXPECT_EQ(values, (std::vector<int>{1, 3, 4}));
    std::vector<int> empty;
    // Removing from an empty list does nothing.
    ListExtensions::RemoveLastElement(empty);
    EXPECT_TRUE(empty.empty());
}

TEST(ListExtensions, RemoveNullsKeepsTheOthersInOrder) {
    int x = 1;
    int y = 2;
    std::vector<int*> list{&x, nullptr, &y, nullptr};
    ListExtensions::RemoveNulls(list);
    EXPECT_EQ(list, (std::vector<int*>{&x, &y}));
}

TEST(ListExtensions, ShuffleKeepsTheElements) {
    // Lists of 0 and 1 elements have no two distinct positions to swap, and Shuffle must still
    // return.
    for (int count : {0, 1, 2, 7}) {
        std::vector<int> list;
        for (int i = 0; i < count; ++i) {
            list.push_back(i);
        }
        ListExtensions::Shuffle(list);
        // Sorting a copy back to 0, 1, 2 and so on proves that no element was lost or doubled,
        // whatever the order.
        std::vector<int> sorted = list;
        std::sort(sorted.begin(), sorted.end());
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(sorted[static_cast<std::size_t>(i)], i);
        }
    }
    // Two elements always receive two transpositions of distinct positions: back where they were.
    std::vector<int> pair{10, 20};
    // The first swap gives 20, 10 and the second restores 10, 20, so the result does not depend on
    // the seed.
    ListExtensions::Shuffle(pair);
    EXPECT_EQ(pair, (std::vector<int>{10, 20}));
}

TEST(ListExtensions, ForEachTakesTheCountOnce) {
    std::vector<int> values{1, 2, 3};
    int calls = 0;
    ListExtensions::ForEach(values, [&](int& value) {
        // Changed before the push_back below, which may move the vector's storage and leave this
        // reference dangling.
        value *= 10;
        ++calls;
        if (calls == 1) {
            values.push_back(4);
        }
    });
    // The element added during the first call is not visited, so it also keeps its value 4.
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(values, (std::vector<int>{10, 20, 30, 4}));
}

struct CopyCase {
    std::string name;
    int startIndex;
    // Zero means everything from startIndex to the end of the source.
    int count;
    std::vector<int> expected;
    bool throws;
};

class MakeCopyTo : public ::testing::TestWithParam<CopyCase> {};

TEST_P(MakeCopyTo, ClearsTheDestinationAndCopiesTheRange) {
    const CopyCase& param = GetParam();
    std::vector<int> source{0, 1, 2, 3, 4};
    // Both destinations start with old content, which must be gone after the copy.
    std::vector<int> destination{99};
    std::vector<std::string> converted{"old"};
    if (param.throws) {
        EXPECT_THROW(ListExtensions::MakeCopyTo(source, destination, param.startIndex, param.count),
                     std::out_of_range);
        // A case that throws has no result to compare.
        return;
    }
    ListExtensions::MakeCopyTo(source, destination, param.startIndex, param.count);
    EXPECT_EQ(destination, param.expected);
    ListExtensions::ConvertCopyTo(
        std::span<const int>(source), converted, [](int value) { return std::to_string(value); },
        param.startIndex, param.count);
    ASSERT_EQ(converted.size(), param.expected.size());
    for (std::size_t i = 0; i < converted.size(); ++i) {
        EXPECT_EQ(converted[i], std::to_string(param.expected[i]));
    }
}

// In PastTheEnd, start 3 plus count 4 reaches 7 in a source of 5 elements; the range is refused
// and not shortened.
INSTANTIATE_TEST_SUITE_P(ListExtensions, MakeCopyTo,
                         ::testing::Values(CopyCase{"Everything", 0, 0, {0, 1, 2, 3, 4}, false},
                                           CopyCase{"FromTwoToTheEnd", 2, 0, {2, 3, 4}, false},
                                           CopyCase{"Middle", 1, 2, {1, 2}, false},
                                           CopyCase{"PastTheEnd", 3, 4, {}, true},
                                           CopyCase{"NegativeStart", -1, 2, {}, true}),
                         [](const ::testing::TestParamInfo<CopyCase>& info) { return info.param.name; });

TEST(ListExtensions, ConvertAllAndGetElementOrDefault) {
    std::vector<int> values{1, 2};
    // The element type of the result follows from the function, so ints become doubles.
    EXPECT_EQ(ListExtensions::ConvertAll(values, [](int value) { return value * 1.5; }),
              (std::vector<double>{1.5, 3.0}));
    EXPECT_EQ(ListExtensions::GetElementOrDefault(values, 1, 7), 2);
    // Indices on either side of the valid range 0 to 1 give the fallback instead of throwing.
    EXPECT_EQ(ListExtensions::GetElementOrDefault(values, -1, 7), 7);
    EXPECT_EQ(ListExtensions::GetElementOrDefault(values, 2, 7), 7);
}

TEST(ListExtensions, GetRandomElementDrawsTheIndexFromTheToolkitRandom) {
    std::vector<int> empty;
    EXPECT_EQ(ListExtensions::GetRandomElement(empty), 0);
    std::vector<int> values{10, 20, 30};
    for (int seed = 0; seed < 20; ++seed) {
        // Seeded like the toolkit's Random, so its first draw is the index the helper has to use.
        // The upper bound 3 is exclusive, or the index could pass the end.
        Platform::RandomGenerator probe(static_cast<std::uint32_t>(seed));
        // Has to come directly before the helper, because another draw in between would shift the
        // sequence away from the probe's.
        Random::SetSeed(seed);
        EXPECT_EQ(ListExtensions::GetRandomElement(values),
                  values[static_cast<std::size_t>(probe.Range(0, 3))]);
    }
}

TEST(ListExtensions, IntegerWeightsDrawZeroToSumAndZeroPicksTheFirst) {
    // The weights add up to 5 and the draw runs from 0 to 5 inclusive. A draw of 0 is already
    // covered by the first item's running sum of 0, so "first" is chosen despite its weight; draws
    // 1 to 5 pass both zero weights and reach "third".
    const std::vector<Item> items{{"first", 0}, {"second", 0}, {"third", 5}};
    auto weight = [](const Item& item) { return item.weight; };
    bool sawZero = false;
    bool sawOther = false;
    for (int seed = 0; seed < 200; ++seed) {
        Platform::RandomGenerator probe(static_cast<std::uint32_t>(seed));
        const int r = probe.Range(0, 6);
        Random::SetSeed(seed);
        const Item chosen = ListExtensions::GetRandomWithWeight(items, weight);
        EXPECT_EQ(chosen.name, r == 0 ? "first" : "third") << "seed " << seed << ", r " << r;
        (r == 0 ? sawZero : sawOther) = true;
    }
    // Make sure the 200 seeds reached both outcomes, so that neither branch of the expectation
    // went untested.
    EXPECT_TRUE(sawZero);
    EXPECT_TRUE(sawOther);
    EXPECT_EQ(ListExtensions::GetRandomWithWeight(std::vector<Item>{}, weight).name, "");
}

TEST(ListExtensions, FloatWeightsDrawFromZeroToTheSum) {
    const std::vector<Item> items{{"first", 1}, {"second", 3}};
    // Returning float instead of int makes the helper draw a float between 0 and the sum, here 4.
    auto weight = [](const Item& item) { return static_cast<float>(item.weight); };
    for (int seed = 0; seed < 50; ++seed) {
        Platform::RandomGenerator probe(static_cast<std::uint32_t>(seed));
        const float r = probe.Range(0.0f, 4.0f);
        Random::SetSeed(seed);
        // The running sums are 1 and 4, and a draw of exactly 1.0 still belongs to the first item.
        EXPECT_EQ(ListExtensions::GetRandomWithWeight(items, weight).name, r <= 1.0f ? "first" : "second");
    }
    EXPECT_EQ(ListExtensions::GetRandomWithWeight(std::vector<Item>{}, weight).name, "");
}

}  // namespace
}  // namespace Tarnel::Extensions
