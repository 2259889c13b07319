#pragma once

#include "platform/math/color.h"
#include "platform/render/render_backend.h"
#include "platform/ui/canvas.h"

namespace Platform {

// What a graphic draws with during one canvas pass: the backend, the canvas that maps world space to
// pixels, the opacity inherited from enclosing canvas groups, and where the graphic's object lies.
struct UiDrawContext {
    UiDrawContext(IRenderBackend& drawBackend, const Canvas& drawCanvas)
        : backend(drawBackend),
          canvas(drawCanvas),
          scale(drawCanvas.ScaleFactor()),
          screenCentre(Vector2{drawCanvas.ScreenSize()} * 0.5f) {}

    IRenderBackend& backend;
    const Canvas& canvas;
    // The canvas's mapping, read once per pass: pixel = world * scale + screenCentre.
    float scale = 1.0f;
    Vector2 screenCentre{0.0f};
    float alpha = 1.0f;
    // The world x/y box of the object's rectangle.
    Rect rect{};
    // World units per unit of the object's own height (its scale and its parents').
    float worldScaleY = 1.0f;

    Rect ToScreen(const Rect& world) const {
        return Rect{world.x * scale + screenCentre.x, world.y * scale + screenCentre.y, world.width * scale,
                    world.height * scale};
    }
    Vector2 ToScreen(const Vector3& world) const { return Vector2{world} * scale + screenCentre; }
    float Scale() const { return scale; }
};

}  // namespace Platform
