#pragma once

#include <concepts>
#include <cstddef>

#include "platform/reactive/observable.h"
#include "platform/reactive/observer_list.h"
#include "platform/reactive/unit.h"

namespace Platform {

// An event stream without history: subscribers receive only what is emitted after they subscribed.
// Owners emit with OnNext and hand out the stream as `const IObservable<T>&`.
template <typename T>
class Subject final : public IObservable<T> {
public:
    Subject() = default;
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;

    // Delivers `value` to every current subscriber, in subscription order. An emission from inside a
    // subscriber is delivered completely before the outer one continues.
    void OnNext(const T& value) { _observers.Notify(value); }
    // Emits on a stream that carries no payload.
    void OnNext() requires std::same_as<T, Unit> { _observers.Notify(Unit{}); }

    // Number of active subscriptions.
    [[nodiscard]] std::size_t SubscriberCount() const noexcept { return _observers.Count(); }

protected:
    Subscription SubscribeCore(typename IObservable<T>::Observer observer) const override {
        return _observers.Add(std::move(observer));
    }

private:
    mutable ObserverList<T> _observers;
};

}  // namespace Platform
