#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <utility>

#include "platform/core/completion_source.h"
#include "platform/scene/object_ref.h"

namespace Platform {

class ResourceStore;

namespace Detail {
// What a request handle and its store share: the handle owns it, the store points at it until it
// completes or is cancelled.
struct ResourceRequestState {
    std::uint64_t id = 0;
    bool done = false;
    void* asset = nullptr;
    CompletionSource completion;
};
}  // namespace Detail

// The handle of one asynchronous load (ResourceStore::Load). Destroying it, or Cancel, before the
// load completes means its callback never runs and nothing is owed to the store; once completed with
// an asset, the asset is the caller's until it hands it back with ResourceStore::Unload.
// Coroutines wait for it with `co_await request`.
template <class T>
class ResourceRequest {
public:
    ResourceRequest() = default;
    ResourceRequest(ResourceRequest&& other) noexcept = default;
    ResourceRequest& operator=(ResourceRequest&& other) noexcept {
        if (this != &other) {
            Cancel();
            _store = std::move(other._store);
            _state = std::move(other._state);
        }
        return *this;
    }
    ResourceRequest(const ResourceRequest&) = delete;
    ResourceRequest& operator=(const ResourceRequest&) = delete;
    ~ResourceRequest() { Cancel(); }

    // Made by a Load (not default-constructed or moved from).
    bool IsValid() const { return _state != nullptr; }
    // The load completed, with or without an asset.
    bool IsDone() const { return _state != nullptr && _state->done; }
    // The loaded asset; nullptr before completion and when nothing could be loaded.
    T* Asset() const { return _state != nullptr ? static_cast<T*>(_state->asset) : nullptr; }
    // Gives up a pending load: the callback will not run. Does nothing once the load completed.
    void Cancel();

    CompletionSource::Awaiter operator co_await() const {
        if (_state == nullptr) {
            throw std::logic_error("ResourceRequest: awaiting an empty request; await the one Load returned");
        }
        return CompletionSource::Awaiter(_state->completion);
    }

private:
    friend class ResourceStore;
    // Defined beside ResourceStore, which must be complete for the handle to it.
    ResourceRequest(ResourceStore& store, std::unique_ptr<Detail::ResourceRequestState> state);

    ObjectRef<ResourceStore> _store;
    std::unique_ptr<Detail::ResourceRequestState> _state;
};

}  // namespace Platform
