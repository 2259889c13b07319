#pragma once

#include "game/settings/levels.h"
#include "platform/injection/di_container.h"

namespace Game::Installers {

// The registrations of the project scope, which lives for the whole run: the game initializer (made
// at once, which starts the social SDK), the level list, and the player profile (made at once).
class ProjectInstaller {
public:
    // `levels` must outlive every container the installer fills.
    explicit ProjectInstaller(Settings::Levels& levels) : _levels(levels) {}

    // Registers the three entries in order. The container (or its parent) must already serve
    // Platform::ISocialSdk and Platform::IPreferenceStore when it is built.
    void InstallBindings(Platform::DiContainer& container) const;

private:
    Settings::Levels& _levels;
};

}  // namespace Game::Installers
