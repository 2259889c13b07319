/*
 * Supplies the scene loader with the start scene's service objects: Register gives the registry a
 * callback or factory to run when a scene file uses a component name. Callbacks resolve
 * collaborators from the project container and turn record names in the scene data into records of
 * the shared library. The advertising manager needs its records at construction, so
 * ReadAdvertisingRecords parses the scene file on its own beforehand and leaves them in
 * _advertisingRecords for the manager's factory. That call must come before the scene is loaded,
 * but may come before or after Register. Both paths check names through FindFilledRecord, so they
 * apply the same rules.
 */
#include "app/service_components.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

#include "advertising/applovin_mediator.h"
#include "advertising/iron_source_mediator.h"
#include "advertising/mopub_mediator.h"
#include "analytics/amplitude_controller.h"
#include "analytics/analytics_saves.h"
#include "analytics/game_analytics_controller.h"
#include "app/application_manager.h"
#include "game/misc/player_settings.h"
#include "platform/core/clock.h"
#include "platform/core/scheduler.h"
#include "platform/json/json_file.h"
#include "platform/scene/scene_file_error.h"
#include "platform/scene/scene_loader.h"
#include "platform/services/ad_network/ad_network.h"
#include "platform/services/analytics_service.h"
#include "platform/services/network_reachability.h"
#include "platform/services/remote_settings.h"
#include "platform/storage/preference_store.h"
#include "remote_config/remote_config_bool.h"
#include "remote_config/remote_config_int.h"
#include "remote_config/remote_config_string.h"
#include "remote_config/remotes_controller.h"

namespace Game {
namespace {

using Remote::RemoteConfigBool;
using Remote::RemoteConfigInt;
using Remote::RemoteConfigLibrary;
using Remote::RemoteConfigString;

// Names the record type for error messages. The last branch takes whatever is neither bool nor
// int, so a further record type needs its own branch or it would be reported as "string".
template <class T>
const char* TypeWord() {
    if constexpr (std::is_same_v<T, RemoteConfigBool>) {
        return "bool";
    } else if constexpr (std::is_same_v<T, RemoteConfigInt>) {
        return "int";
    } else {
        return "string";
    }
}

// The record called `name`, or what is wrong with it: it must exist with the right type and be filled
// by the remotes controller (reading a record that is never filled fails at run time).
template <class T>
const T* FindFilledRecord(const RemoteConfigLibrary& records, const std::string& name, std::string& problem) {
    // The cast gives null for a record of another type and also for a null from Find, so both
    // cases end in the one message below.
    const T* record = dynamic_cast<const T*>(records.Find(name));
    if (record == nullptr) {
        problem = "names no " + std::string(TypeWord<T>()) + " record \"" + name + "\" in " +
                  std::string(RemoteConfigLibrary::FILE);
        return nullptr;
    }
    const std::vector<Remote::RemoteConfig*>& filled = records.Configs();
    // Compares addresses, not names: the record has to be the very object that Configs() lists,
    // and Register hands that same list to the remotes controller.
    if (std::find(filled.begin(), filled.end(), record) == filled.end()) {
        problem = "the record \"" + name +
                  "\" is not among the records the remotes controller fills; add it to "
                  "\"configs\" in " +
                  std::string(RemoteConfigLibrary::FILE);
        return nullptr;
    }
    return record;
}

// Reads the property as a record name and looks it up with FindFilledRecord. Fail has to leave by
// an exception, since the return dereferences the pointer without another check.
template <class T>
const T& RecordProperty(Platform::ComponentProperties& properties, std::string_view key,
                        const RemoteConfigLibrary& records) {
    std::string problem;
    const T* record = FindFilledRecord<T>(records, properties.GetString(key), problem);
    if (record == nullptr) {
        properties.Fail(key, problem);
    }
    return *record;
}

using Json = nlohmann::json;

// Finds the component entries of `type` in a scene file's node tree, with their node paths.
void CollectEntries(const Json& node, const std::string& parentPath, std::string_view type,
                    std::vector<std::pair<std::string, const Json*>>& found) {
    if (!node.is_object()) {
        return;
    }
    // A node without a name goes by its template, and without either by "?". A child "Ads" under a
    // root "Services" gets the path "Services/Ads".
    std::string name = node.value("name", node.value("template", std::string("?")));
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    if (auto components = node.find("components"); components != node.end() && components->is_array()) {
        for (const Json& entry : *components) {
            // is_object comes first because value() throws on anything that is not an object.
            if (entry.is_object() && entry.value("type", std::string()) == type) {
                // Keeps a pointer into the parsed tree, not a copy, so the tree must stay alive
                // and unchanged while the list is in use.
                found.emplace_back(path, &entry);
            }
        }
    }
    if (auto children = node.find("children"); children != node.end() && children->is_array()) {
        for (const Json& child : *children) {
            CollectEntries(child, path, type, found);
        }
    }
}

// The record an advertising manager entry of a scene file names under `key`.
template <class T>
const T* EntryRecord(const Json& entry, const char* key, const std::string& file, const std::string& nodePath,
                     const RemoteConfigLibrary& records) {
    auto value = entry.find(key);
    // This text stands when the key is absent or its value is not a string; otherwise a failing
    // FindFilledRecord replaces it. Either way it follows the property name in the exception.
    std::string problem = "expects the name of a record";
    const T* found = nullptr;
    if (value != entry.end() && value->is_string()) {
        found = FindFilledRecord<T>(records, value->get<std::string>(), problem);
    }
    if (found == nullptr) {
        throw Platform::SceneFileError(
            file, nodePath, "component AdvertisingManager, property '" + std::string(key) + "' " + problem);
    }
    return found;
}

}  // namespace

void ServiceComponents::ReadAdvertisingRecords(const std::filesystem::path& contentDir,
                                               std::string_view startSceneFile) {
    const std::string file(startSceneFile);
    std::ifstream in(contentDir / std::filesystem::path(file), std::ios::binary);
    if (!in) {
        throw Platform::SceneFileError(file, "", "cannot open the file");
    }
    std::ostringstream text;
    text << in.rdbuf();
    Json scene;
    try {
        scene = Platform::JsonFile::Parse<Json>(text.str(), file).root;
    } catch (const Platform::JsonFileError& error) {
        // Turns a parse failure into the scene error that callers expect, and adds the position
        // when the parser gives one.
        const Platform::SceneFileError failure(file, "",
                                               error.IsSyntaxError() ? "not JSON" : error.Problem());
        throw error.Location() ? failure.Located(*error.Location(), "") : failure;
    }
    std::vector<std::pair<std::string, const Json*>> entries;
    // Entries under a "roots" array and under a single "root" node add up in one list. If the JSON
    // is not an object, both lookups find nothing and the count check below reports 0.
    if (auto roots = scene.find("roots"); roots != scene.end() && roots->is_array()) {
        for (const Json& root : *roots) {
            CollectEntries(root, "", "AdvertisingManager", entries);
        }
    }
    if (auto root = scene.find("root"); root != scene.end()) {
        CollectEntries(*root, "", "AdvertisingManager", entries);
    }
    // Only one set of records is kept, so two managers are as wrong as none. The check also makes
    // front() valid below.
    if (entries.size() != 1) {
        throw Platform::SceneFileError(
            file, "", "expected one AdvertisingManager, found " + std::to_string(entries.size()));
    }
    const std::string& nodePath = entries.front().first;
    const Json& entry = *entries.front().second;
    // Filled as a local and stored only after the last lookup: if one of them throws,
    // _advertisingRecords keeps its former state.
    Advertising::AdvertisingManager::RemoteConfigs configs;
    configs.afterInterstitialCooldown =
        EntryRecord<RemoteConfigInt>(entry, "afterInterstitialCooldown", file, nodePath, _records);
    configs.afterRewardedCooldown =
        EntryRecord<RemoteConfigInt>(entry, "afterRewardedCooldown", file, nodePath, _records);
    configs.bannerAvailability =
        EntryRecord<RemoteConfigBool>(entry, "bannerAvailability", file, nodePath, _records);
    configs.bannerStartLevel =
        EntryRecord<RemoteConfigInt>(entry, "bannerStartLevel", file, nodePath, _records);
    configs.mediatorType = EntryRecord<RemoteConfigString>(entry, "mediatorType", file, nodePath, _records);
    _advertisingRecords = configs;
}

// The lambdas resolve collaborators when a scene is read, not here, so the project scope may still
// be filled after this call. The advertising factory also captures this, so the object must not be
// moved or destroyed while the registry can still create that component.
void ServiceComponents::Register(Platform::ComponentRegistry& registry) {
    const Platform::DiContainer& project = _project;
    const RemoteConfigLibrary& records = _records;

    registry.Register<ApplicationManager>(
        "ApplicationManager",
        [&project, &records](ApplicationManager& manager, Platform::ComponentProperties& p) {
            manager.SetGroupId(&RecordProperty<RemoteConfigString>(p, "groupId", records));
            manager.Construct(project.Resolve<Platform::Clock>(), project.Resolve<Platform::Scheduler>(),
                              project.Resolve<Platform::IPreferenceStore>(),
                              project.Resolve<Platform::SceneLoader>());
        });

    registry.Register<Remote::RemotesController>(
        "RemotesController",
        [&project, &records](Remote::RemotesController& controller, Platform::ComponentProperties& p) {
            const float maxDelay = p.GetFloat("maxDelay", records.MaxDelay());
            // The negated comparison makes NaN fail too: NaN >= 0 is false, while a plain maxDelay
            // < 0 would let it through. Exactly 0 and 600 pass, and the default from the records
            // file goes through the same check.
            if (!(maxDelay >= 0.0f) || maxDelay > 600.0f) {
                p.Fail("maxDelay", "expects seconds from 0 to 600");
            }
            controller.Construct(project.Resolve<Platform::IRemoteSettings>(),
                                 project.Resolve<Platform::IPreferenceStore>(),
                                 project.Resolve<Platform::Scheduler>(), records.Configs(),
                                 &records.SettingsRecord(), maxDelay);
        });

    registry.Register<Advertising::AdvertisingManager>(
        "AdvertisingManager",
        [this, &project]() -> std::unique_ptr<Advertising::AdvertisingManager> {
            if (!_advertisingRecords) {
                throw std::logic_error(
                    "ServiceComponents: read the advertising records from the start scene before loading it");
            }
            return std::make_unique<Advertising::AdvertisingManager>(project.Resolve<Platform::Scheduler>(),
                                                                     *_advertisingRecords);
        },
        [&records](Advertising::AdvertisingManager&, Platform::ComponentProperties& p) {
            // Already taken when the manager was made; read again so the scene file stays checked.
            RecordProperty<RemoteConfigInt>(p, "afterInterstitialCooldown", records);
            RecordProperty<RemoteConfigInt>(p, "afterRewardedCooldown", records);
            RecordProperty<RemoteConfigBool>(p, "bannerAvailability", records);
            RecordProperty<RemoteConfigInt>(p, "bannerStartLevel", records);
            RecordProperty<RemoteConfigString>(p, "mediatorType", records);
        });

    // Needs a factory because its constructor takes arguments; the two mediators after it are
    // registered by name alone, with neither collaborators nor properties.
    registry.Register<Advertising::IronSourceMediator>(
        "IronSourceMediator",
        [&project]() {
            return std::make_unique<Advertising::IronSourceMediator>(
                project.Resolve<Platform::IAdNetwork>(), project.Resolve<Platform::INetworkReachability>(),
                project.Resolve<Platform::Scheduler>());
        },
        [&project](Advertising::IronSourceMediator& mediator, Platform::ComponentProperties&) {
            const AdvertisingKeys& keys = project.Resolve<AdvertisingKeys>();
            mediator.SetApiKeys(keys.apiKeyAndroid, keys.apiKeyIos);
        });
    registry.Register<Advertising::ApplovinMediator>("ApplovinMediator");
    registry.Register<Advertising::MopubMediator>("MopubMediator");

    registry.Register<Analytics::GameAnalyticsController>(
        "GameAnalyticsController",
        [&project](Analytics::GameAnalyticsController& controller, Platform::ComponentProperties& p) {
            controller.SetLogEvents(p.GetBool("logEvents", true));
            // Resolved only when the flag is on, so with "amplitude" set to false this step needs
            // no such controller in the project scope and passes null instead.
            Analytics::AmplitudeController* amplitude =
                p.GetBool("amplitude", true) ? &project.Resolve<Analytics::AmplitudeController>() : nullptr;
            controller.Construct(project.Resolve<Platform::IAnalyticsService>(),
                                 project.Resolve<Analytics::IAnalyticsSaves>(),
                                 project.Resolve<Platform::Scheduler>(), amplitude);
            // Player settings are optional here: if the container has none, FollowSharingChoice is
            // not called.
            if (const Misc::PlayerSettings* settings = project.TryResolve<Misc::PlayerSettings>()) {
                controller.FollowSharingChoice(settings->ShareUsageData());
            }
        });
}

}  // namespace Game
