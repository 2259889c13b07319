/*
 * Connects scene-file properties to the 3D physics components. Each collider type is registered
 * with a reader that applies the shared centre and enabled values first, then its own dimension.
 * The setters do the range checks, and a std::invalid_argument is turned into a failure that names
 * the property.
 */
#include "platform/physics/physics_components.h"

#include <stdexcept>

#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/component_registry.h"

namespace Platform {
namespace {

void ReadCommon(Collider& collider, ComponentProperties& properties) {
    // The current value serves as the fallback, so an omitted property leaves the component as it
    // was constructed.
    collider.SetCenter(properties.GetVector3("center", collider.Center()));
    collider.SetEnabled(properties.GetBool("enabled", collider.IsEnabled()));
}

void ReadBox(BoxCollider& box, ComponentProperties& properties) {
    ReadCommon(box, properties);
    try {
        box.SetSize(properties.GetVector3("size", box.Size()));
    } catch (const std::invalid_argument&) {
        properties.Fail("size", "expects three edges of 0 or more");
    }
}

void ReadSphere(SphereCollider& sphere, ComponentProperties& properties) {
    ReadCommon(sphere, properties);
    try {
        // A radius of 0 passes; -1 makes SetRadius throw and ends in the Fail below.
        sphere.SetRadius(properties.GetFloat("radius", sphere.Radius()));
    } catch (const std::invalid_argument&) {
        properties.Fail("radius", "expects a radius of 0 or more");
    }
}

}  // namespace

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    registry.Register<BoxCollider>("BoxCollider", ReadBox);
    registry.Register<SphereCollider>("SphereCollider", ReadSphere);
    registry.Register<Rigidbody>("Rigidbody");
}

}  // namespace Platform
