#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/object_ref.h"
#include "platform/scene/rect_transform.h"
#include "platform/scene/transform.h"

namespace Platform {

class CloneMap;
class Scene;
class SceneManager;

// Which transform an object carries: a plain one, or a rectangle for the user interface.
enum class TransformKind { Plain, Rect };

// A node of a scene: a name, an own active flag, a layer, a transform, components and ordered children,
// all owned by it. An object either belongs to a loaded scene (it gets lifecycle hooks and is updated)
// or is a template outside any scene (owned by whoever created it; no hooks until copied into a scene).
// Activation takes effect at once; destruction waits for the end of the frame.
class SceneObject : public Trackable {
public:
    // The suffix the name of a copy receives.
    static constexpr std::string_view CLONE_SUFFIX = "(Clone)";

    explicit SceneObject(std::string name, TransformKind kind = TransformKind::Plain);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }

    // The object's own flag, whatever its parents say.
    bool ActiveSelf() const { return _activeSelf; }
    // Runs OnEnable/OnDisable (and first-time Awake) in this subtree before it returns.
    void SetActive(bool active);
    // The object and all its ancestors are active.
    bool IsActiveInHierarchy() const { return _activeInHierarchy; }

    Transform& GetTransform() const { return *_transform; }
    // The rectangle transform, or nullptr for an object with a plain one.
    RectTransform* GetRectTransform() const { return _rectTransform; }

    // Where the object lives; both nullptr for template objects.
    Scene* GetScene() const { return _scene; }
    SceneManager* GetManager() const;

    // --- Hierarchy ---------------------------------------------------------------------------------

    SceneObject* Parent() const { return _parent; }
    std::size_t ChildCount() const { return _children.size(); }
    // Throws std::out_of_range for an index past the last child.
    SceneObject& ChildAt(std::size_t index) const;
    // Creates a child as the last sibling; in a loaded scene it is awake and enabled on return.
    SceneObject& AddChild(std::string name, TransformKind kind = TransformKind::Plain);
    // Takes a template-side object (no scene, no parent) as the last child.
    SceneObject& AdoptChild(std::unique_ptr<SceneObject> child);
    // Moves the object under `parent` as its last child; nullptr makes it a root of its scene.
    // With worldPositionStays the world position, rotation and scale are kept, otherwise the local
    // values. Throws for a move into its own subtree, between a scene and a template tree, or of a
    // template root (which its owner holds).
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    // Position among the siblings (the roots of the scene for a root object); later ones are drawn on
    // top. Setting an index past the end makes it the last sibling.
    std::size_t SiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // The descendant at a path of child names ("Table/Cell0"), the first match at each step; nullptr if
    // there is none. An empty path is the object itself.
    SceneObject* Find(std::string_view path) const;
    // Names from the root down, joined with '/'.
    std::string Path() const;
    bool IsDescendantOf(const SceneObject& ancestor) const;

    // --- Components --------------------------------------------------------------------------------

    // Constructs a component on this object; in a loaded scene its Awake and OnEnable have run when
    // this returns, Start comes in the next update step.
    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    Component& AddComponent(std::unique_ptr<Component> component);
    std::size_t ComponentCount() const { return _components.size(); }
    // The components in the order they were added (the transform is not among them).
    Component& ComponentAt(std::size_t index) const;

    // The first component of type T (a class or an interface) on this object, the transform included.
    template <class T>
    T* GetComponent() const;
    // Appends every component of type T on this object to `out`.
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Depth-first from this object; inactive objects are skipped unless includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(bool includeInactive, std::vector<T*>& out) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object, then its ancestors; inactive objects are skipped unless includeInactive.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // --- Lifetime ----------------------------------------------------------------------------------

    // Destroys the object and its subtree at the end of the frame: OnDisable, OnDestroy, then deletion;
    // until then it stays in place and keeps working. A template child is removed at once; a template
    // root throws (its owner deletes it).
    void Destroy();
    // Destroy was called on this object or one of its ancestors.
    bool IsDestroyPending() const;

    // Copies `original` and its subtree as the last child of `parent` (or as a root of `scene`). The
    // copy gets the name with CLONE_SUFFIX, the same settings and copies of every component, with
    // references inside the copied tree retargeted to the copy. Throws if a component cannot be copied.
    static SceneObject& Instantiate(const SceneObject& original, SceneObject& parent);
    static SceneObject& Instantiate(const SceneObject& original, Scene& scene);
    // A copy of `original` and its subtree outside any scene, under the same name, with references
    // inside the tree retargeted to the copy (what Instantiate places).
    static std::unique_ptr<SceneObject> Copy(const SceneObject& original);
    // Copies the object of `original` and returns the copy's counterpart of `original`.
    template <class T>
    requires std::is_base_of_v<Component, T>
    static T& Instantiate(const T& original, SceneObject& parent);

private:
    friend class Component;
    friend class Scene;
    friend class SceneManager;

    static std::unique_ptr<SceneObject> CopyTree(const SceneObject& original, SceneObject* parent,
                                                 CloneMap& map);
    static std::unique_ptr<SceneObject> CopyForInstantiate(const SceneObject& original, CloneMap& map);

    bool IsLive() const;
    void RefreshActivity();
    void UpdateActiveFlags();
    void DeliverLifecycle();
    void SyncComponent(Component& component);
    void SetSceneRecursive(Scene* scene);
    void SetTearingDownRecursive();
    void AdoptTransform(std::unique_ptr<Transform> transform);
    void MarkStructureChanged() const;
    std::vector<std::unique_ptr<SceneObject>>& OwnerList() const;
    std::unique_ptr<SceneObject> DetachFromOwner();
    // End-of-frame destruction, called by the manager with the object already detached.
    void TearDown();
    void DeliverDestroy();
    void RemoveComponentNow(Component& component);

    template <class T>
    static T* FindOn(const SceneObject& object);
    template <class T>
    static T* FindInChildren(const SceneObject& object, bool includeInactive);
    template <class T>
    static void CollectInChildren(const SceneObject& object, bool includeInactive, std::vector<T*>& out);

    std::string _name;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyPending = false;
    bool _tearingDown = false;
    int _layer = 0;
    SceneObject* _parent = nullptr;
    Scene* _scene = nullptr;
    std::unique_ptr<Transform> _transform;
    RectTransform* _rectTransform = nullptr;
    // Changes whenever _children changes, so a walk that runs callbacks can notice and start over.
    std::uint64_t _childrenVersion = 0;
    std::vector<std::unique_ptr<Component>> _components;
    std::vector<std::unique_ptr<SceneObject>> _children;
};

// --- Templates ------------------------------------------------------------------------------------

template <class T, class... Args>
T& SceneObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a Component type");
    static_assert(!std::is_base_of_v<Transform, T>,
                  "an object's transform is created with it (TransformKind)");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& added = *component;
    AddComponent(std::unique_ptr<Component>(std::move(component)));
    return added;
}

template <class T>
T* SceneObject::FindOn(const SceneObject& object) {
    if (auto* transform = dynamic_cast<T*>(object._transform.get())) {
        return transform;
    }
    for (const auto& component : object._components) {
        if (auto* found = dynamic_cast<T*>(component.get())) {
            return found;
        }
    }
    return nullptr;
}

template <class T>
T* SceneObject::GetComponent() const {
    return FindOn<T>(*this);
}

template <class T>
void SceneObject::GetComponents(std::vector<T*>& out) const {
    if (auto* transform = dynamic_cast<T*>(_transform.get())) {
        out.push_back(transform);
    }
    for (const auto& component : _components) {
        if (auto* found = dynamic_cast<T*>(component.get())) {
            out.push_back(found);
        }
    }
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> found;
    GetComponents(found);
    return found;
}

template <class T>
T* SceneObject::FindInChildren(const SceneObject& object, bool includeInactive) {
    if (!includeInactive && !object._activeInHierarchy) {
        return nullptr;
    }
    if (T* found = FindOn<T>(object)) {
        return found;
    }
    for (const auto& child : object._children) {
        if (T* found = FindInChildren<T>(*child, includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

template <class T>
void SceneObject::CollectInChildren(const SceneObject& object, bool includeInactive, std::vector<T*>& out) {
    if (!includeInactive && !object._activeInHierarchy) {
        return;
    }
    object.GetComponents(out);
    for (const auto& child : object._children) {
        CollectInChildren(*child, includeInactive, out);
    }
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    return FindInChildren<T>(*this, includeInactive);
}

template <class T>
void SceneObject::GetComponentsInChildren(bool includeInactive, std::vector<T*>& out) const {
    CollectInChildren(*this, includeInactive, out);
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    CollectInChildren(*this, includeInactive, found);
    return found;
}

template <class T>
T* SceneObject::GetComponentInParent(bool includeInactive) const {
    for (const SceneObject* object = this; object != nullptr; object = object->_parent) {
        if (!includeInactive && !object->_activeInHierarchy) {
            continue;
        }
        if (T* found = FindOn<T>(*object)) {
            return found;
        }
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return GetSceneObject().GetComponent<T>();
}

template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return GetSceneObject().GetComponentInChildren<T>(includeInactive);
}

template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return GetSceneObject().GetComponentsInChildren<T>(includeInactive);
}

template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return GetSceneObject().GetComponentInParent<T>(includeInactive);
}

}  // namespace Platform

#include "platform/scene/clone_map.h"

namespace Platform {

template <class T>
requires std::is_base_of_v<Component, T> T& SceneObject::Instantiate(const T& original, SceneObject& parent) {
    CloneMap map;
    SceneObject& copy = parent.AdoptChild(CopyForInstantiate(original.GetSceneObject(), map));
    (void)copy;
    T* counterpart = map.Find(&original);
    return *counterpart;
}

}  // namespace Platform
