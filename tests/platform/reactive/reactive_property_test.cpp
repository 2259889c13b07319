/*
 * Checks how a property hands its value to subscribers. Subscribe calls the new handler at once
 * with the current value, and SetValue calls handlers again when the new value differs under the
 * property's equality. The recorded vectors therefore start with the value held at subscription.
 * The later tests call SetValue or Subscribe from inside a handler, where the order of nested
 * deliveries decides what each subscriber sees.
 */
#include "platform/reactive/reactive_property.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Platform {
namespace {

struct Item {
    std::string id;
};

// Items are equal when their ids are, whatever object carries them; none equals only none.
struct SameId {
    // The null test comes first because the id comparison dereferences both pointers; with a null
    // on either side, comparing the pointers is enough.
    bool operator()(const Item* a, const Item* b) const {
        if (a == nullptr || b == nullptr) {
            return a == b;
        }
        return a->id == b->id;
    }
};

TEST(ReactiveProperty, DeliversTheCurrentValueAtOnceThenOnlyChanges) {
    ReactiveProperty<int> property(3);
    std::vector<int> seen;
    auto handle = property.Subscribe([&](const int& value) { seen.push_back(value); });
    // Equal to the value just delivered, so nothing is recorded. The later return to 3 is recorded
    // because the comparison is with the current 4, not with earlier values.
    property.SetValue(3);
    property.SetValue(4);
    property.SetValue(4);
    property.SetValue(3);
    EXPECT_EQ(seen, (std::vector<int>{3, 4, 3}));
    EXPECT_EQ(property.Value(), 3);
}

TEST(ReactiveProperty, CustomEqualityComparesById) {
    const Item salt{"salt"};
    const Item otherSalt{"salt"};
    const Item sugar{"sugar"};
    ReactiveProperty<const Item*, SameId> property(nullptr);
    std::vector<const Item*> seen;
    auto handle = property.Subscribe([&](const Item* const& value) { seen.push_back(value); });

    property.SetValue(&salt);
    property.SetValue(&otherSalt);  // same id: nobody hears of it, the value stays the first object
    EXPECT_EQ(property.Value(), &salt);
    property.SetValue(&sugar);
    // Leaving sugar for null is a change and is delivered; the second null equals the first and is
    // not.
    property.SetValue(nullptr);
    property.SetValue(nullptr);
    EXPECT_EQ(seen, (std::vector<const Item*>{nullptr, &salt, &sugar, nullptr}));
}

TEST(ReactiveProperty, ReadOnlyViewSubscribesAndReads) {
    ReactiveProperty<bool> property(false);
    const IReadOnlyReactiveProperty<bool>& view = property;
    std::vector<bool> seen;
    auto handle = view.Subscribe([&](const bool& value) { seen.push_back(value); });
    property.SetValue(true);
    EXPECT_TRUE(view.Value());
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

TEST(ReactiveProperty, ValueSetInsideANotificationLeavesEverySubscriberOnTheLatestValue) {
    ReactiveProperty<int> property(0);
    std::vector<int> first;
    std::vector<int> second;
    // SetValue(50) reaches this handler first, and it sets 10 before the watcher has had its turn.
    // The watcher then gets 10 once and the outer delivery of 50 does not reach it. The nesting
    // ends there, since 10 is not above 10.
    auto clamp = property.Subscribe([&](const int& value) {
        first.push_back(value);
        if (value > 10) {
            property.SetValue(10);
        }
    });
    auto watcher = property.Subscribe([&](const int& value) { second.push_back(value); });
    property.SetValue(50);
    EXPECT_EQ(property.Value(), 10);
    EXPECT_EQ(first, (std::vector<int>{0, 50, 10}));
    EXPECT_EQ(second, (std::vector<int>{0, 10}));  // never ends on the superseded 50
}

TEST(ReactiveProperty, SubscriberAddedDuringANotificationGetsTheCurrentValueOnce) {
    ReactiveProperty<int> property(0);
    std::vector<int> late;
    Subscription lateHandle;
    auto first = property.Subscribe([&](const int& value) {
        // The initial delivery of 0 does not pass this test, so the late subscriber joins in the
        // middle of delivering 1. Its own Subscribe already hands it 1, and the running delivery
        // must not repeat it.
        if (value == 1 && lateHandle.IsEmpty()) {
            lateHandle = property.Subscribe([&](const int& v) { late.push_back(v); });
        }
    });
    auto second = property.Subscribe([](const int&) {});
    property.SetValue(1);
    property.SetValue(2);
    EXPECT_EQ(late, (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace Platform
