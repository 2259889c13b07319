/*
 * Tests the notifications of an observable list: which events a change raises, in which order, and
 * what the list holds when they arrive. CollectionLog subscribes to all five streams of a
 * collection and writes them into a single list of lines, so the order across streams can be
 * compared as well. The table test runs one change per fresh collection and checks the whole log,
 * which also catches surplus events. Separate tests cover replacing null with null and indexes
 * past the end.
 */
#include "platform/reactive/reactive_collection.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Platform {
namespace {

// Records every notification of a collection as text, with the contents seen at that moment.
class CollectionLog {
public:
    // The handlers capture this and read the collection through a reference, so the log must stay
    // at its address while subscribed and the collection must outlive it.
    explicit CollectionLog(const IReadOnlyReactiveCollection<std::string>& collection)
        : _collection(collection) {
        _handles.push_back(
            collection.ObserveAdd().Subscribe([this](const CollectionAddEvent<std::string>& e) {
                Record("add " + std::to_string(e.Index) + " " + e.Value);
            }));
        _handles.push_back(
            collection.ObserveRemove().Subscribe([this](const CollectionRemoveEvent<std::string>& e) {
                Record("remove " + std::to_string(e.Index) + " " + e.Value);
            }));
        _handles.push_back(
            collection.ObserveReplace().Subscribe([this](const CollectionReplaceEvent<std::string>& e) {
                Record("replace " + std::to_string(e.Index) + " " + e.OldValue + ">" + e.NewValue);
            }));
        _handles.push_back(collection.ObserveReset().Subscribe([this] { Record("reset"); }));
        // Count changes are logged without the contents, so they bypass Record.
        _handles.push_back(collection.ObserveCountChanged().Subscribe(
            [this](const std::size_t& count) { lines.push_back("count " + std::to_string(count)); }));
    }

    std::vector<std::string> lines;

private:
    // Reads the collection during the notification, which is how a test can tell that the list
    // changed first. An empty string is written as "_" to keep its place visible.
    void Record(const std::string& line) {
        std::string contents;
        for (const std::string& item : _collection) {
            contents += item.empty() ? "_" : item;
        }
        lines.push_back(line + " [" + contents + "]");
    }

    const IReadOnlyReactiveCollection<std::string>& _collection;
    std::vector<Subscription> _handles;
};

TEST(ReactiveCollection, EveryChangeIsNotifiedAfterTheListChanged) {
    struct Case {
        const char* name;
        std::vector<std::string> initial;
        std::function<void(ReactiveCollection<std::string>&)> change;
        std::vector<std::string> expected;
    };
    // Remove by value takes the first match only, and a missing value raises nothing. Replacing
    // keeps the size, so no count line follows, even though an equal element still notifies.
    // Clearing an empty list raises a reset but no count, since 0 stays 0.
    const Case cases[] = {
        {"add", {"a"}, [](auto& c) { c.Add("b"); }, {"add 1 b [ab]", "count 2"}},
        {"remove at", {"a", "b", "c"}, [](auto& c) { c.RemoveAt(1); }, {"remove 1 b [ac]", "count 2"}},
        {"remove by value",
         {"a", "b", "a"},
         [](auto& c) { EXPECT_TRUE(c.Remove("a")); },
         {"remove 0 a [ba]", "count 2"}},
        {"remove missing", {"a"}, [](auto& c) { EXPECT_FALSE(c.Remove("z")); }, {}},
        {"replace", {"a", "b"}, [](auto& c) { c.Set(1, "x"); }, {"replace 1 b>x [ax]"}},
        {"replace with an equal element", {"a", "b"}, [](auto& c) { c.Set(0, "a"); }, {"replace 0 a>a [ab]"}},
        {"clear", {"a", "b"}, [](auto& c) { c.Clear(); }, {"reset []", "count 0"}},
        {"clear when empty", {}, [](auto& c) { c.Clear(); }, {"reset []"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReactiveCollection<std::string> collection(c.initial);
        // Attached after the initial contents are in place, so those produce no lines in the log.
        CollectionLog log(collection);
        c.change(collection);
        EXPECT_EQ(log.lines, c.expected);
    }
}

TEST(ReactiveCollection, EmptyCellsAssignedAgainStillNotifyEachReplacement) {
    ReactiveCollection<const int*> cells(std::vector<const int*>(4, nullptr));
    std::vector<std::size_t> replaced;
    auto handle = cells.ObserveReplace().Subscribe(
        [&](const CollectionReplaceEvent<const int*>& e) { replaced.push_back(e.Index); });
    for (std::size_t i = 0; i < cells.Count(); ++i) {
        // The old and new values are both null, yet each of the four assignments has to be
        // reported.
        cells.Set(i, nullptr);
    }
    EXPECT_EQ(replaced, (std::vector<std::size_t>{0, 1, 2, 3}));
}

TEST(ReactiveCollection, IndexPastTheEndThrows) {
    ReactiveCollection<int> collection({1, 2});
    // With two elements, index 2 is the first invalid one. The cast to void marks the result as
    // deliberately unused.
    EXPECT_THROW((void)collection.At(2), std::out_of_range);
    // The subscript operator is range-checked here, unlike that of std::vector.
    EXPECT_THROW((void)collection[5], std::out_of_range);
    EXPECT_THROW(collection.Set(2, 0), std::out_of_range);
    EXPECT_THROW(collection.RemoveAt(2), std::out_of_range);
    // The refused RemoveAt has left both elements in place.
    EXPECT_EQ(collection.Count(), 2u);
}

}  // namespace
}  // namespace Platform
