/*
 * Assembles the game around the engine, runs its frames and takes it apart again. The constructor
 * reads the content while the engine opens, makes the services, builds the project container,
 * registers the scene components and then loads the start scene. A second scope lives with the
 * main scene: it is made when that scene loads and disposed when it unloads, and both scopes tick
 * after the engine's update. Services, container and scenes refer to one another, so construction
 * order matters, and Shutdown goes from the scenes back to the preference store.
 */
#include "app/game_application.h"

#include <future>
#include <stdexcept>
#include <utility>

#include "app/main_scene_installer.h"
#include "app/project_installer.h"
#include "app/start_splash.h"
#include "game/daily/daily_dish.h"
#include "game/misc/player_profile.h"
#include "game/misc/progress_reset.h"
#include "game/settings/level_planner.h"
#include "game/ui/cookbook_ui_components.h"
#include "game/ui/cooking_table_ui_components.h"
#include "game/ui/inventory_ui_components.h"
#include "game/ui/screens_ui_components.h"
#include "game/ui/support/save_warning_notice.h"
#include "game/ui/support/ui_support_components.h"
#include "platform/core/log.h"
#include "platform/core/threads.h"
#include "platform/math/global_random.h"
#include "platform/scene/scene.h"
#include "platform/services/ad_network/ad_overlay_presenter.h"
#include "platform/services/ad_network/simulated_ad_network.h"
#include "platform/services/analytics_log_file.h"
#include "platform/services/queued_analytics_service.h"
#include "platform/services/remote_settings_service.h"
#include "platform/services/service_settings.h"
#include "platform/storage/paths.h"
#include "platform/storage/sqlite_preference_store.h"
#include "toolkit/sound/sound_components.h"

namespace Game {
namespace {

using Contracts = Platform::DiContainer::Contracts;

// Turns a missing service into an exception that names it, before a null pointer can be
// dereferenced. The constructor uses it for the preference store and BuildProjectScope for the
// other services it binds.
template <class T>
T& Require(const std::unique_ptr<T>& service, const char* name) {
    if (!service) {
        throw std::invalid_argument(std::string("GameApplication: the service factory gave no ") + name +
                                    "; every service of GameServices is required");
    }
    return *service;
}

Platform::EngineSettings EngineSettingsOf(const GameApplicationSettings& settings) {
    Platform::EngineSettings engine;
    engine.contentDir = settings.contentDir;
    engine.headless = settings.headless;
    engine.windowSize = settings.windowSize;
    engine.keepLastFrame = settings.keepLastFrame;
    // The order gives the build indices: the start scene is 0 and the main scene is 1, the index
    // named in the error of OnSceneLoaded.
    engine.buildList = {{GameApplication::START_SCENE_NAME, GameApplicationSettings::START_SCENE_FILE},
                        {GameApplication::MAIN_SCENE_NAME, GameApplicationSettings::MAIN_SCENE_FILE}};
    return engine;
}

// What the game reads from its content folder before its scopes can be built.
struct ContentFiles {
    std::unique_ptr<Settings::GameContent> content;
    std::unique_ptr<Remote::RemoteConfigLibrary> remoteRecords;
};

// This may run on a worker thread while the engine opens, so it works from its own copy of the
// path and returns its results instead of touching the application.
ContentFiles ReadContentFiles(const std::filesystem::path& contentDir) {
    ContentFiles files;
    files.content = std::make_unique<Settings::GameContent>(Settings::ContentLoader::Load(contentDir));
    files.remoteRecords =
        std::make_unique<Remote::RemoteConfigLibrary>(Remote::RemoteConfigLibrary::Load(contentDir));
    return files;
}

}  // namespace

GameApplication::GameApplication(GameApplicationSettings settings, const ServiceFactory& makeServices)
    : _settings(std::move(settings)) {
    // Seeding comes before the engine and the services are made, so random draws during their
    // construction follow the seed too. Without a seed the generator is left as it is.
    if (_settings.seed) {
        Platform::GlobalRandom::SetSeed(*_settings.seed);
    }
    // Opening the window's renderer keeps the game thread waiting on the GL driver for most of the time
    // before the first frame; the content is read meanwhile, on a thread of its own where there is one.
    std::future<ContentFiles> reading =
        std::async(Platform::HAS_WORKER_THREADS ? std::launch::async : std::launch::deferred,
                   ReadContentFiles, _settings.contentDir);
    // If the engine throws here, the future's destructor still waits for a reading thread to end,
    // so the reading does not outlive the constructor.
    _engine = std::make_unique<Platform::Engine>(EngineSettingsOf(_settings));
    // Waits for the reading to end and rethrows any exception it met. Where there are no worker
    // threads, the reading itself happens here, on the game thread.
    ContentFiles files = reading.get();
    _content = std::move(files.content);
    _remoteRecords = std::move(files.remoteRecords);
    try {
        // The factory receives the engine because services may need its loop or clock, as the
        // default ones do.
        _services = makeServices(*_engine);
        // The store is checked first because the hook, the saves, the sounds and the player
        // settings below take it by reference.
        Platform::IPreferenceStore& preferences = Require(_services.preferences, "preference store");
        _preferencesHook = _engine->Loop().Add(Platform::FramePhase::EndOfFrame,
                                               [&preferences](float) { preferences.EndFrame(); });
        SaveLocations locations;
        locations.dataDirectory = _settings.dataDir;
        locations.resourcesDirectory = _settings.contentDir / "resources";
        // SQLite keeps the -wal and -shm files beside a database in write-ahead mode, so they are
        // listed along with analytics.db.
        locations.filesInUse = {"pantrylab.log",
                                "pantrylab.log.1",
                                "analytics.db",
                                "analytics.db-wal",
                                "analytics.db-shm",
                                "analytics.jsonl",
                                Platform::RemoteSettingsService::CACHE_FILE_NAME};
        _saves = std::make_unique<Saves>(preferences, _engine->GetClock(), std::move(locations),
                                         APPLICATION_VERSION);
        _analyticsSaves = std::make_unique<AnalyticsSavesEntries>(*_saves, _engine->GetClock());
        _sounds = std::make_unique<Sound::GameSounds>(_engine->Resources(), _engine->Mixer(), preferences,
                                                      _engine->GetScheduler());
        _playerSettings = std::make_unique<Misc::PlayerSettings>(preferences);
        _uploadChoice = _playerSettings->ShareUsageData().Subscribe(
            [analytics = _services.analytics.get()](bool allowed) {
                // The subscription is made before BuildProjectScope has checked the analytics
                // service, so the pointer can still be null at this point.
                if (analytics != nullptr) {
                    analytics->SetUploadAllowed(allowed);
                }
            });
        // These three steps depend on their order: the preloader resolves the player's profile
        // from the project container, and RegisterComponents uses the service components that
        // BuildProjectScope creates last.
        BuildProjectScope();
        _mainScenePreloader = MainScenePreloader();
        RegisterComponents();
        // Both subscriptions are in place before the first scene is loaded, so no load or unload
        // is missed. The start scene passes through the handlers without effect.
        _sceneLoaded =
            _engine->Scenes().SubscribeSceneLoaded([this](Platform::Scene& scene) { OnSceneLoaded(scene); });
        _sceneUnloaded = _engine->Scenes().SubscribeSceneUnloaded(
            [this](const Platform::Scene& scene) { OnSceneUnloaded(scene); });
        // After the engine's own update hook: scene components update first, then the scopes tick.
        _tickHook = _engine->Loop().Add(Platform::FramePhase::Update, [this](float) {
            _sounds->Tick();
            _project->Tick();
            // The scope exists only while the main scene is loaded; during the splash the sounds
            // and the project tick alone.
            if (_sceneScope) {
                _sceneScope->Tick();
            }
        });
        _serviceComponents->ReadAdvertisingRecords(_settings.contentDir,
                                                   GameApplicationSettings::START_SCENE_FILE);
        // Loading comes after registration because the scene's components are created through the
        // registry. The hook below keeps a reference to this scene, which therefore has to stay
        // loaded while that hook is in place.
        Platform::Scene& start = _engine->Loader().LoadSceneNow(START_SCENE_NAME);
        Ui::SaveWarningNotice::Create(start, preferences);
        // The start scene lasts the run, so the music and the sound players live there. They start
        // once the first frame is drawn: readying the music for the device takes tens of milliseconds
        // of the game thread, which the splash's first frame must not wait for.
        _startSounds = _engine->Loop().Add(Platform::FramePhase::EndOfFrame, [this, &start](float) {
            // The hook stays attached after the first frame, so this check keeps the sounds from
            // being started again on later frames.
            if (!_sounds->IsStarted()) {
                _sounds->Start(start);
            }
        });
        // The callback is optional, and calling an empty std::function would throw. The default
        // services use it to place the ad overlay in the start scene.
        if (_services.onStartSceneLoaded) {
            _services.onStartSceneLoaded(start);
        }
    } catch (...) {
        // The scenes' objects reach the services; they must go before the services do.
        if (_sounds) {
            // The destructor does not run for an object whose constructor throws, so this cleanup
            // takes the place of Shutdown. The sounds may not exist yet if the failure came early.
            _sounds->Dispose();
        }
        _engine->Scenes().Shutdown();
        _sceneScope.reset();
        throw;
    }
}

GameApplication::~GameApplication() {
    Shutdown();
}

// Fills the container that outlives single levels. Existing objects are bound as instances,
// objects needed later are bound with a factory, and the container is built once the bindings are
// complete. A missing service throws from here into the constructor's cleanup.
void GameApplication::BuildProjectScope() {
    _project = std::make_unique<Platform::DiContainer>();
    Platform::DiContainer& project = *_project;
    Platform::Engine& engine = *_engine;
    project.BindInstance(engine.GetClock(), Contracts::TypeOnly);
    project.BindInstance(engine.GetScheduler(), Contracts::TypeOnly);
    project.BindInstance(engine.Loop(), Contracts::TypeOnly);
    project.BindInstance(engine.Tweens(), Contracts::TypeOnly);
    project.BindInstance(engine.Streams(), Contracts::TypeOnly);
    project.BindInstance(engine.GetInput(), Contracts::TypeOnly);
    project.BindInstance(engine.Events(), Contracts::TypeOnly);
    project.BindInstance(engine.Loader(), Contracts::TypeOnly);
    project.BindInstance(engine.Templates(), Contracts::TypeOnly);
    project.BindInstance(engine.Registry(), Contracts::TypeOnly);
    project.BindInstance(engine.Metrics(), Contracts::TypeOnly);
    project.BindInstance(engine.Renderer(), Contracts::TypeOnly);
    // No check is needed here, as the constructor has already required the preference store.
    project.BindInstance(*_services.preferences, Contracts::TypeOnly);
    project.BindInstance(Require(_services.remoteSettings, "remote settings"), Contracts::TypeOnly);
    project.BindInstance(Require(_services.analytics, "analytics service"), Contracts::TypeOnly);
    project.BindInstance(Require(_services.reachability, "network reachability"), Contracts::TypeOnly);
    project.BindInstance(Require(_services.adNetwork, "ad network"), Contracts::TypeOnly);
    project.BindInstance(Require(_services.socialSdk, "social SDK"), Contracts::TypeOnly);
    project.BindInstance(_services.advertisingKeys, Contracts::TypeOnly);
    project.BindInstance(*_saves, Contracts::TypeOnly);
    project.BindInstance(*_sounds, Contracts::TypeOnly);
    project.BindInstance(*_playerSettings, Contracts::TypeOnly);
    // The interface is named explicitly so that the entries are bound as IAnalyticsSaves and not
    // under their concrete type.
    project.BindInstance<Analytics::IAnalyticsSaves>(*_analyticsSaves, Contracts::TypeOnly);
    project.BindInstance(_amplitude, Contracts::TypeOnly);
    project.BindInstance(*_content, Contracts::TypeOnly);
    project.BindInstance(*_remoteRecords, Contracts::TypeOnly);
    // The value set is read-only to everyone; the container hands out what it was given.
    project.BindInstance(const_cast<Settings::RemoteValues&>(_remoteRecords->Values()), Contracts::TypeOnly);
    // The planner behind the hints, made when the first level asks for it; the catalog it reads is
    // initialised for the run by then (initialising it again changes nothing).
    project.Bind<Settings::LevelPlanner>(
        Platform::DiContainer::Creation::Lazy,
        [content = _content.get()](const Platform::DiContainer&) {
            // The moves are derived from both catalogs, so both are initialised before the planner
            // is made.
            content->ingredients.Initialize();
            content->recipes.Initialize();
            return std::make_unique<Settings::LevelPlanner>(
                Settings::LevelPlanner::MovesFromCatalog(content->recipes, content->ingredients));
        },
        Contracts::TypeOnly);
    Installers::ProjectInstaller(_content->levels).InstallBindings(project);
    // The factory captures the content pointer and resolves the store and the clock from the
    // container, so the content must stay alive as long as the container can create this object.
    project.Bind<Daily::DailyDish>(
        Platform::DiContainer::Creation::Lazy, [content = _content.get()](const Platform::DiContainer& c) {
            return std::make_unique<Daily::DailyDish>(*content, c.Resolve<Platform::IPreferenceStore>(),
                                                      c.Resolve<Platform::Clock>());
        });
    // A reset needs the stored values, the profile built from them and the scene loader, which is
    // why it is made from the container and not bound as an instance.
    project.Bind<Misc::ProgressReset>(
        Platform::DiContainer::Creation::Lazy, [](const Platform::DiContainer& c) {
            return std::make_unique<Misc::ProgressReset>(c.Resolve<Platform::IPreferenceStore>(),
                                                         c.Resolve<Misc::PlayerProfile>(),
                                                         c.Resolve<Platform::SceneLoader>());
        });
    // Bindings come before Build, and Initialize follows it. The service components are made last
    // because they take the finished container.
    project.Build();
    project.Initialize();
    _serviceComponents = std::make_unique<ServiceComponents>(project, *_remoteRecords);
}

// Links component names to the code that sets them up. The functions given here run later, when a
// scene with such a component is built, so they may use members that are filled after this call.
// The quoted names are keys that the scene files have to match.
void GameApplication::RegisterComponents() {
    Platform::ComponentRegistry& registry = _engine->Registry();
    Ui::RegisterUiSupportComponents(registry);
    Ui::RegisterInventoryUiComponents(registry);
    Ui::RegisterCookingTableUiComponents(registry);
    Ui::RegisterScreensUiComponents(registry);
    Ui::RegisterCookbookUiComponents(registry);
    Sound::RegisterSoundComponents(registry);
    registry.Register<Installers::MainSceneInstaller>(
        "MainSceneInstaller",
        [](Installers::MainSceneInstaller& installer, Platform::ComponentProperties& p) {
            // The references are collected first and handed to the installer in one call, so it
            // does not receive a partly filled set if a required one is missing.
            Installers::MainSceneInstaller::SceneReferences references;
            references.camera3d = &p.GetRequiredRef<Platform::Camera>("camera3d");
            references.camera2d = &p.GetRequiredRef<Platform::Camera>("camera2d");
            references.mainCanvas = &p.GetRequiredRef<Platform::Canvas>("mainCanvas");
            references.uiRoot = &p.GetRequiredRef<Platform::Transform>("uiRoot");
            references.dynamicUiRoot = &p.GetRequiredRef<Platform::Transform>("dynamicUiRoot");
            references.freeCellViewTemplate =
                &p.GetRequiredRef<Code::Ui::FreeCellView>("freeCellViewTemplate");
            // These two views are read with GetRef, while the references above are demanded with
            // GetRequiredRef.
            references.cookingTableView = p.GetRef<Ui::CookingTableView>("cookingTableView");
            references.inventoryView = p.GetRef<Ui::InventoryView>("inventoryView");
            installer.SetReferences(references);
        });
    _serviceComponents->Register(registry);
    registry.Register<StartSplash>("StartSplash", [this](StartSplash& splash,
                                                         Platform::ComponentProperties& p) {
        splash.SetCanvas(&p.GetRequiredRef<Platform::Canvas>("canvas"));
        splash.SetProgressLine(&p.GetRequiredRef<Platform::Image>("progressLine"));
        // The preloader pointer is read when the splash is set up, not when it is registered. The
        // application keeps ownership, so the splash must not outlive it.
        splash.Construct(_mainScenePreloader.get(), _engine->Renderer(), _engine->Scenes(), MAIN_SCENE_NAME);
    });
}

// Prepares the loading of the main scene together with the icons the player is about to see: the
// trash, then the start ingredients and the quest results of the current level. With no current
// level the trash icon is the only candidate. The project container must be built first, as the
// profile comes from it.
std::unique_ptr<Platform::ScenePreloader> GameApplication::MainScenePreloader() {
    std::vector<std::string> icons;
    const Settings::Ingredients& ingredients = _content->ingredients;
    const auto addIcon = [&icons](const Settings::IIngredient* ingredient) {
        // An id that finds no ingredient is skipped. An ingredient that is in both lists is passed
        // on twice, as the list is not made unique.
        if (ingredient != nullptr) {
            icons.push_back(ingredient->Icon());
        }
    };
    addIcon(ingredients.Trash());
    if (const Settings::LevelSettings* level = _project->Resolve<Misc::PlayerProfile>().CurrentLevel()) {
        for (const std::string& id : level->StartIngredientIds()) {
            addIcon(ingredients.GetIngredient(id));
        }
        for (const std::string& id : level->QuestResultIngredients()) {
            addIcon(ingredients.GetIngredient(id));
        }
    }
    return std::make_unique<Platform::ScenePreloader>(_settings.contentDir,
                                                      GameApplicationSettings::MAIN_SCENE_FILE,
                                                      _engine->Templates(), std::move(icons));
}

// Returns a factory instead of the services, because they need an engine that does not exist yet.
// Calling this before the application is constructed lets the preference file open in parallel
// with the engine. The future sits in a shared pointer because std::function needs a copyable
// callable and a future can only be moved.
GameApplication::ServiceFactory GameApplication::CreateDefaultServices(
    const GameApplicationSettings& settings) {
    // Opening (or creating) the preference file starts at once, on a thread of its own where there is
    // one: it is done while the engine's window and renderer open.
    auto opening = std::make_shared<std::future<std::unique_ptr<Platform::SqlitePreferenceStore>>>(
        std::async(Platform::HAS_WORKER_THREADS ? std::launch::async : std::launch::deferred,
                   Platform::SqlitePreferenceStore::Open, Platform::Paths::PreferenceFile(settings.dataDir)));
    // The settings are captured by copy, so the factory does not depend on the caller's object
    // staying alive.
    return [settings, opening](Platform::Engine& engine) {
        // Waiting happens here if the store is still opening, and an exception from opening it is
        // rethrown on this thread.
        GameServices services;
        // The store is handed over once: the services are made once per game.
        services.preferences = opening->get();
        Platform::ServiceSettings serviceSettings =
            Platform::ServiceSettings::Read(settings.contentDir, settings.dataDir);
        // Values given for this run replace those read from the files; an absent one leaves the
        // file's value in place.
        if (settings.remoteSettingsUrl) {
            serviceSettings.remoteSettings.url = *settings.remoteSettingsUrl;
        }
        if (settings.analyticsUrl) {
            serviceSettings.analytics.collectorUrl = *settings.analyticsUrl;
        }
        // This comes after the plain analytics address on purpose: when both are given, the
        // ClickHouse one wins. It also changes the format, so that address and format stay
        // matched.
        if (settings.analyticsClickHouseUrl) {
            serviceSettings.analytics.collectorUrl = *settings.analyticsClickHouseUrl;
            serviceSettings.analytics.format = Platform::AnalyticsServiceConfig::Format::ClickHouse;
        }
        if (settings.analyticsClickHouseTable) {
            serviceSettings.analytics.clickHouseTable = *settings.analyticsClickHouseTable;
        }
        // The service is held by its concrete type until the fetch has started, and is then moved
        // into the set. It is given the main thread's queue, which belongs to the engine.
        auto remoteSettings = std::make_unique<Platform::RemoteSettingsService>(
            serviceSettings.remoteSettings, engine.Loop().GetMainThreadQueue());
        remoteSettings->StartFetch();
        services.remoteSettings = std::move(remoteSettings);
        // What the player chose holds from the first moment: a backlog is not sent before it is read.
        serviceSettings.analytics.uploadAllowed =
            Misc::PlayerSettings::StoredShareUsageData(*services.preferences);
        // The service copies no later choice from here; changes made during the run reach it
        // through the subscription in the constructor.
        services.analytics =
            std::make_unique<Platform::QueuedAnalyticsService>(serviceSettings.analytics, engine.GetClock());

        Platform::SimulatedAdNetworkSettings adSettings =
            Platform::SimulatedAdNetworkSettings::LoadFromContent(settings.contentDir);
        Platform::SimulatedAdNetworkOverrides overrides = settings.adNetwork;
        // The run's seed is a fallback for the ad network. With a run seed of 7 and no ad seed,
        // the network gets 7; with an ad seed of 3, it keeps 3.
        if (!overrides.seed && settings.seed) {
            overrides.seed = settings.seed;
        }
        adSettings.Apply(overrides);
        // Reachability is made before the network, which takes a reference to it. Both end up in
        // the same set of services.
        services.reachability = Platform::CreateNetworkReachability(adSettings.reachability);
        auto network =
            std::make_unique<Platform::SimulatedAdNetwork>(adSettings, engine.Loop(), *services.reachability);
        // The plain pointer keeps the concrete type within reach after ownership has moved into
        // the set, since SetPresenter is called on it later.
        Platform::SimulatedAdNetwork* networkView = network.get();
        services.adNetwork = std::move(network);
        // The simulated network has a single app key, which fills both fields.
        services.advertisingKeys = AdvertisingKeys{adSettings.appKey, adSettings.appKey};
        // The overlay is created in the start scene, so the network can get its presenter only
        // after that scene has loaded. The network must still be alive when this callback runs.
        services.onStartSceneLoaded = [networkView](Platform::Scene& startScene) {
            Platform::AdOverlayPresenter& presenter = Platform::AdOverlayPresenter::Create(startScene);
            networkView->SetPresenter(Platform::ObjectRef<Platform::IAdPresenter>(&presenter, &presenter));
        };
        services.socialSdk = std::make_unique<Platform::OfflineSocialSdk>();
        return services;
    };
}

// Runs the given number of frames, or until something asks to quit when no number is given. With a
// window the engine keeps the pace itself.
void GameApplication::Run(std::optional<std::int64_t> frames) {
    if (!_settings.headless) {
        _engine->Run(frames);
        return;
    }
    Platform::FrameLoop& loop = _engine->Loop();
    // The quit request is checked before each step, so a count of 0 runs nothing and a quit during
    // one frame prevents the next. The fixed step makes game time depend on the frame count and
    // not on the machine's speed.
    for (std::int64_t frame = 0; (!frames || frame < *frames) && !loop.QuitRequested(); ++frame) {
        loop.Step(Platform::FrameLoop::FIXED_DELTA);
    }
}

// Takes the game apart once and reports whether the preferences were flushed. The destructor calls
// it as well, so a caller who wants the result calls it first; a repeated call does nothing and
// returns true.
bool GameApplication::Shutdown() {
    if (_shutDown) {
        return true;
    }
    _shutDown = true;
    // The hook goes first because it could otherwise start the sounds in a scene that is about to
    // be destroyed.
    _startSounds.Reset();
    // The main scene goes first (it was loaded last); its scope is disposed as it unloads. The sound
    // players live in the start scene: they stop before it goes.
    _sounds->Dispose();
    _engine->Scenes().Shutdown();
    // Unloading the main scene has normally released the scope already through OnSceneUnloaded;
    // this covers one that is still there.
    _sceneScope.reset();
    // The scene scope was built on the project container, so the container is disposed after it.
    _project->Dispose();
    // Flushing comes after the disposals, so preferences written while the scenes and the project
    // were closing are included.
    const bool flushed = _services.preferences->Flush();
    Platform::Log::Info("GameApplication: shut down");
    return flushed;
}

// Gives the main scene its own scope on top of the project container. Other scenes, such as the
// start scene, are ignored.
void GameApplication::OnSceneLoaded(Platform::Scene& scene) {
    if (scene.Name() != MAIN_SCENE_NAME) {
        return;
    }
    // There is room for one scope. Replacing it would destroy the scope of a scene that is still
    // loaded, so a second main scene is refused.
    if (_sceneScope) {
        throw std::logic_error(
            "GameApplication: the main scene was loaded while another one is loaded; unload "
            "the level's scene (build index 1) before loading it again");
    }
    _sceneScope = std::make_unique<Installers::MainSceneScope>(*_project, _engine->GetScheduler(), scene);
}

void GameApplication::OnSceneUnloaded(const Platform::Scene& scene) {
    // Another scene may unload while the level is up, so the scope is released only for the scene
    // it was made for.
    if (_sceneScope && _sceneScope->BelongsTo(scene)) {
        // Disposing comes before the reset so that the member still points to the scope while its
        // objects are closing.
        _sceneScope->Dispose();
        _sceneScope.reset();
    }
}

}  // namespace Game
