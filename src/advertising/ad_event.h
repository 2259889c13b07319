#pragma once

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/reactive/observer_list.h"
#include "platform/reactive/subscription.h"

namespace Advertising {

// A multicast event of the advertising code: handlers take the event's arguments and stay subscribed
// for as long as the returned Subscription lives. Handlers run synchronously, in subscription order;
// raising with no handler does nothing. Subscribing works through a const reference (what an interface
// hands out); only the owner raises. Game thread only.
template <class... Args>
class AdEvent {
public:
    using Arguments = std::tuple<std::decay_t<Args>...>;

    AdEvent() = default;
    AdEvent(const AdEvent&) = delete;
    AdEvent& operator=(const AdEvent&) = delete;

    using Handler = std::function<void(const std::decay_t<Args>&...)>;

    // Adds `handler` until the returned handle ends. Throws std::invalid_argument for an empty one.
    [[nodiscard]] Platform::Subscription Subscribe(Handler handler) const {
        if (!handler) {
            throw std::invalid_argument("AdEvent: the handler is empty; pass a function to call");
        }
        return _handlers.Add(
            [handler = std::move(handler)](const Arguments& arguments) { std::apply(handler, arguments); });
    }

    // Calls every handler subscribed now with the arguments.
    void Raise(const std::decay_t<Args>&... arguments) { _handlers.Notify(Arguments(arguments...)); }

    std::size_t HandlerCount() const { return _handlers.Count(); }

private:
    mutable Platform::ObserverList<Arguments> _handlers;
};

}  // namespace Advertising
