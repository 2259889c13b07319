#pragma once

#include "platform/core/redraw_mark.h"
#include "platform/math/color.h"
#include "platform/math/vector.h"
#include "platform/scene/component.h"
#include "platform/scene/rect.h"

namespace Platform {

class Canvas;
class RectTransform;
struct UiDrawContext;

// Something a canvas draws and the event system can hit: a colour, a raycast-target flag and the
// rectangle of its object. It is drawn and hit only while it is active and enabled (the component's
// enabled flag is the image's visibility switch) and inside every clip rectangle above it.
class Graphic : public Component {
public:
    Graphic() = default;
    Graphic(const Graphic& other) = default;

    const Color& GetColor() const { return _color; }
    void SetColor(const Color& color) { RedrawMark::Assign(_color, color); }
    // Whether the event system may find this graphic under the pointer.
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }
    // A multiplier on the colour that a button sets for its pressed, hover and disabled looks.
    const Color& StateTint() const { return _stateTint; }
    void SetStateTint(const Color& tint) { RedrawMark::Assign(_stateTint, tint); }

    // Extra room on each side of the object's rectangle in which the graphic is hit too, in the
    // object's own units: a finger-sized target for something drawn smaller. Drawing is unchanged.
    const RectOffset& HitMargin() const { return _hitMargin; }
    void SetHitMargin(const RectOffset& margin) { _hitMargin = margin; }

    // The colour as drawn: colour times state tint, alpha times the inherited opacity.
    Color DrawColor(float inheritedAlpha) const;
    // The object's rectangle transform; nullptr for an object with a plain one (not drawn, not hit).
    RectTransform* GetRectTransform() const;
    // The root canvas whose tree holds this graphic (it maps world space to pixels), or nullptr.
    Canvas* GetCanvas() const;

    // Whether a world-space x/y point lies on the graphic, given the world box of its object's
    // rectangle; the box grown by the hit margin by default.
    virtual bool IsRaycastHit(const Vector2& worldPoint, const Rect& worldRect) const;
    // Draws the graphic; the renderer calls it for active, enabled graphics in hierarchy order.
    virtual void Draw(UiDrawContext& context) = 0;

protected:
    // Graphics default to being raycast targets; a derived type may choose otherwise.
    explicit Graphic(bool raycastTarget) : _raycastTarget(raycastTarget) {}

private:
    Color _color{1.0f, 1.0f, 1.0f, 1.0f};
    Color _stateTint{1.0f, 1.0f, 1.0f, 1.0f};
    RectOffset _hitMargin;
    bool _raycastTarget = true;
};

}  // namespace Platform
