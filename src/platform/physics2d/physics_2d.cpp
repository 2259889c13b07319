/*
 * Keeps one list of raw Collider2D pointers and searches it for point queries. Colliders add and
 * remove themselves through Register and Unregister; the list does not own them. A query stops at
 * the first hit in joining order, so a collider that leaves and rejoins goes to the end and yields
 * to the others.
 */
#include "platform/physics2d/physics_2d.h"

#include <algorithm>
#include <vector>

#include "platform/physics2d/collider_2d.h"
#include "platform/scene/scene_object.h"

namespace Platform {
namespace {

std::vector<Collider2D*>& Colliders() {
    // Built on first use, so the list is ready for the first collider whatever the order of static
    // initialisation.
    static std::vector<Collider2D*> colliders;
    return colliders;
}

}  // namespace

Collider2D* Physics2D::OverlapPoint(const Vector2& worldPoint, int layerMask) {
    for (Collider2D* collider : Colliders()) {
        // The cheap layer test comes first and spares masked-out colliders the shape test.
        if (LayerMask::Contains(layerMask, collider->GetSceneObject().Layer()) &&
            collider->OverlapPoint(worldPoint)) {
            return collider;
        }
    }
    return nullptr;
}

std::size_t Physics2D::ColliderCount() {
    return Colliders().size();
}

void Physics2D::Register(Collider2D& collider) {
    std::vector<Collider2D*>& colliders = Colliders();
    if (std::find(colliders.begin(), colliders.end(), &collider) == colliders.end()) {
        colliders.push_back(&collider);
    }
}

void Physics2D::Unregister(const Collider2D& collider) {
    std::vector<Collider2D*>& colliders = Colliders();
    auto found = std::find(colliders.begin(), colliders.end(), &collider);
    if (found != colliders.end()) {
        // Erasing in place keeps the order of the rest, on which OverlapPoint's choice depends.
        colliders.erase(found);
    }
}

}  // namespace Platform
