#pragma once

#include <functional>
#include <stdexcept>
#include <tuple>
#include <utility>

#include "platform/reactive/observer_list.h"
#include "platform/reactive/subscription.h"

namespace Game::Ui {

// A multicast event of a cell: subscribers are called in subscription order with the arguments of each
// raise, for as long as their Subscription lives. Raising with no subscriber does nothing. A copy of the
// owner starts with no subscribers.
template <class... Args>
class ItemCellEvent {
public:
    using Handler = std::function<void(Args...)>;

    ItemCellEvent() = default;
    ItemCellEvent(const ItemCellEvent&) = delete;
    ItemCellEvent& operator=(const ItemCellEvent&) = delete;

    // Adds `handler` until the returned subscription ends. Throws std::invalid_argument for an empty one.
    [[nodiscard]] Platform::Subscription Subscribe(Handler handler) {
        if (!handler) {
            throw std::invalid_argument("ItemCellEvent: the handler is empty; pass a function to call");
        }
        return _subscribers.Add([handler = std::move(handler)](const std::tuple<Args...>& arguments) {
            std::apply(handler, arguments);
        });
    }

    // Calls every subscriber present now.
    void Raise(Args... arguments) {
        _subscribers.Notify(std::tuple<Args...>(std::forward<Args>(arguments)...));
    }

    std::size_t SubscriberCount() const { return _subscribers.Count(); }

private:
    Platform::ObserverList<std::tuple<Args...>> _subscribers;
};

}  // namespace Game::Ui
