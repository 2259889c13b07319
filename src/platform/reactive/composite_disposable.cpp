#include "platform/reactive/composite_disposable.h"

#include <utility>

namespace Platform {

CompositeDisposable::~CompositeDisposable() {
    Dispose();
}

void CompositeDisposable::Add(Subscription subscription) {
    if (_disposed) {
        subscription.Dispose();
        return;
    }
    _subscriptions.push_back(std::move(subscription));
}

void CompositeDisposable::Dispose() {
    _disposed = true;
    Clear();
}

void CompositeDisposable::Clear() {
    // Ending a subscription can run code that adds to or clears this composite; work on a detached list.
    std::vector<Subscription> ending = std::move(_subscriptions);
    _subscriptions.clear();
    for (Subscription& subscription : ending) {
        subscription.Dispose();
    }
}

}  // namespace Platform
