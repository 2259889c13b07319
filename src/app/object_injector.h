#pragma once

#include <memory>
#include <vector>

#include "platform/injection/di_container.h"
#include "platform/injection/lifecycle.h"
#include "toolkit/injection/extra_argument.h"

namespace Platform {
class SceneObject;
}

namespace Game::Installers {

// Injects objects that are made while a level runs (rows of item cells, for instance) from the scene
// scope's container. One per scene scope, created on first request.
class ObjectInjector {
public:
    // `container` is the scene scope's; it must outlive the injector (it owns it).
    explicit ObjectInjector(const Platform::DiContainer& container) : _container(container) {}
    ObjectInjector(const ObjectInjector&) = delete;
    ObjectInjector& operator=(const ObjectInjector&) = delete;

    // Injects every injectable component of `object` and of all its descendants.
    void InjectGO(Platform::SceneObject& object) const;
    // The same from a child container that also serves `extraArgs`; the child is kept until the scope
    // ends, since injected objects may resolve from it later.
    void InjectGOExtraArgs(Platform::SceneObject& object,
                           std::vector<Tarnel::Injection::ExtraArgument> extraArgs);
    // Injects one object that is not part of a scene.
    void Inject(Platform::IInjectable& object) const;

private:
    const Platform::DiContainer& _container;
    std::vector<std::unique_ptr<Platform::DiContainer>> _extraArgContainers;
};

}  // namespace Game::Installers
