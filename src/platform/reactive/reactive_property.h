#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

#include "platform/reactive/observable.h"
#include "platform/reactive/observer_list.h"

namespace Platform {

// Read-only view of an observable value: a subscriber receives the current value at once, then every
// change. Models expose their state as this.
template <typename T>
class IReadOnlyReactiveProperty : public IObservable<T> {
public:
    // The current value.
    [[nodiscard]] virtual const T& Value() const = 0;
};

// An observable value. Assigning a value that `Equal` finds equal to the current one notifies nobody;
// `Equal` decides what "equal" means (ingredients compare by id, not by address).
template <typename T, typename Equal = std::equal_to<T>>
class ReactiveProperty final : public IReadOnlyReactiveProperty<T> {
public:
    explicit ReactiveProperty(T initial = T{}, Equal equal = Equal{})
        : _value(std::move(initial)), _equal(std::move(equal)) {}
    ReactiveProperty(const ReactiveProperty&) = delete;
    ReactiveProperty& operator=(const ReactiveProperty&) = delete;

    [[nodiscard]] const T& Value() const override { return _value; }

    // Stores `value` and notifies the subscribers in subscription order, unless it equals the current
    // value. Setting the value from inside a notification is allowed: the subscribers still waiting for
    // the superseded value are not called with it, since the newer one has already reached them.
    void SetValue(T value) {
        if (_equal(_value, value)) {
            return;
        }
        _value = std::move(value);
        const std::uint64_t version = ++_version;
        _observers.NotifyWhile(_value, [this, version] { return _version == version; });
    }

    // Number of active subscriptions.
    [[nodiscard]] std::size_t SubscriberCount() const noexcept { return _observers.Count(); }

protected:
    Subscription SubscribeCore(typename IObservable<T>::Observer observer) const override {
        return _observers.AddAndCall(std::move(observer), _value);
    }

private:
    T _value;
    [[no_unique_address]] Equal _equal;
    std::uint64_t _version = 0;
    mutable ObserverList<T> _observers;
};

}  // namespace Platform
