#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "toolkit/event_system/event_handler.h"
#include "toolkit/event_system/event_subscription.h"
#include "toolkit/event_system/event_type_index.h"
#include "toolkit/event_system/handler_list.h"

namespace Tarnel::EventSystem {

// A typed publish-subscribe hub for events derived from TEventBase. A raised record reaches the handlers
// subscribed for exactly the event type named at the call (its static type), synchronously and in list
// order; a handler that throws ends the delivery and the exception reaches the raiser. Game thread only.
// Derive from it to give a messenger its own type (a level messenger, a UI messenger).
//
//   _recipeUsed = _messenger.Subscribe(this, &QuestManager::OnRecipeUsed);  // EventSubscription member
//   _messenger.RaiseEvent(RecipeUsedEvent{recipe});
//
// A messenger must outlive every delivery it runs (do not destroy it from one of its own handlers);
// subscriptions may outlive it and then read empty.
template <class TEventBase>
class Messenger {
public:
    using EventSubscription = ::Tarnel::EventSystem::EventSubscription;

    Messenger() = default;
    Messenger(const Messenger&) = delete;
    Messenger& operator=(const Messenger&) = delete;
    virtual ~Messenger() = default;

    // Subscribes `handler` for TEventType, at the front of the list if `highPriority`, else at the end.
    // Returns an empty subscription, changing nothing, if an equal handler is already subscribed for it.
    // Throws std::invalid_argument for an empty handler.
    template <class TEventType>
    [[nodiscard]] EventSubscription Subscribe(EventHandler<TEventType> handler, bool highPriority = false) {
        static_assert(std::is_base_of_v<TEventBase, TEventType>,
                      "the event type is not one of this messenger's");
        if (handler.IsEmpty()) {
            throw std::invalid_argument("Messenger: the handler is empty; pass an object and its method");
        }
        return ListFor<TEventType>().Add(handler, highPriority);
    }

    // Subscribes `target`'s `method`, a `void (C::*)(const TEventType&)`; the event type comes from it.
    template <class TTarget, class TMethod>
    requires Detail::MethodTraits<TMethod>::IS_HANDLER [[nodiscard]] EventSubscription Subscribe(
        TTarget* target, TMethod method, bool highPriority = false) {
        using EventType = typename Detail::MethodTraits<TMethod>::Event;
        return Subscribe<EventType>(EventHandler<EventType>(target, method), highPriority);
    }

    // Delivers one record to the handlers subscribed for TEventType; nothing happens if there are none.
    template <class TEventType>
    void RaiseEvent(const TEventType& eventData) {
        static_assert(std::is_base_of_v<TEventBase, TEventType>,
                      "the event type is not one of this messenger's");
        if (Detail::HandlerList* list = FindList<TEventType>()) {
            list->Raise(&eventData);
        }
    }

    // Removes the handler equal to `handler` from TEventType's list, if it is there; its subscription
    // then reads empty.
    template <class TEventType>
    void Unsubscribe(const EventHandler<TEventType>& handler) {
        if (Detail::HandlerList* list = FindList<TEventType>()) {
            list->Remove(handler);
        }
    }

    template <class TTarget, class TMethod>
    requires Detail::MethodTraits<TMethod>::IS_HANDLER void Unsubscribe(TTarget* target, TMethod method) {
        using EventType = typename Detail::MethodTraits<TMethod>::Event;
        Unsubscribe<EventType>(EventHandler<EventType>(target, method));
    }

private:
    template <class TEventType>
    Detail::HandlerList* FindList() const {
        const std::size_t index = Detail::EventTypeIndex<TEventBase>::template Of<TEventType>();
        return index < _subscriptions.size() ? _subscriptions[index].get() : nullptr;
    }

    // A type's list is made at its first subscription and kept, even when it empties.
    template <class TEventType>
    Detail::HandlerList& ListFor() {
        const std::size_t index = Detail::EventTypeIndex<TEventBase>::template Of<TEventType>();
        if (index >= _subscriptions.size()) {
            _subscriptions.resize(index + 1);
        }
        if (_subscriptions[index] == nullptr) {
            _subscriptions[index] = std::make_unique<Detail::HandlerList>();
        }
        return *_subscriptions[index];
    }

    // Indexed by EventTypeIndex<TEventBase>; null where nobody ever subscribed.
    std::vector<std::unique_ptr<Detail::HandlerList>> _subscriptions;
};

}  // namespace Tarnel::EventSystem
