#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "advertising/advertising_manager.h"
#include "platform/injection/di_container.h"
#include "platform/scene/component_registry.h"
#include "remote_config/remote_config_library.h"

namespace Game {

// The key the working ad mediator starts the ad network with (a setting of the ad network, not
// scene data).
struct AdvertisingKeys {
    std::string apiKeyAndroid;
    std::string apiKeyIos;
};

// Registers the start scene's service objects for scene files; they take their collaborators from the
// project scope as the start scene is read. Properties (record names refer to remote/remote_configs.json
// and must be among the records the remotes controller fills):
//   ApplicationManager       groupId (record, string)
//   RemotesController        maxDelay (seconds; default: the records file's)
//   AdvertisingManager       afterInterstitialCooldown, afterRewardedCooldown, bannerStartLevel (records,
//                            int), bannerAvailability (record, bool), mediatorType (record, string)
//   IronSourceMediator, ApplovinMediator, MopubMediator   (none; attach them after the manager, in order)
//   GameAnalyticsController  logEvents (default true), amplitude (attach the Amplitude hook, default true)
// The project scope must serve the engine services, Platform::IRemoteSettings, IAnalyticsService,
// IAdNetwork, INetworkReachability, Game::Analytics::IAnalyticsSaves, AmplitudeController and
// AdvertisingKeys.
class ServiceComponents {
public:
    // Both must outlive every scene read with the registered components.
    ServiceComponents(const Platform::DiContainer& project, const Remote::RemoteConfigLibrary& records)
        : _project(project), _records(records) {}

    // The advertising manager takes its records in its constructor, before a scene file's properties
    // are applied, so they are read from the start scene file first. Throws SceneFileError naming the
    // file, the node and the property when the file has no single AdvertisingManager or a record is
    // wrong.
    void ReadAdvertisingRecords(const std::filesystem::path& contentDir, std::string_view startSceneFile);

    // Registers the seven component names. Throws std::logic_error when a name is already taken.
    void Register(Platform::ComponentRegistry& registry);

private:
    const Platform::DiContainer& _project;
    const Remote::RemoteConfigLibrary& _records;
    std::optional<Advertising::AdvertisingManager::RemoteConfigs> _advertisingRecords;
};

}  // namespace Game
