#pragma once

#include "platform/math/ray.h"
#include "platform/math/vector.h"

namespace Game::Extensions {

// The point of a ray whose given coordinate has the given value. A ray parallel to that plane (its
// direction's coordinate 0) gives infinite or undefined coordinates: do not ask for it.
class RayExtensions {
public:
    RayExtensions() = delete;

    static Platform::Vector3 PointOnRayFixedX(const Platform::Ray& ray, float x) {
        return PointAt(ray, 0, x);
    }
    static Platform::Vector3 PointOnRayFixedY(const Platform::Ray& ray, float y) {
        return PointAt(ray, 1, y);
    }
    static Platform::Vector3 PointOnRayFixedZ(const Platform::Ray& ray, float z) {
        return PointAt(ray, 2, z);
    }

private:
    static Platform::Vector3 PointAt(const Platform::Ray& ray, int axis, float value) {
        const Platform::Vector3& origin = ray.Origin();
        const Platform::Vector3& direction = ray.Direction();
        return origin + direction * ((value - origin[axis]) / direction[axis]);
    }
};

}  // namespace Game::Extensions
