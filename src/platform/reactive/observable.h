#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "platform/reactive/subscription.h"

namespace Platform {

// A stream of values of type T that anyone may subscribe to. Subscribing does not change the stream,
// so it works through a const reference (the read-only view a model hands out).
template <typename T>
class IObservable {
public:
    using ValueType = T;
    using Observer = std::function<void(const T&)>;

    virtual ~IObservable() = default;

    // Calls `observer` with what the stream emits until the returned handle ends. Whether it also gets
    // a value at once depends on the stream (a value stream delivers its current value).
    [[nodiscard]] Subscription Subscribe(Observer observer) const {
        if (!observer) {
            throw std::invalid_argument("Subscribe: the observer is empty; pass a function to call");
        }
        return SubscribeCore(std::move(observer));
    }
    // Same, for a handler that does not need the value.
    template <std::invocable F>
    requires(!std::invocable<F, const T&>) [[nodiscard]] Subscription Subscribe(F handler) const {
        return SubscribeCore([handler = std::move(handler)](const T&) mutable { handler(); });
    }

protected:
    [[nodiscard]] virtual Subscription SubscribeCore(Observer observer) const = 0;
};

// An owned, type-erased stream: what the operators (Merge, Where, CombineLatest, ...) return. Move-only;
// it can be subscribed many times, and each subscription keeps its own state.
template <typename T>
class Observable final : public IObservable<T> {
public:
    explicit Observable(std::unique_ptr<IObservable<T>> implementation)
        : _implementation(std::move(implementation)) {
        if (!_implementation) {
            throw std::invalid_argument("Observable: the implementation is empty; pass a stream");
        }
    }
    Observable(Observable&&) noexcept = default;
    Observable& operator=(Observable&&) noexcept = default;
    Observable(const Observable&) = delete;
    Observable& operator=(const Observable&) = delete;

protected:
    Subscription SubscribeCore(typename IObservable<T>::Observer observer) const override {
        if (!_implementation) {
            throw std::logic_error(
                "Observable: subscribing to a moved-from stream; subscribe to its new owner");
        }
        return _implementation->Subscribe(std::move(observer));
    }

private:
    std::unique_ptr<IObservable<T>> _implementation;
};

namespace Detail {
template <typename T>
T ObservedTypeOf(const IObservable<T>*);
}  // namespace Detail

// The value type of anything that is an IObservable (a property, a subject, an operator's result).
template <typename S>
using ObservedType = decltype(Detail::ObservedTypeOf(std::declval<const std::remove_cvref_t<S>*>()));

}  // namespace Platform
