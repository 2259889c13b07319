/*
 * Turns the text of the remote values file into a library of records, and stops at the first
 * problem with an error that names its place. Load and Parse both go through a short-lived reader,
 * which looks for duplicate names on construction and then reads the records, the controller's
 * list and the interstitial values in that order. The later sections name records by string, and
 * the reader swaps each name for a borrowed pointer to a record that the library owns. Find and
 * Names then serve lookups in the library.
 */
#include "remote_config/remote_config_library.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <set>

#include "game/settings/content_error.h"
#include "game/settings/content_reader.h"
#include "game/settings/json_document.h"
#include "remote_config/remote_config_bool.h"
#include "remote_config/remote_config_float.h"
#include "remote_config/remote_config_int.h"
#include "remote_config/remote_config_string.h"

namespace Game::Remote {

using Settings::ContentError;
using Settings::JsonDocument;
using Json = JsonDocument::Json;

// Reads the file into a library, naming the place of every problem.
class RemoteConfigFileReader {
public:
    // Remote texts are names; a few KiB is already far more than any needs.
    static constexpr std::int64_t MAX_STRING_LENGTH = 4096;

    // Checks for duplicates before anything is read, so Read can take each record name as unique.
    // Only the first duplicate is reported.
    explicit RemoteConfigFileReader(JsonDocument document) : _doc(std::move(document)) {
        const Settings::DuplicateKeys duplicates = _doc.DuplicateKeys();
        if (!duplicates.empty()) {
            const Platform::JsonLocator::DuplicateKey& duplicate = duplicates.front();
            throw ContentError(Settings::ContentReader::Where(RemoteConfigLibrary::FILE, duplicate.location) +
                               duplicate.pointer +
                               ": this name appears twice; give every entry its own name");
        }
    }

    // The order of the three steps matters: the controller and the values look up records by name,
    // so the records must exist first, and ReadValues checks its records against the list that
    // ReadController fills.
    RemoteConfigLibrary Read() {
        RemoteConfigLibrary library;
        const Json& root = _doc.Object(_doc.Root(), "");
        _doc.OnlyFields(root, "", {"records", "controller", "remoteValues"});
        ReadRecords(library, _doc.Object(_doc.Member(root, "", "records"), "/records"));
        ReadController(library, _doc.Object(_doc.Member(root, "", "controller"), "/controller"));
        ReadValues(library, _doc.Object(_doc.Member(root, "", "remoteValues"), "/remoteValues"));
        return library;
    }

private:
    // Numbers show bare here: "found 2.5".
    static std::string Describe(const Json& value) {
        return value.is_number() ? value.dump() : JsonDocument::Describe(value);
    }

    // The optional whole number `field` of a record, within [low, high].
    std::optional<std::int64_t> Whole(const Json& object, const std::string& pointer, std::string_view field,
                                      std::int64_t low, std::int64_t high) const {
        const auto found = object.find(std::string(field));
        if (found == object.end()) {
            return std::nullopt;
        }
        bool fits = false;
        // Unsigned numbers are compared as unsigned, because a huge one would wrap when read as
        // signed: 18446744073709551615 would become -1 and seem to fit. A negative low is met by
        // any unsigned number, so it is not cast. The cast of high needs a bound of 0 or more,
        // which the callers here give.
        if (found->is_number_unsigned()) {
            const auto number = found->get<std::uint64_t>();
            fits = number <= static_cast<std::uint64_t>(high) &&
                   (low < 0 || number >= static_cast<std::uint64_t>(low));
        } else if (found->is_number_integer()) {
            const auto number = found->get<std::int64_t>();
            fits = number >= low && number <= high;
        }
        // Still false for anything not stored as an integer, so 2.5 and the text "5" are refused
        // as well as numbers out of range.
        if (!fits) {
            // The full 32-bit range is put in words instead of two long numbers; maxLength, for
            // example, reads "from 1 to 4096".
            const std::string range = low == INT32_MIN && high == INT32_MAX
                                          ? "that fits 32 bits"
                                          : "from " + std::to_string(low) + " to " + std::to_string(high);
            _doc.Fail(JsonDocument::Child(pointer, field),
                      "expected a whole number " + range + ", found " + Describe(*found));
        }
        return found->get<std::int64_t>();
    }

    // The optional number `field` of a record, within the range of a 32-bit float.
    std::optional<float> Real(const Json& object, const std::string& pointer, std::string_view field) const {
        const auto found = object.find(std::string(field));
        if (found == object.end()) {
            return std::nullopt;
        }
        // Compared as a double before it is narrowed, since converting a double beyond the float
        // range is undefined. For example 1e39 is refused, as the largest float is about 3.4e38.
        if (!found->is_number() || std::fabs(found->get<double>()) > std::numeric_limits<float>::max()) {
            _doc.Fail(JsonDocument::Child(pointer, field),
                      "expected a number within the range of a 32-bit float, found " + Describe(*found));
        }
        return found->get<float>();
    }

    // Fails at `field` unless the record's type is one of `types` (bounds belong to some types only).
    void OnlyFor(const Json& object, const std::string& pointer, std::string_view field,
                 const std::string& type, std::initializer_list<std::string_view> types) const {
        // An absent field passes for every type. A bool record with a "min" fails here, while an
        // int record with one goes on to the range checks.
        if (object.contains(std::string(field)) &&
            std::find(types.begin(), types.end(), type) == types.end()) {
            _doc.Fail(JsonDocument::Child(pointer, field),
                      "a " + type + " record has no " + std::string(field));
        }
    }

    // Fails unless min <= default <= max.
    template <class T>
    void Within(const std::string& pointer, T low, T value, T high) const {
        // Tested before the default, because with min above max no default could pass and the
        // error would point at the wrong field: min 5, max 3 and default 4 must blame "min".
        if (low > high) {
            _doc.Fail(JsonDocument::Child(pointer, "min"), "min is greater than max");
        }
        if (value < low || value > high) {
            _doc.Fail(JsonDocument::Child(pointer, "default"), "the default lies outside min to max");
        }
    }

    // Builds one record of the type that "type" names. The key, default and bounds are checked
    // here before the constructors check them again, so that a mistake is reported with its place
    // in the file rather than as a bare std::invalid_argument.
    std::unique_ptr<RemoteConfig> Record(const Json& object, const std::string& pointer) const {
        _doc.OnlyFields(object, pointer, {"type", "key", "default", "min", "max", "maxLength"});
        const std::string type = _doc.String(object, pointer, "type");
        std::string key = _doc.String(object, pointer, "key");
        if (key.empty()) {
            _doc.Fail(JsonDocument::Child(pointer, "key"),
                      "the key is empty; give the remote key of the value");
        }
        OnlyFor(object, pointer, "min", type, {"int", "float"});
        OnlyFor(object, pointer, "max", type, {"int", "float"});
        OnlyFor(object, pointer, "maxLength", type, {"string"});
        const Json& value = _doc.Member(object, pointer, "default");
        const std::string where = JsonDocument::Child(pointer, "default");
        if (type == "bool") {
            // No conversion takes place: 0, 1 and "true" are all refused.
            if (!value.is_boolean()) {
                _doc.Fail(where, "expected true or false, found " + Describe(value));
            }
            return std::make_unique<RemoteConfigBool>(std::move(key), value.get<bool>());
        }
        if (type == "int") {
            // The default has no fallback, so value() would throw for an absent field, whereas an
            // absent bound widens the range to the end of the int type.
            const int defaultValue =
                static_cast<int>(Whole(object, pointer, "default", INT32_MIN, INT32_MAX).value());
            const int low =
                static_cast<int>(Whole(object, pointer, "min", INT32_MIN, INT32_MAX).value_or(INT32_MIN));
            const int high =
                static_cast<int>(Whole(object, pointer, "max", INT32_MIN, INT32_MAX).value_or(INT32_MAX));
            Within(pointer, low, defaultValue, high);
            return std::make_unique<RemoteConfigInt>(std::move(key), defaultValue, low, high);
        }
        if (type == "float") {
            const float defaultValue = Real(object, pointer, "default").value();
            // Absent bounds become the lowest and highest finite floats, not infinities, which the
            // record's constructor would refuse.
            const float low = Real(object, pointer, "min").value_or(std::numeric_limits<float>::lowest());
            const float high = Real(object, pointer, "max").value_or(std::numeric_limits<float>::max());
            Within(pointer, low, defaultValue, high);
            return std::make_unique<RemoteConfigFloat>(std::move(key), defaultValue, low, high);
        }
        if (type == "string") {
            if (!value.is_string()) {
                _doc.Fail(where, "expected a string, found " + Describe(value));
            }
            // An authored limit must lie from 1 to MAX_STRING_LENGTH, so 0 is refused; without one
            // the string type's own default limit applies.
            const auto maxLength =
                static_cast<std::size_t>(Whole(object, pointer, "maxLength", 1, MAX_STRING_LENGTH)
                                             .value_or(RemoteConfigString::DEFAULT_MAX_LENGTH));
            // Problem gives an empty text for an acceptable default. It is asked with the same
            // limit that the record is then built with.
            const std::string problem = RemoteConfigString::Problem(value.get<std::string>(), maxLength);
            if (!problem.empty()) {
                _doc.Fail(where, "the default " + problem);
            }
            return std::make_unique<RemoteConfigString>(std::move(key), value.get<std::string>(), maxLength);
        }
        // No return follows, so this function counts on Fail not coming back.
        _doc.Fail(JsonDocument::Child(pointer, "type"),
                  "unknown type \"" + type + "\" (expected bool, int, float or string)");
    }

    // Adds the records in the order in which the document yields them, which is also the order of
    // Names. Each record is held by a smart pointer, so pointers to it stay valid when the list
    // grows.
    void ReadRecords(RemoteConfigLibrary& library, const Json& records) const {
        for (auto it = records.begin(); it != records.end(); ++it) {
            const std::string pointer = JsonDocument::Child("/records", it.key());
            if (it.key().empty()) {
                _doc.Fail(pointer, "a record needs a name");
            }
            library._records.emplace_back(it.key(), Record(_doc.Object(it.value(), pointer), pointer));
        }
    }

    // Resolves a record name to a borrowed pointer that is not null on return. It fails in turn
    // for a value that is not text, for an unknown name and for a record of another type.
    template <class T>
    T* Reference(const RemoteConfigLibrary& library, const Json& value, const std::string& pointer,
                 std::string_view expectedType) const {
        if (!value.is_string()) {
            _doc.Fail(pointer, "expected the name of a record, found " + Describe(value));
        }
        const std::string name = value.get<std::string>();
        RemoteConfig* found = library.Find(name);
        if (found == nullptr) {
            _doc.Fail(pointer, "no record is called \"" + name + "\"");
        }
        // With T as RemoteConfig itself this cast cannot fail, which is why ReadController passes
        // an empty expectedType; that text is used only in the message below.
        T* typed = dynamic_cast<T*>(found);
        if (typed == nullptr) {
            _doc.Fail(pointer, "the record \"" + name + "\" is not " + std::string(expectedType));
        }
        return typed;
    }

    void ReadController(RemoteConfigLibrary& library, const Json& controller) const {
        const std::string pointer = "/controller";
        _doc.OnlyFields(controller, pointer, {"settings", "maxDelay", "configs"});
        library._settings = Reference<RemoteConfig>(library, _doc.Member(controller, pointer, "settings"),
                                                    JsonDocument::Child(pointer, "settings"), "");
        const Json& delay = _doc.Member(controller, pointer, "maxDelay");
        if (!delay.is_number() || !std::isfinite(delay.get<double>()) || delay.get<double>() < 0.0) {
            _doc.Fail(JsonDocument::Child(pointer, "maxDelay"),
                      "expected a number of seconds, 0 or more, found " + Describe(delay));
        }
        library._maxDelay = delay.get<float>();
        const Json& configs = _doc.Member(controller, pointer, "configs");
        const std::string listPointer = JsonDocument::Child(pointer, "configs");
        if (!configs.is_array()) {
            _doc.Fail(listPointer, "expected an array of record names, found " + Describe(configs));
        }
        // Holds record addresses to spot repeats, while _configs keeps the authored order. The
        // list ["a", "b", "a"] fails at /controller/configs/2.
        std::set<const RemoteConfig*> listed;
        for (std::size_t index = 0; index < configs.size(); ++index) {
            const std::string entry = listPointer + "/" + std::to_string(index);
            RemoteConfig* record = Reference<RemoteConfig>(library, configs[index], entry, "");
            if (!listed.insert(record).second) {
                _doc.Fail(entry, "the record \"" + configs[index].get<std::string>() + "\" is listed twice");
            }
            library._configs.push_back(record);
        }
    }

    void ReadValues(RemoteConfigLibrary& library, const Json& values) const {
        const std::string pointer = "/remoteValues";
        _doc.OnlyFields(values, pointer,
                        {"interstitialStartLevel", "interstitialAfterBackgroundDelay",
                         "interstitialInactivityDelay", "interstitialBeforeResult", "interstitialAfterResult",
                         "interstitialAfterBackground", "interstitialInactivity"});
        // Must run after Reference, which has made sure that the field is text naming a record;
        // the message below reads that text again. Records are compared by address.
        auto listed = [&](const RemoteConfig* record, std::string_view field) {
            for (const RemoteConfig* config : library._configs) {
                if (config == record) {
                    return;
                }
            }
            _doc.Fail(JsonDocument::Child(pointer, field),
                      "the record \"" + values.at(std::string(field)).get<std::string>() +
                          "\" is not in /controller/configs, so it would never be filled; add it there");
        };
        // Gives a record that is both an int record and on the controller's list, so its value
        // gets a place in the start-up fill. The flag helper does the same for bool records.
        auto integer = [&](std::string_view field) {
            auto* record = Reference<RemoteConfigInt>(library, _doc.Member(values, pointer, field),
                                                      JsonDocument::Child(pointer, field), "an int record");
            listed(record, field);
            return record;
        };
        auto flag = [&](std::string_view field) {
            auto* record = Reference<RemoteConfigBool>(library, _doc.Member(values, pointer, field),
                                                       JsonDocument::Child(pointer, field), "a bool record");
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
        // The arguments go by position, three int records and then four bool records. Swapping two
        // of the same type would still compile, so keep this order in step with the constructor.
        library._values =
            std::make_unique<Settings::RemoteValues>(startLevel, afterBackgroundDelay, inactivityDelay,
                                                     beforeResult, afterResult, afterBackground, inactivity);
    }

    JsonDocument _doc;
};

// The temporary reader lives until the end of the full expression, so its document is there for
// the whole of Read. The returned library owns its records and does not need the reader.
RemoteConfigLibrary RemoteConfigLibrary::Load(const std::filesystem::path& contentDir) {
    return RemoteConfigFileReader(JsonDocument::Read(contentDir, FILE, "not JSON")).Read();
}

// Takes the text directly but runs the same checks as Load, and its errors carry the same file
// name.
RemoteConfigLibrary RemoteConfigLibrary::Parse(std::string text) {
    return RemoteConfigFileReader(JsonDocument(std::move(text), FILE, "not JSON")).Read();
}

// Compares names exactly, case included, one record after another. The library keeps ownership of
// the record, and an unknown name gives null, so callers must test the result.
RemoteConfig* RemoteConfigLibrary::Find(std::string_view name) const {
    for (const auto& [recordName, record] : _records) {
        if (recordName == name) {
            return record.get();
        }
    }
    return nullptr;
}

// Returns copies, so the names stay usable after the library is gone; an empty library gives an
// empty list.
std::vector<std::string> RemoteConfigLibrary::Names() const {
    std::vector<std::string> names;
    names.reserve(_records.size());
    for (const auto& entry : _records) {
        names.push_back(entry.first);
    }
    return names;
}

}  // namespace Game::Remote
