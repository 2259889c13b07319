/*
 * Owns the loaded scenes and drives their components through one flat list of pointers, rebuilt
 * from the object trees when a structure change has marked it stale. Destroying something in a
 * scene during a frame queues it; EndOfFrame detaches, tears down and frees what is queued, runs
 * the loader, then clears up what that left behind. Two depth counters protect the shared lists:
 * one refuses rebuilds and unloads during a walk, the other keeps listener entries in place while
 * handlers run.
 */
#include "platform/scene/scene_manager.h"

#include <algorithm>
#include <stdexcept>

#include "platform/scene/scene_loader.h"

namespace Platform {
namespace {

// Keeps a nesting counter right when a callback throws.
class DepthGuard {
public:
    explicit DepthGuard(int& depth) : _depth(depth) { ++_depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
    ~DepthGuard() { --_depth; }

private:
    int& _depth;
};

}  // namespace

SceneSubscription::SceneSubscription(SceneManager& manager, std::uint64_t id) : _manager(&manager), _id(id) {}

SceneSubscription::SceneSubscription(SceneSubscription&& other) noexcept
    : _manager(std::move(other._manager)), _id(other._id) {
    other._id = 0;
}

SceneSubscription& SceneSubscription::operator=(SceneSubscription&& other) noexcept {
    if (this != &other) {
        // The old subscription ends first; overwriting its id would leave that listener registered
        // with nothing able to remove it.
        Reset();
        _manager = std::move(other._manager);
        _id = other._id;
        other._id = 0;
    }
    return *this;
}

void SceneSubscription::Reset() {
    // The handle reads empty once the manager is gone, so a subscription may outlive it.
    if (SceneManager* manager = _manager.Get()) {
        manager->Unsubscribe(_id);
    }
    _manager.Reset();
    _id = 0;
}

SceneManager::SceneManager() = default;

SceneManager::~SceneManager() {
    Shutdown();
}

Scene& SceneManager::CreateScene(std::string name, int buildIndex) {
    return AddScene(std::move(name), buildIndex, {});
}

Scene& SceneManager::AddScene(std::string name, int buildIndex,
                              std::vector<std::unique_ptr<SceneObject>> roots) {
    // The scene joins the list before its roots are activated, so an Awake hook can already find
    // it by name.
    _scenes.push_back(std::make_unique<Scene>(*this, std::move(name), buildIndex));
    Scene& scene = *_scenes.back();
    MarkStructureChanged();
    for (auto& root : roots) {
        scene.AddRoot(std::move(root));
    }
    NotifyLoaded(scene);
    return scene;
}

void SceneManager::ThrowIfWalking(std::string_view operation) const {
    if (_walkDepth > 0) {
        throw std::logic_error("SceneManager::" + std::string(operation) +
                               ": not allowed while components are being updated; destroy objects or "
                               "unload through the SceneLoader, which waits for the end of the frame");
    }
}

void SceneManager::UnloadSceneNow(Scene& scene) {
    ThrowIfWalking("UnloadSceneNow");
    auto found = std::find_if(_scenes.begin(), _scenes.end(),
                              [&](const auto& entry) { return entry.get() == &scene; });
    if (found == _scenes.end()) {
        throw std::invalid_argument("SceneManager::UnloadSceneNow: scene '" + scene.Name() +
                                    "' is not loaded here");
    }
    // Reached when a hook or unload handler asks again for the same scene; the outer call finishes
    // the work.
    if (scene._unloading) {
        return;
    }
    // Hides the scene from both Find methods from here on, while SceneCount and SceneAt still
    // include it until it is erased.
    scene._unloading = true;
    // Roots go last to first, each torn down completely (OnDisable, OnDestroy) before it is deleted.
    while (!scene._roots.empty()) {
        // Taken off the list before its hooks run, so they can change the roots without disturbing
        // this loop, which also picks up roots they add.
        std::unique_ptr<SceneObject> root = std::move(scene._roots.back());
        scene._roots.pop_back();
        MarkStructureChanged();
        root->TearDown();
        root.reset();
    }
    NotifyUnloaded(scene);
    // Searched again because hooks and handlers may have added or removed other scenes, which
    // invalidates the first iterator.
    found = std::find_if(_scenes.begin(), _scenes.end(),
                         [&](const auto& entry) { return entry.get() == &scene; });
    std::unique_ptr<Scene> owned = std::move(*found);
    _scenes.erase(found);
    MarkStructureChanged();
}

Scene& SceneManager::SceneAt(std::size_t index) const {
    if (index >= _scenes.size()) {
        throw std::out_of_range("SceneManager::SceneAt: " + std::to_string(_scenes.size()) +
                                " scenes are loaded, no index " + std::to_string(index));
    }
    return *_scenes[index];
}

Scene* SceneManager::FindScene(std::string_view name) const {
    for (const auto& scene : _scenes) {
        if (scene->Name() == name && !scene->_unloading) {
            return scene.get();
        }
    }
    return nullptr;
}

Scene* SceneManager::FindSceneByBuildIndex(int buildIndex) const {
    for (const auto& scene : _scenes) {
        if (scene->BuildIndex() == buildIndex && !scene->_unloading) {
            return scene.get();
        }
    }
    return nullptr;
}

// Depth first, an object's components before its children's: a root with A and B whose child has C
// gives A, B, C. Inactive and disabled components are listed too, since the walks test that at
// each call; switching them on or off needs no rebuild.
void SceneManager::AppendToWalk(const SceneObject& object) {
    for (const auto& component : object._components) {
        _walk.push_back(component.get());
    }
    for (const auto& child : object._children) {
        AppendToWalk(*child);
    }
}

void SceneManager::RebuildWalk() {
    if (!_walkDirty) {
        return;
    }
    _walk.clear();
    for (const auto& scene : _scenes) {
        for (const auto& root : scene->_roots) {
            AppendToWalk(*root);
        }
    }
    _walkDirty = false;
}

// The walk list is only rebuilt between walks, and nothing it points at is deleted before the end of
// the frame, so callbacks may change the tree freely while it runs.
void SceneManager::Update(float deltaTime) {
    ThrowIfWalking("Update");
    RebuildWalk();
    DepthGuard walking(_walkDepth);
    std::size_t count = _walk.size();
    // Start gets a full pass of its own, so the Start hooks of a frame come before its first
    // Update. A component switched on by one further down the list has already been passed; it
    // fails the started test below and waits for the next frame.
    for (std::size_t i = 0; i < count; ++i) {
        Component& component = *_walk[i];
        if (!component._started && !component._destroyed && component.IsActiveAndEnabled()) {
            // Set before the call, so a Start that throws is not run a second time.
            component._started = true;
            component.Start();
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        Component& component = *_walk[i];
        if (component._started && !component._destroyed && component.IsActiveAndEnabled()) {
            component.Update(deltaTime);
        }
    }
}

void SceneManager::LateUpdate(float deltaTime) {
    ThrowIfWalking("LateUpdate");
    RebuildWalk();
    DepthGuard walking(_walkDepth);
    std::size_t count = _walk.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component& component = *_walk[i];
        // There is no Start pass here: a component added during Update is in the rebuilt list by
        // now but is skipped until its Start has run.
        if (component._started && !component._destroyed && component.IsActiveAndEnabled()) {
            component.LateUpdate(deltaTime);
        }
    }
}

void SceneManager::QueueDestroy(SceneObject& object) {
    _pendingObjects.emplace_back(&object);
}

void SceneManager::QueueDestroy(Component& component) {
    _pendingComponents.emplace_back(&component);
}

void SceneManager::ProcessDestroys() {
    // OnDestroy may destroy more; those are handled in the next round of the same call. Handles in
    // the batch read empty for anything that already went with an ancestor.
    while (!_pendingObjects.empty() || !_pendingComponents.empty()) {
        // Swapping empties the pending list, so OnDestroy can queue more while the batch is being
        // read, and both vectors keep their capacity.
        _componentBatch.swap(_pendingComponents);
        for (auto& entry : _componentBatch) {
            if (Component* component = entry.Get()) {
                component->GetSceneObject().RemoveComponentNow(*component);
            }
        }
        _componentBatch.clear();

        // Swapped after the component batch, so objects destroyed by the component hooks above go
        // in this same round.
        _objectBatch.swap(_pendingObjects);
        for (auto& entry : _objectBatch) {
            if (SceneObject* object = entry.Get()) {
                std::unique_ptr<SceneObject> owned = object->DetachFromOwner();
                owned->TearDown();
                owned.reset();
            }
        }
        _objectBatch.clear();
    }
}

void SceneManager::EndOfFrame() {
    ThrowIfWalking("EndOfFrame");
    ProcessDestroys();
    if (_loader != nullptr && _loader->PendingRequestCount() > 0) {
        _loader->RunRequests();
        // Load hooks, unload hooks and completions may have destroyed things; this pass removes
        // them now rather than a frame later.
        ProcessDestroys();
    }
}

void SceneManager::Shutdown() {
    ProcessDestroys();
    while (!_scenes.empty()) {
        UnloadSceneNow(*_scenes.back());
    }
}

SceneSubscription SceneManager::SubscribeSceneLoaded(std::function<void(Scene&)> handler) {
    Listener listener;
    // Ids count up from 1, leaving 0 free to mark a removed listener or an empty subscription.
    listener.id = _nextListenerId++;
    listener.loaded = std::move(handler);
    _listeners.push_back(std::move(listener));
    return SceneSubscription(*this, _listeners.back().id);
}

SceneSubscription SceneManager::SubscribeSceneUnloaded(std::function<void(const Scene&)> handler) {
    Listener listener;
    listener.id = _nextListenerId++;
    listener.onUnload = true;
    listener.unloaded = std::move(handler);
    _listeners.push_back(std::move(listener));
    return SceneSubscription(*this, _listeners.back().id);
}

void SceneManager::Unsubscribe(std::uint64_t id) {
    for (auto& listener : _listeners) {
        if (listener.id == id) {
            // Marked rather than erased, because a notification may be stepping through the list
            // by index; erasing would shift the later entries and make it skip one.
            listener.id = 0;
            _listenersRemoved = true;
        }
    }
    CompactListeners();
}

void SceneManager::CompactListeners() {
    // With nested notifications the list is compacted when the outermost one has finished.
    if (_notifyDepth > 0 || !_listenersRemoved) {
        return;
    }
    std::erase_if(_listeners, [](const Listener& listener) { return listener.id == 0; });
    _listenersRemoved = false;
}

// Handlers added during a notification wait for the next one; removed ones are skipped at once.
void SceneManager::NotifyLoaded(Scene& scene) {
    {
        DepthGuard notifying(_notifyDepth);
        std::size_t count = _listeners.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (_listeners[i].id != 0 && !_listeners[i].onUnload) {
                // Called through a copy: a handler that subscribes another can make the vector
                // reallocate, which would move the function away while it runs.
                std::function<void(Scene&)> handler = _listeners[i].loaded;
                handler(scene);
            }
        }
    }
    // The inner block has ended the guard by now; with the depth still raised, CompactListeners
    // would return without doing anything.
    CompactListeners();
}

void SceneManager::NotifyUnloaded(const Scene& scene) {
    {
        DepthGuard notifying(_notifyDepth);
        std::size_t count = _listeners.size();
        for (std::size_t i = 0; i < count; ++i) {
            // Both kinds of listener share one list, and the flag picks those for this event.
            if (_listeners[i].id != 0 && _listeners[i].onUnload) {
                std::function<void(const Scene&)> handler = _listeners[i].unloaded;
                handler(scene);
            }
        }
    }
    CompactListeners();
}

}  // namespace Platform
