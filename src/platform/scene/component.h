#pragma once

#include <memory>
#include <vector>

#include "platform/scene/object_ref.h"

namespace Platform {

class CloneMap;
class Scene;
class SceneManager;
class SceneObject;
class Transform;

// A piece of behaviour or data on a scene object. The object owns it; the scene manager calls its
// lifecycle hooks:
//   Awake      once, when the object is first active in a loaded scene (also for disabled components)
//   OnEnable   whenever the component becomes enabled on an active object; OnDisable the reverse
//   Start      once, in the frame's update step before its first Update
//   Update / LateUpdate  every frame while active and enabled
//   OnDestroy  once, at the end of the frame it was destroyed in, if Awake ran
// Objects that are not in a scene (templates) get no hooks.
class Component : public Trackable {
public:
    Component() = default;
    // A copy takes the settings (enabled flag and the derived class's fields), never the owner or
    // the lifecycle state.
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    // The object this component sits on. Valid from AddComponent on (not in the constructor).
    SceneObject& GetSceneObject() const;
    Transform& GetTransform() const;
    // The scene and the manager of the object; nullptr for template objects outside any scene.
    Scene* GetScene() const;
    SceneManager* GetManager() const;

    bool IsEnabled() const { return _enabled; }
    // Enabling or disabling runs OnEnable/OnDisable at once when the object is active.
    void SetEnabled(bool enabled);
    // Enabled, and its object active in a loaded scene.
    bool IsActiveAndEnabled() const;

    // Removes the component at the end of the frame (OnDisable, OnDestroy, then deletion).
    void Destroy();
    bool IsDestroyPending() const { return _destroyPending; }

    // Lookups on the component's object; see SceneObject (include scene_object.h to use them).
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // A fresh copy of this component for a copied object (see CopyableComponent for the usual body).
    virtual std::unique_ptr<Component> Clone() const = 0;
    // Called on a copy once its whole tree is copied: retarget references into the original tree to
    // the copy (map.Remap(_field)). References outside the copied tree stay as they are.
    virtual void RemapReferences(const CloneMap& map);

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update(float /*deltaTime*/) {}
    virtual void LateUpdate(float /*deltaTime*/) {}
    virtual void OnDestroy() {}

private:
    friend class SceneObject;
    friend class SceneManager;

    SceneObject* _object = nullptr;
    bool _enabled = true;
    bool _awakened = false;
    bool _enableDelivered = false;
    bool _started = false;
    bool _destroyPending = false;
    bool _destroyed = false;
};

// Implements Clone with the derived class's copy constructor:
//   class Spinner : public CopyableComponent<Spinner> { ... };
//   class Image : public CopyableComponent<Image, Graphic> { ... };
template <class Derived, class Base = Component>
class CopyableComponent : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace Platform
