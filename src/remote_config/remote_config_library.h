#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "remote_config/remote_config.h"
#include "remote_config/remote_values.h"

namespace Game::Remote {

// The authored remote value records of "remote/remote_configs.json", with the remotes controller's
// list and the RemoteValues set built from them:
//   {"records": {name: {"type": "bool"|"int"|"float"|"string", "key": text, "default": value,
//                       "min": n, "max": n (int and float), "maxLength": n (string)}},
//    "controller": {"settings": name, "maxDelay": seconds, "configs": [names]},
//    "remoteValues": {"interstitialStartLevel": name, ...}}
// Records are found by their name; every object that reads a record shares the one instance. A remote
// value outside its record's bounds is refused at the fill (see content/remote/README.md).
class RemoteConfigLibrary {
public:
    static constexpr std::string_view FILE = "remote/remote_configs.json";

    // Reads and checks the file: every name used must be a record of the right type, the controller's
    // list may not repeat a record, and every record of the value set must be in that list. Throws
    // Settings::ContentError with the file, line, column and field of the first problem.
    static RemoteConfigLibrary Load(const std::filesystem::path& contentDir);
    // The same for the file's text.
    static RemoteConfigLibrary Parse(std::string text);

    RemoteConfigLibrary(RemoteConfigLibrary&&) noexcept = default;
    RemoteConfigLibrary& operator=(RemoteConfigLibrary&&) noexcept = default;

    // The record called `name`, or nullptr.
    RemoteConfig* Find(std::string_view name) const;
    // The record called `name` as a T. Throws std::invalid_argument naming the file when there is
    // none or it has another type.
    template <class T>
    T& Get(std::string_view name) const {
        RemoteConfig* found = Find(name);
        auto* typed = dynamic_cast<T*>(found);
        if (typed == nullptr) {
            throw std::invalid_argument("RemoteConfigLibrary: " + std::string(FILE) + " has no record \"" +
                                        std::string(name) + "\"" + (found != nullptr ? " of this type" : "") +
                                        "; add it");
        }
        return *typed;
    }

    // The controller's records, in fill order.
    const std::vector<RemoteConfig*>& Configs() const { return _configs; }
    // The readiness record.
    const RemoteConfig& SettingsRecord() const { return *_settings; }
    // Longest wait for the readiness key, in seconds.
    float MaxDelay() const { return _maxDelay; }
    // The level advertising policy's values.
    const Settings::RemoteValues& Values() const { return *_values; }
    // Record names, in file order.
    std::vector<std::string> Names() const;

private:
    RemoteConfigLibrary() = default;
    friend class RemoteConfigFileReader;

    std::vector<std::pair<std::string, std::unique_ptr<RemoteConfig>>> _records;
    std::vector<RemoteConfig*> _configs;
    const RemoteConfig* _settings = nullptr;
    float _maxDelay = 0.0f;
    std::unique_ptr<Settings::RemoteValues> _values;
};

}  // namespace Game::Remote
