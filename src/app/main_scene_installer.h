#pragma once

#include <typeindex>

#include "game/misc/player_profile.h"
#include "game/settings/game_settings.h"
#include "game/settings/ingredients.h"
#include "game/settings/recipes.h"
#include "game/sound/game_sounds.h"
#include "game/ui/cooking_table_view.h"
#include "game/ui/free_cell_view.h"
#include "game/ui/inventory_view.h"
#include "platform/camera/camera.h"
#include "platform/injection/di_container.h"
#include "platform/scene/component.h"
#include "platform/scene/object_ref.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/ui/canvas.h"
#include "remote_config/remote_values.h"

namespace Game::Installers {

// The registrations of the scene scope of one level, in the main scene. Its scene references are set
// with the scene's content; the profile, the catalog and the remote values come from the project
// scope (Construct) before anything is registered.
class MainSceneInstaller final : public Platform::CopyableComponent<MainSceneInstaller> {
public:
    // Scene data, in the order the scene file lists it.
    struct SceneReferences {
        Platform::Camera* camera3d = nullptr;
        Platform::Camera* camera2d = nullptr;
        Platform::Canvas* mainCanvas = nullptr;
        // Parent node of the user interface, and the one for items that move during drags.
        Platform::Transform* uiRoot = nullptr;
        Platform::Transform* dynamicUiRoot = nullptr;
        // The template of the free cell, made under the dynamic root when the scope is built.
        const Code::Ui::FreeCellView* freeCellViewTemplate = nullptr;
        // The play-field views; a scene without one registers nothing for it.
        Ui::CookingTableView* cookingTableView = nullptr;
        Ui::InventoryView* inventoryView = nullptr;
    };

    MainSceneInstaller() = default;
    MainSceneInstaller(const MainSceneInstaller& other) = default;

    void SetReferences(const SceneReferences& references);
    SceneReferences References() const;

    // The run-long objects the scene scope registers; all must outlive the scopes built from this.
    void Construct(Misc::PlayerProfile& playerProfile, Settings::GameSettings& gameSettings,
                   Settings::Ingredients& ingredients, Settings::Recipes& recipes,
                   Settings::RemoteValues& remoteValues);
    // Construct with the project scope's profile, catalog (Settings::GameContent) and remote values.
    void InjectFrom(const Platform::DiContainer& projectContainer);

    // Registers the scene scope into `container`, whose parent is the project scope. The container must
    // also serve the scene's Platform::TaskScope and the engine services. The profile's current level
    // starts from its stored state when that fits (Misc::LevelState), else from its start items; the free
    // cell is made now. Throws
    // std::logic_error before Construct or when a required scene reference is missing.
    void InstallBindings(Platform::DiContainer& container) const;

    // Whether a requester of the UI parent node receives the dynamic root (the inventory view, the
    // cooking table view and its catch area) rather than the general one.
    static bool ReceivesDynamicUiRoot(std::type_index requester);

    void RemapReferences(const Platform::CloneMap& map) override;

private:
    void RequireReady() const;

    Platform::ObjectRef<Platform::Camera> _camera3d;
    Platform::ObjectRef<Platform::Camera> _camera2d;
    Platform::ObjectRef<Platform::Canvas> _mainCanvas;
    Platform::ObjectRef<Platform::Transform> _uiRoot;
    Platform::ObjectRef<Platform::Transform> _dynamicUiRoot;
    Platform::ObjectRef<const Code::Ui::FreeCellView> _freeCellViewTemplate;
    Platform::ObjectRef<Ui::CookingTableView> _cookingTableView;
    Platform::ObjectRef<Ui::InventoryView> _inventoryView;
    Settings::GameSettings* _gameSettings = nullptr;
    Settings::Ingredients* _ingredients = nullptr;
    Settings::Recipes* _recipes = nullptr;
    Settings::RemoteValues* _remoteValues = nullptr;
    // The run's sounds, when the project scope has them.
    Sound::GameSounds* _gameSounds = nullptr;
    Misc::PlayerProfile* _playerProfile = nullptr;
};

}  // namespace Game::Installers
