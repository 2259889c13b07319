/*
 * Derives one vector or number from another: extreme components, copies with one component
 * replaced or shifted, ground mapping, lengths and directions. No state is kept and the arguments
 * are left unchanged, so calls can be chained in any order. The 2D and 3D overloads follow the
 * same rules, and both direction methods share one length threshold.
 */
#pragma once

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/math/vector.h"

namespace Game::Extensions {

class VectorExtensions {
public:
    VectorExtensions() = delete;

    // Below this length a difference counts as no direction at all.
    static constexpr float MIN_DIRECTION_LENGTH = 1e-5f;

    // The braces pick the initializer-list overload of std::max, which compares three values at
    // once. Signs count, so (-5, 2, 1) gives 2.
    static float MaxComponent(const Platform::Vector3& v) { return std::max({v.x, v.y, v.z}); }
    static float MinComponent(const Platform::Vector3& v) { return std::min({v.x, v.y, v.z}); }
    static float MaxComponent(const Platform::Vector2& v) { return std::max(v.x, v.y); }
    static float MinComponent(const Platform::Vector2& v) { return std::min(v.x, v.y); }

    static Platform::Vector3 WithX(Platform::Vector3 v, float x) { return {x, v.y, v.z}; }
    static Platform::Vector3 WithY(Platform::Vector3 v, float y) { return {v.x, y, v.z}; }
    static Platform::Vector3 WithZ(Platform::Vector3 v, float z) { return {v.x, v.y, z}; }
    static Platform::Vector2 WithX(Platform::Vector2 v, float x) { return {x, v.y}; }
    static Platform::Vector2 WithY(Platform::Vector2 v, float y) { return {v.x, y}; }
    static Platform::Vector3 WithYChangedBy(Platform::Vector3 v, float yChange) {
        return {v.x, v.y + yChange, v.z};
    }

    // (v.x, 0, v.y): the vector's x and y read as ground coordinates.
    static Platform::Vector3 ToGround3d(const Platform::Vector3& v) { return {v.x, 0.0f, v.y}; }
    // The 2D y becomes the 3D z: (3, 4) lands at (3, 0, 4).
    static Platform::Vector3 ToGround3d(const Platform::Vector2& v) { return {v.x, 0.0f, v.y}; }

    // The length rounded to the nearest integer, halves to even.
    static int RoundedMagnitude(const Platform::Vector2Int& vector) {
        // Converted before squaring, because int squares overflow from 46341 upwards.
        const float x = static_cast<float>(vector.x);
        const float y = static_cast<float>(vector.y);
        // Follows the current rounding mode, to nearest by default: (2, 2) has a length of about
        // 2.83 and gives 3, where a bare cast would give 2.
        return static_cast<int>(std::nearbyint(std::sqrt(x * x + y * y)));
    }

    // The unit vector from `origin` to `destination`; zero when they (nearly) coincide.
    static Platform::Vector3 DirectionTo(const Platform::Vector3& origin,
                                         const Platform::Vector3& destination) {
        const Platform::Vector3 difference = destination - origin;
        const float length = glm::length(difference);
        // The threshold also guards the division: equal points would otherwise give 0 / 0, a NaN
        // vector. From the origin to (0, 3, 4) the length is 5 and the result (0, 0.6, 0.8).
        return length > MIN_DIRECTION_LENGTH ? difference / length : Platform::Vector3{0.0f};
    }
    static Platform::Vector2 DirectionTo(const Platform::Vector2& origin,
                                         const Platform::Vector2& destination) {
        const Platform::Vector2 difference = destination - origin;
        const float length = glm::length(difference);
        return length > MIN_DIRECTION_LENGTH ? difference / length : Platform::Vector2{0.0f};
    }
};

}  // namespace Game::Extensions
