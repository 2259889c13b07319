/*
 * Binds two component types to the names scene files use for them, so renaming either string
 * breaks scenes that mention it.
 */
#include "toolkit/vfx/vfx_components.h"

#include "platform/scene/component_registry.h"
#include "toolkit/vfx/particle_stop_handler.h"
#include "toolkit/vfx/vfx_particle_system.h"

namespace Common::Vfx {

void RegisterVfxComponents(Platform::ComponentRegistry& registry) {
    registry.Register<VfxParticleSystem>("VfxParticleSystem");
    registry.Register<Game::Extensions::ParticleStopHandler>("ParticleStopHandler");
}

}  // namespace Common::Vfx
