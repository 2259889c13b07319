#pragma once

#include <type_traits>
#include <unordered_map>

#include "platform/scene/object_ref.h"

namespace Platform {

class Component;
class SceneObject;

// Pairs every object and component of a copied tree with its copy, so that copied components can
// retarget their references (SceneObject::Instantiate builds it; Component::RemapReferences reads it).
class CloneMap {
public:
    void Add(const SceneObject& original, SceneObject& copy) { _objects[&original] = &copy; }
    void Add(const Component& original, Component& copy) { _components[&original] = &copy; }

    // The copy of an object or component of the original tree; nullptr for anything outside it.
    SceneObject* Find(const SceneObject* original) const;
    template <class T>
    requires(!std::is_base_of_v<SceneObject, T>) T* Find(const T* original) const;

    // Retargets a reference into the original tree to the copy; other references stay unchanged.
    template <class T>
    void Remap(T*& reference) const {
        if (reference == nullptr) {
            return;
        }
        if (T* copy = Find(reference)) {
            reference = copy;
        }
    }
    template <class T>
    void Remap(ObjectRef<T>& reference) const;

private:
    std::unordered_map<const SceneObject*, SceneObject*> _objects;
    std::unordered_map<const Component*, Component*> _components;
};

}  // namespace Platform

#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"

namespace Platform {

inline SceneObject* CloneMap::Find(const SceneObject* original) const {
    auto found = _objects.find(original);
    return found != _objects.end() ? found->second : nullptr;
}

template <class T>
requires(!std::is_base_of_v<SceneObject, T>) T* CloneMap::Find(const T* original) const {
    if (original == nullptr) {
        return nullptr;
    }
    const Component* asComponent = nullptr;
    if constexpr (std::is_base_of_v<Component, T>) {
        asComponent = original;
    } else {
        // An interface that some component implements.
        asComponent = dynamic_cast<const Component*>(original);
    }
    auto found = _components.find(asComponent);
    if (found == _components.end()) {
        return nullptr;
    }
    if constexpr (std::is_base_of_v<Component, T>) {
        return static_cast<T*>(found->second);
    } else {
        return dynamic_cast<T*>(found->second);
    }
}

template <class T>
void CloneMap::Remap(ObjectRef<T>& reference) const {
    T* target = reference.Get();
    if (target == nullptr) {
        return;
    }
    T* copy = Find(target);
    if (copy == nullptr) {
        return;
    }
    if constexpr (std::is_base_of_v<Trackable, std::remove_const_t<T>>) {
        reference = ObjectRef<T>(copy);
    } else {
        reference = ObjectRef<T>(copy, dynamic_cast<const Trackable*>(copy));
    }
}

}  // namespace Platform
