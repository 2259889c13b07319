#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/main_thread_queue.h"
#include "platform/core/threads.h"
#include "platform/resources/resource_request.h"
#include "platform/resources/texture.h"
#include "platform/scene/scene_object.h"

namespace Platform {

class TemplateLibrary;

// The kinds of asset the store loads: images (Texture), sounds (AudioClip, from WAV files) and
// templates (SceneObject trees from template files, as {"root": node}).
enum class AssetKind { Texture, AudioClip, Template };

namespace Detail {
template <class T>
struct AssetKindOf;
template <>
struct AssetKindOf<Texture> {
    static constexpr AssetKind VALUE = AssetKind::Texture;
};
template <>
struct AssetKindOf<AudioClip> {
    static constexpr AssetKind VALUE = AssetKind::AudioClip;
};
template <>
struct AssetKindOf<SceneObject> {
    static constexpr AssetKind VALUE = AssetKind::Template;
};
}  // namespace Detail

// Loads assets by content-relative path ("sounds/pop.wav") without stalling the frame: a worker
// thread reads and decodes the file (where there are no threads, a drain of the queue does), and the
// completion runs on the game thread when the frame loop drains the main-thread queue (templates are built
// there, since they use the template library). Completions never run inside Load. Each completed load holds
// one reference to its asset; loads of a path share one asset, which is freed when the last reference is
// handed back with Unload. A missing path completes with nullptr and one warning; a broken file with nullptr
// and one error.
class ResourceStore : public Trackable {
public:
    // `templates` builds template assets (their nested templates and components); without it,
    // template loads are refused. Both `queue` and `templates` must outlive the store.
    ResourceStore(std::filesystem::path contentDir, MainThreadQueue& queue,
                  TemplateLibrary* templates = nullptr);
    ResourceStore(const ResourceStore&) = delete;
    ResourceStore& operator=(const ResourceStore&) = delete;
    // Joins the worker; pending callbacks never run and every asset is freed.
    ~ResourceStore();

    // Starts loading `path` as a T (Texture, AudioClip or SceneObject for a template). `onLoaded`, if
    // given, runs on the game thread with the asset or nullptr, unless the request is cancelled or
    // destroyed first. Throws std::logic_error for a template load on a store without a library.
    template <class T>
    [[nodiscard]] ResourceRequest<T> Load(std::string_view path, std::function<void(T*)> onLoaded = nullptr);

    // Hands back one reference of a completed load; the asset is freed with the last one. Throws
    // std::invalid_argument for an asset this store does not hold (or no longer: unloaded too often).
    template <class T>
    void Unload(const T& asset) {
        Release(Detail::AssetKindOf<T>::VALUE, &asset);
    }

    // Whether an asset of the path is loaded and held (of any kind).
    bool IsLoaded(std::string_view path) const;
    // Assets loaded and held.
    std::size_t LoadedCount() const;
    // Blocks until the worker has read and decoded everything asked so far; the completions then run
    // at the next drain of the queue. For loading screens and tests.
    void WaitForWorker();

    const std::filesystem::path& ContentDir() const { return _contentDir; }

private:
    struct Entry;
    struct Waiter {
        std::string key;
        Detail::ResourceRequestState* state = nullptr;
        std::function<void(void*)> callback;
    };
    struct Job {
        std::string key;
        AssetKind kind = AssetKind::Texture;
        std::string path;
    };
    struct Decoded;
    struct Mailbox;

    template <class T>
    friend class ResourceRequest;

    void Start(AssetKind kind, std::string_view path, Detail::ResourceRequestState& state,
               std::function<void(void*)> callback);
    void Cancel(std::uint64_t requestId);
    void Release(AssetKind kind, const void* asset);
    void PostDelivery();
    // Runs on the game thread: takes what the worker finished and serves the waiting requests.
    void Deliver();
    void Finish(Decoded& decoded);
    void RemoveUnused(const std::string& key);
    void WorkerLoop();
    // Without worker threads: reads and decodes the waiting jobs on the game thread.
    void RunJobsHere();
    Decoded Read(const Job& job) const;

    std::filesystem::path _contentDir;
    MainThreadQueue& _queue;
    TemplateLibrary* _templates;
    std::map<std::string, std::unique_ptr<Entry>, std::less<>> _entries;
    std::map<std::uint64_t, Waiter> _waiters;
    std::uint64_t _nextRequestId = 1;
    std::shared_ptr<Mailbox> _mailbox;

    std::mutex _jobsMutex;
    std::condition_variable _jobsChanged;
    std::condition_variable _workerIdle;
    std::deque<Job> _jobs;
    bool _workerBusy = false;
    bool _stopping = false;
    std::thread _worker;
};

template <class T>
ResourceRequest<T> ResourceStore::Load(std::string_view path, std::function<void(T*)> onLoaded) {
    auto state = std::make_unique<Detail::ResourceRequestState>();
    std::function<void(void*)> callback;
    if (onLoaded) {
        callback = [onLoaded = std::move(onLoaded)](void* asset) { onLoaded(static_cast<T*>(asset)); };
    }
    Start(Detail::AssetKindOf<T>::VALUE, path, *state, std::move(callback));
    return ResourceRequest<T>(*this, std::move(state));
}

template <class T>
ResourceRequest<T>::ResourceRequest(ResourceStore& store, std::unique_ptr<Detail::ResourceRequestState> state)
    : _store(&store), _state(std::move(state)) {}

template <class T>
void ResourceRequest<T>::Cancel() {
    if (_state != nullptr && !_state->done) {
        if (ResourceStore* store = _store.Get()) {
            store->Cancel(_state->id);
        }
    }
}

}  // namespace Platform
