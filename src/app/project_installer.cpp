/*
 * Registers the project scope's eager objects and the installer's `_levels`. The factories run
 * when the objects are made, not during registration, so the order of the bindings here does not
 * matter to them. ISocialSdk and IPreferenceStore are not bound here and must be resolvable from
 * the container by then.
 */
#include "app/project_installer.h"

#include <memory>

#include "app/game_initializer.h"
#include "game/misc/player_profile.h"
#include "platform/services/social_sdk.h"
#include "platform/storage/preference_store.h"

namespace Game::Installers {

void ProjectInstaller::InstallBindings(Platform::DiContainer& container) const {
    using Creation = Platform::DiContainer::Creation;
    container.Bind<GameInitializer>(Creation::Eager, [](const Platform::DiContainer& c) {
        return std::make_unique<GameInitializer>(c.Resolve<Platform::ISocialSdk>());
    });
    container.BindInstance(_levels);
    container.Bind<Misc::PlayerProfile>(Creation::Eager, [](const Platform::DiContainer& c) {
        return std::make_unique<Misc::PlayerProfile>(c.Resolve<Settings::Levels>(),
                                                     c.Resolve<Platform::IPreferenceStore>());
    });
}

}  // namespace Game::Installers
