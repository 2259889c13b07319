/*
 * Keeps a handler node and its subscription pointing at each other, and repairs the node's back
 * pointer whenever the subscription moves.
 */
#include "toolkit/event_system/event_subscription.h"

#include "toolkit/event_system/handler_list.h"

namespace Tarnel::EventSystem {

EventSubscription::EventSubscription(Detail::HandlerNode* node) : _node(node) {
    _node->subscription = this;
}

EventSubscription::EventSubscription(EventSubscription&& other) noexcept : _node(other._node) {
    // Leaves `other` empty, so its destructor does not remove the handler taken over here.
    other._node = nullptr;
    if (_node != nullptr) {
        _node->subscription = this;
    }
}

EventSubscription& EventSubscription::operator=(EventSubscription&& other) noexcept {
    if (this != &other) {
        // Must precede the overwrite, or the old handler would stay subscribed.
        Dispose();
        _node = other._node;
        other._node = nullptr;
        if (_node != nullptr) {
            _node->subscription = this;
        }
    }
    return *this;
}

void EventSubscription::Dispose() {
    if (_node != nullptr) {
        _node->list->Remove(_node);  // clears _node
    }
}

}  // namespace Tarnel::EventSystem
