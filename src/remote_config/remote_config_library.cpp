#include "remote_config/remote_config_library.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
#include <set>
#include <sstream>

#include "game/settings/content_error.h"
#include "game/settings/content_reader.h"
#include "game/settings/json_locator.h"
#include "remote_config/remote_config_bool.h"
#include "remote_config/remote_config_float.h"
#include "remote_config/remote_config_int.h"
#include "remote_config/remote_config_string.h"

namespace Game::Remote {

using Json = nlohmann::ordered_json;
using Settings::ContentError;
using Settings::JsonLocator;

// Reads the file into a library, naming the place of every problem.
class RemoteConfigFileReader {
public:
    explicit RemoteConfigFileReader(const std::filesystem::path& contentDir) {
        const std::string file(RemoteConfigLibrary::FILE);
        std::ifstream in(contentDir / std::filesystem::path(file), std::ios::binary);
        if (!in) {
            const int error = errno;
            throw ContentError(file + ": cannot open (" + (error != 0 ? std::strerror(error) : "unreadable") +
                               ")");
        }
        std::ostringstream text;
        text << in.rdbuf();
        _text = text.str();
        try {
            _root = Json::parse(_text);
        } catch (const Json::parse_error& error) {
            const std::size_t offset = error.byte > 0 ? error.byte - 1 : 0;
            throw ContentError(
                Settings::ContentReader::Where(file, JsonLocator::LocationOfOffset(_text, offset)) +
                "not JSON");
        }
        _locator.emplace(_text);
        if (!_locator->DuplicateKeys().empty()) {
            const JsonLocator::DuplicateKey& duplicate = _locator->DuplicateKeys().front();
            throw ContentError(Settings::ContentReader::Where(file, duplicate.location) + duplicate.pointer +
                               ": this name appears twice; give every entry its own name");
        }
    }

    RemoteConfigLibrary Read() {
        RemoteConfigLibrary library;
        const Json& root = Object(_root, "");
        OnlyFields(root, "", {"records", "controller", "remoteValues"});
        ReadRecords(library, Object(Member(root, "", "records"), "/records"));
        ReadController(library, Object(Member(root, "", "controller"), "/controller"));
        ReadValues(library, Object(Member(root, "", "remoteValues"), "/remoteValues"));
        return library;
    }

private:
    static std::string Child(const std::string& pointer, std::string_view key) {
        return pointer + "/" + JsonLocator::PointerToken(key);
    }

    static std::string Describe(const Json& value) {
        if (value.is_string()) {
            return "the string " + value.dump();
        }
        if (value.is_number() || value.is_boolean()) {
            return value.dump();
        }
        if (value.is_null()) {
            return "null";
        }
        return value.is_array() ? "an array" : "an object";
    }

    [[noreturn]] void Fail(const std::string& pointer, const std::string& what) const {
        throw ContentError(
            Settings::ContentReader::Where(RemoteConfigLibrary::FILE, _locator->Nearest(pointer)) +
            (pointer.empty() ? std::string("document") : pointer) + ": " + what);
    }

    const Json& Object(const Json& value, const std::string& pointer) const {
        if (!value.is_object()) {
            Fail(pointer, "expected an object, found " + Describe(value));
        }
        return value;
    }

    const Json& Member(const Json& object, const std::string& pointer, std::string_view key) const {
        auto found = object.find(std::string(key));
        if (found == object.end()) {
            Fail(pointer, "missing field \"" + std::string(key) + "\"");
        }
        return *found;
    }

    void OnlyFields(const Json& object, const std::string& pointer,
                    std::initializer_list<std::string_view> allowed) const {
        for (auto it = object.begin(); it != object.end(); ++it) {
            bool known = false;
            std::string list;
            for (std::string_view name : allowed) {
                known = known || it.key() == name;
                list += (list.empty() ? "" : ", ") + std::string(name);
            }
            if (!known) {
                Fail(Child(pointer, it.key()), "unknown field \"" + it.key() + "\" (expected " + list + ")");
            }
        }
    }

    std::string String(const Json& object, const std::string& pointer, std::string_view key) const {
        const Json& value = Member(object, pointer, key);
        if (!value.is_string()) {
            Fail(Child(pointer, key), "expected a string, found " + Describe(value));
        }
        return value.get<std::string>();
    }

    std::unique_ptr<RemoteConfig> Record(const Json& object, const std::string& pointer) const {
        OnlyFields(object, pointer, {"type", "key", "default"});
        const std::string type = String(object, pointer, "type");
        std::string key = String(object, pointer, "key");
        if (key.empty()) {
            Fail(Child(pointer, "key"), "the key is empty; give the remote key of the value");
        }
        const Json& value = Member(object, pointer, "default");
        const std::string where = Child(pointer, "default");
        if (type == "bool") {
            if (!value.is_boolean()) {
                Fail(where, "expected true or false, found " + Describe(value));
            }
            return std::make_unique<RemoteConfigBool>(std::move(key), value.get<bool>());
        }
        if (type == "int") {
            const bool fits = (value.is_number_integer() && value.get<std::int64_t>() >= INT32_MIN &&
                               value.get<std::int64_t>() <= INT32_MAX) ||
                              (value.is_number_unsigned() && value.get<std::uint64_t>() <= INT32_MAX);
            if (!fits) {
                Fail(where, "expected a whole number that fits 32 bits, found " + Describe(value));
            }
            return std::make_unique<RemoteConfigInt>(std::move(key), value.get<int>());
        }
        if (type == "float") {
            if (!value.is_number() || std::fabs(value.get<double>()) > std::numeric_limits<float>::max()) {
                Fail(where, "expected a number within the range of a 32-bit float, found " + Describe(value));
            }
            return std::make_unique<RemoteConfigFloat>(std::move(key), value.get<float>());
        }
        if (type == "string") {
            if (!value.is_string()) {
                Fail(where, "expected a string, found " + Describe(value));
            }
            return std::make_unique<RemoteConfigString>(std::move(key), value.get<std::string>());
        }
        Fail(Child(pointer, "type"), "unknown type \"" + type + "\" (expected bool, int, float or string)");
    }

    void ReadRecords(RemoteConfigLibrary& library, const Json& records) const {
        for (auto it = records.begin(); it != records.end(); ++it) {
            const std::string pointer = Child("/records", it.key());
            if (it.key().empty()) {
                Fail(pointer, "a record needs a name");
            }
            library._records.emplace_back(it.key(), Record(Object(it.value(), pointer), pointer));
        }
    }

    template <class T>
    T* Reference(const RemoteConfigLibrary& library, const Json& value, const std::string& pointer,
                 std::string_view expectedType) const {
        if (!value.is_string()) {
            Fail(pointer, "expected the name of a record, found " + Describe(value));
        }
        const std::string name = value.get<std::string>();
        RemoteConfig* found = library.Find(name);
        if (found == nullptr) {
            Fail(pointer, "no record is called \"" + name + "\"");
        }
        T* typed = dynamic_cast<T*>(found);
        if (typed == nullptr) {
            Fail(pointer, "the record \"" + name + "\" is not " + std::string(expectedType));
        }
        return typed;
    }

    void ReadController(RemoteConfigLibrary& library, const Json& controller) const {
        const std::string pointer = "/controller";
        OnlyFields(controller, pointer, {"settings", "maxDelay", "configs"});
        library._settings = Reference<RemoteConfig>(library, Member(controller, pointer, "settings"),
                                                    Child(pointer, "settings"), "");
        const Json& delay = Member(controller, pointer, "maxDelay");
        if (!delay.is_number() || !std::isfinite(delay.get<double>()) || delay.get<double>() < 0.0) {
            Fail(Child(pointer, "maxDelay"),
                 "expected a number of seconds, 0 or more, found " + Describe(delay));
        }
        library._maxDelay = delay.get<float>();
        const Json& configs = Member(controller, pointer, "configs");
        const std::string listPointer = Child(pointer, "configs");
        if (!configs.is_array()) {
            Fail(listPointer, "expected an array of record names, found " + Describe(configs));
        }
        std::set<const RemoteConfig*> listed;
        for (std::size_t index = 0; index < configs.size(); ++index) {
            const std::string entry = listPointer + "/" + std::to_string(index);
            RemoteConfig* record = Reference<RemoteConfig>(library, configs[index], entry, "");
            if (!listed.insert(record).second) {
                Fail(entry, "the record \"" + configs[index].get<std::string>() + "\" is listed twice");
            }
            library._configs.push_back(record);
        }
    }

    void ReadValues(RemoteConfigLibrary& library, const Json& values) const {
        const std::string pointer = "/remoteValues";
        OnlyFields(values, pointer,
                   {"interstitialStartLevel", "interstitialAfterBackgroundDelay",
                    "interstitialInactivityDelay", "interstitialBeforeResult", "interstitialAfterResult",
                    "interstitialAfterBackground", "interstitialInactivity"});
        auto listed = [&](const RemoteConfig* record, std::string_view field) {
            for (const RemoteConfig* config : library._configs) {
                if (config == record) {
                    return;
                }
            }
            Fail(Child(pointer, field),
                 "the record \"" + values.at(std::string(field)).get<std::string>() +
                     "\" is not in /controller/configs, so it would never be filled; add it there");
        };
        auto integer = [&](std::string_view field) {
            auto* record = Reference<RemoteConfigInt>(library, Member(values, pointer, field),
                                                      Child(pointer, field), "an int record");
            listed(record, field);
            return record;
        };
        auto flag = [&](std::string_view field) {
            auto* record = Reference<RemoteConfigBool>(library, Member(values, pointer, field),
                                                       Child(pointer, field), "a bool record");
            listed(record, field);
            return record;
        };
        // One at a time, so the first problem reported is the first in the file.
        RemoteConfigInt* startLevel = integer("interstitialStartLevel");
        RemoteConfigInt* afterBackgroundDelay = integer("interstitialAfterBackgroundDelay");
        RemoteConfigInt* inactivityDelay = integer("interstitialInactivityDelay");
        RemoteConfigBool* beforeResult = flag("interstitialBeforeResult");
        RemoteConfigBool* afterResult = flag("interstitialAfterResult");
        RemoteConfigBool* afterBackground = flag("interstitialAfterBackground");
        RemoteConfigBool* inactivity = flag("interstitialInactivity");
        library._values =
            std::make_unique<Settings::RemoteValues>(startLevel, afterBackgroundDelay, inactivityDelay,
                                                     beforeResult, afterResult, afterBackground, inactivity);
    }

    std::string _text;
    Json _root;
    std::optional<JsonLocator> _locator;
};

RemoteConfigLibrary RemoteConfigLibrary::Load(const std::filesystem::path& contentDir) {
    return RemoteConfigFileReader(contentDir).Read();
}

RemoteConfig* RemoteConfigLibrary::Find(std::string_view name) const {
    for (const auto& [recordName, record] : _records) {
        if (recordName == name) {
            return record.get();
        }
    }
    return nullptr;
}

std::vector<std::string> RemoteConfigLibrary::Names() const {
    std::vector<std::string> names;
    names.reserve(_records.size());
    for (const auto& entry : _records) {
        names.push_back(entry.first);
    }
    return names;
}

}  // namespace Game::Remote
