#pragma once

#include <glm/geometric.hpp>

#include "platform/math/vector.h"

namespace Platform {

// A half-line from an origin along a direction that is kept at unit length.
class Ray {
public:
    // Below this length a direction counts as zero and normalises to zero, as cameras expect of
    // degenerate rays.
    static constexpr float MIN_DIRECTION_LENGTH = 1e-5f;

    Ray() = default;
    // Normalises `direction`; a (near) zero direction stays zero.
    Ray(const Vector3& origin, const Vector3& direction)
        : _origin(origin), _direction(Normalised(direction)) {}

    const Vector3& Origin() const { return _origin; }
    const Vector3& Direction() const { return _direction; }
    // The point `distance` units along the ray.
    Vector3 GetPoint(float distance) const { return _origin + _direction * distance; }

    friend bool operator==(const Ray& left, const Ray& right) = default;

private:
    static Vector3 Normalised(const Vector3& vector) {
        float length = glm::length(vector);
        return length > MIN_DIRECTION_LENGTH ? vector / length : Vector3{0.0f};
    }

    Vector3 _origin{0.0f};
    Vector3 _direction{0.0f, 0.0f, 1.0f};
};

}  // namespace Platform
