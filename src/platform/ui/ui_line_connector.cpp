/*
 * Draws a line through the centres of a list of transforms and tests whether a point touches it.
 * Draw and IsRaycastHit both walk the list in order and skip transforms that are gone, so what can
 * be hit matches what is seen. Hits are tested in world units, while drawing converts points and
 * thickness to pixels.
 */
#include "platform/ui/ui_line_connector.h"

#include <glm/geometric.hpp>
#include <stdexcept>
#include <string>

#include "platform/core/redraw_mark.h"
#include "platform/scene/clone_map.h"
#include "platform/ui/ui_draw_context.h"

namespace Platform {
namespace {

// Projects the point onto the segment and clamps to its ends. For a (0,0), b (10,0) and point
// (13,4), t is 1.3, clamped to 1, and the distance is 5. When a and b coincide, t is 0, which
// avoids dividing by zero.
float DistanceToSegment(const Vector2& point, const Vector2& a, const Vector2& b) {
    Vector2 segment = b - a;
    float lengthSquared = glm::dot(segment, segment);
    float t =
        lengthSquared > 0.0f ? glm::clamp(glm::dot(point - a, segment) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    return glm::length(point - (a + segment * t));
}

}  // namespace

UiLineConnector::UiLineConnector() : CopyableComponent<UiLineConnector, Graphic>(false) {}

UiLineConnector::UiLineConnector(const UiLineConnector& other)
    : CopyableComponent<UiLineConnector, Graphic>(other),
      _transforms(other._transforms),
      _thickness(other._thickness) {
    // The points are rebuilt on every Draw, so a copy needs just the room for them.
    _points.reserve(_transforms.size());
    RedrawMark::Set();
}

void UiLineConnector::SetTransforms(const std::vector<RectTransform*>& transforms) {
    _transforms.clear();
    _transforms.reserve(transforms.size());
    for (RectTransform* transform : transforms) {
        _transforms.emplace_back(transform);
    }
    _points.reserve(_transforms.size());
    RedrawMark::Set();
}

void UiLineConnector::SetThickness(float thickness) {
    if (!(thickness >= 0.0f)) {
        throw std::invalid_argument("UiLineConnector::SetThickness: " + std::to_string(thickness) +
                                    " is not a width; give 0 or more");
    }
    RedrawMark::Assign(_thickness, thickness);
}

bool UiLineConnector::IsRaycastHit(const Vector2& worldPoint, const Rect& /*worldRect*/) const {
    const RectTransform* previous = nullptr;
    for (const auto& handle : _transforms) {
        const RectTransform* current = handle.Get();
        if (current == nullptr) {
            // previous is kept, so the neighbours of a missing transform are joined directly: A,
            // missing, C gives the segment A to C.
            continue;
        }
        // The thickness lies half on each side of the centre line: a width of 4 is hit up to 2
        // units away.
        if (previous != nullptr && DistanceToSegment(worldPoint, previous->WorldRect().Center(),
                                                     current->WorldRect().Center()) <= _thickness * 0.5f) {
            return true;
        }
        previous = current;
    }
    return false;
}

void UiLineConnector::Draw(UiDrawContext& context) {
    _points.clear();
    for (const auto& handle : _transforms) {
        if (const RectTransform* transform = handle.Get()) {
            Vector2 centre = transform->WorldRect().Center();
            _points.push_back(context.ToScreen(Vector3{centre.x, centre.y, 0.0f}));
        }
    }
    // A line needs two points; an empty list or a single remaining transform draws nothing.
    if (_points.size() < 2) {
        return;
    }
    context.backend.DrawLine(_points, _thickness * context.Scale(), DrawColor(context.alpha));
}

void UiLineConnector::RemapReferences(const CloneMap& map) {
    for (auto& handle : _transforms) {
        map.Remap(handle);
    }
}

}  // namespace Platform
