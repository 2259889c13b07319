#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/injection/di_container.h"
#include "toolkit/injection/extra_argument.h"

namespace Platform {
class SceneObject;
}

namespace Tarnel::Injection {

// Helpers on top of the container for objects made while a scope is running.
class InjectionExtensions {
public:
    InjectionExtensions() = delete;

    // Injects every injectable component of `object` and its descendants from a new child container of
    // `container` that also serves `extraArgs` (each under its own type). The child is returned: keep it
    // for as long as the injected objects may still resolve from it.
    [[nodiscard]] static std::unique_ptr<Platform::DiContainer> InjectObjectExtraArgs(
        const Platform::DiContainer& container, Platform::SceneObject& object,
        std::vector<ExtraArgument> extraArgs);

    // Registers T under its own type and every lifecycle hook it implements, as one instance made by
    // `factory` when the container is built.
    template <class T>
    static void ActivateProcess(Platform::DiContainer& container,
                                std::function<std::unique_ptr<T>(const Platform::DiContainer&)> factory) {
        container.Bind<T>(Platform::DiContainer::Creation::Eager, std::move(factory),
                          Platform::DiContainer::Contracts::TypeAndHooks);
    }
    // The same for a T made with its default constructor.
    template <class T>
    requires std::is_default_constructible_v<T>
    static void ActivateProcess(Platform::DiContainer& container) {
        ActivateProcess<T>(container, [](const Platform::DiContainer&) { return std::make_unique<T>(); });
    }
};

}  // namespace Tarnel::Injection
