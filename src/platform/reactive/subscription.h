#pragma once

#include <functional>

namespace Platform {

class Subscription;

// Anything that hands out Subscriptions. The host and its live handles know each other: the host keeps
// a pointer to each handle (kept current through Rebind) and empties them with Detach when it goes away
// first; a handle tells its host when it ends. The token is the host's own identifier of the entry.
class ISubscriptionHost {
public:
    // The handle of `token` ended; the host forgets the entry and must not touch the handle again.
    virtual void Unsubscribe(void* token) noexcept = 0;
    // The handle of `token` now lives at `handle` (it was created or moved there).
    virtual void Rebind(void* token, Subscription* handle) noexcept = 0;

protected:
    ~ISubscriptionHost() = default;
    // For a host that is going away: the handle reads empty afterwards and never calls back.
    static void Detach(Subscription& handle) noexcept;
};

// Move-only handle of one subscription: destroying it or calling Dispose ends the subscription. It
// reads empty once disposed, moved from, or once its source is gone.
class Subscription {
public:
    Subscription() noexcept = default;
    // Binds a handle to an entry of `host`; the host is told the handle's address at once.
    Subscription(ISubscriptionHost& host, void* token) noexcept;
    Subscription(Subscription&& other) noexcept;
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription();

    // A handle that calls `onDispose` once, when it is disposed or destroyed. The callback must not
    // throw, and whatever it touches must outlive the handle (prefer a host for anything shorter-lived).
    [[nodiscard]] static Subscription FromCallback(std::function<void()> onDispose);

    // Ends the subscription; nothing happens if it already ended.
    void Dispose() noexcept;
    // True once the subscription ended for any reason (disposed, moved from, source destroyed).
    [[nodiscard]] bool IsEmpty() const noexcept { return _host == nullptr; }

private:
    friend class ISubscriptionHost;

    ISubscriptionHost* _host = nullptr;
    void* _token = nullptr;
};

}  // namespace Platform
