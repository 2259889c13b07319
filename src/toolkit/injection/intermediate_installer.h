#pragma once

#include <vector>

#include "platform/injection/di_container.h"
#include "toolkit/injection/extra_argument.h"

namespace Tarnel::Injection {

// Registers a fixed set of extra arguments, each as a single given instance under its own type, so
// that an object tree injected from the container can receive them next to everything else.
class IntermediateInstaller {
public:
    explicit IntermediateInstaller(std::vector<ExtraArgument> extraArgs) : _extraArgs(std::move(extraArgs)) {}

    // Registers every extra argument in `container`, in the order given.
    void InstallBindings(Platform::DiContainer& container) const;

    const std::vector<ExtraArgument>& ExtraArgs() const { return _extraArgs; }

private:
    std::vector<ExtraArgument> _extraArgs;
};

}  // namespace Tarnel::Injection
