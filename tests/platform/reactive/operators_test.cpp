/*
 * Tests the operators that combine, filter and merge streams. Sources are of two kinds: a Subject
 * emits only when told to, while a ReactiveProperty also hands its current value to a new
 * subscriber, and several expected counts rest on that difference. An operator does its work per
 * subscription, so subscribers do not share state. The last tests cover lifetime: ending a
 * subscription from its own callback, and keeping one after its operator and sources are
 * destroyed.
 */
#include "platform/reactive/operators.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/reactive/reactive_collection.h"
#include "platform/reactive/reactive_property.h"
#include "platform/reactive/subject.h"

namespace Platform {
namespace {

TEST(CombineLatest, WaitsForBothSidesThenEmitsOnEveryChangeOfEither) {
    Subject<int> numbers;
    Subject<std::string> words;
    auto combined =
        CombineLatest(numbers, words, [](int n, const std::string& w) { return w + std::to_string(n); });
    std::vector<std::string> seen;
    auto handle = combined.Subscribe([&](const std::string& value) { seen.push_back(value); });
    numbers.OnNext(1);
    numbers.OnNext(2);
    EXPECT_TRUE(seen.empty());
    // The first emission happens here, pairing "a" with the latest number, 2. The earlier 1 was
    // overwritten and is never seen.
    words.OnNext("a");
    numbers.OnNext(3);
    words.OnNext("b");
    EXPECT_EQ(seen, (std::vector<std::string>{"a2", "a3", "b3"}));
}

TEST(CombineLatest, FoldOfValuesEmitsTheirConjunctionAtSubscription) {
    std::vector<std::unique_ptr<ReactiveProperty<bool>>> active;
    for (bool initial : {true, true, false}) {
        active.push_back(std::make_unique<ReactiveProperty<bool>>(initial));
    }
    // The identity Select turns the first property into an Observable<bool>, the type the loop
    // needs to fold the others in.
    Observable<bool> all = Select(*active[0], [](bool value) { return value; });
    for (std::size_t i = 1; i < active.size(); ++i) {
        // Each pass wraps the chain so far as the left side, giving ((first && second) && third).
        all = CombineLatest(std::move(all), *active[i], [](bool a, bool b) { return a && b; });
    }
    std::vector<bool> seen;
    auto handle = all.Subscribe([&](const bool& value) { seen.push_back(value); });
    // A single value arrives, not one per property, because each combination holds back until both
    // of its sides have one.
    EXPECT_EQ(seen, (std::vector<bool>{false}));
    active[2]->SetValue(true);
    active[0]->SetValue(false);
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));

    // A second subscriber gets its own state and the current conjunction at once.
    std::vector<bool> other;
    auto otherHandle = all.Subscribe([&](const bool& value) { other.push_back(value); });
    EXPECT_EQ(other, (std::vector<bool>{false}));
}

TEST(Where, PassesOnlyMatchingValuesIncludingAValueStreamsCurrentOne) {
    ReactiveProperty<bool> waiting(true);
    int shown = 0;
    auto handle = Where(waiting, [](bool value) { return value; }).Subscribe([&] { ++shown; });
    // The property's current value, true, passes the filter during Subscribe. Setting false is
    // dropped and setting true again makes it 2.
    EXPECT_EQ(shown, 1);
    waiting.SetValue(false);
    waiting.SetValue(true);
    EXPECT_EQ(shown, 2);

    Subject<bool> paused;
    std::vector<bool> returned;
    auto resumed = Where(paused, [](bool value) { return !value; }).Subscribe([&](const bool& v) {
        returned.push_back(v);
    });
    paused.OnNext(true);
    paused.OnNext(false);
    EXPECT_EQ(returned, (std::vector<bool>{false}));
}

TEST(Merge, CarriesEverySourceInArgumentOrder) {
    ReactiveCollection<int> contents;
    ReactiveProperty<int> tool(7);
    std::vector<std::string> seen;
    // AsUnit drops the values, so sources with different event types can be merged into one
    // refresh signal.
    auto refresh = Merge(AsUnit(contents.ObserveAdd()), AsUnit(contents.ObserveRemove()),
                         AsUnit(contents.ObserveReset()), AsUnit(tool));
    auto handle = refresh.Subscribe(
        [&] { seen.push_back(std::to_string(contents.Count()) + "/" + std::to_string(tool.Value())); });
    EXPECT_EQ(seen, (std::vector<std::string>{"0/7"}));  // the tool's current value
    contents.Add(1);
    contents.Add(2);
    contents.Set(0, 5);  // replacements are not part of this stream
    contents.RemoveAt(0);
    tool.SetValue(8);
    contents.Clear();
    // Each entry is count/tool, read when the signal arrives. Set leaves no entry; RemoveAt(0)
    // takes the count from 2 to 1, the tool change gives 1/8 and Clear gives 0/8.
    EXPECT_EQ(seen, (std::vector<std::string>{"0/7", "1/7", "2/7", "1/7", "1/8", "0/8"}));

    Subject<int> a;
    Subject<int> b;
    std::vector<int> both;
    auto merged = Merge(a, b).Subscribe([&](const int& v) { both.push_back(v); });
    a.OnNext(1);
    b.OnNext(2);
    a.OnNext(3);
    EXPECT_EQ(both, (std::vector<int>{1, 2, 3}));
}

TEST(Operators, SubscriptionEndingItselfDuringEmissionReleasesItsSources) {
    Subject<int> a;
    Subject<int> b;
    std::vector<int> seen;
    // Declared before it is assigned because the callback refers to it. Subjects emit nothing on
    // subscription, so the callback cannot run before the assignment is done.
    Subscription first;
    first = Where(Merge(a, b), [](int v) { return v > 0; }).Subscribe([&](const int& v) {
        seen.push_back(v);
        first.Dispose();
    });
    EXPECT_EQ(a.SubscriberCount(), 1u);
    // The filter drops the 0, so the subscription is still alive for the 5. That value ends it
    // from inside the emission, and 6 and 7 reach no one.
    a.OnNext(0);
    b.OnNext(5);
    b.OnNext(6);
    a.OnNext(7);
    EXPECT_EQ(seen, (std::vector<int>{5}));
    EXPECT_EQ(a.SubscriberCount(), 0u);
    EXPECT_EQ(b.SubscriberCount(), 0u);
}

TEST(Operators, SubscriptionsOutliveTheirOperatorAndSources) {
    Subscription handle;
    int calls = 0;
    {
        // Held by pointer so that this source can be destroyed while the other is still emitting.
        auto left = std::make_unique<ReactiveProperty<int>>(1);
        ReactiveProperty<int> right(2);
        {
            auto sum = CombineLatest(*left, right, [](int x, int y) { return x + y; });
            handle = sum.Subscribe([&](const int&) { ++calls; });
        }  // the operator is gone; the subscription keeps its own state
        // The second call; the first came during Subscribe, when both properties supplied their
        // current values.
        right.SetValue(3);
        EXPECT_EQ(calls, 2);
        left.reset();
        right.SetValue(4);  // the last value of the gone side still combines
        EXPECT_EQ(calls, 3);
    }
    // Both sources are already destroyed here, so ending the subscription must not depend on them.
    handle.Dispose();
    EXPECT_EQ(calls, 3);
}

}  // namespace
}  // namespace Platform
