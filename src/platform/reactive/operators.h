/*
 * Builds streams lazily: each operator function wraps its sources in holders and returns an
 * observable that does nothing until it is subscribed to. Subscribing copies the stored callable
 * into a new heap node, whose Start subscribes to the sources with callbacks that capture the
 * node. From then on a value travels from the source's callback through the predicate, selector or
 * combiner into Emit, which calls the downstream observer. Disposing the returned handle runs the
 * other way: the node drops its upstream subscriptions through ReleaseUpstream and is then
 * deleted, at once or after a running emission.
 */
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/reactive/observable.h"
#include "platform/reactive/operator_node.h"
#include "platform/reactive/subscription.h"
#include "platform/reactive/unit.h"

// Operators that derive one stream from others. Each returns an owned Observable; every subscription to
// it subscribes to the sources anew and keeps its own state, so a value stream used as a source delivers
// its current value to each new subscriber. A source passed as an lvalue is borrowed and must outlive the
// returned Observable; an Observable passed by value is owned by it. Subscriptions survive their sources:
// once a source is gone they simply receive nothing more from it.
namespace Platform {

namespace Detail {

// Passes on the source's own value by reference, without a copy, when the predicate accepts it.
// The observable is only a recipe; the work happens in the node made for each subscriber.
template <typename T, typename Predicate>
class WhereObservable final : public IObservable<T> {
public:
    WhereObservable(SourceHolder<T> source, Predicate predicate)
        : _source(std::move(source)), _predicate(std::move(predicate)) {}

protected:
    Subscription SubscribeCore(typename IObservable<T>::Observer observer) const override {
        // The predicate is copied, not moved, because the same observable can be subscribed to
        // again, so it must be copyable. A mutable predicate such as a counter therefore starts
        // from its original state for each subscriber.
        return OperatorNode<T>::template Create<Node>(_source.Get(), _predicate, std::move(observer));
    }

private:
    class Node final : public OperatorNode<T> {
    public:
        Node(const IObservable<T>& source, Predicate predicate, typename IObservable<T>::Observer downstream)
            : OperatorNode<T>(std::move(downstream)), _source(&source), _predicate(std::move(predicate)) {}

    protected:
        void Start() override {
            // A value stream calls this lambda before Subscribe returns, while _upstream is still
            // empty, so the callback must not rely on that handle. Capturing this is sound because
            // the node sits on the heap and never moves.
            _upstream = _source->Subscribe([this](const T& value) {
                if (std::invoke(_predicate, value)) {
                    // Must stay the last use of the node in this callback: a subscriber that ends
                    // itself during Emit causes the node to be deleted before Emit returns.
                    this->Emit(value);
                }
            });
        }
        void ReleaseUpstream() noexcept override { _upstream.Dispose(); }

    private:
        // Read only by Start. Later emissions and the disposal do not go through it, so it may
        // dangle once the source is gone.
        const IObservable<T>* _source = nullptr;
        Predicate _predicate;
        // Declared after the predicate and so destroyed before it. If Start throws, Create
        // destroys the node, and this order ends the subscription while the callback's predicate
        // still exists.
        Subscription _upstream;
    };

    SourceHolder<T> _source;
    Predicate _predicate;
};

// Turns values of T into values of R. The node derives from the R flavour of OperatorNode, while
// its upstream callback takes T.
template <typename T, typename R, typename Selector>
class SelectObservable final : public IObservable<R> {
public:
    SelectObservable(SourceHolder<T> source, Selector selector)
        : _source(std::move(source)), _selector(std::move(selector)) {}

protected:
    Subscription SubscribeCore(typename IObservable<R>::Observer observer) const override {
        return OperatorNode<R>::template Create<Node>(_source.Get(), _selector, std::move(observer));
    }

private:
    class Node final : public OperatorNode<R> {
    public:
        Node(const IObservable<T>& source, Selector selector, typename IObservable<R>::Observer downstream)
            : OperatorNode<R>(std::move(downstream)), _source(&source), _selector(std::move(selector)) {}

    protected:
        void Start() override {
            // The selector runs once per value and per subscription, so two subscribers mean two
            // calls for one source value. A temporary result lives until Emit returns, which is
            // long enough for the observer but not for one that keeps the reference.
            _upstream =
                _source->Subscribe([this](const T& value) { this->Emit(std::invoke(_selector, value)); });
        }
        void ReleaseUpstream() noexcept override { _upstream.Dispose(); }

    private:
        const IObservable<T>* _source = nullptr;
        Selector _selector;
        Subscription _upstream;
    };

    SourceHolder<T> _source;
    Selector _selector;
};

// Funnels N sources of one type into one observer. N is fixed at compile time, so the node keeps
// its handles in an array without further allocation.
template <typename T, std::size_t N>
class MergeObservable final : public IObservable<T> {
public:
    explicit MergeObservable(std::array<SourceHolder<T>, N> sources) : _sources(std::move(sources)) {}

protected:
    Subscription SubscribeCore(typename IObservable<T>::Observer observer) const override {
        // The node gets plain pointers because the holders stay with the observable, which may own
        // some of the sources and serve further subscribers.
        std::array<const IObservable<T>*, N> sources{};
        for (std::size_t i = 0; i < N; ++i) {
            sources[i] = &_sources[i].Get();
        }
        return OperatorNode<T>::template Create<Node>(sources, std::move(observer));
    }

private:
    class Node final : public OperatorNode<T> {
    public:
        Node(std::array<const IObservable<T>*, N> sources, typename IObservable<T>::Observer downstream)
            : OperatorNode<T>(std::move(downstream)), _sources(sources) {}

    protected:
        void Start() override {
            // Each source gets its own subscription, so a stream passed twice delivers every value
            // twice. With properties holding 1 and 2, the subscriber receives 1 during the first
            // pass and 2 during the second, before it has its handle.
            for (std::size_t i = 0; i < N; ++i) {
                _upstream[i] = _sources[i]->Subscribe([this](const T& value) { this->Emit(value); });
            }
        }
        void ReleaseUpstream() noexcept override {
            for (Subscription& upstream : _upstream) {
                upstream.Dispose();
            }
        }

    private:
        std::array<const IObservable<T>*, N> _sources{};
        std::array<Subscription, N> _upstream;
    };

    std::array<SourceHolder<T>, N> _sources;
};

// Remembers the last value of each side and combines them on every emission. With properties
// holding 2 and 3 and an adding combiner, subscribing to the first stores 2 and emits nothing,
// subscribing to the second emits 5, and setting the first to 4 then emits 7. If both sides are
// the same stream, one change gives two results, one of which pairs the new value with the old.
template <typename A, typename B, typename R, typename Combiner>
class CombineLatestObservable final : public IObservable<R> {
public:
    CombineLatestObservable(SourceHolder<A> first, SourceHolder<B> second, Combiner combiner)
        : _first(std::move(first)), _second(std::move(second)), _combiner(std::move(combiner)) {}

protected:
    Subscription SubscribeCore(typename IObservable<R>::Observer observer) const override {
        return OperatorNode<R>::template Create<Node>(_first.Get(), _second.Get(), _combiner,
                                                      std::move(observer));
    }

private:
    class Node final : public OperatorNode<R> {
    public:
        Node(const IObservable<A>& first, const IObservable<B>& second, Combiner combiner,
             typename IObservable<R>::Observer downstream)
            : OperatorNode<R>(std::move(downstream)),
              _first(&first),
              _second(&second),
              _combiner(std::move(combiner)) {}

    protected:
        void Start() override {
            _firstUpstream = _first->Subscribe([this](const A& value) {
                // Copied because the other side may emit long after this reference has expired. It
                // is stored before the check so that the combiner sees the new value.
                _latestFirst = value;
                EmitIfComplete();
            });
            _secondUpstream = _second->Subscribe([this](const B& value) {
                _latestSecond = value;
                EmitIfComplete();
            });
        }
        void ReleaseUpstream() noexcept override {
            _firstUpstream.Dispose();
            _secondUpstream.Dispose();
        }

    private:
        void EmitIfComplete() {
            // The optionals tell "nothing yet" apart from a real value such as 0, and spare both
            // types a default constructor.
            if (_latestFirst.has_value() && _latestSecond.has_value()) {
                this->Emit(std::invoke(_combiner, *_latestFirst, *_latestSecond));
            }
        }

        const IObservable<A>* _first = nullptr;
        const IObservable<B>* _second = nullptr;
        Combiner _combiner;
        std::optional<A> _latestFirst;
        std::optional<B> _latestSecond;
        Subscription _firstUpstream;
        Subscription _secondUpstream;
    };

    SourceHolder<A> _first;
    SourceHolder<B> _second;
    Combiner _combiner;
};

}  // namespace Detail

// The values of `source` for which `predicate(value)` holds.
template <typename S, typename Predicate>
[[nodiscard]] Observable<ObservedType<S>> Where(S&& source, Predicate predicate) {
    using T = ObservedType<S>;
    // Tested as a non-const lvalue, which is how the node calls its stored copy, so mutable
    // lambdas are accepted.
    static_assert(std::is_invocable_r_v<bool, Predicate&, const T&>,
                  "Where: the predicate must take the value");
    return Observable<T>(std::make_unique<Detail::WhereObservable<T, Predicate>>(
        Detail::MakeSource(std::forward<S>(source)), std::move(predicate)));
}

// `selector(value)` for every value of `source`.
template <typename S, typename Selector>
[[nodiscard]] auto Select(S&& source, Selector selector) {
    using T = ObservedType<S>;
    using R = std::remove_cvref_t<std::invoke_result_t<Selector&, const T&>>;
    // R has references and const stripped, so a selector returning const std::string& gives an
    // Observable<std::string>.
    return Observable<R>(std::make_unique<Detail::SelectObservable<T, R, Selector>>(
        Detail::MakeSource(std::forward<S>(source)), std::move(selector)));
}

// A Unit for every value of `source`: lets streams of different types be merged.
template <typename S>
[[nodiscard]] Observable<Unit> AsUnit(S&& source) {
    return Select(std::forward<S>(source), [](const ObservedType<S>&) { return Unit{}; });
}

// Every value of every source, as it comes. Sources are subscribed in argument order, so value
// streams deliver their current values in that order.
template <typename S, typename... Rest>
[[nodiscard]] Observable<ObservedType<S>> Merge(S&& first, Rest&&... rest) {
    using T = ObservedType<S>;
    static_assert(sizeof...(Rest) >= 1, "Merge: pass at least two streams");
    // The match is exact: an int stream and a long stream are rejected, not converted.
    static_assert((std::is_same_v<ObservedType<Rest>, T> && ...),
                  "Merge: every stream must carry the same type; convert them first (AsUnit, Select)");
    constexpr std::size_t N = sizeof...(Rest) + 1;
    // The holders have no default constructor, so the array is filled in its initializer. Braces
    // evaluate left to right, which keeps the argument order that the node later subscribes in.
    std::array<Detail::SourceHolder<T>, N> sources{Detail::MakeSource(std::forward<S>(first)),
                                                   Detail::MakeSource(std::forward<Rest>(rest))...};
    return Observable<T>(std::make_unique<Detail::MergeObservable<T, N>>(std::move(sources)));
}

// `combiner(latestFirst, latestSecond)` whenever either side emits, once both have emitted at least once.
template <typename SA, typename SB, typename Combiner>
[[nodiscard]] auto CombineLatest(SA&& first, SB&& second, Combiner combiner) {
    using A = ObservedType<SA>;
    using B = ObservedType<SB>;
    using R = std::remove_cvref_t<std::invoke_result_t<Combiner&, const A&, const B&>>;
    return Observable<R>(std::make_unique<Detail::CombineLatestObservable<A, B, R, Combiner>>(
        Detail::MakeSource(std::forward<SA>(first)), Detail::MakeSource(std::forward<SB>(second)),
        std::move(combiner)));
}

}  // namespace Platform
