/*
 * Keeps the query list in Physics2D in step with each collider's enabled state and lifetime.
 */
#include "platform/physics2d/collider_2d.h"

#include "platform/physics2d/physics_2d.h"

namespace Platform {

Collider2D::~Collider2D() {
    // The list holds raw pointers, so a collider still in it must leave before its memory goes; if
    // it has already left, this does nothing.
    Physics2D::Unregister(*this);
}

void Collider2D::OnEnable() {
    Physics2D::Register(*this);
}

void Collider2D::OnDisable() {
    Physics2D::Unregister(*this);
}

}  // namespace Platform
