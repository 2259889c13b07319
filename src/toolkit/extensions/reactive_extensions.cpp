#include "toolkit/extensions/reactive_extensions.h"

#include "platform/particles/particle_system.h"
#include "platform/scene/scene_object.h"
#include "toolkit/vfx/particle_stop_handler.h"

namespace Game::Extensions {

const Platform::IObservable<Platform::Unit>& ReactiveExtensions::OnParticleSystemStoppedAsObservable(
    Platform::Component& component) {
    Platform::SceneObject& object = component.GetSceneObject();
    ParticleStopHandler* handler = object.GetComponent<ParticleStopHandler>();
    if (handler == nullptr) {
        handler = &object.AddComponent<ParticleStopHandler>();
        // An object outside a loaded scene gets no Awake, so the handler cannot set this itself there.
        if (auto* system = object.GetComponent<Platform::ParticleSystem>()) {
            system->SetStopAction(Platform::ParticleStopAction::Callback);
        }
    }
    return handler->OnParticleSystemStoppedCallback();
}

}  // namespace Game::Extensions
