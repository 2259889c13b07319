/*
 * Loads files into shared, reference-counted assets. A request joins the entry of its key, or
 * creates it and queues a job; the job's decoded result goes into a mailbox, and a closure on the
 * main-thread queue moves it into the entry and completes the requests waiting there. Entries and
 * waiters carry no lock, so the calls that use them belong on the game thread, while _jobsMutex
 * guards the job queue and the mailbox's mutex guards the results. The mailbox is shared with the
 * queued closures, so one that runs late finds a null owner and does nothing.
 */
#include "platform/resources/resource_store.h"
#include "platform/json/json_file.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/audio/wav_decoder.h"
#include "platform/core/log.h"
#include "platform/scene/scene_file_reader.h"
#include "platform/scene/template_library.h"

namespace Platform {
namespace {

std::string_view KindName(AssetKind kind) {
    switch (kind) {
        case AssetKind::Texture:
            return "texture";
        case AssetKind::AudioClip:
            return "clip";
        case AssetKind::Template:
            return "template";
    }
    return "asset";
}

// The kind is part of the key, so one path loaded as two kinds makes two entries, such as
// "texture:a/b" and "template:a/b".
std::string MakeKey(AssetKind kind, const std::string& path) {
    return std::string(KindName(kind)) + ":" + path;
}

// The path as the store keys it, or an empty string (after a warning) for one it refuses.
std::string CheckedPath(std::string_view path) {
    if (path.empty()) {
        Log::Warning("ResourceStore: no path given");
        return {};
    }
    // Any ".." part is refused before normalizing, even in "a/../b.png". Other spellings then meet
    // in one key: "a/./b.png" and "a//b.png" both become "a/b.png".
    const std::filesystem::path relative(path);
    const bool climbs =
        std::any_of(relative.begin(), relative.end(), [](const auto& part) { return part == ".."; });
    if (relative.is_absolute() || relative.has_root_name() || climbs) {
        Log::Warning("ResourceStore: '" + std::string(path) + "' is not a path inside the content folder");
        return {};
    }
    return relative.lexically_normal().generic_string();
}

}  // namespace

// One asset and its users. At most one of the three owning pointers is set, and `asset` points at
// the same object; a finished entry with a null `asset` is a failed load.
struct ResourceStore::Entry {
    AssetKind kind = AssetKind::Texture;
    std::string path;
    bool finished = false;
    std::unique_ptr<Texture> texture;
    std::unique_ptr<AudioClip> clip;
    std::unique_ptr<SceneObject> root;
    void* asset = nullptr;
    // Counts completed requests not yet unloaded; those still pending are in `waiting`.
    int references = 0;
    std::vector<std::uint64_t> waiting;
};

// The worker's result for one file.
struct ResourceStore::Decoded {
    std::string key;
    AssetKind kind = AssetKind::Texture;
    std::string path;
    bool missing = false;
    std::string error;
    std::unique_ptr<Texture> texture;
    std::unique_ptr<AudioClip> clip;
    // Only text crosses threads for a template, since its objects are built in Finish.
    std::string templateText;
};

// Shared with the closures posted to the main-thread queue, which may run after the store is gone.
struct ResourceStore::Mailbox {
    std::mutex mutex;
    std::vector<Decoded> finished;
    // True from posting a delivery until Deliver takes the results, so files finished in between
    // share one closure.
    bool deliveryPosted = false;
    ResourceStore* owner = nullptr;  // game thread only
};

ResourceStore::ResourceStore(std::filesystem::path contentDir, MainThreadQueue& queue,
                             TemplateLibrary* templates)
    : _contentDir(std::move(contentDir)),
      _queue(queue),
      _templates(templates),
      _mailbox(std::make_shared<Mailbox>()) {
    _mailbox->owner = this;
    if constexpr (HAS_WORKER_THREADS) {
        _worker = std::thread([this] { WorkerLoop(); });
    }
}

ResourceStore::~ResourceStore() {
    {
        // Setting the flag under the mutex keeps the worker from missing it between testing its
        // condition and going to sleep. A file being read is finished first; queued jobs are
        // dropped.
        std::lock_guard lock(_jobsMutex);
        _stopping = true;
    }
    _jobsChanged.notify_all();
    if (_worker.joinable()) {
        _worker.join();
    }
    _mailbox->owner = nullptr;
}

void ResourceStore::Start(AssetKind kind, std::string_view path, Detail::ResourceRequestState& state,
                          std::function<void(void*)> callback) {
    // Thrown before anything is registered, so the failed call leaves no entry or waiter behind.
    if (kind == AssetKind::Template && _templates == nullptr) {
        throw std::logic_error("ResourceStore: cannot load the template '" + std::string(path) +
                               "' without a template library; give one to the store's constructor");
    }
    // Ids only grow and _waiters is sorted by id, which is what lets Deliver serve requests in the
    // order they were made.
    state.id = _nextRequestId++;
    const std::string checked = CheckedPath(path);
    // A refused path gets an entry of its own that is finished and empty, so it completes in order
    // with the rest at the next drain.
    const std::string key = checked.empty() ? "refused:" + std::to_string(state.id) : MakeKey(kind, checked);
    auto found = _entries.find(key);
    if (found == _entries.end()) {
        auto entry = std::make_unique<Entry>();
        entry->kind = kind;
        entry->path = checked;
        entry->finished = checked.empty();
        found = _entries.emplace(key, std::move(entry)).first;
        if (!checked.empty()) {
            {
                std::lock_guard lock(_jobsMutex);
                _jobs.push_back(Job{key, kind, checked});
            }
            _jobsChanged.notify_one();
            if constexpr (!HAS_WORKER_THREADS) {
                // Read at the next drain instead, so the completion still comes through the queue.
                _queue.Post([mailbox = _mailbox] {
                    if (mailbox->owner != nullptr) {
                        mailbox->owner->RunJobsHere();
                    }
                });
            }
        }
    }
    found->second->waiting.push_back(state.id);
    _waiters.emplace(state.id, Waiter{key, &state, std::move(callback)});
    // A finished entry has no job left to announce it, so the delivery is posted here. On an
    // unfinished one the request waits for the delivery its job will post.
    if (found->second->finished) {
        PostDelivery();
    }
}

void ResourceStore::Cancel(std::uint64_t requestId) {
    auto waiter = _waiters.find(requestId);
    if (waiter == _waiters.end()) {
        return;
    }
    // Copied because erasing the waiter destroys its key.
    const std::string key = waiter->second.key;
    _waiters.erase(waiter);
    auto entry = _entries.find(key);
    if (entry != _entries.end()) {
        std::erase(entry->second->waiting, requestId);
        RemoveUnused(key);
    }
}

void ResourceStore::Release(AssetKind kind, const void* asset) {
    for (auto& [key, entry] : _entries) {
        if (entry->kind == kind && entry->asset == asset && entry->references > 0) {
            --entry->references;
            RemoveUnused(key);
            // The loop must end here, as RemoveUnused may have erased the entry that `key` and
            // `entry` refer to.
            return;
        }
    }
    throw std::invalid_argument("ResourceStore::Unload: this " + std::string(KindName(kind)) +
                                " is not held by the store; unload each completed load once");
}

// An entry goes once nobody holds or awaits it; one still being read stays until the worker is done.
void ResourceStore::RemoveUnused(const std::string& key) {
    auto found = _entries.find(key);
    // A failed load has no references, so its entry goes with its last waiter and a later Load of
    // the path reads the file again.
    if (found != _entries.end() && found->second->finished && found->second->references == 0 &&
        found->second->waiting.empty()) {
        _entries.erase(found);
    }
}

// Compares with the normalized path in the entry: after loading "a/./b.png", ask for "a/b.png".
bool ResourceStore::IsLoaded(std::string_view path) const {
    return std::any_of(_entries.begin(), _entries.end(), [path](const auto& item) {
        return item.second->asset != nullptr && item.second->references > 0 && item.second->path == path;
    });
}

// Counts entries, not references: a path loaded three times as one kind counts once.
std::size_t ResourceStore::LoadedCount() const {
    return static_cast<std::size_t>(std::count_if(_entries.begin(), _entries.end(), [](const auto& item) {
        return item.second->asset != nullptr && item.second->references > 0;
    }));
}

void ResourceStore::WaitForWorker() {
    if constexpr (!HAS_WORKER_THREADS) {
        RunJobsHere();
        return;
    }
    std::unique_lock lock(_jobsMutex);
    // An empty queue is not enough, because a job leaves it before its file is read; _workerBusy
    // covers that time.
    _workerIdle.wait(lock, [this] { return _jobs.empty() && !_workerBusy; });
}

void ResourceStore::PostDelivery() {
    {
        std::lock_guard lock(_mailbox->mutex);
        if (_mailbox->deliveryPosted) {
            return;
        }
        _mailbox->deliveryPosted = true;
    }
    _queue.Post([mailbox = _mailbox] {
        if (mailbox->owner != nullptr) {
            mailbox->owner->Deliver();
        }
    });
}

void ResourceStore::WorkerLoop() {
    while (true) {
        Job job;
        {
            std::unique_lock lock(_jobsMutex);
            _jobsChanged.wait(lock, [this] { return _stopping || !_jobs.empty(); });
            // Tested before the queue is looked at, so shutdown does not wait for the remaining
            // jobs.
            if (_stopping) {
                return;
            }
            job = std::move(_jobs.front());
            _jobs.pop_front();
            // Set under the same lock as the pop, so WaitForWorker cannot see an empty queue and
            // an idle worker in between.
            _workerBusy = true;
        }
        Decoded decoded = Read(job);
        {
            // The result must be stored before PostDelivery. If a delivery is already posted then,
            // it has not yet taken the results and will find this one; otherwise a new one is
            // posted.
            std::lock_guard lock(_mailbox->mutex);
            _mailbox->finished.push_back(std::move(decoded));
        }
        PostDelivery();
        {
            // Cleared only after the delivery is posted, so when WaitForWorker returns the next
            // drain has the results to serve.
            std::lock_guard lock(_jobsMutex);
            _workerBusy = false;
        }
        _workerIdle.notify_all();
    }
}

// Empties the whole queue, so with several closures posted the first does the work and the others
// find nothing.
void ResourceStore::RunJobsHere() {
    while (true) {
        Job job;
        {
            std::lock_guard lock(_jobsMutex);
            if (_jobs.empty()) {
                return;
            }
            job = std::move(_jobs.front());
            _jobs.pop_front();
        }
        Decoded decoded = Read(job);
        {
            std::lock_guard lock(_mailbox->mutex);
            _mailbox->finished.push_back(std::move(decoded));
        }
        PostDelivery();
    }
}

ResourceStore::Decoded ResourceStore::Read(const Job& job) const {
    Decoded decoded;
    decoded.key = job.key;
    decoded.kind = job.kind;
    decoded.path = job.path;
    const std::filesystem::path file = _contentDir / job.path;
    std::error_code status;
    // With the error code, a failed query counts as a missing file instead of throwing out of the
    // worker thread. A directory counts as missing too.
    if (!std::filesystem::is_regular_file(file, status)) {
        decoded.missing = true;
        return decoded;
    }
    if (job.kind == AssetKind::AudioClip) {
        // Long clips are streamed as they play, so only their header is read here.
        decoded.clip = WavDecoder::Load(file, job.path, decoded.error);
        return decoded;
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened leaves the stream failed without end-of-file, and is reported
    // here.
    if (!in && !in.eof()) {
        decoded.error = "cannot read " + file.string();
        return decoded;
    }
    switch (job.kind) {
        case AssetKind::Texture:
            decoded.texture = Texture::Decode(bytes, job.path, decoded.error);
            break;
        case AssetKind::AudioClip:  // loaded above
            break;
        case AssetKind::Template: {
            decoded.templateText.assign(bytes.begin(), bytes.end());
            // The shape is checked here; the tree is built on the game thread.
            try {
                const nlohmann::json document =
                    JsonFile::Parse<nlohmann::json>(decoded.templateText, job.path).root;
                // {"root": {}} passes; a second key beside "root" makes the size 2 and fails.
                if (!document.is_object() || document.size() != 1 || !document.contains("root")) {
                    decoded.error = "a template file holds exactly {\"root\": node}";
                }
            } catch (const JsonFileError& error) {
                const auto& at = error.Location();
                decoded.error =
                    (at ? std::to_string(at->line) + ":" + std::to_string(at->column) + ": " : "") +
                    error.Problem();
            }
            break;
        }
    }
    return decoded;
}

void ResourceStore::Finish(Decoded& decoded) {
    auto found = _entries.find(decoded.key);
    if (found == _entries.end()) {
        return;
    }
    Entry& entry = *found->second;
    // Set before the failure returns below, so that failed loads also complete, with nullptr.
    entry.finished = true;
    if (decoded.missing) {
        Log::Warning("ResourceStore: no " + std::string(KindName(decoded.kind)) + " at '" + decoded.path +
                     "' in " + _contentDir.string());
        return;
    }
    if (!decoded.error.empty()) {
        Log::Error("ResourceStore: " + decoded.path + ": " + decoded.error);
        return;
    }
    switch (decoded.kind) {
        case AssetKind::Texture:
            entry.texture = std::move(decoded.texture);
            entry.asset = entry.texture.get();
            break;
        case AssetKind::AudioClip:
            entry.clip = std::move(decoded.clip);
            entry.asset = entry.clip.get();
            break;
        case AssetKind::Template:
            try {
                // _templates is not null here, since Start refuses template loads without it. The
                // text is parsed again because Read kept only the outcome of its check.
                SceneFileReader::SceneFile file =
                    SceneFileReader(*_templates).ParseScene(decoded.templateText, decoded.path);
                entry.root = std::move(file.roots.front());
                entry.asset = entry.root.get();
            } catch (const std::exception& error) {
                Log::Error(std::string("ResourceStore: ") + error.what());
            }
            break;
    }
}

void ResourceStore::Deliver() {
    std::vector<Decoded> finished;
    {
        std::lock_guard lock(_mailbox->mutex);
        finished.swap(_mailbox->finished);
        _mailbox->deliveryPosted = false;
    }
    for (Decoded& decoded : finished) {
        Finish(decoded);
    }
    // Requests are served in the order they were made; a completion may load, unload or cancel.
    std::vector<std::uint64_t> ready;
    // The ids are collected first because completions may change _waiters. A request made by a
    // completion is not among them and waits for the next delivery.
    for (const auto& [id, waiter] : _waiters) {
        auto entry = _entries.find(waiter.key);
        if (entry != _entries.end() && entry->second->finished) {
            ready.push_back(id);
        }
    }
    for (std::uint64_t id : ready) {
        auto waiter = _waiters.find(id);
        // An earlier completion in this pass cancelled the request.
        if (waiter == _waiters.end()) {
            continue;
        }
        Waiter served = std::move(waiter->second);
        _waiters.erase(waiter);
        auto found = _entries.find(served.key);
        if (found == _entries.end()) {
            continue;
        }
        Entry& entry = *found->second;
        std::erase(entry.waiting, id);
        if (entry.asset != nullptr) {
            // Each served request takes its own reference, before its completion runs, so the
            // completion may already call Unload.
            ++entry.references;
        }
        void* asset = entry.asset;
        // Set before completing, so that destroying the handle from the completion does not cancel
        // the request.
        served.state->done = true;
        served.state->asset = asset;
        // The awaiting coroutine may finish and free the request's state, so nothing touches it after.
        served.state->completion.Complete();
        if (served.callback) {
            served.callback(asset);
        }
        // Looked up by key again, because `entry` dangles if the completion unloaded the asset.
        RemoveUnused(served.key);
    }
}

}  // namespace Platform
