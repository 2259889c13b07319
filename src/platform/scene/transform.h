#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>

#include "platform/math/vector.h"
#include "platform/scene/component.h"
#include "platform/scene/rect.h"

namespace Platform {

using Quaternion = glm::quat;

// Position, rotation and scale of a scene object relative to its parent. Every object has exactly one
// (a Transform or a RectTransform), created with it; it cannot be removed and gets no lifecycle hooks.
// World values come from the chain of parents; the world matrix is cached and recomputed only after a
// change to this transform, an ancestor or the parent chain itself.
class Transform : public Component {
public:
    Transform() = default;
    Transform(const Transform& other) = default;
    ~Transform() override = default;

    // Local values, relative to the parent (or to the world for a root object).
    virtual Vector3 LocalPosition() const { return _localPosition; }
    virtual void SetLocalPosition(const Vector3& position);
    const Quaternion& LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const Quaternion& rotation);
    // Rotation from Euler angles in degrees (x, then y, then z).
    void SetLocalEulerAngles(const Vector3& degrees);
    const Vector3& LocalScale() const { return _localScale; }
    void SetLocalScale(const Vector3& scale);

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

    // Forgets the cached world values of this transform and every transform below it (the object
    // moved to another parent). Setters call it themselves.
    void InvalidateWorld();

    std::unique_ptr<Component> Clone() const override { return std::make_unique<Transform>(*this); }

protected:
    // Every setter calls it: the world values here and below are stale, and the screen has changed.
    void Changed();

    // World values kept between calls. A copy starts empty: it may sit under another parent.
    struct WorldCache {
        glm::mat4 world{1.0f};
        // A rectangle transform's own rectangle (it follows the parent's).
        Rect rect{};
        bool worldValid = false;
        bool rectValid = false;
        WorldCache() = default;
        WorldCache(const WorldCache&) {}
        WorldCache& operator=(const WorldCache&) {
            worldValid = false;
            rectValid = false;
            return *this;
        }
    };
    mutable WorldCache _cache;

private:
    Vector3 _localPosition{0.0f};
    Quaternion _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 _localScale{1.0f};
};

}  // namespace Platform
