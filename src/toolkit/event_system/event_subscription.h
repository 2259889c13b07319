#pragma once

namespace Tarnel::EventSystem {

namespace Detail {
struct HandlerNode;
class HandlerList;
}  // namespace Detail

// The disposable that a messenger's Subscribe returns: while it lives and is not disposed, its handler
// stays subscribed. Keep it as a member of the subscriber so the subscription ends with the subscriber.
// Movable, not copyable. It reads empty (IsActive() false) when Subscribe refused a duplicate, after
// Dispose, after the handler was unsubscribed by identity, and once the messenger has been destroyed;
// disposing an empty subscription does nothing.
class EventSubscription {
public:
    EventSubscription() = default;
    EventSubscription(EventSubscription&& other) noexcept;
    // Disposes the subscription held so far, then takes over `other`'s.
    EventSubscription& operator=(EventSubscription&& other) noexcept;
    EventSubscription(const EventSubscription&) = delete;
    EventSubscription& operator=(const EventSubscription&) = delete;
    ~EventSubscription() { Dispose(); }

    // Removes the handler from its messenger; further calls do nothing.
    void Dispose();
    bool IsActive() const { return _node != nullptr; }
    explicit operator bool() const { return IsActive(); }

private:
    friend class Detail::HandlerList;
    explicit EventSubscription(Detail::HandlerNode* node);

    Detail::HandlerNode* _node = nullptr;
};

}  // namespace Tarnel::EventSystem
