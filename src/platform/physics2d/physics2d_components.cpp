/*
 * Lets a component registry fill the flat colliders from scene properties. Each type's reader runs
 * ReadCommon for offset and enabled state, then hands its own dimension to the setter. A value the
 * setter rejects is reported through Fail under the property's key.
 */
#include "platform/physics2d/physics2d_components.h"

#include <stdexcept>

#include "platform/physics2d/box_collider_2d.h"
#include "platform/physics2d/circle_collider_2d.h"
#include "platform/scene/component_registry.h"

namespace Platform {
namespace {

void ReadCommon(Collider2D& collider, ComponentProperties& properties) {
    // Reading with the present offset as the fallback makes the property optional.
    collider.SetOffset(properties.GetVector2("offset", collider.Offset()));
    collider.SetEnabled(properties.GetBool("enabled", collider.IsEnabled()));
}

void ReadBox2D(BoxCollider2D& box, ComponentProperties& properties) {
    ReadCommon(box, properties);
    try {
        // The property read sits inside the try as well, so a std::invalid_argument from either
        // call is reported under "size".
        box.SetSize(properties.GetVector2("size", box.Size()));
    } catch (const std::invalid_argument&) {
        properties.Fail("size", "expects a width and a height of 0 or more");
    }
}

void ReadCircle2D(CircleCollider2D& circle, ComponentProperties& properties) {
    ReadCommon(circle, properties);
    try {
        // Radius 0 is accepted and leaves a disc that contains just its centre point; a negative
        // radius or NaN throws.
        circle.SetRadius(properties.GetFloat("radius", circle.Radius()));
    } catch (const std::invalid_argument&) {
        properties.Fail("radius", "expects a radius of 0 or more");
    }
}

}  // namespace

void RegisterPhysics2DComponents(ComponentRegistry& registry) {
    registry.Register<BoxCollider2D>("BoxCollider2D", ReadBox2D);
    registry.Register<CircleCollider2D>("CircleCollider2D", ReadCircle2D);
}

}  // namespace Platform
