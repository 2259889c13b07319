#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "analytics/amplitude_controller.h"
#include "app/analytics_saves_entries.h"
#include "app/main_scene_scope.h"
#include "app/saves.h"
#include "app/service_components.h"
#include "game/misc/game_version.h"
#include "game/misc/player_settings.h"
#include "game/settings/content_loader.h"
#include "game/sound/game_sounds.h"
#include "platform/engine/engine.h"
#include "platform/injection/di_container.h"
#include "platform/scene/scene_preloader.h"
#include "platform/services/ad_network/ad_network.h"
#include "platform/services/ad_network/simulated_ad_network_settings.h"
#include "platform/services/analytics_service.h"
#include "platform/services/network_reachability.h"
#include "platform/services/remote_settings.h"
#include "platform/services/social_sdk.h"
#include "platform/storage/preference_store.h"
#include "remote_config/remote_config_library.h"

namespace Game {

// The services the game talks to beyond the engine. The game's own run makes the real ones
// (CreateDefaultServices); tests hand in fakes.
struct GameServices {
    std::unique_ptr<Platform::IPreferenceStore> preferences;
    std::unique_ptr<Platform::IRemoteSettings> remoteSettings;
    std::unique_ptr<Platform::IAnalyticsService> analytics;
    std::unique_ptr<Platform::INetworkReachability> reachability;
    // May use the reachability source; it is destroyed first.
    std::unique_ptr<Platform::IAdNetwork> adNetwork;
    std::unique_ptr<Platform::ISocialSdk> socialSdk;
    // The keys the working ad mediator starts the network with.
    AdvertisingKeys advertisingKeys;
    // Runs once the start scene is loaded (the simulated ad network puts its overlay there).
    std::function<void(Platform::Scene& startScene)> onStartSceneLoaded;
};

// How a run of the game is set up.
struct GameApplicationSettings {
    static constexpr const char* START_SCENE_FILE = "scenes/start.json";
    static constexpr const char* MAIN_SCENE_FILE = "scenes/main_scene.json";

    std::filesystem::path contentDir;
    // The player's data folder: preferences, analytics queue and log, save files.
    std::filesystem::path dataDir;
    bool headless = false;
    Platform::Vector2Int windowSize{540, 960};
    // Keep each frame so that a screenshot can be saved after the run.
    bool keepLastFrame = false;
    // Replace the service settings' addresses (from the command line).
    std::optional<std::string> remoteSettingsUrl;
    std::optional<std::string> analyticsUrl;
    // Upload analytics to a ClickHouse server's HTTP interface (replaces analyticsUrl), into this table.
    std::optional<std::string> analyticsClickHouseUrl;
    std::optional<std::string> analyticsClickHouseTable;
    // Testers' overrides of the simulated ad network.
    Platform::SimulatedAdNetworkOverrides adNetwork;
    // Seeds the game's random source (and the simulated ad network unless it has a seed of its own).
    std::optional<std::uint32_t> seed;
};

// The running game: the engine, the platform services, the project scope (built once), the start
// scene with the service objects, and the scene scope of the current level, rebuilt whenever the main
// scene loads. The lifecycle roles of a scope's objects run in this order:
//   initialise-once  when the scope is built, after its eager objects exist and the scene's objects are
//                    injected; in creation order
//   tick             every frame in the update phase, after the scene components' updates: the project
//                    scope, then the scene scope; in creation order
//   dispose          when the scope ends, in reverse creation order: the scene scope's when the main
//                    scene unloads (its coroutines end before its objects go, the hooks run after),
//                    the project scope's at shut-down
class GameApplication {
public:
    static constexpr const char* APPLICATION_VERSION = Misc::GAME_VERSION;
    static constexpr const char* START_SCENE_NAME = "Start";
    static constexpr const char* MAIN_SCENE_NAME = "MainScene";

    using ServiceFactory = std::function<GameServices(Platform::Engine&)>;

    // Loads the content while the engine opens, then opens the services (made by `makeServices` once the
    // engine exists), builds the project scope and loads the start scene. Throws Settings::ContentError for
    // bad content, SceneFileError for a broken scene file, the services' errors for bad settings or
    // an unusable data folder.
    GameApplication(GameApplicationSettings settings, const ServiceFactory& makeServices);
    GameApplication(const GameApplication&) = delete;
    GameApplication& operator=(const GameApplication&) = delete;
    // Shuts down first.
    ~GameApplication();

    // The real services: the preference database, the remote settings and analytics services of
    // "services.json" (with the settings' URL overrides), the simulated ad network with its overlay.
    static ServiceFactory CreateDefaultServices(const GameApplicationSettings& settings);

    // Runs frames until the window closes, Quit is asked for or `frames` frames have run. Headless
    // runs step fixed 1/60 s frames in which real time advances by the same amount, so every timed
    // step of a run happens after the same number of frames on any machine.
    void Run(std::optional<std::int64_t> frames);
    // Ends the run after the current frame.
    void Quit() { _engine->Quit(); }
    // Orderly shut-down: the scenes are destroyed (the level's scope runs its dispose hooks, so the
    // known recipes are saved), the project scope is disposed and the preference store flushed.
    // Returns false when the store could not be flushed (logged). Idempotent.
    bool Shutdown();

    Platform::Engine& Engine() { return *_engine; }
    Platform::IPreferenceStore& Preferences() { return *_services.preferences; }
    const Platform::DiContainer& ProjectContainer() const { return *_project; }
    Settings::GameContent& Content() { return *_content; }
    // The current level's scope; nullptr while no main scene is loaded.
    Installers::MainSceneScope* SceneScope() { return _sceneScope.get(); }
    // The run's music, ambience and effects.
    Sound::GameSounds& Sounds() { return *_sounds; }
    // Large text, reduced motion and sharing of usage data.
    Misc::PlayerSettings& PlayerSettings() { return *_playerSettings; }

private:
    void BuildProjectScope();
    void RegisterComponents();
    // What the first level's scene will draw: its scene file's assets and its items' icons.
    std::unique_ptr<Platform::ScenePreloader> MainScenePreloader();
    void OnSceneLoaded(Platform::Scene& scene);
    void OnSceneUnloaded(const Platform::Scene& scene);

    GameApplicationSettings _settings;
    std::unique_ptr<Settings::GameContent> _content;
    std::unique_ptr<Remote::RemoteConfigLibrary> _remoteRecords;
    std::unique_ptr<Platform::Engine> _engine;
    GameServices _services;
    Platform::FrameHook _preferencesHook;
    Platform::FrameHook _tickHook;
    Platform::FrameHook _startSounds;
    std::unique_ptr<Saves> _saves;
    std::unique_ptr<AnalyticsSavesEntries> _analyticsSaves;
    Analytics::AmplitudeController _amplitude;
    std::unique_ptr<Sound::GameSounds> _sounds;
    std::unique_ptr<Misc::PlayerSettings> _playerSettings;
    Platform::Subscription _uploadChoice;
    std::unique_ptr<Platform::DiContainer> _project;
    std::unique_ptr<ServiceComponents> _serviceComponents;
    // Loaded ahead, by the start scene's splash, while start-up waits.
    std::unique_ptr<Platform::ScenePreloader> _mainScenePreloader;
    std::unique_ptr<Installers::MainSceneScope> _sceneScope;
    Platform::SceneSubscription _sceneLoaded;
    Platform::SceneSubscription _sceneUnloaded;
    bool _shutDown = false;
};

}  // namespace Game
