#pragma once

#include <cstddef>
#include <vector>

#include "platform/reactive/disposable.h"
#include "platform/reactive/subscription.h"

namespace Platform {

// Owns many subscriptions and ends them together: the usual member through which an object ties its
// subscriptions to its own lifetime. Destroying it disposes it.
class CompositeDisposable final : public IDisposable {
public:
    CompositeDisposable() = default;
    CompositeDisposable(const CompositeDisposable&) = delete;
    CompositeDisposable& operator=(const CompositeDisposable&) = delete;
    ~CompositeDisposable() override;

    // Takes over `subscription`. After Dispose, whatever is added is ended at once, so nothing outlives
    // an owner that is already finished.
    void Add(Subscription subscription);
    // Ends every held subscription, in the order they were added; later additions end at once.
    void Dispose() override;
    // Ends every held subscription but stays open for new ones.
    void Clear();

    // Number of subscriptions held (including any whose source has gone since).
    [[nodiscard]] std::size_t Count() const noexcept { return _subscriptions.size(); }
    [[nodiscard]] bool IsDisposed() const noexcept { return _disposed; }

private:
    std::vector<Subscription> _subscriptions;
    bool _disposed = false;
};

}  // namespace Platform
