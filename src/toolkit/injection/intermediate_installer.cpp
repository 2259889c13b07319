/*
 * Passes the container to each stored argument in turn; an empty list registers nothing.
 */
#include "toolkit/injection/intermediate_installer.h"

namespace Tarnel::Injection {

void IntermediateInstaller::InstallBindings(Platform::DiContainer& container) const {
    for (const ExtraArgument& argument : _extraArgs) {
        argument.BindTo(container);
    }
}

}  // namespace Tarnel::Injection
