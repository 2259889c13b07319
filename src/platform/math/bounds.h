#pragma once

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "platform/math/vector.h"

namespace Platform {

// An axis-aligned box given by its centre and its half size (extents); colliders and renderers report
// their world bounds in it.
struct Bounds {
    Vector3 center{0.0f};
    Vector3 extents{0.0f};

    Bounds() = default;
    // A box of the given full size around `center`.
    Bounds(const Vector3& boxCenter, const Vector3& size) : center(boxCenter), extents(size * 0.5f) {}

    Vector3 Size() const { return extents * 2.0f; }
    void SetSize(const Vector3& size) { extents = size * 0.5f; }
    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
    // Makes the box span exactly from `min` to `max`.
    void SetMinMax(const Vector3& min, const Vector3& max) {
        extents = (max - min) * 0.5f;
        center = min + extents;
    }

    // Grows the box just enough to hold the point or the other box.
    void Encapsulate(const Vector3& point) { SetMinMax(glm::min(Min(), point), glm::max(Max(), point)); }
    void Encapsulate(const Bounds& other) {
        SetMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
    }

    // Whether the point lies inside the box or on its surface.
    bool Contains(const Vector3& point) const {
        Vector3 min = Min();
        Vector3 max = Max();
        return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y &&
               point.z >= min.z && point.z <= max.z;
    }
    // The point of the box nearest to `point` (the point itself when it is inside).
    Vector3 ClosestPoint(const Vector3& point) const { return glm::clamp(point, Min(), Max()); }
    // Squared distance from the point to the box; 0 inside.
    float SqrDistance(const Vector3& point) const {
        Vector3 offset = point - ClosestPoint(point);
        return glm::dot(offset, offset);
    }

    friend bool operator==(const Bounds& left, const Bounds& right) = default;
};

}  // namespace Platform
