/*
 * Drives a tree of particle systems through its root: play and both kinds of stop go to the root
 * alone, while the loop flag is set on each system in turn. Awake has to find the root first;
 * without one the other methods do nothing. The cycle closes when the root reports its stop, which
 * calls ReturnToPool.
 */
#include "toolkit/vfx/vfx_particle_system.h"

#include "platform/core/log.h"
#include "platform/scene/scene_object.h"
#include "toolkit/extensions/reactive_extensions.h"

namespace Common::Vfx {

void VfxParticleSystem::Awake() {
    Platform::ParticleSystem* root = GetComponentInChildren<Platform::ParticleSystem>(true);
    if (root == nullptr) {
        Platform::Log::Error("VfxPoolComponent: There are no particle systems in children to work with (" +
                             GetSceneObject().Path() + ")");
        return;
    }
    _rootParticleSystem = root;
    _allParticleSystems.clear();
    for (Platform::ParticleSystem* system :
         root->GetSceneObject().GetComponentsInChildren<Platform::ParticleSystem>(true)) {
        _allParticleSystems.emplace_back(system);
    }
    root->SetStopAction(Platform::ParticleStopAction::Callback);
    root->SetPlayOnCreation(false);
    // The callback uses this, so it must not outlive the component, whose member holds the
    // subscription.
    _rootStopped = Game::Extensions::ReactiveExtensions::OnParticleSystemStoppedAsObservable(*root).Subscribe(
        [this] { ReturnToPool(); });
}

void VfxParticleSystem::SetLoopStatus(bool loop) {
    for (const auto& system : _allParticleSystems) {
        // A system destroyed since Awake leaves an empty reference, which is skipped.
        if (system) {
            system->SetLoop(loop);
        }
    }
}

void VfxParticleSystem::OnPlay() {
    if (Platform::ParticleSystem* root = _rootParticleSystem.Get()) {
        root->Clear(true);
        root->Play(true);
    }
}

void VfxParticleSystem::OnStop() {
    if (Platform::ParticleSystem* root = _rootParticleSystem.Get()) {
        root->Stop(true, Platform::ParticleStopBehavior::StopEmittingAndClear);
    }
}

// The delay is unused here because the base class counts it down.
void VfxParticleSystem::OnStopGently(float /*delayTime*/) {
    if (Platform::ParticleSystem* root = _rootParticleSystem.Get()) {
        root->Stop(true, Platform::ParticleStopBehavior::StopEmitting);
    }
}

}  // namespace Common::Vfx
