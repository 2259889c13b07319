/*
 * Checks the event messenger, which runs the handlers subscribed for an event's type in list order
 * and hands back a subscription object that ends its handler when disposed or destroyed. Recorders
 * write their names into the fixture's log, so each expected vector is the exact order of calls. A
 * recorder's onCall hook lets a handler change the subscriptions, raise more events or throw while
 * a delivery is running. The parameterized suite uses this to compare the event in which the
 * change happens with the one after it.
 */
#include "toolkit/event_system/messenger.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Tarnel::EventSystem {
namespace {

struct ITestEvent {
    virtual ~ITestEvent() = default;
};
struct PingEvent : ITestEvent {
    int value = 0;
};
struct PongEvent : ITestEvent {};
// Derived from another event type so that a test can raise one object under either static type.
struct SpecialPingEvent : PingEvent {};

// Derived as the game derives its level and UI messengers.
class TestMessenger : public Messenger<ITestEvent> {};

// A subscriber that writes its name into a shared log and can act while it is called.
struct Recorder {
    std::string name;
    // Not owned. The handlers use it unchecked, so it must be set before the first event arrives.
    std::vector<std::string>* log = nullptr;
    // Runs after the name is logged, so the log shows the call even when the hook throws or raises
    // further events.
    std::function<void()> onCall;

    void OnPing(const PingEvent&) {
        log->push_back(name);
        // Calling an empty std::function throws std::bad_function_call, and most recorders have no
        // hook.
        if (onCall) {
            onCall();
        }
    }
    void OnPong(const PongEvent&) { log->push_back(name + ":pong"); }
    void OnPingConst(const PingEvent&) const { log->push_back(name + ":const"); }
};

// A free function has no object that could carry the log, so a test must point this at its own log
// before FreePingHandler is called.
std::vector<std::string>* g_freeLog = nullptr;
void FreePingHandler(const PingEvent&) {
    g_freeLog->push_back("free");
}

class MessengerTest : public ::testing::Test {
public:
    // Every recorder points at the one fixture log, so calls of different recorders appear there
    // in a single sequence.
    Recorder Make(const std::string& name) { return Recorder{name, &log, {}}; }
    // Subscribes A, B and C for PingEvent, in that order.
    void SubscribeAbc() {
        // The results are kept in members because a discarded subscription would end its handler
        // at once.
        sa = messenger.Subscribe(&a, &Recorder::OnPing);
        sb = messenger.Subscribe(&b, &Recorder::OnPing);
        sc = messenger.Subscribe(&c, &Recorder::OnPing);
    }

    TestMessenger messenger;
    std::vector<std::string> log;
    Recorder a = Make("A");
    Recorder b = Make("B");
    Recorder c = Make("C");
    Recorder d = Make("D");
    // Declared after the messenger and the recorders, so the subscriptions are destroyed first,
    // while both still exist.
    EventSubscription sa;
    EventSubscription sb;
    EventSubscription sc;
};

TEST_F(MessengerTest, RaisingATypeThatNobodySubscribedToDoesNothing) {
    messenger.RaiseEvent(PingEvent{});
    // Held in a named variable to keep the handler subscribed while the other event type is
    // raised.
    auto subscription = messenger.Subscribe(&a, &Recorder::OnPing);
    messenger.RaiseEvent(PongEvent{});
    EXPECT_TRUE(log.empty());
}

TEST_F(MessengerTest, SubscribingTheSameHandlerTwiceReturnsNoneAndCallsItOnce) {
    auto first = messenger.Subscribe(&a, &Recorder::OnPing);
    // The braces build an EventHandler from the same object and function as above, so both ways of
    // subscribing must arrive at one identity.
    auto second = messenger.Subscribe<PingEvent>({&a, &Recorder::OnPing});
    EXPECT_TRUE(first.IsActive());
    EXPECT_FALSE(second);
    messenger.RaiseEvent(PingEvent{});
    EXPECT_EQ(log, (std::vector<std::string>{"A"}));
}

TEST_F(MessengerTest, HighPriorityHandlersRunBeforeEarlierOnes) {
    sa = messenger.Subscribe(&a, &Recorder::OnPing);
    sb = messenger.Subscribe(&b, &Recorder::OnPing);
    // The third argument asks for high priority and puts C in front of A and B, although they
    // subscribed earlier.
    sc = messenger.Subscribe(&c, &Recorder::OnPing, true);
    messenger.RaiseEvent(PingEvent{});
    EXPECT_EQ(log, (std::vector<std::string>{"C", "A", "B"}));
}

TEST_F(MessengerTest, DisposingTwiceOrAfterUnsubscribeRemovesTheHandlerOnce) {
    sa = messenger.Subscribe(&a, &Recorder::OnPing);
    sb = messenger.Subscribe(&b, &Recorder::OnPing);
    sa.Dispose();
    sa.Dispose();
    EXPECT_FALSE(sa.IsActive());
    // Removing a handler by object and function also ends the subscription held in sb, so the
    // Dispose after it finds nothing left to remove.
    messenger.Unsubscribe(&b, &Recorder::OnPing);
    EXPECT_FALSE(sb.IsActive());
    sb.Dispose();
    messenger.RaiseEvent(PingEvent{});
    EXPECT_TRUE(log.empty());

    // Same object and function as the spent sa. A Dispose that searched by handler identity would
    // remove this new registration.
    auto again = messenger.Subscribe(&a, &Recorder::OnPing);
    EXPECT_TRUE(again.IsActive());
    sa.Dispose();  // the old subscription is spent and leaves the new one alone
    messenger.RaiseEvent(PingEvent{});
    EXPECT_EQ(log, (std::vector<std::string>{"A"}));
}

TEST_F(MessengerTest, DestroyingASubscriptionEndsIt) {
    {
        auto subscription = messenger.Subscribe(&a, &Recorder::OnPing);
        messenger.RaiseEvent(PingEvent{});
    }
    messenger.RaiseEvent(PingEvent{});
    EXPECT_EQ(log, (std::vector<std::string>{"A"}));
}

TEST_F(MessengerTest, AMovedSubscriptionKeepsTheHandlerAndAssignmentDisposesTheOldOne) {
    EventSubscription kept = messenger.Subscribe(&a, &Recorder::OnPing);
    std::vector<EventSubscription> members;
    members.push_back(std::move(kept));
    // Reading the moved-from object is intended: a move must leave it inactive, or its destructor
    // would end the handler that now belongs to the vector's element.
    EXPECT_FALSE(kept.IsActive());
    EXPECT_TRUE(members.back().IsActive());
    messenger.RaiseEvent(PingEvent{});

    // Assigning over an active subscription ends A's handler, so the second event logs only B.
    members.back() = messenger.Subscribe(&b, &Recorder::OnPing);
    messenger.RaiseEvent(PingEvent{});
    EXPECT_EQ(log, (std::vector<std::string>{"A", "B"}));
}

TEST_F(MessengerTest, SubscriptionsOutlivingTheirMessengerReadEmpty) {
    EventSubscription subscription;
    {
        TestMessenger shortLived;
        // The assignment carries the subscription out of the block, while the messenger is
        // destroyed at the closing brace.
        subscription = shortLived.Subscribe(&a, &Recorder::OnPing);
        EXPECT_TRUE(subscription.IsActive());
    }
    // IsActive and Dispose must both notice that the messenger is gone instead of reaching into
    // it.
    EXPECT_FALSE(subscription.IsActive());
    subscription.Dispose();
}

TEST_F(MessengerTest, DeliveryFollowsTheStaticTypeNamedAtTheCall) {
    Recorder base = Make("base");
    auto onBase = messenger.Subscribe(&base, &Recorder::OnPing);
    struct SpecialRecorder {
        std::vector<std::string>* log;
        void OnSpecial(const SpecialPingEvent&) { log->push_back("special"); }
    } special{&log};
    auto onSpecial = messenger.Subscribe(&special, &SpecialRecorder::OnSpecial);

    SpecialPingEvent record;
    // Naming PingEvent selects that type's handlers, even though the object is a SpecialPingEvent.
    messenger.RaiseEvent<PingEvent>(record);
    EXPECT_EQ(log, (std::vector<std::string>{"base"}));
    // Here the type is deduced as SpecialPingEvent. Handlers of the base type are not called as
    // well, so "base" stays in the log once.
    messenger.RaiseEvent(record);
    EXPECT_EQ(log, (std::vector<std::string>{"base", "special"}));
}

TEST_F(MessengerTest, HandlerIdentityIsTheObjectAndTheFunction) {
    g_freeLog = &log;

    EXPECT_EQ(EventHandler<PingEvent>(&a, &Recorder::OnPing), EventHandler<PingEvent>(&a, &Recorder::OnPing));
    EXPECT_FALSE(EventHandler<PingEvent>(&a, &Recorder::OnPing) ==
                 EventHandler<PingEvent>(&b, &Recorder::OnPing));
    // The object is the same and the function differs, which is enough to make two handlers.
    EXPECT_FALSE(EventHandler<PingEvent>(&a, &Recorder::OnPing) ==
                 EventHandler<PingEvent>(&a, &Recorder::OnPingConst));
    EXPECT_EQ(EventHandler<PingEvent>(&FreePingHandler), EventHandler<PingEvent>(&FreePingHandler));

    // Through a pointer to const only the const member function can be bound.
    const Recorder& constA = a;
    auto s1 = messenger.Subscribe(&a, &Recorder::OnPing);
    auto s2 = messenger.Subscribe(&b, &Recorder::OnPing);
    auto s3 = messenger.Subscribe(&constA, &Recorder::OnPingConst);
    auto s4 = messenger.Subscribe<PingEvent>(&FreePingHandler);
    // A repeated free function is refused like a repeated member function, so "free" appears once
    // in the log.
    auto s5 = messenger.Subscribe<PingEvent>(&FreePingHandler);
    EXPECT_FALSE(s5.IsActive());
    messenger.RaiseEvent(PingEvent{});
    EXPECT_EQ(log, (std::vector<std::string>{"A", "B", "A:const", "free"}));

    messenger.Unsubscribe<PingEvent>(&FreePingHandler);
    // Removes only this pair. The subscription s1 on the same object with another function stays
    // active.
    messenger.Unsubscribe(&constA, &Recorder::OnPingConst);
    EXPECT_FALSE(s3.IsActive());
    EXPECT_FALSE(s4.IsActive());
    EXPECT_TRUE(s1.IsActive());
}

TEST_F(MessengerTest, ADerivedTargetAndABasePointerToItAreOneHandler) {
    struct Base {
        int calls = 0;
        virtual ~Base() = default;
        void OnPing(const PingEvent&) { ++calls; }
    };
    // Placed before Base and given data of its own, so that in the usual object layout the Base
    // part of a Derived does not begin at the Derived's address.
    struct Other {
        virtual ~Other() = default;
        int padding = 0;
    };
    struct Derived : Other, Base {};
    Derived derived;
    // OnPing is inherited, so &Derived::OnPing is a pointer to a member of Base. The object
    // pointer has to be converted to Base as well before identities are compared, or the two
    // addresses would look like two handlers.
    auto subscription = messenger.Subscribe(&derived, &Derived::OnPing);
    Base* asBase = &derived;
    EXPECT_FALSE(messenger.Subscribe(asBase, &Base::OnPing).IsActive());
    messenger.RaiseEvent(PingEvent{});
    // Removal through the base pointer must end the subscription made through the derived one, so
    // the second event leaves calls at 1.
    messenger.Unsubscribe(asBase, &Base::OnPing);
    messenger.RaiseEvent(PingEvent{});
    EXPECT_EQ(derived.calls, 1);
    EXPECT_FALSE(subscription.IsActive());
}

TEST_F(MessengerTest, EmptyOrNullHandlersAreRefused) {
    Recorder* nobody = nullptr;
    EXPECT_THROW((void)messenger.Subscribe(nobody, &Recorder::OnPing), std::invalid_argument);
    // An empty handler can be constructed and is refused only when subscribed, whereas a null
    // function pointer already fails in the constructor.
    EXPECT_THROW((void)messenger.Subscribe(EventHandler<PingEvent>()), std::invalid_argument);
    void (*noFunction)(const PingEvent&) = nullptr;
    EXPECT_THROW(EventHandler<PingEvent>{noFunction}, std::invalid_argument);
}

// Handlers A, B and C are subscribed in that order; during the first event one of them acts once.
struct ChangeDuringDeliveryCase {
    std::string name;
    // Looked up through Get, so it has to be "A", "B" or "C" to name a subscribed handler.
    std::string actor;
    // The word class declares the fixture here, ahead of its definition below.
    std::function<void(class ChangeDuringDelivery&)> action;
    // Calls logged during the event in which the action runs; secondEvent is compared after the
    // log has been cleared.
    std::vector<std::string> firstEvent;
    std::vector<std::string> secondEvent;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the name instead of the
// object's bytes.
void PrintTo(const ChangeDuringDeliveryCase& c, std::ostream* out) {
    *out << c.name;
}

// The actions in the table receive the fixture itself and call it from outside, so the members
// they use have to be public.
class ChangeDuringDelivery : public MessengerTest,
                             public ::testing::WithParamInterface<ChangeDuringDeliveryCase> {
public:
    void Unsubscribe(Recorder& recorder) { messenger.Unsubscribe(&recorder, &Recorder::OnPing); }
    void SubscribeD(bool highPriority) {
        // Kept in the fixture so that D is still subscribed for the second event, after the action
        // has returned.
        subscriptionD = messenger.Subscribe(&d, &Recorder::OnPing, highPriority);
    }
    Recorder& Get(const std::string& name) { return name == "A" ? a : name == "B" ? b : name == "C" ? c : d; }

    EventSubscription subscriptionD;
};

TEST_P(ChangeDuringDelivery, DeliversByTheListAsItChanges) {
    const ChangeDuringDeliveryCase& param = GetParam();
    SubscribeAbc();
    bool acted = false;
    Get(param.actor).onCall = [&] {
        // Without this guard the action would run again in the second event, which is meant to
        // show the settled list.
        if (!acted) {
            acted = true;
            param.action(*this);
        }
    };

    messenger.RaiseEvent(PingEvent{});
    EXPECT_EQ(log, param.firstEvent);
    log.clear();
    messenger.RaiseEvent(PingEvent{});
    EXPECT_EQ(log, param.secondEvent);
}

// The cases fix these rules: a handler removed before its turn is not called, the remaining ones
// are neither skipped nor repeated, and an added handler waits for the next event. The exception
// is an addition combined with removals in the same event, where D can be reached at once in a
// place that became free.
INSTANTIATE_TEST_SUITE_P(
    Messenger, ChangeDuringDelivery,
    ::testing::Values(
        ChangeDuringDeliveryCase{
            "AUnsubscribesB", "A", [](auto& f) { f.Unsubscribe(f.b); }, {"A", "C"}, {"A", "C"}},
        ChangeDuringDeliveryCase{
            "AUnsubscribesC", "A", [](auto& f) { f.Unsubscribe(f.c); }, {"A", "B"}, {"A", "B"}},
        ChangeDuringDeliveryCase{
            "BUnsubscribesItself", "B", [](auto& f) { f.Unsubscribe(f.b); }, {"A", "B", "C"}, {"A", "C"}},
        ChangeDuringDeliveryCase{
            "ASubscribesD", "A", [](auto& f) { f.SubscribeD(false); }, {"A", "B", "C"}, {"A", "B", "C", "D"}},
        ChangeDuringDeliveryCase{"ASubscribesDWithHighPriority",
                                 "A",
                                 [](auto& f) { f.SubscribeD(true); },
                                 {"A", "B", "C"},
                                 {"D", "A", "B", "C"}},
        ChangeDuringDeliveryCase{"AUnsubscribesItselfAndB",
                                 "A",
                                 [](auto& f) {
                                     // Both entries in front of C disappear while A is still
                                     // running, and the delivery must go on with C.
                                     f.Unsubscribe(f.a);
                                     f.Unsubscribe(f.b);
                                 },
                                 {"A", "C"},
                                 {"C"}},
        ChangeDuringDeliveryCase{"BUnsubscribesItselfAndC",
                                 "B",
                                 [](auto& f) {
                                     // Nothing is left behind B, so the delivery ends there.
                                     f.Unsubscribe(f.b);
                                     f.Unsubscribe(f.c);
                                 },
                                 {"A", "B"},
                                 {"A"}},
        ChangeDuringDeliveryCase{"AReplacesTheLastWithD",
                                 "A",
                                 [](auto& f) {
                                     // The list is back to three entries when D takes C's former
                                     // place, so D is called in this very event. In ASubscribesD
                                     // the list only grows and D has to wait.
                                     f.Unsubscribe(f.c);
                                     f.SubscribeD(false);
                                 },
                                 {"A", "B", "D"},
                                 {"A", "B", "D"}},
        ChangeDuringDeliveryCase{"BSubscribesDThenUnsubscribesItsSuccessorAndItself",
                                 "B",
                                 [](auto& f) {
                                     // The list goes from A, B, C, D to A, B, D and then A, D; D
                                     // still follows B in the running event.
                                     f.SubscribeD(false);
                                     f.Unsubscribe(f.c);
                                     f.Unsubscribe(f.b);
                                 },
                                 {"A", "B", "D"},
                                 {"A", "D"}},
        ChangeDuringDeliveryCase{"BSubscribesDThenUnsubscribesItselfAndItsSuccessor",
                                 "B",
                                 [](auto& f) {
                                     // The same removals in the other order pass through A, C, D,
                                     // and the outcome must not depend on that.
                                     f.SubscribeD(false);
                                     f.Unsubscribe(f.b);
                                     f.Unsubscribe(f.c);
                                 },
                                 {"A", "B", "D"},
                                 {"A", "D"}},
        ChangeDuringDeliveryCase{"CUnsubscribesEveryone",
                                 "C",
                                 [](auto& f) {
                                     // The list becomes empty during the last call of the event,
                                     // including the entry that is being called.
                                     f.Unsubscribe(f.a);
                                     f.Unsubscribe(f.b);
                                     f.Unsubscribe(f.c);
                                 },
                                 {"A", "B", "C"},
                                 {}}),
    [](const ::testing::TestParamInfo<ChangeDuringDeliveryCase>& info) { return info.param.name; });

TEST_F(MessengerTest, AnEventRaisedInsideAHandlerIsDeliveredCompletelyFirst) {
    SubscribeAbc();
    auto pong = messenger.Subscribe(&a, &Recorder::OnPong);
    int depth = 0;
    a.onCall = [&] {
        // Only A's first call raises more events; otherwise the inner PingEvent would recurse
        // without end.
        if (depth++ == 0) {
            messenger.RaiseEvent(PongEvent{});
            messenger.RaiseEvent(PingEvent{});  // the same type again, from inside its own delivery
        }
    };
    b.onCall = [&] { messenger.Unsubscribe(&b, &Recorder::OnPing); };  // removed in the inner delivery

    messenger.RaiseEvent(PingEvent{});
    // The outer event logs A, then the PongEvent, then the whole inner PingEvent: A, B, C. B has
    // removed itself by then, so the outer event continues with C alone.
    EXPECT_EQ(log, (std::vector<std::string>{"A", "A:pong", "A", "B", "C", "C"}));
}

TEST_F(MessengerTest, AFailingHandlerAbortsTheDeliveryAndReachesTheRaiser) {
    SubscribeAbc();
    b.onCall = [&] {
        // Removes an earlier entry and then throws, so the removal has to survive the aborted
        // delivery.
        sa.Dispose();
        throw std::runtime_error("handler failed");
    };

    EXPECT_THROW(messenger.RaiseEvent(PingEvent{}), std::runtime_error);
    // C is missing because the exception leaves RaiseEvent before its turn.
    EXPECT_EQ(log, (std::vector<std::string>{"A", "B"}));

    b.onCall = nullptr;
    log.clear();
    messenger.RaiseEvent(PingEvent{});
    // A removal after the aborted delivery must take effect as usual: the first event logs B and
    // C, the second only C.
    sb.Dispose();
    messenger.RaiseEvent(PingEvent{});
    EXPECT_EQ(log, (std::vector<std::string>{"B", "C", "C"}));
}

TEST_F(MessengerTest, ASubscriberDestroyedByAnEarlierHandlerIsNotCalled) {
    auto owned = std::make_unique<Recorder>(Make("B"));
    sa = messenger.Subscribe(&a, &Recorder::OnPing);
    // Members are destroyed in reverse order, so the subscription ends before the recorder it
    // points to is freed.
    struct Owner {
        std::unique_ptr<Recorder> recorder;
        EventSubscription subscription;
    };
    auto owner = std::make_unique<Owner>();
    // Moving the unique_ptr afterwards does not move the recorder, so the address subscribed here
    // stays valid.
    owner->subscription = messenger.Subscribe(owned.get(), &Recorder::OnPing);
    owner->recorder = std::move(owned);
    sc = messenger.Subscribe(&c, &Recorder::OnPing);
    // Frees B while A's call is still running. The delivery must go on with C and not touch B's
    // memory.
    a.onCall = [&] { owner.reset(); };

    messenger.RaiseEvent(PingEvent{});
    EXPECT_EQ(log, (std::vector<std::string>{"A", "C"}));
}

}  // namespace
}  // namespace Tarnel::EventSystem
