#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/reactive/subscription.h"

namespace Platform {

// The subscriber list behind every stream: callbacks run in subscription order, and the list may change
// while it notifies. A subscriber removed during a notification before its turn is not called; one added
// during a notification is not called by it (but is by notifications nested inside it); the list may even
// be destroyed by one of its own callbacks. Notifying never allocates.
template <typename T>
class ObserverList final : public ISubscriptionHost {
public:
    using Callback = std::function<void(const T&)>;

    ObserverList() = default;
    ObserverList(const ObserverList&) = delete;
    ObserverList& operator=(const ObserverList&) = delete;
    ~ObserverList();

    // Appends a subscriber; it stays until the returned handle ends or the list is destroyed.
    [[nodiscard]] Subscription Add(Callback callback);
    // Appends a subscriber and calls it once with `value` (a value stream's "current value at once").
    [[nodiscard]] Subscription AddAndCall(Callback callback, const T& value);

    // Calls every subscriber present now with `value`.
    void Notify(const T& value) {
        NotifyWhile(value, [] { return true; });
    }
    // As Notify, but stops early as soon as `keepGoing()` turns false after a callback.
    template <typename KeepGoing>
    void NotifyWhile(const T& value, KeepGoing&& keepGoing);

    // Number of subscribers that have not ended.
    [[nodiscard]] std::size_t Count() const noexcept { return _entries.size() - _deadCount; }

    void Unsubscribe(void* token) noexcept override;
    void Rebind(void* token, Subscription* handle) noexcept override;

private:
    struct Entry {
        Callback callback;
        Subscription* handle = nullptr;
        bool alive = true;
    };
    using Entries = std::vector<std::unique_ptr<Entry>>;

    // One per notification in progress, innermost first. If the list dies mid-notification, its entries
    // move to the outermost frame, so the callback that is running keeps its storage until it returns.
    struct Frame {
        Frame* outer = nullptr;
        bool listDestroyed = false;
        Entries orphans;
    };

    class FrameScope {
    public:
        explicit FrameScope(ObserverList& list) : _list(list) {
            _frame.outer = list._innermost;
            list._innermost = &_frame;
        }
        FrameScope(const FrameScope&) = delete;
        FrameScope& operator=(const FrameScope&) = delete;
        ~FrameScope() {
            if (!_frame.listDestroyed) {
                _list._innermost = _frame.outer;
                if (_list._innermost == nullptr && _list._deadCount > 0) {
                    _list.Compact();
                }
            }
        }
        [[nodiscard]] bool ListDestroyed() const noexcept { return _frame.listDestroyed; }

    private:
        ObserverList& _list;
        Frame _frame;
    };

    void Call(Entry& entry, const T& value) { entry.callback(value); }
    void Compact() noexcept;

    Entries _entries;
    std::size_t _deadCount = 0;
    Frame* _innermost = nullptr;
};

template <typename T>
ObserverList<T>::~ObserverList() {
    for (auto& entry : _entries) {
        if (entry->handle != nullptr) {
            Detach(*entry->handle);
            entry->handle = nullptr;
        }
    }
    if (_innermost != nullptr) {
        Frame* outermost = _innermost;
        for (Frame* frame = _innermost; frame != nullptr; frame = frame->outer) {
            frame->listDestroyed = true;
            outermost = frame;
        }
        outermost->orphans = std::move(_entries);
    }
}

template <typename T>
Subscription ObserverList<T>::Add(Callback callback) {
    if (!callback) {
        throw std::invalid_argument("Subscribe: the callback is empty; pass a function to call");
    }
    auto entry = std::make_unique<Entry>();
    entry->callback = std::move(callback);
    Entry* raw = entry.get();
    _entries.push_back(std::move(entry));
    return Subscription(*this, raw);
}

template <typename T>
Subscription ObserverList<T>::AddAndCall(Callback callback, const T& value) {
    Subscription subscription = Add(std::move(callback));
    Entry& entry = *_entries.back();
    FrameScope scope(*this);
    Call(entry, value);
    return subscription;
}

template <typename T>
template <typename KeepGoing>
void ObserverList<T>::NotifyWhile(const T& value, KeepGoing&& keepGoing) {
    FrameScope scope(*this);
    // Entries appended meanwhile lie beyond `count`; nothing is erased while a frame is open, so the
    // indices stay valid even if the vector reallocates.
    const std::size_t count = _entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& entry = *_entries[i];
        if (!entry.alive) {
            continue;
        }
        Call(entry, value);
        if (scope.ListDestroyed() || !keepGoing()) {
            return;
        }
    }
}

template <typename T>
void ObserverList<T>::Unsubscribe(void* token) noexcept {
    auto* entry = static_cast<Entry*>(token);
    entry->alive = false;
    entry->handle = nullptr;
    ++_deadCount;
    if (_innermost == nullptr) {
        Compact();
    }
}

template <typename T>
void ObserverList<T>::Rebind(void* token, Subscription* handle) noexcept {
    static_cast<Entry*>(token)->handle = handle;
}

template <typename T>
void ObserverList<T>::Compact() noexcept {
    // Live entries keep their order at the front; dead ones gather at the back.
    std::size_t write = 0;
    for (std::size_t read = 0; read < _entries.size(); ++read) {
        if (_entries[read]->alive) {
            std::swap(_entries[write++], _entries[read]);
        }
    }
    // A dead callback may own a subscription to this very list, and ending it calls back into
    // Unsubscribe; so each one is destroyed only after it has left the vector.
    while (!_entries.empty() && !_entries.back()->alive) {
        std::unique_ptr<Entry> entry = std::move(_entries.back());
        _entries.pop_back();
        --_deadCount;
        entry.reset();
    }
}

}  // namespace Platform
