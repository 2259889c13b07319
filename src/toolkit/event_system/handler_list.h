#pragma once

#include "toolkit/event_system/event_handler.h"
#include "toolkit/event_system/event_subscription.h"

namespace Tarnel::EventSystem::Detail {

// One entry of a handler list. A removed entry keeps its `next` as it was at removal, so a delivery
// standing on it can walk on; it is freed once no delivery of its list is running.
struct HandlerNode {
    AnyEventHandler handler;
    HandlerNode* previous = nullptr;
    HandlerNode* next = nullptr;
    HandlerNode* nextRemoved = nullptr;
    HandlerList* list = nullptr;
    EventSubscription* subscription = nullptr;
    bool removed = false;
};

// The doubly linked handler list of one event type. Delivery walks it in place and allocates nothing;
// handlers may subscribe and unsubscribe (themselves or others) while it runs.
class HandlerList {
public:
    HandlerList() = default;
    HandlerList(const HandlerList&) = delete;
    HandlerList& operator=(const HandlerList&) = delete;
    // Frees every entry and leaves their subscriptions empty. Must not run during a delivery of this list.
    ~HandlerList();

    // Appends the handler (or puts it first); an empty subscription if an equal handler is already there.
    EventSubscription Add(const AnyEventHandler& handler, bool atFront);
    // Removes the first entry equal to `handler`; whether there was one.
    bool Remove(const AnyEventHandler& handler);
    void Remove(HandlerNode* node);
    // Calls the handlers in list order with one event record.
    void Raise(const void* eventData);

    bool IsEmpty() const { return _first == nullptr; }

private:
    class Delivery;

    HandlerNode* Find(const AnyEventHandler& handler) const;
    void FreeRemoved();

    HandlerNode* _first = nullptr;
    HandlerNode* _last = nullptr;
    HandlerNode* _removed = nullptr;  // removed during a delivery, freed when the outermost one ends
    int _deliveryDepth = 0;
};

}  // namespace Tarnel::EventSystem::Detail
