#pragma once

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>

#include <cstddef>

#include "platform/scene/rect_transform.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/clipper.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_roles.h"

namespace Platform {

// What a graphic inherits from the objects above it during a walk of a canvas tree.
struct UiWalkState {
    // World-space clip; only meaningful when `clipped`.
    Rect clip{};
    bool clipped = false;
    float alpha = 1.0f;
    bool blocksRaycasts = true;
};

// Where the visited object lies (from the transforms' cached world values): its world matrix and the
// x/y box of its rectangle in world space.
struct UiNodePlacement {
    glm::mat4 world{1.0f};
    Rect localRect{};
    Rect worldRect{};
    // Length of the world y axis: how much a unit of the object's height is in world units.
    float worldScaleY = 1.0f;
};

namespace Detail {

inline Rect WorldBox(const glm::mat4& world, const Rect& rect) {
    auto corner = [&](float x, float y) { return Vector2(world * glm::vec4(x, y, 0.0f, 1.0f)); };
    Vector2 a = corner(rect.x, rect.y);
    Vector2 b = corner(rect.x, rect.y + rect.height);
    Vector2 c = corner(rect.x + rect.width, rect.y + rect.height);
    Vector2 d = corner(rect.x + rect.width, rect.y);
    Vector2 min = glm::min(glm::min(a, b), glm::min(c, d));
    Vector2 max = glm::max(glm::max(a, b), glm::max(c, d));
    return Rect::FromMinMax(min, max);
}

template <class Visitor>
void Walk(const SceneObject& object, UiWalkState state, Visitor& visitor) {
    if (!object.IsActiveInHierarchy()) {
        return;
    }
    UiNodePlacement node;
    node.world = object.GetTransform().LocalToWorldMatrix();
    const RectTransform* rect = object.GetRectTransform();
    node.localRect = rect != nullptr ? rect->GetRect() : Rect{};

    const IClipper* clipper = nullptr;
    bool hasGraphic = false;
    const std::size_t componentCount = object.ComponentCount();
    for (std::size_t i = 0; i < componentCount; ++i) {
        const Component& component = object.ComponentAt(i);
        unsigned roles = UiRolesOf(component);
        if (roles == UiRole::NONE || !component.IsEnabled()) {
            continue;
        }
        hasGraphic = hasGraphic || (roles & UiRole::GRAPHIC) != 0;
        if ((roles & UiRole::CANVAS_GROUP) != 0) {
            const auto& group = static_cast<const CanvasGroup&>(component);
            state.alpha *= group.Alpha();
            state.blocksRaycasts = state.blocksRaycasts && group.BlocksRaycasts();
        }
        if ((roles & UiRole::CLIPPER) != 0) {
            clipper = dynamic_cast<const IClipper*>(&component);
        }
    }
    if (hasGraphic) {
        node.worldRect = WorldBox(node.world, node.localRect);
        node.worldScaleY = glm::length(glm::vec3(node.world[1]));
        // A graphic's Draw may add components; only those present when the walk came here are visited.
        for (std::size_t i = 0; i < componentCount && i < object.ComponentCount(); ++i) {
            Component& component = object.ComponentAt(i);
            if ((UiRolesOf(component) & UiRole::GRAPHIC) != 0 && component.IsEnabled()) {
                visitor.Visit(static_cast<Graphic&>(component), state, node);
            }
        }
    }
    if (object.ChildCount() == 0) {
        return;
    }
    if (clipper != nullptr) {
        Rect clip = clipper->ClipRect();
        state.clip = state.clipped ? IntersectRects(state.clip, clip) : clip;
        state.clipped = true;
        visitor.PushClip(state.clip);
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        Walk(object.ChildAt(i), state, visitor);
    }
    if (clipper != nullptr) {
        visitor.PopClip();
    }
}

}  // namespace Detail

// Walks a tree in drawing order (an object's graphics, then its children in sibling order), skipping
// inactive objects, and calls on the visitor:
//   Visit(Graphic&, const UiWalkState&, const UiNodePlacement&)   for every active, enabled graphic
//   PushClip(const Rect& worldClip)    before the children of an object with an enabled clipper
//   PopClip()                          after them
// The clip passed is already intersected with the enclosing ones. Canvas groups on an object apply to
// its own graphics and below; a clipper applies to the descendants only.
template <class Visitor>
void WalkUiTree(const SceneObject& start, Visitor& visitor) {
    Detail::Walk(start, UiWalkState{}, visitor);
}

}  // namespace Platform
