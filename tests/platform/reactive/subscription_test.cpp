/*
 * Checks the handle that owns a subscription. Whichever object holds it last ends it, through
 * Dispose, through replacement by assignment or through destruction, and a moved-from handle reads
 * empty. A handle may also outlive its source: it then reads empty and disposing it does nothing.
 * Subjects, properties and collections are all tried as sources.
 */
#include "platform/reactive/subscription.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/reactive/reactive_collection.h"
#include "platform/reactive/reactive_property.h"
#include "platform/reactive/subject.h"

namespace Platform {
namespace {

TEST(Subscription, MovedHandleKeepsTheSubscriptionAndEndsItFromItsNewPlace) {
    Subject<int> subject;
    std::vector<int> seen;
    std::vector<Subscription> handles;
    for (int i = 0; i < 20; ++i) {  // growth moves every handle several times
        // The number i marks the handler, so emitting 1 records 100 to 119, one entry for each of
        // the 20 subscriptions.
        handles.push_back(
            subject.Subscribe([&seen, i](const int& value) { seen.push_back(value * 100 + i); }));
    }
    Subscription moved = std::move(handles[3]);
    EXPECT_TRUE(handles[3].IsEmpty());
    subject.OnNext(1);
    EXPECT_EQ(seen.size(), 20u);

    moved.Dispose();
    // Ends the other 19 subscriptions; the one moved out of slot 3 has to be disposed separately,
    // as its slot no longer owns it.
    handles.clear();
    seen.clear();
    subject.OnNext(2);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(subject.SubscriberCount(), 0u);
}

TEST(Subscription, MoveAssignmentEndsTheSubscriptionItReplaces) {
    Subject<int> subject;
    int first = 0;
    int second = 0;
    Subscription handle = subject.Subscribe([&](const int&) { ++first; });
    // The second subscription is made before the assignment ends the first, so both exist for a
    // moment. One is left afterwards.
    handle = subject.Subscribe([&](const int&) { ++second; });
    subject.OnNext(0);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(subject.SubscriberCount(), 1u);
}

TEST(Subscription, HandleReadsEmptyWhenItsSourceIsDestroyedFirst) {
    // Declared outside the block so that they outlive the sources created in it.
    Subscription fromSubject;
    Subscription fromProperty;
    Subscription fromCollection;
    {
        Subject<int> subject;
        ReactiveProperty<int> property(5);
        ReactiveCollection<int> collection;
        fromSubject = subject.Subscribe([](const int&) {});
        fromProperty = property.Subscribe([](const int&) {});
        fromCollection = collection.ObserveAdd().Subscribe([](const CollectionAddEvent<int>&) {});
        EXPECT_FALSE(fromSubject.IsEmpty());
        EXPECT_FALSE(fromProperty.IsEmpty());
        EXPECT_FALSE(fromCollection.IsEmpty());
    }
    EXPECT_TRUE(fromSubject.IsEmpty());
    EXPECT_TRUE(fromProperty.IsEmpty());
    EXPECT_TRUE(fromCollection.IsEmpty());
    fromSubject.Dispose();  // must not touch the destroyed sources
    // Moving a handle whose source is gone must leave the new one empty too.
    Subscription moved = std::move(fromProperty);
    EXPECT_TRUE(moved.IsEmpty());
}

TEST(Subscription, FromCallbackRunsItsCallbackExactlyOnce) {
    int calls = 0;
    {
        Subscription handle = Subscription::FromCallback([&] { ++calls; });
        // The move must not run the callback. After it, one Dispose runs it; the second Dispose
        // and both destructors find nothing left to do.
        Subscription moved = std::move(handle);
        EXPECT_EQ(calls, 0);
        moved.Dispose();
        moved.Dispose();
    }
    EXPECT_EQ(calls, 1);
    {
        // Dropped without Dispose: the destructor runs the callback and takes the count from 1 to
        // 2.
        Subscription dropped = Subscription::FromCallback([&] { ++calls; });
    }
    EXPECT_EQ(calls, 2);
    EXPECT_THROW((void)Subscription::FromCallback({}), std::invalid_argument);
}

}  // namespace
}  // namespace Platform
