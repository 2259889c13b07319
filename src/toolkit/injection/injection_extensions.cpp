/*
 * Injects an object tree from a child container layered over the given one. The extra arguments
 * are bound before the injection, so the tree's components can already resolve them.
 */
#include "toolkit/injection/injection_extensions.h"

#include "platform/scene/scene_object.h"
#include "toolkit/injection/intermediate_installer.h"

namespace Tarnel::Injection {

std::unique_ptr<Platform::DiContainer> InjectionExtensions::InjectObjectExtraArgs(
    const Platform::DiContainer& container, Platform::SceneObject& object,
    std::vector<ExtraArgument> extraArgs) {
    auto child = std::make_unique<Platform::DiContainer>(&container);
    IntermediateInstaller(std::move(extraArgs)).InstallBindings(*child);
    child->InjectGameObject(object);
    return child;
}

}  // namespace Tarnel::Injection
