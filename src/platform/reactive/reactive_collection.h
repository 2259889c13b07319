#pragma once

#include <cstddef>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/reactive/observable.h"
#include "platform/reactive/subject.h"
#include "platform/reactive/unit.h"

namespace Platform {

template <typename T>
struct CollectionAddEvent {
    std::size_t Index = 0;
    T Value{};
};

template <typename T>
struct CollectionRemoveEvent {
    std::size_t Index = 0;
    T Value{};
};

template <typename T>
struct CollectionReplaceEvent {
    std::size_t Index = 0;
    T OldValue{};
    T NewValue{};
};

// Read-only view of an observable list: its elements and the streams of its changes. The change streams
// keep no history.
template <typename T>
class IReadOnlyReactiveCollection {
public:
    class ConstIterator;

    virtual ~IReadOnlyReactiveCollection() = default;

    [[nodiscard]] virtual std::size_t Count() const = 0;
    // The element at `index`; throws std::out_of_range past the end.
    [[nodiscard]] virtual const T& At(std::size_t index) const = 0;
    [[nodiscard]] const T& operator[](std::size_t index) const { return At(index); }

    [[nodiscard]] ConstIterator begin() const { return ConstIterator(this, 0); }
    [[nodiscard]] ConstIterator end() const { return ConstIterator(this, Count()); }

    // (index, value) of each element added.
    [[nodiscard]] virtual const IObservable<CollectionAddEvent<T>>& ObserveAdd() const = 0;
    // (index, value) of each element removed, at the index it had.
    [[nodiscard]] virtual const IObservable<CollectionRemoveEvent<T>>& ObserveRemove() const = 0;
    // (index, old, new) of every element assignment, also when the new element equals the old one.
    [[nodiscard]] virtual const IObservable<CollectionReplaceEvent<T>>& ObserveReplace() const = 0;
    // Emitted when the collection was cleared.
    [[nodiscard]] virtual const IObservable<Unit>& ObserveReset() const = 0;
    // The new count, whenever an addition, removal or clearing changed it.
    [[nodiscard]] virtual const IObservable<std::size_t>& ObserveCountChanged() const = 0;
};

// Walks a collection by index, so it stays well defined however the collection stores its elements.
template <typename T>
class IReadOnlyReactiveCollection<T>::ConstIterator {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = const T&;

    ConstIterator() = default;
    ConstIterator(const IReadOnlyReactiveCollection* collection, std::size_t index)
        : _collection(collection), _index(index) {}

    reference operator*() const { return _collection->At(_index); }
    pointer operator->() const { return &_collection->At(_index); }
    ConstIterator& operator++() {
        ++_index;
        return *this;
    }
    ConstIterator operator++(int) {
        ConstIterator previous = *this;
        ++_index;
        return previous;
    }
    friend bool operator==(const ConstIterator& a, const ConstIterator& b) {
        return a._collection == b._collection && a._index == b._index;
    }

private:
    const IReadOnlyReactiveCollection* _collection = nullptr;
    std::size_t _index = 0;
};

// An observable list. Every change is announced on its stream after the list has changed, so a
// subscriber already sees the new contents. Changing the list from inside a notification is allowed;
// destroying it from inside one is not (an addition still has its count to announce).
template <typename T>
class ReactiveCollection final : public IReadOnlyReactiveCollection<T> {
public:
    explicit ReactiveCollection(std::vector<T> initial = {}) : _items(std::move(initial)) {}
    ReactiveCollection(const ReactiveCollection&) = delete;
    ReactiveCollection& operator=(const ReactiveCollection&) = delete;

    [[nodiscard]] std::size_t Count() const override { return _items.size(); }
    [[nodiscard]] const T& At(std::size_t index) const override {
        CheckIndex(index, "At");
        return _items[index];
    }

    // Appends `value`; notifies the addition, then the count.
    void Add(T value) {
        _items.push_back(std::move(value));
        const std::size_t index = _items.size() - 1;
        _add.OnNext(CollectionAddEvent<T>{index, _items[index]});
        _countChanged.OnNext(_items.size());
    }

    // Removes the element at `index`; notifies the removal, then the count. Throws past the end.
    void RemoveAt(std::size_t index) {
        CheckIndex(index, "RemoveAt");
        CollectionRemoveEvent<T> removed{index, std::move(_items[index])};
        _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(index));
        _remove.OnNext(removed);
        _countChanged.OnNext(_items.size());
    }

    // Removes the first element equal to `value`; false when there is none.
    bool Remove(const T& value) {
        for (std::size_t i = 0; i < _items.size(); ++i) {
            if (_items[i] == value) {
                RemoveAt(i);
                return true;
            }
        }
        return false;
    }

    // Assigns the element at `index` and notifies (index, old, new), even when they are equal.
    // Throws past the end.
    void Set(std::size_t index, T value) {
        CheckIndex(index, "Set");
        CollectionReplaceEvent<T> replaced{index, std::move(_items[index]), value};
        _items[index] = std::move(value);
        _replace.OnNext(replaced);
    }

    // Removes every element; notifies the reset, then the count if it changed.
    void Clear() {
        const bool hadItems = !_items.empty();
        _items.clear();
        _reset.OnNext();
        if (hadItems) {
            _countChanged.OnNext(0);
        }
    }

    [[nodiscard]] const IObservable<CollectionAddEvent<T>>& ObserveAdd() const override { return _add; }
    [[nodiscard]] const IObservable<CollectionRemoveEvent<T>>& ObserveRemove() const override {
        return _remove;
    }
    [[nodiscard]] const IObservable<CollectionReplaceEvent<T>>& ObserveReplace() const override {
        return _replace;
    }
    [[nodiscard]] const IObservable<Unit>& ObserveReset() const override { return _reset; }
    [[nodiscard]] const IObservable<std::size_t>& ObserveCountChanged() const override {
        return _countChanged;
    }

private:
    void CheckIndex(std::size_t index, const char* operation) const {
        if (index >= _items.size()) {
            throw std::out_of_range(std::string("ReactiveCollection::") + operation + ": index " +
                                    std::to_string(index) + " is past the end (count " +
                                    std::to_string(_items.size()) + "); check Count() first");
        }
    }

    std::vector<T> _items;
    Subject<CollectionAddEvent<T>> _add;
    Subject<CollectionRemoveEvent<T>> _remove;
    Subject<CollectionReplaceEvent<T>> _replace;
    Subject<Unit> _reset;
    Subject<std::size_t> _countChanged;
};

}  // namespace Platform
