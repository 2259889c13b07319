/*
 * Implements the handle side of the contract between a subscription and its host. A live handle is
 * a host pointer plus a token; moving it transfers both and reports the new address through
 * Rebind, and ending it empties the handle before calling Unsubscribe. Callback handles use a
 * small host that deletes itself when it is unsubscribed.
 */
#include "platform/reactive/subscription.h"

#include <memory>
#include <stdexcept>
#include <utility>

namespace Platform {

namespace {

// Owns the callback of a FromCallback handle; it exists exactly as long as the handle is active.
class CallbackHost final : public ISubscriptionHost {
public:
    explicit CallbackHost(std::function<void()> onDispose) : _onDispose(std::move(onDispose)) {}

    void Unsubscribe(void*) noexcept override {
        std::unique_ptr<CallbackHost> self(this);
        std::function<void()> onDispose = std::move(_onDispose);
        // The host is freed before the callback runs, so the callback must already be in a local.
        // An exception from it would terminate the program, as this function is noexcept.
        self.reset();
        onDispose();
    }
    void Rebind(void*, Subscription*) noexcept override {}

private:
    std::function<void()> _onDispose;
};

}  // namespace

// Clears the fields without calling Unsubscribe, so a host can use it while tearing down its
// entries.
void ISubscriptionHost::Detach(Subscription& handle) noexcept {
    handle._host = nullptr;
    handle._token = nullptr;
}

Subscription::Subscription(ISubscriptionHost& host, void* token) noexcept : _host(&host), _token(token) {
    _host->Rebind(_token, this);
}

Subscription::Subscription(Subscription&& other) noexcept
    : _host(std::exchange(other._host, nullptr)), _token(std::exchange(other._token, nullptr)) {
    if (_host != nullptr) {
        _host->Rebind(_token, this);
    }
}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        // The old subscription ends before the new one is taken over. Without the self-check, a
        // self-move would end the very subscription it should keep.
        Dispose();
        _host = std::exchange(other._host, nullptr);
        _token = std::exchange(other._token, nullptr);
        if (_host != nullptr) {
            _host->Rebind(_token, this);
        }
    }
    return *this;
}

Subscription::~Subscription() {
    Dispose();
}

Subscription Subscription::FromCallback(std::function<void()> onDispose) {
    if (!onDispose) {
        throw std::invalid_argument(
            "Subscription::FromCallback: the callback is empty; pass the function that ends the "
            "subscription");
    }
    // The handle takes over this raw pointer; Unsubscribe is what deletes it.
    auto* host = new CallbackHost(std::move(onDispose));
    return Subscription(*host, nullptr);
}

void Subscription::Dispose() noexcept {
    // Emptied first, so a nested or repeated Dispose finds null and does nothing, and the handle
    // is not touched after the host call.
    ISubscriptionHost* host = std::exchange(_host, nullptr);
    void* token = std::exchange(_token, nullptr);
    if (host != nullptr) {
        host->Unsubscribe(token);
    }
}

}  // namespace Platform
