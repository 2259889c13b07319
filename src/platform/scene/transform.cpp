#include "platform/scene/transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/scene_object.h"

namespace Platform {

void Transform::SetLocalEulerAngles(const Vector3& degrees) {
    _localRotation = Quaternion(glm::radians(degrees));
}

Vector3 Transform::Position() const {
    const Transform* parent = Parent();
    Vector3 local = LocalPosition();
    return parent != nullptr ? parent->TransformPoint(local) : local;
}

void Transform::SetPosition(const Vector3& position) {
    const Transform* parent = Parent();
    SetLocalPosition(parent != nullptr ? parent->InverseTransformPoint(position) : position);
}

Quaternion Transform::Rotation() const {
    const Transform* parent = Parent();
    return parent != nullptr ? parent->Rotation() * _localRotation : _localRotation;
}

void Transform::SetRotation(const Quaternion& rotation) {
    const Transform* parent = Parent();
    _localRotation = parent != nullptr ? glm::inverse(parent->Rotation()) * rotation : rotation;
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
    glm::mat4 matrix = glm::translate(glm::mat4(1.0f), LocalPosition());
    matrix *= glm::mat4_cast(_localRotation);
    return glm::scale(matrix, _localScale);
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    const Transform* parent = Parent();
    return parent != nullptr ? parent->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
}

glm::mat4 Transform::WorldToLocalMatrix() const {
    return glm::inverse(LocalToWorldMatrix());
}

Vector3 Transform::TransformPoint(const Vector3& localPoint) const {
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
