#pragma once

#include "platform/math/color.h"
#include "platform/render/render_backend.h"
#include "platform/ui/canvas.h"

namespace Platform {

// What a graphic draws with during one canvas pass: the backend, the canvas that maps world space to
// pixels, and the opacity inherited from enclosing canvas groups.
struct UiDrawContext {
    IRenderBackend& backend;
    const Canvas& canvas;
    float alpha = 1.0f;

    Rect ToScreen(const Rect& world) const { return canvas.WorldToScreen(world); }
    Vector2 ToScreen(const Vector3& world) const { return canvas.WorldToScreen(world); }
    float Scale() const { return canvas.ScaleFactor(); }
};

}  // namespace Platform
