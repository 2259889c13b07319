/*
 * Keeps a component's link to the object that owns it and its enabled and destroy flags. The
 * accessors forward to the owner and throw until one is set. Enabling and destroying change a flag
 * here, then hand the consequences to the object or its manager.
 */
#include "platform/scene/component.h"

#include <stdexcept>

#include "platform/core/redraw_mark.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_object.h"

namespace Platform {

Component::Component(const Component& other) : Trackable(other), _enabled(other._enabled) {}

Component::~Component() = default;

SceneObject& Component::GetSceneObject() const {
    if (_object == nullptr) {
        throw std::logic_error(
            "Component::GetSceneObject: the component is not on an object yet; use it from Awake on, "
            "not from its constructor");
    }
    return *_object;
}

Transform& Component::GetTransform() const {
    return GetSceneObject().GetTransform();
}

Scene* Component::GetScene() const {
    return GetSceneObject().GetScene();
}

SceneManager* Component::GetManager() const {
    return GetSceneObject().GetManager();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) {
        return;
    }
    // The flag changes before SyncComponent runs, so the object finds the new state in place.
    // Without an owner, the flag is simply kept.
    _enabled = enabled;
    RedrawMark::Set();
    if (_object != nullptr) {
        _object->SyncComponent(*this);
    }
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && _object != nullptr && _object->IsLive();
}

void Component::Destroy() {
    SceneObject& object = GetSceneObject();
    if (&object.GetTransform() == this) {
        throw std::logic_error(
            "Component::Destroy: a transform cannot be removed; destroy its object instead");
    }
    // Either flag turns a repeated call into a no-op, so a component enters the manager's queue
    // through here at most once.
    if (_destroyPending || _destroyed) {
        return;
    }
    if (SceneManager* manager = object.GetManager()) {
        _destroyPending = true;
        manager->QueueDestroy(*this);
    } else {
        // Templates are never walked, so there is nothing to wait for.
        object.RemoveComponentNow(*this);
    }
}

void Component::RemapReferences(const CloneMap& /*map*/) {}

}  // namespace Platform
