#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>

#include "platform/math/vector.h"
#include "platform/scene/component.h"

namespace Platform {

using Quaternion = glm::quat;

// Position, rotation and scale of a scene object relative to its parent. Every object has exactly one
// (a Transform or a RectTransform), created with it; it cannot be removed and gets no lifecycle hooks.
// World values are computed on demand from the chain of parents.
class Transform : public Component {
public:
    Transform() = default;
    Transform(const Transform& other) = default;
    ~Transform() override = default;

    // Local values, relative to the parent (or to the world for a root object).
    virtual Vector3 LocalPosition() const { return _localPosition; }
    virtual void SetLocalPosition(const Vector3& position) { _localPosition = position; }
    const Quaternion& LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const Quaternion& rotation) { _localRotation = rotation; }
    // Rotation from Euler angles in degrees (x, then y, then z).
    void SetLocalEulerAngles(const Vector3& degrees);
    const Vector3& LocalScale() const { return _localScale; }
    void SetLocalScale(const Vector3& scale) { _localScale = scale; }

    // World values. Setting the world position or rotation changes the local values so that the
    // object lands there under its current parent.
    Vector3 Position() const;
    void SetPosition(const Vector3& position);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& rotation);
    // The world scale, assuming no rotation skews it (product of the local scales up the chain).
    Vector3 LossyScale() const;

    // World directions of the local +Z, +Y and +X axes.
    Vector3 Forward() const;
    Vector3 Up() const;
    Vector3 Right() const;

    glm::mat4 LocalMatrix() const;
    glm::mat4 LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const;
    // A point from this transform's local space to world space, and back.
    Vector3 TransformPoint(const Vector3& localPoint) const;
    Vector3 InverseTransformPoint(const Vector3& worldPoint) const;

    // The parent object's transform, or nullptr for a root.
    Transform* Parent() const;

    std::unique_ptr<Component> Clone() const override { return std::make_unique<Transform>(*this); }

private:
    Vector3 _localPosition{0.0f};
    Quaternion _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 _localScale{1.0f};
};

}  // namespace Platform
