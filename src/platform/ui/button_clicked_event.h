#pragma once

#include <cstddef>
#include <functional>

#include "platform/reactive/observer_list.h"
#include "platform/reactive/subscription.h"
#include "platform/reactive/unit.h"

namespace Platform {

// The click listeners of a button: a multicast list whose entries end with their Subscription.
// Listeners run in the order they were added. A copied button starts with no listeners.
class ButtonClickedEvent {
public:
    ButtonClickedEvent() = default;
    ButtonClickedEvent(const ButtonClickedEvent& /*other*/) {}
    ButtonClickedEvent& operator=(const ButtonClickedEvent&) = delete;

    // Adds a listener for as long as the returned handle lives. Throws for an empty function.
    [[nodiscard]] Subscription AddListener(std::function<void()> listener);
    // Calls every listener.
    void Invoke() { _listeners.Notify(Unit{}); }
    std::size_t ListenerCount() const { return _listeners.Count(); }

private:
    ObserverList<Unit> _listeners;
};

}  // namespace Platform
