/*
 * Combines an object's local position, rotation and scale with those of its parents, and turns
 * world values back into local ones. Setters end in Changed, which asks for a redraw and drops
 * cached matrices down the subtree; LocalToWorldMatrix refills them on demand, asking the parent
 * first. The point conversions go through that matrix, while world rotation and scale walk the
 * chain on each call.
 */
#include "platform/scene/transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/redraw_mark.h"
#include "platform/scene/scene_object.h"

namespace Platform {

void Transform::SetLocalPosition(const Vector3& position) {
    // Setting an equal value costs neither a redraw nor a walk over the children.
    if (_localPosition == position) {
        return;
    }
    _localPosition = position;
    Changed();
}

void Transform::SetLocalRotation(const Quaternion& rotation) {
    if (_localRotation == rotation) {
        return;
    }
    _localRotation = rotation;
    Changed();
}

void Transform::SetLocalScale(const Vector3& scale) {
    if (_localScale == scale) {
        return;
    }
    _localScale = scale;
    Changed();
}

void Transform::SetLocalEulerAngles(const Vector3& degrees) {
    SetLocalRotation(Quaternion(glm::radians(degrees)));
}

void Transform::Changed() {
    RedrawMark::Set();
    InvalidateWorld();
}

// A transform whose cache is valid has valid ancestors (filling it needs theirs), so a transform that
// is already stale has a stale subtree and the walk can stop there.
void Transform::InvalidateWorld() {
    if (!_cache.worldValid && !_cache.rectValid) {
        return;
    }
    // Both flags go before the children are visited; either one being set was enough to get here.
    _cache.worldValid = false;
    _cache.rectValid = false;
    const SceneObject& object = GetSceneObject();
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        object.ChildAt(i).GetTransform().InvalidateWorld();
    }
}

Vector3 Transform::Position() const {
    const Transform* parent = Parent();
    Vector3 local = LocalPosition();
    return parent != nullptr ? parent->TransformPoint(local) : local;
}

void Transform::SetPosition(const Vector3& position) {
    const Transform* parent = Parent();
    // Undoes the parent's matrix, so that matrix must be invertible: a zero scale on an axis up
    // the chain has no inverse.
    SetLocalPosition(parent != nullptr ? parent->InverseTransformPoint(position) : position);
}

Quaternion Transform::Rotation() const {
    const Transform* parent = Parent();
    return parent != nullptr ? parent->Rotation() * _localRotation : _localRotation;
}

void Transform::SetRotation(const Quaternion& rotation) {
    const Transform* parent = Parent();
    // World rotation is parent times local, so the parent's inverse goes on the left; quaternion
    // products depend on order.
    SetLocalRotation(parent != nullptr ? glm::inverse(parent->Rotation()) * rotation : rotation);
}

Vector3 Transform::LossyScale() const {
    const Transform* parent = Parent();
    return parent != nullptr ? parent->LossyScale() * _localScale : _localScale;
}

Vector3 Transform::Forward() const {
    return glm::normalize(Rotation() * Vector3{0.0f, 0.0f, 1.0f});
}
Vector3 Transform::Up() const {
    return glm::normalize(Rotation() * Vector3{0.0f, 1.0f, 0.0f});
}
Vector3 Transform::Right() const {
    return glm::normalize(Rotation() * Vector3{1.0f, 0.0f, 0.0f});
}

glm::mat4 Transform::LocalMatrix() const {
    // The point is scaled first, then rotated, then moved: with scale 2, no rotation and position
    // (5, 0, 0), the point (1, 0, 0) becomes (7, 0, 0).
    glm::mat4 matrix = glm::translate(glm::mat4(1.0f), LocalPosition());
    matrix *= glm::mat4_cast(_localRotation);
    return glm::scale(matrix, _localScale);
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    if (!_cache.worldValid) {
        const Transform* parent = Parent();
        _cache.world = parent != nullptr ? parent->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
        _cache.worldValid = true;
    }
    return _cache.world;
}

glm::mat4 Transform::WorldToLocalMatrix() const {
    return glm::inverse(LocalToWorldMatrix());
}

Vector3 Transform::TransformPoint(const Vector3& localPoint) const {
    // The fourth component of 1 lets the matrix's translation apply.
    return Vector3(LocalToWorldMatrix() * glm::vec4(localPoint, 1.0f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& worldPoint) const {
    return Vector3(WorldToLocalMatrix() * glm::vec4(worldPoint, 1.0f));
}

Transform* Transform::Parent() const {
    SceneObject* parent = GetSceneObject().Parent();
    return parent != nullptr ? &parent->GetTransform() : nullptr;
}

}  // namespace Platform
