/*
 * Binds the touchable collider's scene-file properties to its setters, with the component's
 * present values as defaults.
 */
#include "toolkit/touch/touch_components.h"

#include "platform/scene/component_registry.h"
#include "toolkit/touch/touch_2d_collider.h"

namespace Game::UI::TouchUI2D {
namespace {

void ReadTouch2dCollider(Touch2dCollider& touch, Platform::ComponentProperties& properties) {
    const float ratio = properties.GetFloat("deadZoneRatio", touch.DeadZoneRatio());
    // Tested ahead of SetDeadZoneRatio so that a bad value, NaN included, is reported under its
    // property name.
    if (!(ratio >= 0.0f)) {
        properties.Fail("deadZoneRatio", "expects a fraction of 0 or more");
    }
    touch.SetDeadZoneRatio(ratio);
    touch.SetEnabled(properties.GetBool("enabled", touch.IsEnabled()));
}

}  // namespace

void RegisterTouchComponents(Platform::ComponentRegistry& registry) {
    registry.Register<Touch2dCollider>("Touch2dCollider", ReadTouch2dCollider);
}

}  // namespace Game::UI::TouchUI2D
