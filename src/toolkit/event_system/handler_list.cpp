/*
 * Keeps a doubly linked list of handlers that may change while it is being walked. Raise holds a
 * Delivery for its walk, which keeps `_deliveryDepth` above zero; meanwhile Remove unlinks an
 * entry but parks it on `_removed` instead of deleting it. When the outermost Delivery ends,
 * FreeRemoved deletes what was parked. Add refuses duplicates through Find, a linear search that
 * removal by handler also uses.
 */
#include "toolkit/event_system/handler_list.h"

namespace Tarnel::EventSystem::Detail {

// Counts nested deliveries, so that entries removed meanwhile outlive every walk that may stand on them,
// also when a handler throws.
class HandlerList::Delivery {
public:
    explicit Delivery(HandlerList& list) : _list(list) { ++_list._deliveryDepth; }
    Delivery(const Delivery&) = delete;
    Delivery& operator=(const Delivery&) = delete;
    ~Delivery() {
        // A nested raise only brings the depth from 2 to 1, leaving parked entries to the outer
        // walk.
        if (--_list._deliveryDepth == 0) {
            _list.FreeRemoved();
        }
    }

private:
    HandlerList& _list;
};

HandlerList::~HandlerList() {
    HandlerNode* node = _first;
    while (node != nullptr) {
        HandlerNode* next = node->next;
        // A subscription may outlive the list, so its pointer to the entry is cleared before the
        // entry is freed.
        if (node->subscription != nullptr) {
            node->subscription->_node = nullptr;
        }
        delete node;
        node = next;
    }
    FreeRemoved();
}

EventSubscription HandlerList::Add(const AnyEventHandler& handler, bool atFront) {
    if (Find(handler) != nullptr) {
        return EventSubscription();
    }
    auto* node = new HandlerNode{};
    node->handler = handler;
    node->list = this;
    if (_first == nullptr) {
        _first = node;
        _last = node;
    } else if (atFront) {
        node->next = _first;
        _first->previous = node;
        _first = node;
    } else {
        node->previous = _last;
        _last->next = node;
        _last = node;
    }
    return EventSubscription(node);
}

bool HandlerList::Remove(const AnyEventHandler& handler) {
    HandlerNode* node = Find(handler);
    if (node == nullptr) {
        return false;
    }
    Remove(node);
    return true;
}

void HandlerList::Remove(HandlerNode* node) {
    // A second removal would relink neighbours through outdated pointers and park the entry twice.
    if (node->removed) {
        return;
    }
    if (node->previous != nullptr) {
        node->previous->next = node->next;
    } else {
        _first = node->next;
    }
    if (node->next != nullptr) {
        node->next->previous = node->previous;
    } else {
        _last = node->previous;
    }
    node->removed = true;
    if (node->subscription != nullptr) {
        node->subscription->_node = nullptr;
        node->subscription = nullptr;
    }
    if (_deliveryDepth > 0) {
        // Chained through `nextRemoved`, since `next` must stay intact for a walk standing here.
        node->nextRemoved = _removed;
        _removed = node;
    } else {
        delete node;
    }
}

void HandlerList::Raise(const void* eventData) {
    HandlerNode* node = _first;
    HandlerNode* const last = _last;
    if (node == nullptr) {
        return;
    }
    Delivery delivery(*this);
    while (node != nullptr) {
        HandlerNode* const successor = node->next;
        node->handler.Invoke(eventData);
        // Tested after the call, so a handler appended by the last entry's own call waits for the
        // next raise.
        if (node == last) {
            break;
        }
        // A live entry's successor is live; a removed one goes on from the successor it had before its
        // call, passing over entries removed since (their `next` still leads on down the old chain).
        node = node->removed ? successor : node->next;
        // In a list A, B, C, if A's call removes A and B, `successor` is B, whose kept `next`
        // leads to C.
        while (node != nullptr && node->removed) {
            node = node->next;
        }
    }
}

HandlerNode* HandlerList::Find(const AnyEventHandler& handler) const {
    for (HandlerNode* node = _first; node != nullptr; node = node->next) {
        if (node->handler == handler) {
            return node;
        }
    }
    return nullptr;
}

void HandlerList::FreeRemoved() {
    while (_removed != nullptr) {
        HandlerNode* next = _removed->nextRemoved;
        delete _removed;
        _removed = next;
    }
}

}  // namespace Tarnel::EventSystem::Detail
