#pragma once

#include "platform/math/vector.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene_object.h"

namespace Game::Extensions {

class ColliderExtensions {
public:
    ColliderExtensions() = delete;

    // Squared distance below which Contains counts a point as touching the collider (about 0.0707 units).
    static constexpr float CONTAINS_SQR_DISTANCE = 0.005f;

    // Squared distance from the point to the nearest point of the collider; 0 inside.
    static float SqrDistance(const Platform::Collider& collider, const Platform::Vector3& point);
    // Whether the point lies inside the collider or within about 0.07 units of its surface.
    static bool Contains(const Platform::Collider& collider, const Platform::Vector3& point);

    // The T that owns the collider. With a rigid body: the T on the body's object, else the first T
    // below it; without one: the T on the collider's object, else the first T above it. Objects other
    // than the starting one are searched while inactive only with `includeInactive`. nullptr if none.
    template <class T>
    static T* TryGetComponentOptimized(const Platform::Collider& collider, bool includeInactive) {
        if (const Platform::Rigidbody* body = collider.AttachedRigidbody()) {
            const Platform::SceneObject& bodyObject = body->GetSceneObject();
            if (T* found = bodyObject.GetComponent<T>()) {
                return found;
            }
            return bodyObject.GetComponentInChildren<T>(includeInactive);
        }
        const Platform::SceneObject& object = collider.GetSceneObject();
        if (T* found = object.GetComponent<T>()) {
            return found;
        }
        return object.GetComponentInParent<T>(includeInactive);
    }
};

}  // namespace Game::Extensions
