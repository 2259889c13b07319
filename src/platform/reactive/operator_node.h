#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "platform/reactive/observable.h"
#include "platform/reactive/subscription.h"

namespace Platform::Detail {

// The state of one subscription to a derived stream: it holds the upstream subscriptions and the
// downstream observer, and is owned by the downstream handle (it is that handle's host). It may be
// disposed from inside its own emission (a subscriber ending itself); then it is deleted once the
// emission has unwound, so the running observer keeps its storage.
template <typename T>
class OperatorNode : public ISubscriptionHost {
public:
    explicit OperatorNode(typename IObservable<T>::Observer downstream)
        : _downstream(std::move(downstream)) {}
    OperatorNode(const OperatorNode&) = delete;
    OperatorNode& operator=(const OperatorNode&) = delete;

    void Unsubscribe(void*) noexcept override {
        _disposed = true;
        ReleaseUpstream();
        if (_emitting == 0) {
            delete this;
        }
    }
    void Rebind(void*, Subscription*) noexcept override {}

    // Subscribes upstream and hands the node over to a handle. Upstream value streams may emit during
    // Start, before the caller holds the handle.
    template <typename Node, typename... Args>
    static Subscription Create(Args&&... args) {
        auto node = std::make_unique<Node>(std::forward<Args>(args)...);
        static_cast<OperatorNode&>(*node).Start();
        Node* raw = node.release();
        return Subscription(*raw, nullptr);
    }

protected:
    virtual ~OperatorNode() = default;
    virtual void Start() = 0;
    virtual void ReleaseUpstream() noexcept = 0;

    // Forwards one value downstream; the node must not be touched after this returns.
    void Emit(const T& value) {
        if (_disposed) {
            return;
        }
        ++_emitting;
        EmitScope scope(*this);
        _downstream(value);
    }

private:
    class EmitScope {
    public:
        explicit EmitScope(OperatorNode& node) : _node(node) {}
        EmitScope(const EmitScope&) = delete;
        EmitScope& operator=(const EmitScope&) = delete;
        ~EmitScope() {
            if (--_node._emitting == 0 && _node._disposed) {
                delete &_node;
            }
        }

    private:
        OperatorNode& _node;
    };

    typename IObservable<T>::Observer _downstream;
    std::size_t _emitting = 0;
    bool _disposed = false;
};

// Where a derived stream reads from: a stream owned by it (an operator's result passed by value) or one
// that lives elsewhere and must outlive the derived stream (not its subscriptions).
template <typename T>
class SourceHolder {
public:
    explicit SourceHolder(const IObservable<T>& borrowed) : _borrowed(&borrowed) {}
    explicit SourceHolder(Observable<T>&& owned) : _owned(std::move(owned)) {}

    [[nodiscard]] const IObservable<T>& Get() const { return _owned ? *_owned : *_borrowed; }

private:
    const IObservable<T>* _borrowed = nullptr;
    std::optional<Observable<T>> _owned;
};

template <typename S>
SourceHolder<ObservedType<S>> MakeSource(S&& source) {
    using T = ObservedType<S>;
    if constexpr (std::is_same_v<std::remove_cvref_t<S>, Observable<T>> && !std::is_lvalue_reference_v<S>) {
        return SourceHolder<T>(std::move(source));
    } else {
        static_assert(std::is_lvalue_reference_v<S>,
                      "A temporary source would be gone before anyone subscribes: keep the property or "
                      "subject in a variable, or pass an operator's Observable by value");
        return SourceHolder<T>(static_cast<const IObservable<T>&>(source));
    }
}

}  // namespace Platform::Detail
