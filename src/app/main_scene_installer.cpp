/*
 * Fills a level's container with the objects that make up one run of a level. Scene references
 * come in through SetReferences and project-wide objects through InjectFrom, which calls
 * Construct; both must happen before InstallBindings, which checks them and throws if one it
 * requires is missing. Bindings are mostly factories that resolve their dependencies when the
 * object is created, so they may name types bound further down. The player's mode, read during
 * installation, decides which analytics object is bound, how the level state starts and whether
 * progress is recorded.
 */
#include "app/main_scene_installer.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "advertising/level_ad.h"
#include "advertising/rewarded_ad_requests.h"
#include "analytics/level_analytics.h"
#include "analytics/special_level_analytics.h"
#include "app/object_injector.h"
#include "game/cooking/cooking_service.h"
#include "game/cooking/cooking_table.h"
#include "game/events/level_messenger.h"
#include "game/events/ui_messenger.h"
#include "game/inventory/inventory.h"
#include "game/misc/level_state.h"
#include "game/misc/level_state_recorder.h"
#include "game/quests/quest_manager.h"
#include "game/recipe_library/cookbook.h"
#include "game/recipe_library/known_recipes_library.h"
#include "game/settings/content_loader.h"
#include "game/settings/level_planner.h"
#include "game/sound/level_sounds.h"
#include "game/ui/cooking_table_catch_area.h"
#include "game/ui/hint_service.h"
#include "game/ui/i_object_injector.h"
#include "game/ui/support/camera_position_service.h"
#include "platform/core/clock.h"
#include "platform/core/task_scope.h"
#include "platform/input/input.h"
#include "platform/scene/clone_map.h"
#include "platform/storage/preference_store.h"
#include "remote_config/remote_config_library.h"

namespace Game::Installers {
namespace {

using Creation = Platform::DiContainer::Creation;
using Contracts = Platform::DiContainer::Contracts;

// Runs a catalog's initialisation as the scope's initialise-once hook (the catalogs live for the run,
// so their own Initialize is idempotent).
class CatalogInitializer final : public Platform::IInitializable {
public:
    explicit CatalogInitializer(std::function<void()> initialize) : _initialize(std::move(initialize)) {}
    void Initialize() override { _initialize(); }

private:
    std::function<void()> _initialize;
};

// Called once for each catalog, so a container holds several bindings of the same
// CatalogInitializer type. They are bound for their hooks only, and nothing here resolves one by
// type.
void BindCatalogInitializer(Platform::DiContainer& container, std::function<void()> initialize) {
    container.Bind<CatalogInitializer>(
        Creation::Eager,
        [initialize = std::move(initialize)](const Platform::DiContainer&) {
            // The lambda is not mutable, so its captured function is const and is copied into the
            // object, which leaves the factory callable again.
            return std::make_unique<CatalogInitializer>(initialize);
        },
        Contracts::HooksOnly);
}

// The scope's object injector under the views' interface.
class ObjectInjectorInterface final : public Ui::IObjectInjector {
public:
    explicit ObjectInjectorInterface(ObjectInjector& injector) : _injector(injector) {}
    void InjectGO(Platform::SceneObject& object) override { _injector.InjectGO(object); }

private:
    ObjectInjector& _injector;
};

// Turns a scene reference into a usable object or throws std::logic_error naming the field. With
// "uiRoot" and an empty reference the message starts "MainSceneInstaller: 'uiRoot' is missing or
// gone". The result is an ordinary reference that no longer notices when the object goes away.
template <class T>
T& Required(const Platform::ObjectRef<T>& reference, const char* field) {
    T* found = reference.Get();
    if (found == nullptr) {
        throw std::logic_error(std::string("MainSceneInstaller: '") + field +
                               "' is missing or gone; set it in the main scene");
    }
    return *found;
}

}  // namespace

// Accepts empty references without complaint; they are checked only when InstallBindings runs. The
// cooking table view and the inventory view may stay empty, the other six may not.
void MainSceneInstaller::SetReferences(const SceneReferences& references) {
    _camera3d = references.camera3d;
    _camera2d = references.camera2d;
    _mainCanvas = references.mainCanvas;
    _uiRoot = references.uiRoot;
    _dynamicUiRoot = references.dynamicUiRoot;
    _freeCellViewTemplate = references.freeCellViewTemplate;
    _cookingTableView = references.cookingTableView;
    _inventoryView = references.inventoryView;
}

// Gives back the cameras, the canvas and the two roots, with null for an object that is gone. The
// free cell template and the two views are not filled in, so a caller can't use the result to copy
// a full set of references.
MainSceneInstaller::SceneReferences MainSceneInstaller::References() const {
    return SceneReferences{_camera3d.Get(), _camera2d.Get(), _mainCanvas.Get(), _uiRoot.Get(),
                           _dynamicUiRoot.Get()};
}

// Keeps addresses only, so the arguments must outlive the installer and every scope it fills. The
// player profile pointer also serves as the sign that this ran: RequireReady tests it and no
// other.
void MainSceneInstaller::Construct(Misc::PlayerProfile& playerProfile, Settings::GameSettings& gameSettings,
                                   Settings::Ingredients& ingredients, Settings::Recipes& recipes,
                                   Settings::RemoteValues& remoteValues) {
    _playerProfile = &playerProfile;
    _gameSettings = &gameSettings;
    _ingredients = &ingredients;
    _recipes = &recipes;
    _remoteValues = &remoteValues;
}

// The game settings, ingredients and recipes are taken as parts of the one GameContent object,
// while the profile and remote values are resolved by themselves. Sounds are optional: without a
// GameSounds binding the pointer is null and InstallBindings leaves LevelSounds out.
void MainSceneInstaller::InjectFrom(const Platform::DiContainer& projectContainer) {
    Settings::GameContent& content = projectContainer.Resolve<Settings::GameContent>();
    Construct(projectContainer.Resolve<Misc::PlayerProfile>(), content.gameSettings, content.ingredients,
              content.recipes, projectContainer.Resolve<Settings::RemoteValues>());
    _gameSounds = projectContainer.TryResolve<Sound::GameSounds>();
}

// Decides which of the two bound Transforms a requester gets: InventoryView gets the dynamic root,
// HintService would get the plain one. The comparison is by exact type, so a class derived from a
// listed one doesn't match, and a new view that needs the dynamic root has to be added here.
bool MainSceneInstaller::ReceivesDynamicUiRoot(std::type_index requester) {
    return requester == std::type_index(typeid(Ui::InventoryView)) ||
           requester == std::type_index(typeid(Ui::CookingTableView)) ||
           requester == std::type_index(typeid(Ui::CookingTableCatchArea));
}

// The profile is tested first because the second test dereferences it. The bindings use
// CurrentLevel() without another null check, so they depend on this one.
void MainSceneInstaller::RequireReady() const {
    if (_playerProfile == nullptr) {
        throw std::logic_error(
            "MainSceneInstaller: Construct was not called; inject the installer from the project scope "
            "first");
    }
    if (_playerProfile->CurrentLevel() == nullptr) {
        throw std::logic_error("MainSceneInstaller: the player profile has no current level");
    }
}

// The required references are all checked before the first binding, so an incomplete scene throws
// while the container is still untouched.
void MainSceneInstaller::InstallBindings(Platform::DiContainer& container) const {
    RequireReady();
    // The camera results are dropped on purpose: the check reports a missing camera at
    // installation, ahead of CameraPositionService, which looks the cameras up again when it is
    // created.
    Required(_camera3d, "camera3d");
    Required(_camera2d, "camera2d");
    Platform::Canvas& mainCanvas = Required(_mainCanvas, "mainCanvas");
    Platform::Transform& uiRoot = Required(_uiRoot, "uiRoot");
    Platform::Transform& dynamicUiRoot = Required(_dynamicUiRoot, "dynamicUiRoot");
    const Code::Ui::FreeCellView& freeCellTemplate = Required(_freeCellViewTemplate, "freeCellViewTemplate");

    using Events::Level::LevelMessenger;
    using Platform::DiContainer;

    container.BindInstance(*_gameSettings);
    container.BindInstance(*_remoteValues);
    // The choice is made at installation, so a scope keeps its kind of analytics even if the
    // profile's mode changes later.
    if (_playerProfile->Mode() == Misc::PlayMode::Levels) {
        container.Bind<Analytics::LevelAnalytics>(
            Creation::Eager,
            [](const DiContainer& c) {
                return std::make_unique<Analytics::LevelAnalytics>(c.Resolve<LevelMessenger>(),
                                                                   c.Resolve<Platform::IPreferenceStore>(),
                                                                   c.Resolve<Platform::Clock>());
            },
            Contracts::HooksOnly);
    } else {
        // The daily dish and the free kitchen have events of their own, and leave the level list's
        // attempt count alone.
        container.Bind<Analytics::SpecialLevelAnalytics>(
            Creation::Eager,
            [](const DiContainer& c) {
                // The daily dish is passed as a pointer and may be null, unlike the other
                // arguments.
                return std::make_unique<Analytics::SpecialLevelAnalytics>(
                    c.Resolve<LevelMessenger>(), c.Resolve<Misc::PlayerProfile>(),
                    c.TryResolve<Daily::DailyDish>(), c.Resolve<Platform::Clock>());
            },
            Contracts::HooksOnly);
    }
    // Eager because no other binding here asks for it, so nothing in this installer would bring a
    // lazy one to life.
    container.Bind<Advertisement::LevelAd>(Creation::Eager, [](const DiContainer& c) {
        return std::make_unique<Advertisement::LevelAd>(
            c.Resolve<LevelMessenger>(), c.Resolve<Settings::RemoteValues>(),
            c.Resolve<Platform::IPreferenceStore>(), c.Resolve<Platform::Clock>(),
            c.Resolve<Platform::Input>());
    });
    container.BindInstance(*_ingredients);
    // This hook runs only after the scope's eager objects have been constructed, so their
    // constructors can't count on it having run.
    BindCatalogInitializer(container, [ingredients = _ingredients] { ingredients->Initialize(); });
    container.BindInstance(*_recipes);
    BindCatalogInitializer(container, [recipes = _recipes] { recipes->Initialize(); });
    // Lazy in name only: the eager analytics object resolves the messenger, so it exists by the
    // time the scope is built.
    container.Bind<LevelMessenger>(Creation::Lazy,
                                   [](const DiContainer&) { return std::make_unique<LevelMessenger>(); });
    container.Bind<ObjectInjector>(Creation::Lazy,
                                   [](const DiContainer& c) { return std::make_unique<ObjectInjector>(c); });
    // The views know the injector by its interface; the same injector serves both contracts.
    container.Bind<Ui::IObjectInjector>(Creation::Lazy, [](const DiContainer& c) {
        return std::make_unique<ObjectInjectorInterface>(c.Resolve<ObjectInjector>());
    });
    container.Bind<Events::Ui::UiMessenger>(
        Creation::Lazy, [](const DiContainer&) { return std::make_unique<Events::Ui::UiMessenger>(); });
    // Where the level resumes: what an earlier run of it earned, or its start.
    // The daily dish and the free kitchen start fresh and store nothing, so the level of the list
    // keeps its own state for when play returns to it.
    const bool special = _playerProfile->Mode() != Misc::PlayMode::Levels;
    // The mode is captured as it was at installation, but the level is read from the profile when
    // the state is created. Both branches pass the level number less one, so level number 3 is
    // handed over as 2.
    container.Bind<Misc::LevelState>(
        Creation::Lazy, [profile = _playerProfile, special](const DiContainer& c) {
            if (special) {
                return std::make_unique<Misc::LevelState>(
                    Misc::LevelState::Fresh(*profile->CurrentLevel(), profile->CurrentLevelNum() - 1));
            }
            return std::make_unique<Misc::LevelState>(Misc::LevelState::Restore(
                c.Resolve<Platform::IPreferenceStore>(), c.Resolve<Settings::Ingredients>(),
                *profile->CurrentLevel(), profile->CurrentLevelNum() - 1));
        });
    // Starts from the contents in LevelState, so resolving it also creates the state if nothing
    // has asked for it yet.
    container.Bind<InventorySystem::Inventory>(Creation::Eager, [](const DiContainer& c) {
        return std::make_unique<InventorySystem::Inventory>(c.Resolve<Settings::Ingredients>(),
                                                            c.Resolve<Misc::LevelState>().inventory);
    });
    // The known recipes library and the cooking service are bound further down but are created
    // first, because this factory resolves them. Disposal runs in reverse creation order, so the
    // table's hook comes before theirs. Neither of them may depend on the table, or creation would
    // go in a circle.
    container.Bind<CookingSystem::CookingTable>(Creation::Eager, [](const DiContainer& c) {
        return std::make_unique<CookingSystem::CookingTable>(
            c.Resolve<RecipeLibrarySystem::KnownRecipesLibrary>(), c.Resolve<Settings::Recipes>(),
            c.Resolve<Settings::Ingredients>(), c.Resolve<CookingSystem::CookingService>(),
            c.Resolve<LevelMessenger>(), c.Resolve<Settings::GameSettings>(), c.Resolve<Platform::Clock>());
    });
    container.Bind<CookingSystem::CookingService>(Creation::Eager, [](const DiContainer& c) {
        return std::make_unique<CookingSystem::CookingService>(c.Resolve<Settings::Recipes>(),
                                                               c.Resolve<Settings::Ingredients>());
    });
    container.Bind<Quests::QuestManager>(Creation::Eager, [](const DiContainer& c) {
        auto quests = std::make_unique<Quests::QuestManager>(
            c.Resolve<LevelMessenger>(), c.Resolve<Settings::Levels>(), c.Resolve<Settings::Ingredients>(),
            c.Resolve<Misc::PlayerProfile>(), c.Resolve<Settings::GameSettings>(),
            c.Resolve<Platform::TaskScope>());
        // Finished goals are restored before the manager leaves the factory, so the recorder and
        // the hint service never receive one without them.
        quests->RestoreCompletedGoals(c.Resolve<Misc::LevelState>().finishedGoals);
        return quests;
    });
    if (!special) {
        // Resolving the inventory, table and quests makes the recorder later in creation order
        // than all three, so its dispose hook runs while theirs are still to come.
        container.Bind<Misc::LevelStateRecorder>(Creation::Eager, [](const DiContainer& c) {
            return std::make_unique<Misc::LevelStateRecorder>(
                c.Resolve<Platform::IPreferenceStore>(), c.Resolve<Misc::PlayerProfile>(),
                c.Resolve<Settings::Ingredients>(), c.Resolve<InventorySystem::Inventory>(),
                c.Resolve<CookingSystem::CookingTable>(), c.Resolve<Quests::QuestManager>(),
                c.Resolve<LevelMessenger>());
        });
    }
    container.Bind<RecipeLibrarySystem::KnownRecipesLibrary>(Creation::Eager, [](const DiContainer& c) {
        auto library = std::make_unique<RecipeLibrarySystem::KnownRecipesLibrary>(
            c.Resolve<LevelMessenger>(), c.Resolve<Settings::Recipes>(), c.Resolve<Settings::Ingredients>(),
            c.Resolve<Settings::GameSettings>(), c.Resolve<Platform::IPreferenceStore>(),
            c.Resolve<Platform::TaskScope>());
        // Going to the background saves what was discovered, as leaving the level does.
        library->ObserveApplicationPause(c.Resolve<Platform::Input>().ApplicationPause());
        return library;
    });
    container.Bind<RecipeLibrarySystem::Cookbook>(
        Creation::Lazy,
        [startIds = _playerProfile->CurrentLevel()->StartIngredientIds()](const DiContainer& c) {
            return std::make_unique<RecipeLibrarySystem::Cookbook>(
                c.Resolve<Settings::Recipes>(), c.Resolve<Settings::Ingredients>(),
                c.Resolve<RecipeLibrarySystem::KnownRecipesLibrary>(), c.Resolve<LevelMessenger>(), startIds);
        });
    // Captures the scene references rather than the objects, so a camera or canvas destroyed
    // before creation raises the error from Required instead of leaving a dangling reference.
    container.Bind<CameraPositionService>(Creation::Lazy, [camera3d = _camera3d, camera2d = _camera2d,
                                                           canvas = _mainCanvas](const DiContainer&) {
        return std::make_unique<CameraPositionService>(
            Required(camera3d, "camera3d"), Required(camera2d, "camera2d"), Required(canvas, "mainCanvas"));
    });
    container.BindInstance(mainCanvas);
    container.Bind<Advertising::RewardedAdRequests>(Creation::Lazy, [](const DiContainer&) {
        return std::make_unique<Advertising::RewardedAdRequests>();
    });
    // Eager, so that play time counts toward the free hints from the level's first frame.
    container.Bind<Ui::HintService>(Creation::Eager, [](const DiContainer& c) {
        return std::make_unique<Ui::HintService>(
            c.Resolve<CameraPositionService>(),
            [&c]() -> const Settings::LevelPlanner& { return c.Resolve<Settings::LevelPlanner>(); },
            c.Resolve<Settings::Ingredients>(), c.Resolve<InventorySystem::Inventory>(),
            c.Resolve<Quests::QuestManager>(), c.Resolve<Platform::IPreferenceStore>(),
            c.Resolve<Platform::Clock>(), &c.Resolve<Advertising::RewardedAdRequests>());
    });
    // The cell is made right here and not in a factory, so every call of InstallBindings creates
    // another one in the scene. Install once for each container.
    Code::Ui::FreeCellView& freeCell =
        Code::Ui::FreeCellView::CreateFreeCell(freeCellTemplate, dynamicUiRoot);
    container.BindInstance(freeCell);
    // An absent view is no error; its binding is simply left out, and code that needs it must
    // allow for that. The table's view is bound under its interface, the inventory's under its own
    // class.
    if (Ui::CookingTableView* cookingTableView = _cookingTableView.Get()) {
        container.BindInstance<Ui::ICookingTableView>(*cookingTableView);
    }
    if (Ui::InventoryView* inventoryView = _inventoryView.Get()) {
        container.BindInstance(*inventoryView);
    }
    // Both roots are Transforms, so the type alone can't tell them apart. The two conditions are
    // exact opposites, which gives each requester one match; changing only one of them would leave
    // some requester with two matches or none.
    container.BindInstance(uiRoot, Contracts::TypeOnly,
                           [](std::type_index requester) { return !ReceivesDynamicUiRoot(requester); });
    container.BindInstance(dynamicUiRoot, Contracts::TypeOnly, &MainSceneInstaller::ReceivesDynamicUiRoot);
    if (_gameSounds != nullptr) {
        container.Bind<Sound::LevelSounds>(
            Creation::Eager,
            [sounds = _gameSounds, &freeCell, scene = GetSceneObject().GetScene()](const DiContainer& c) {
                return std::make_unique<Sound::LevelSounds>(*sounds, c.Resolve<CookingSystem::CookingTable>(),
                                                            c.Resolve<LevelMessenger>(), &freeCell, *scene);
            });
    }
}

// Passes the references through the clone map, so that an installer copied along with its scene
// objects can refer to the copies. A new reference to an object inside the cloned part needs a
// line here as well.
void MainSceneInstaller::RemapReferences(const Platform::CloneMap& map) {
    map.Remap(_camera3d);
    map.Remap(_camera2d);
    map.Remap(_mainCanvas);
    map.Remap(_uiRoot);
    map.Remap(_dynamicUiRoot);
    map.Remap(_cookingTableView);
    map.Remap(_inventoryView);
}

}  // namespace Game::Installers
