/*
 * Checks the delivery rules of a subject, which passes each emission to its subscribers in the
 * order they joined and stores nothing for later ones. The fixture records one letter per call, so
 * a string such as ABCABC shows two whole deliveries. The other tests disturb a delivery from
 * inside a handler: by ending or adding subscriptions, by emitting again, or by destroying the
 * subject itself.
 */
#include "platform/reactive/subject.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Platform {
namespace {

// Three subscribers A, B, C that record their calls; `during` runs inside one of them on the first
// emission, to change the subscriber list in the middle of a delivery.
class SubjectDelivery : public ::testing::Test {
protected:
    // Each handler keeps its own copy of the action, because the parameter may be gone by the time
    // the subject emits. The letter is added before the action runs, so an actor that ends itself
    // is still recorded. An empty action is skipped.
    void SubscribeAbc(char actor, const std::function<void()>& during) {
        for (char name : {'A', 'B', 'C'}) {
            handles[name] = subject.Subscribe([this, name, actor, during](const int& value) {
                calls += name;
                if (name == actor && value == 1 && during) {
                    during();
                }
            });
        }
    }

    // Declared before the handles, so at teardown the handles are destroyed first and end their
    // subscriptions on a live subject.
    Subject<int> subject;
    std::map<char, Subscription> handles;
    std::string calls;
};

TEST_F(SubjectDelivery, CallsSubscribersInSubscriptionOrder) {
    SubscribeAbc('A', {});
    subject.OnNext(1);
    subject.OnNext(2);
    EXPECT_EQ(calls, "ABCABC");
}

TEST_F(SubjectDelivery, ChangesToTheListDuringADeliveryFollowTheRules) {
    struct Case {
        const char* name;
        char actor;
        char target;           // whose handle the actor disposes; 0: the actor subscribes D instead
        const char* expected;  // two deliveries
    };
    // An ended subscriber is skipped even in the running delivery if its turn has not come, while
    // an added one waits for the next emission. When B ends itself, the first emission still gives
    // ABC and the second AC; when A subscribes D, the first gives ABC and the second ABCD.
    const Case cases[] = {
        {"A ends B before its turn", 'A', 'B',
         "AC"
         "AC"},
        {"A ends C before its turn", 'A', 'C',
         "AB"
         "AB"},
        {"B ends itself", 'B', 'B',
         "ABC"
         "AC"},
        {"C ends A, already called", 'C', 'A',
         "ABC"
         "BC"},
        {"A subscribes D", 'A', 0,
         "ABC"
         "ABCD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Ends the subscriptions of the previous case, since the cases share one subject and its
        // handlers refer to locals of an earlier pass.
        handles.clear();
        calls.clear();
        // Lives for one case: its destructor removes D before the next case emits.
        Subscription d;
        SubscribeAbc(c.actor, [&, c] {
            if (c.target != 0) {
                handles[c.target].Dispose();
            } else {
                d = subject.Subscribe([this](const int&) { calls += 'D'; });
            }
        });
        subject.OnNext(1);
        subject.OnNext(2);
        EXPECT_EQ(calls, c.expected);
    }
}

TEST_F(SubjectDelivery, NestedEmissionIsDeliveredCompletelyBeforeTheOuterOneContinues) {
    std::vector<std::string> seen;
    auto a = subject.Subscribe([&](const int& value) {
        seen.push_back("A" + std::to_string(value));
        if (value == 1) {
            // The inner call runs to its end before returning here, so B hears 2 before it hears
            // 1. Unlike a property, the subject still delivers the older value afterwards.
            subject.OnNext(2);
        }
    });
    auto b = subject.Subscribe([&](const int& value) { seen.push_back("B" + std::to_string(value)); });
    subject.OnNext(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"A1", "A2", "B2", "B1"}));
}

TEST(Subject, KeepsNoHistoryAndAcceptsHandlersWithoutPayload) {
    Subject<Unit> ticks;
    // Emitted with nobody listening; the count of 0 after subscribing shows that it is not
    // replayed.
    ticks.OnNext();
    int count = 0;
    auto handle = ticks.Subscribe([&] { ++count; });
    EXPECT_EQ(count, 0);
    ticks.OnNext();
    ticks.OnNext();
    EXPECT_EQ(count, 2);
    // An empty observer is refused at subscription rather than failing at the first emission.
    EXPECT_THROW((void)ticks.Subscribe(IObservable<Unit>::Observer{}), std::invalid_argument);
}

TEST(Subject, MayBeDestroyedByOneOfItsOwnSubscribers) {
    auto subject = std::make_unique<Subject<int>>();
    std::string calls;
    Subscription a = subject->Subscribe([&](const int&) {
        // Destroys the subject while its OnNext is still on the call stack. The next line reads a
        // captured reference, so the closure has to stay alive until it returns. B is never
        // called, and both handles then read empty.
        subject.reset();
        calls += 'A';  // the running callback's own state must survive its subject
    });
    Subscription b = subject->Subscribe([&](const int&) { calls += 'B'; });
    subject->OnNext(1);
    EXPECT_EQ(calls, "A");
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_TRUE(b.IsEmpty());
}

}  // namespace
}  // namespace Platform
