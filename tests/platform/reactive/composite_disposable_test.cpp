/*
 * Tests a container that owns subscriptions and ends them together, covering the difference
 * between Clear, which leaves it usable, and Dispose, which is final and makes it end later
 * additions on arrival.
 */
#include "platform/reactive/composite_disposable.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/reactive/subject.h"

namespace Platform {
namespace {

TEST(CompositeDisposable, EndsItsSubscriptionsInOrderAndEndsLateAdditionsAtOnce) {
    std::string ended;
    CompositeDisposable subscriptions;
    subscriptions.Add(Subscription::FromCallback([&] { ended += '1'; }));
    subscriptions.Add(Subscription::FromCallback([&] { ended += '2'; }));
    subscriptions.Dispose();
    EXPECT_EQ(ended, "12");
    EXPECT_EQ(subscriptions.Count(), 0u);

    subscriptions.Add(Subscription::FromCallback([&] { ended += '3'; }));
    EXPECT_EQ(ended, "123");
    // A second Dispose must not run the callbacks again.
    subscriptions.Dispose();
    EXPECT_EQ(ended, "123");
}

TEST(CompositeDisposable, ClearStaysOpenAndDestructionDisposes) {
    Subject<int> subject;
    int calls = 0;
    {
        CompositeDisposable subscriptions;
        subscriptions.Add(subject.Subscribe([&](const int&) { ++calls; }));
        subscriptions.Clear();
        // Reaches no one, because Clear has ended the first subscription. The second one receives
        // only the 2, and leaving the scope ends it before the 3, so calls stays at 1.
        subject.OnNext(1);
        subscriptions.Add(subject.Subscribe([&](const int&) { ++calls; }));
        subject.OnNext(2);
        EXPECT_FALSE(subscriptions.IsDisposed());
    }
    subject.OnNext(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(subject.SubscriberCount(), 0u);
}

TEST(CompositeDisposable, SubscriptionAddedWhileDisposingIsEndedToo) {
    CompositeDisposable subscriptions;
    bool lateEnded = false;
    // The callback adds to the container while Dispose is still running, so the addition must not
    // be left behind alive.
    subscriptions.Add(Subscription::FromCallback(
        [&] { subscriptions.Add(Subscription::FromCallback([&] { lateEnded = true; })); }));
    subscriptions.Dispose();
    EXPECT_TRUE(lateEnded);
}

}  // namespace
}  // namespace Platform
