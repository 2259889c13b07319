/*
 * Asks the particle system on the same object, if there is one, to report its stop through a
 * callback.
 */
#include "toolkit/vfx/particle_stop_handler.h"

#include "platform/particles/particle_system.h"
#include "platform/scene/scene_object.h"

namespace Game::Extensions {

void ParticleStopHandler::Awake() {
    if (auto* system = GetComponent<Platform::ParticleSystem>()) {
        system->SetStopAction(Platform::ParticleStopAction::Callback);
    }
}

}  // namespace Game::Extensions
