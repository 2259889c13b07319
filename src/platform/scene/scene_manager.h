#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/object_ref.h"
#include "platform/scene/scene.h"

namespace Platform {

class SceneLoader;
class SceneManager;

// Ends its scene-event subscription when destroyed or reset.
class SceneSubscription {
public:
    SceneSubscription() = default;
    SceneSubscription(SceneSubscription&& other) noexcept;
    SceneSubscription& operator=(SceneSubscription&& other) noexcept;
    SceneSubscription(const SceneSubscription&) = delete;
    SceneSubscription& operator=(const SceneSubscription&) = delete;
    ~SceneSubscription() { Reset(); }
    void Reset();

private:
    friend class SceneManager;
    SceneSubscription(SceneManager& manager, std::uint64_t id);
    ObjectRef<SceneManager> _manager;
    std::uint64_t _id = 0;
};

// The world of loaded scenes. The frame loop drives it: Update and LateUpdate walk every active,
// enabled component of every scene in hierarchy order (scenes in load order); EndOfFrame deletes what
// was destroyed during the frame and then runs the scene loader's queued loads and unloads.
// Components added while a walk is under way join from the next frame; Start runs before the first
// Update. Game thread only.
class SceneManager : public Trackable {
public:
    SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;
    // Shuts down first (see Shutdown).
    ~SceneManager();

    // An empty scene made at run time (tests, the start scene built in code).
    Scene& CreateScene(std::string name, int buildIndex = -1);
    // A scene from template-side root objects: they are added in order and activated (Awake,
    // OnEnable), then the scene-loaded subscribers run.
    Scene& AddScene(std::string name, int buildIndex, std::vector<std::unique_ptr<SceneObject>> roots);
    // Tears the scene down at once (OnDisable, OnDestroy of every object), tells the scene-unloaded
    // subscribers and deletes it. Only between walks: throws when called from inside Update or
    // LateUpdate (destroy objects or use SceneLoader::UnloadScene there).
    void UnloadSceneNow(Scene& scene);

    std::size_t SceneCount() const { return _scenes.size(); }
    Scene& SceneAt(std::size_t index) const;
    // The first loaded scene with the name or build index; nullptr if there is none.
    Scene* FindScene(std::string_view name) const;
    Scene* FindSceneByBuildIndex(int buildIndex) const;

    // Runs pending Start hooks, then Update of every active and enabled component.
    void Update(float deltaTime);
    void LateUpdate(float deltaTime);
    // Deletes the objects and components destroyed during the frame (and those their OnDestroy
    // destroys), then lets the scene loader run its queued requests.
    void EndOfFrame();
    // Unloads every scene, last loaded first, as UnloadSceneNow does. Idempotent.
    void Shutdown();

    // Called after a scene was added and activated.
    [[nodiscard]] SceneSubscription SubscribeSceneLoaded(std::function<void(Scene&)> handler);
    // Called after a scene's objects were destroyed, just before the scene itself goes away.
    [[nodiscard]] SceneSubscription SubscribeSceneUnloaded(std::function<void(const Scene&)> handler);

    // Objects and components waiting for the end of the frame.
    std::size_t PendingDestroyCount() const { return _pendingObjects.size() + _pendingComponents.size(); }

private:
    friend class Component;
    friend class Scene;
    friend class SceneObject;
    friend class SceneLoader;
    friend class SceneSubscription;

    struct Listener {
        std::uint64_t id = 0;
        bool onUnload = false;
        std::function<void(Scene&)> loaded;
        std::function<void(const Scene&)> unloaded;
    };

    void QueueDestroy(SceneObject& object);
    void QueueDestroy(Component& component);
    void ProcessDestroys();
    void MarkStructureChanged() { _walkDirty = true; }
    void RebuildWalk();
    void AppendToWalk(const SceneObject& object);
    void NotifyLoaded(Scene& scene);
    void NotifyUnloaded(const Scene& scene);
    void Unsubscribe(std::uint64_t id);
    void CompactListeners();
    void ThrowIfWalking(std::string_view operation) const;

    std::vector<std::unique_ptr<Scene>> _scenes;
    std::vector<Component*> _walk;
    bool _walkDirty = true;
    int _walkDepth = 0;
    std::vector<ObjectRef<SceneObject>> _pendingObjects;
    std::vector<ObjectRef<Component>> _pendingComponents;
    std::vector<ObjectRef<SceneObject>> _objectBatch;
    std::vector<ObjectRef<Component>> _componentBatch;
    std::vector<Listener> _listeners;
    std::uint64_t _nextListenerId = 1;
    int _notifyDepth = 0;
    bool _listenersRemoved = false;
    SceneLoader* _loader = nullptr;
};

}  // namespace Platform
