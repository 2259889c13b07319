/*
 * Hands objects made during a level to the scope's container, directly or through a child
 * container that adds extra arguments.
 */
#include "app/object_injector.h"

#include "platform/scene/scene_object.h"
#include "toolkit/injection/injection_extensions.h"

namespace Game::Installers {

void ObjectInjector::InjectGO(Platform::SceneObject& object) const {
    _container.InjectGameObject(object);
}

void ObjectInjector::InjectGOExtraArgs(Platform::SceneObject& object,
                                       std::vector<Tarnel::Injection::ExtraArgument> extraArgs) {
    // The list only grows: each call adds one child container, released when the injector is
    // destroyed.
    _extraArgContainers.push_back(Tarnel::Injection::InjectionExtensions::InjectObjectExtraArgs(
        _container, object, std::move(extraArgs)));
}

void ObjectInjector::Inject(Platform::IInjectable& object) const {
    object.InjectFrom(_container);
}

}  // namespace Game::Installers
