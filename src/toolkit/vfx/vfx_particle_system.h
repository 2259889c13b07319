#pragma once

#include <vector>

#include "platform/particles/particle_system.h"
#include "platform/reactive/subscription.h"
#include "platform/scene/object_ref.h"
#include "toolkit/vfx/vfx_pool_component.h"

namespace Common::Vfx {

// A pooled effect made of the particle systems on its object and below it. When it awakes it takes the
// first of them as the root (the others below the root follow it as its children), stops the root from
// playing by itself and returns the effect to its pool whenever the root has stopped: a non-looping
// effect goes back once its particles are gone, a looping one when it is stopped.
class VfxParticleSystem : public Platform::CopyableComponent<VfxParticleSystem, VfxPoolComponent> {
public:
    VfxParticleSystem() = default;
    // A copy finds its own particle systems when it awakes.
    VfxParticleSystem(const VfxParticleSystem& other) : CopyableComponent(other) {}

    // The root particle system; nullptr before Awake or when there is none.
    Platform::ParticleSystem* RootParticleSystem() const { return _rootParticleSystem.Get(); }

protected:
    void Awake() override;
    void SetLoopStatus(bool loop) override;
    // Starts from a clean slate: particles left by an earlier use that went back early are cleared.
    void OnPlay() override;
    void OnStop() override;
    void OnStopGently(float delayTime) override;

private:
    Platform::ObjectRef<Platform::ParticleSystem> _rootParticleSystem;
    std::vector<Platform::ObjectRef<Platform::ParticleSystem>> _allParticleSystems;
    Platform::Subscription _rootStopped;
};

}  // namespace Common::Vfx
