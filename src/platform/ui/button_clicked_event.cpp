/*
 * Adapts listeners without parameters to the observer list by wrapping each in a function that
 * drops the Unit it is sent.
 */
#include "platform/ui/button_clicked_event.h"

#include <stdexcept>
#include <utility>

namespace Platform {

Subscription ButtonClickedEvent::AddListener(std::function<void()> listener) {
    if (!listener) {
        throw std::invalid_argument(
            "ButtonClickedEvent::AddListener: the listener is empty; pass a function to call");
    }
    return _listeners.Add([listener = std::move(listener)](const Unit&) { listener(); });
}

}  // namespace Platform
