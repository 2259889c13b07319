#pragma once

namespace Platform {
class ComponentRegistry;
}

namespace Common::Vfx {

// Registers the pooled effect pieces for scene files (neither takes properties):
//   VfxParticleSystem, ParticleStopHandler
// Throws std::logic_error when a name is already registered.
void RegisterVfxComponents(Platform::ComponentRegistry& registry);

}  // namespace Common::Vfx
