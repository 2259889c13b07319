/*
 * Maintains trees of objects that own their transform, components and children, and keeps each
 * component's hooks in step with its place in the tree. A change of activity or parent first
 * updates the cached flags of the whole subtree and then delivers hooks, so callbacks see a
 * consistent tree. Flags on each component record what it has already been told, which lets
 * delivery be repeated or restarted. Trees without a scene are templates: they change without
 * lifecycle hooks and enter a scene as copies, cloned first and then given remapped references.
 */
#include "platform/scene/scene_object.h"

#include <algorithm>
#include <stdexcept>
#include <typeinfo>

#include "platform/core/redraw_mark.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"

namespace Platform {
namespace {

// Works per axis: 6 divided by 2 gives 3, while a zero divisor leaves the 6 as it is instead of
// producing infinity.
Vector3 DivideScale(const Vector3& scale, const Vector3& by) {
    auto divide = [](float value, float divisor) { return divisor != 0.0f ? value / divisor : value; };
    return {divide(scale.x, by.x), divide(scale.y, by.y), divide(scale.z, by.z)};
}

std::string Quoted(const SceneObject& object) {
    return "'" + object.Path() + "'";
}

}  // namespace

SceneObject::SceneObject(std::string name, TransformKind kind) : _name(std::move(name)) {
    if (kind == TransformKind::Rect) {
        AdoptTransform(std::make_unique<RectTransform>());
    } else {
        AdoptTransform(std::make_unique<Transform>());
    }
}

SceneObject::~SceneObject() {
    // Children go before the components, and those before the transform, so nothing outlives what
    // it sits on.
    _children.clear();
    _components.clear();
}

// Replaces and deletes any earlier transform. The cached rectangle pointer is refreshed in the
// same call, so it cannot keep pointing at the old one; it is null for a plain transform.
void SceneObject::AdoptTransform(std::unique_ptr<Transform> transform) {
    _transform = std::move(transform);
    _transform->_object = this;
    _rectTransform = dynamic_cast<RectTransform*>(_transform.get());
}

SceneManager* SceneObject::GetManager() const {
    return _scene != nullptr ? &_scene->GetManager() : nullptr;
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) {
        return;
    }
    _activeSelf = active;
    RedrawMark::Set();
    RefreshActivity();
}

// An object being torn down counts as not live, which is what makes the delivery pass in TearDown
// send OnDisable and hold back Awake.
bool SceneObject::IsLive() const {
    return _scene != nullptr && _activeInHierarchy && !_tearingDown;
}

// Flags are settled for the whole subtree before the first hook runs; otherwise a parent's
// OnEnable could read stale activity from its children.
void SceneObject::RefreshActivity() {
    UpdateActiveFlags();
    DeliverLifecycle();
}

void SceneObject::UpdateActiveFlags() {
    // A root counts as having an active parent. Below an inactive parent the result is false even
    // if the object's own flag is true.
    bool parentActive = _parent != nullptr ? _parent->_activeInHierarchy : true;
    _activeInHierarchy = parentActive && _activeSelf;
    for (auto& child : _children) {
        child->UpdateActiveFlags();
    }
}

void SceneObject::DeliverLifecycle() {
    if (_scene == nullptr) {
        return;
    }
    // Callbacks may add components (appended, so an index walk sees them) or move children around;
    // delivery is idempotent, so a changed child list simply starts the children over.
    for (std::size_t i = 0; i < _components.size(); ++i) {
        SyncComponent(*_components[i]);
    }
    std::uint64_t version = _childrenVersion;
    for (std::size_t i = 0; i < _children.size(); ++i) {
        _children[i]->DeliverLifecycle();
        if (version != _childrenVersion) {
            version = _childrenVersion;
            // The loop's increment wraps this largest value back to 0. If the second of three
            // children adds a fourth, delivery restarts at the first; children already up to date
            // get no repeated hooks.
            i = static_cast<std::size_t>(-1);
        }
    }
}

// Compares what the component should be with what it was last told and sends just the difference,
// so OnEnable and OnDisable alternate however often this is called.
void SceneObject::SyncComponent(Component& component) {
    if (component._destroyed) {
        return;
    }
    bool live = IsLive();
    if (live && !component._awakened) {
        // Set before the call, because Awake may change activity and come back here for the same
        // component.
        component._awakened = true;
        component.Awake();
        // Awake may have deactivated the object. If it calls SetActive(false), live turns false
        // here and OnEnable is not sent.
        live = IsLive();
    }
    bool wanted = live && component._enabled && !component._destroyed;
    if (wanted && !component._enableDelivered) {
        component._enableDelivered = true;
        component.OnEnable();
    } else if (!wanted && component._enableDelivered) {
        component._enableDelivered = false;
        component.OnDisable();
    }
}

void SceneObject::SetSceneRecursive(Scene* scene) {
    _scene = scene;
    for (auto& child : _children) {
        child->SetSceneRecursive(scene);
    }
}

void SceneObject::SetTearingDownRecursive() {
    _tearingDown = true;
    for (auto& child : _children) {
        child->SetTearingDownRecursive();
    }
}

void SceneObject::MarkStructureChanged() const {
    RedrawMark::Set();
    // Templates have no manager and are not walked, so for them the redraw mark is enough.
    if (_scene != nullptr) {
        _scene->GetManager().MarkStructureChanged();
    }
}

SceneObject& SceneObject::ChildAt(std::size_t index) const {
    if (index >= _children.size()) {
        throw std::out_of_range("SceneObject::ChildAt: " + Quoted(*this) + " has " +
                                std::to_string(_children.size()) + " children, no index " +
                                std::to_string(index));
    }
    return *_children[index];
}

SceneObject& SceneObject::AddChild(std::string name, TransformKind kind) {
    return AdoptChild(std::make_unique<SceneObject>(std::move(name), kind));
}

SceneObject& SceneObject::AdoptChild(std::unique_ptr<SceneObject> child) {
    if (child == nullptr) {
        throw std::invalid_argument("SceneObject::AdoptChild: the child is null");
    }
    // Accepts detached roots, which have neither parent nor scene; anything else still has an
    // owning list that would have to give it up first.
    if (child->_parent != nullptr || child->_scene != nullptr) {
        throw std::logic_error("SceneObject::AdoptChild: " + Quoted(*child) +
                               " already has a place; move it with SetParent instead");
    }
    // Without this check the child would end up owning itself through its own subtree.
    if (IsDescendantOf(*child)) {
        throw std::logic_error("SceneObject::AdoptChild: " + Quoted(*child) +
                               " cannot become a child of its own descendant " + Quoted(*this));
    }
    // Kept as a reference because the unique_ptr is empty after the move below.
    SceneObject& adopted = *child;
    adopted._parent = this;
    adopted._transform->InvalidateWorld();
    _children.push_back(std::move(child));
    ++_childrenVersion;
    // A child added while this object is being torn down inherits that state, so it is not live
    // and gets no Awake.
    if (_tearingDown) {
        adopted.SetTearingDownRecursive();
    }
    adopted.SetSceneRecursive(_scene);
    MarkStructureChanged();
    // Comes last, when parent, scene and teardown state are set, so hooks find the object in its
    // final place.
    adopted.RefreshActivity();
    return adopted;
}

std::vector<std::unique_ptr<SceneObject>>& SceneObject::OwnerList() const {
    // The parent is tested first: a child inside a scene has both pointers set, but it is the
    // parent's list that holds it.
    if (_parent != nullptr) {
        return _parent->_children;
    }
    if (_scene != nullptr) {
        return _scene->_roots;
    }
    throw std::logic_error("SceneObject: " + Quoted(*this) +
                           " is a template root owned by its creator; it has no siblings");
}

// Hands ownership to the caller; dropping the result deletes the object. The parent and scene
// pointers stay set, so Path and GetManager still answer in hooks that run during teardown.
std::unique_ptr<SceneObject> SceneObject::DetachFromOwner() {
    auto& owner = OwnerList();
    auto found =
        std::find_if(owner.begin(), owner.end(), [this](const auto& entry) { return entry.get() == this; });
    std::unique_ptr<SceneObject> detached = std::move(*found);
    owner.erase(found);
    if (_parent != nullptr) {
        // Tells a delivery loop running over the parent's children that its index is no longer
        // valid.
        ++_parent->_childrenVersion;
    }
    MarkStructureChanged();
    return detached;
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    if (parent == _parent) {
        return;
    }
    // The checks from here on come before anything is changed, so a refused move leaves the tree
    // as it was.
    if (_parent == nullptr && _scene == nullptr) {
        throw std::logic_error("SceneObject::SetParent: " + Quoted(*this) +
                               " is a template root owned by its creator; hand it over with AdoptChild");
    }
    if (parent == this || (parent != nullptr && parent->IsDescendantOf(*this))) {
        throw std::logic_error("SceneObject::SetParent: " + Quoted(*this) +
                               " cannot move under itself or its descendant");
    }
    // Both having a scene is enough; it need not be the same one, and the move then carries the
    // subtree over to the new parent's scene.
    if (parent != nullptr && (parent->_scene == nullptr) != (_scene == nullptr)) {
        throw std::logic_error("SceneObject::SetParent: " + Quoted(*this) + " and " + Quoted(*parent) +
                               " are not both in a scene or both templates; copy templates with Instantiate");
    }
    if (parent == nullptr && _scene == nullptr) {
        throw std::logic_error("SceneObject::SetParent: template object " + Quoted(*this) +
                               " cannot become a root; it has no scene");
    }
    // World values are read while the old parent still applies; after the move they would be
    // worked out from the new one.
    Vector3 position = _transform->Position();
    Quaternion rotation = _transform->Rotation();
    Vector3 scale = _transform->LossyScale();

    std::unique_ptr<SceneObject> owned = DetachFromOwner();
    if (parent != nullptr) {
        _parent = parent;
        parent->_children.push_back(std::move(owned));
        ++parent->_childrenVersion;
        SetSceneRecursive(parent->_scene);
    } else {
        _parent = nullptr;
        _scene->_roots.push_back(std::move(owned));
    }
    _transform->InvalidateWorld();
    if (worldPositionStays) {
        _transform->SetPosition(position);
        _transform->SetRotation(rotation);
        Transform* newParent = _transform->Parent();
        // The local scale is what remains after the new parent's: a world scale of 6 under a
        // parent scaled by 2 becomes 3. Without worldPositionStays the local values are kept, and
        // the object shifts with its new parent.
        _transform->SetLocalScale(newParent != nullptr ? DivideScale(scale, newParent->LossyScale()) : scale);
    }
    MarkStructureChanged();
    // The new parent may differ in activity, so moving under an inactive one sends OnDisable here.
    RefreshActivity();
}

std::size_t SceneObject::SiblingIndex() const {
    const auto& owner = OwnerList();
    auto found =
        std::find_if(owner.begin(), owner.end(), [this](const auto& entry) { return entry.get() == this; });
    return static_cast<std::size_t>(found - owner.begin());
}

void SceneObject::SetSiblingIndex(std::size_t index) {
    auto& owner = OwnerList();
    std::size_t current = SiblingIndex();
    // Too large an index means last place. The list holds at least this object, so the subtraction
    // cannot wrap.
    std::size_t target = std::min(index, owner.size() - 1);
    if (current == target) {
        return;
    }
    if (current < target) {
        // Moves forward by shifting those between one place back: in A B C D, taking A to index 2
        // gives B C A D.
        std::rotate(owner.begin() + static_cast<std::ptrdiff_t>(current),
                    owner.begin() + static_cast<std::ptrdiff_t>(current) + 1,
                    owner.begin() + static_cast<std::ptrdiff_t>(target) + 1);
    } else {
        // Moves backward by shifting those between one place on: in A B C D, taking D to index 1
        // gives A D B C.
        std::rotate(owner.begin() + static_cast<std::ptrdiff_t>(target),
                    owner.begin() + static_cast<std::ptrdiff_t>(current),
                    owner.begin() + static_cast<std::ptrdiff_t>(current) + 1);
    }
    if (_parent != nullptr) {
        ++_parent->_childrenVersion;
    }
    MarkStructureChanged();
}

void SceneObject::SetAsLastSibling() {
    SetSiblingIndex(OwnerList().size() - 1);
}

// Walks down one name per step: "Cell/Icon" looks for the child Cell, then for Icon below it. An
// empty path gives this object. The first child with a matching name is taken without going back,
// so an Icon under a second Cell is not found.
SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* current = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const SceneObject* next = nullptr;
        for (const auto& child : current->_children) {
            if (child->_name == name) {
                next = child.get();
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        current = next;
    }
    return const_cast<SceneObject*>(current);
}

// Begins with the root's own name, whereas Find starts at the children; drop the first segment
// before passing the result to Find on the root.
std::string SceneObject::Path() const {
    return _parent != nullptr ? _parent->Path() + "/" + _name : _name;
}

// An object is not its own descendant, which is why SetParent tests for itself separately.
bool SceneObject::IsDescendantOf(const SceneObject& ancestor) const {
    for (const SceneObject* object = _parent; object != nullptr; object = object->_parent) {
        if (object == &ancestor) {
            return true;
        }
    }
    return false;
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> component) {
    if (component == nullptr) {
        throw std::invalid_argument("SceneObject::AddComponent: the component is null");
    }
    if (component->_object != nullptr) {
        throw std::logic_error("SceneObject::AddComponent: the component already sits on " +
                               Quoted(*component->_object));
    }
    // The transform lives outside the component list and is unique to the object, so it cannot be
    // added as a component.
    if (dynamic_cast<Transform*>(component.get()) != nullptr) {
        throw std::logic_error("SceneObject::AddComponent: " + Quoted(*this) +
                               " has its transform from creation; choose it with TransformKind");
    }
    Component& added = *component;
    added._object = this;
    _components.push_back(std::move(component));
    MarkStructureChanged();
    // On a live object Awake and OnEnable run before this method returns; Start waits for the
    // manager's next Update.
    SyncComponent(added);
    return added;
}

Component& SceneObject::ComponentAt(std::size_t index) const {
    if (index >= _components.size()) {
        throw std::out_of_range("SceneObject::ComponentAt: " + Quoted(*this) + " has " +
                                std::to_string(_components.size()) + " components, no index " +
                                std::to_string(index));
    }
    return *_components[index];
}

void SceneObject::Destroy() {
    if (_scene == nullptr) {
        if (_parent == nullptr) {
            throw std::logic_error("SceneObject::Destroy: " + Quoted(*this) +
                                   " is a template root; its owner deletes it by releasing the unique_ptr");
        }
        // Templates are never walked, so the child can go at once. This deletes `this`.
        DetachFromOwner().reset();
        return;
    }
    // If an ancestor is already queued, its teardown takes this object along, so it is not queued
    // a second time.
    if (_tearingDown || IsDestroyPending()) {
        return;
    }
    // Marks the object but leaves it in the tree; ProcessDestroys detaches and deletes it later.
    _destroyPending = true;
    _scene->GetManager().QueueDestroy(*this);
}

bool SceneObject::IsDestroyPending() const {
    for (const SceneObject* object = this; object != nullptr; object = object->_parent) {
        if (object->_destroyPending) {
            return true;
        }
    }
    return false;
}

// Runs the final hooks but frees nothing; the caller holds the object and deletes it afterwards.
// Marking the subtree first makes the delivery pass send OnDisable through it before OnDestroy
// begins.
void SceneObject::TearDown() {
    SetTearingDownRecursive();
    DeliverLifecycle();
    DeliverDestroy();
}

void SceneObject::DeliverDestroy() {
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component& component = *_components[i];
        if (component._destroyed) {
            continue;
        }
        // Set before the hooks, so a restarted loop or a nested call passes over this component.
        component._destroyed = true;
        if (component._enableDelivered) {
            component._enableDelivered = false;
            component.OnDisable();
        }
        // A component that was never awakened, for example on an object that stayed inactive, gets
        // no OnDestroy either.
        if (component._awakened) {
            component.OnDestroy();
        }
    }
    std::uint64_t version = _childrenVersion;
    for (std::size_t i = 0; i < _children.size(); ++i) {
        _children[i]->DeliverDestroy();
        // Same restart as in DeliverLifecycle; components already marked destroyed are skipped the
        // second time round.
        if (version != _childrenVersion) {
            version = _childrenVersion;
            i = static_cast<std::size_t>(-1);
        }
    }
}

void SceneObject::RemoveComponentNow(Component& component) {
    auto found = std::find_if(_components.begin(), _components.end(),
                              [&](const auto& entry) { return entry.get() == &component; });
    if (found == _components.end()) {
        return;
    }
    // Leaves the list before its hooks run, so they can add or remove other components. The local
    // pointer keeps it alive until they return and deletes it at the end of the method.
    std::unique_ptr<Component> owned = std::move(*found);
    _components.erase(found);
    MarkStructureChanged();
    owned->_destroyPending = false;
    owned->_destroyed = true;
    if (owned->_enableDelivered) {
        owned->_enableDelivered = false;
        owned->OnDisable();
    }
    if (owned->_awakened) {
        owned->OnDestroy();
    }
}

// Fills in the copy's fields directly instead of using AdoptChild and AddComponent, so no
// activation is attempted on a half-built tree. The map records each original with its copy for
// the remapping that follows.
std::unique_ptr<SceneObject> SceneObject::CopyTree(const SceneObject& original, SceneObject* parent,
                                                   CloneMap& map) {
    auto copy = std::make_unique<SceneObject>(original._name);
    copy->_activeSelf = original._activeSelf;
    copy->_layer = original._layer;
    copy->_parent = parent;
    std::unique_ptr<Component> transform = original._transform->Clone();
    // Replaces the plain transform made by the constructor, so a rectangle in the original stays
    // one in the copy.
    copy->AdoptTransform(std::unique_ptr<Transform>(static_cast<Transform*>(transform.release())));
    map.Add(original, *copy);
    map.Add(*original._transform, *copy->_transform);
    for (const auto& component : original._components) {
        if (component->_destroyed) {
            continue;
        }
        std::unique_ptr<Component> clone = component->Clone();
        // A class that inherits Clone from its base would come back as that base and lose its own
        // fields; comparing the dynamic types catches this.
        if (clone == nullptr || typeid(*clone) != typeid(*component)) {
            throw std::logic_error(
                std::string("SceneObject::Instantiate: a component of type ") + typeid(*component).name() +
                " on " + Quoted(original) +
                " does not copy as its own type; give it a Clone (CopyableComponent<T, Base>)");
        }
        clone->_object = copy.get();
        map.Add(*component, *clone);
        copy->_components.push_back(std::move(clone));
    }
    for (const auto& child : original._children) {
        copy->_children.push_back(CopyTree(*child, copy.get(), map));
    }
    return copy;
}

namespace {

// Needs the complete map, because a component in the first child may refer to an object in the
// second, which did not exist yet when the first was cloned.
void RemapTree(SceneObject& object, const CloneMap& map) {
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        object.ComponentAt(i).RemapReferences(map);
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        RemapTree(object.ChildAt(i), map);
    }
}

}  // namespace

std::unique_ptr<SceneObject> SceneObject::CopyForInstantiate(const SceneObject& original, CloneMap& map) {
    std::unique_ptr<SceneObject> copy = CopyTree(original, nullptr, map);
    // The suffix goes on the root alone; the children keep their names, so paths below the root
    // still work.
    copy->_name += CLONE_SUFFIX;
    RemapTree(*copy, map);
    // CopyTree sets just the objects' own flags. This works out activity as for a root, and
    // AdoptChild does it again under the real parent.
    copy->UpdateActiveFlags();
    return copy;
}

// Gives a detached tree with the name unchanged, unlike CopyForInstantiate.
std::unique_ptr<SceneObject> SceneObject::Copy(const SceneObject& original) {
    CloneMap map;
    std::unique_ptr<SceneObject> copy = CopyTree(original, nullptr, map);
    RemapTree(*copy, map);
    copy->UpdateActiveFlags();
    return copy;
}

SceneObject& SceneObject::Instantiate(const SceneObject& original, SceneObject& parent) {
    CloneMap map;
    // The copy has neither parent nor scene, as AdoptChild demands, and its references are
    // remapped before activation can run the first hook.
    return parent.AdoptChild(CopyForInstantiate(original, map));
}

SceneObject& SceneObject::Instantiate(const SceneObject& original, Scene& scene) {
    CloneMap map;
    return scene.AddRoot(CopyForInstantiate(original, map));
}

}  // namespace Platform
