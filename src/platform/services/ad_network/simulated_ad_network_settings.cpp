/*
 * Builds the simulated ad network's settings from JSON text, starting with the built-in defaults
 * and replacing just the values the text supplies. Load reads the file and hands its text to
 * Parse, which walks the objects with FieldReader and finishes with Validate. FieldReader checks
 * names and JSON types, while the numeric ranges wait for Validate, because one bound depends on
 * another field. Apply later lays overrides over a loaded value and runs the same range check.
 * Unusable content is reported as ServiceConfigError, so callers have one type to handle.
 */
#include "platform/services/ad_network/simulated_ad_network_settings.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/log.h"
#include "platform/json/json_file.h"
#include "platform/json/json_places.h"
#include "platform/services/service_config_error.h"

namespace Platform {

namespace {

using Json = nlohmann::json;

// Reads one JSON object's fields, naming the file and the field's path in every error.
class FieldReader {
public:
    // The reader keeps references to the file name, places and object, so those must outlive it
    // and its children. The path is held by value, since Child passes a freshly built string.
    FieldReader(const std::string& file, const JsonPlaces& places, const Json& object, std::string path)
        : _file(file), _places(places), _object(object), _path(std::move(path)) {
        // Checking here lets the other methods treat the value as an object. An empty path means
        // the document root, which has no field name to quote.
        if (!_object.is_object()) {
            Fail(_path.empty() ? "the top level" : "'" + _path + "'", "must be an object", Pointer(""));
        }
    }

    // Throws for a field that is not among `known` (a misspelt field would otherwise be ignored).
    void RejectUnknown(std::initializer_list<std::string_view> known) const {
        // nlohmann::json keeps keys sorted, so with several unknown fields the alphabetically
        // first one is reported.
        for (const auto& [key, value] : _object.items()) {
            bool found = false;
            for (std::string_view name : known) {
                found = found || key == name;
            }
            if (!found) {
                Fail(Field(key), "is not a known field", Pointer(key));
            }
        }
    }

    // An absent field leaves the target alone, which is how the built-in default survives. The
    // target is written after the check, so a rejected value never reaches it.
    void ReadString(std::string_view key, std::string& target, bool allowEmpty) const {
        const Json* value = Find(key);
        if (value == nullptr) {
            return;
        }
        if (!value->is_string() || (!allowEmpty && value->get<std::string>().empty())) {
            Fail(Field(key), allowEmpty ? "must be a string" : "must be a non-empty string", Pointer(key));
        }
        target = value->get<std::string>();
    }

    // Whole numbers are accepted too: 5 is stored as 5.0. The range is not looked at here.
    void ReadNumber(std::string_view key, double& target) const {
        const Json* value = Find(key);
        if (value == nullptr) {
            return;
        }
        if (!value->is_number()) {
            Fail(Field(key), "must be a number", Pointer(key));
        }
        target = value->get<double>();
    }

    // A number, or null for "none".
    void ReadOptionalNumber(std::string_view key, std::optional<double>& target) const {
        const Json* value = Find(key);
        if (value == nullptr) {
            return;
        }
        // Null and absence differ here: leaving out "revenue" keeps the default, such as 0.012 for
        // the interstitial, while null clears it so that impressions carry no revenue.
        if (value->is_null()) {
            target.reset();
            return;
        }
        if (!value->is_number()) {
            Fail(Field(key), "must be a number or null", Pointer(key));
        }
        target = value->get<double>();
    }

    // Null is treated like an absent field and does not clear a seed already in the target. Parse
    // starts with no seed, so both lead to none.
    void ReadSeed(std::string_view key, std::optional<std::uint32_t>& target) const {
        const Json* value = Find(key);
        if (value == nullptr || value->is_null()) {
            return;
        }
        // The parser marks non-negative whole numbers as unsigned, so -1 and 3.0 both fail the
        // first test. The value is compared as 64 bits before it is narrowed; otherwise 4294967296
        // would wrap to 0 and pass as a valid seed.
        if (!value->is_number_unsigned() ||
            value->get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max()) {
            Fail(Field(key), "must be a whole number from 0 to 4294967295, or null", Pointer(key));
        }
        target = static_cast<std::uint32_t>(value->get<std::uint64_t>());
    }

    void ReadReachability(std::string_view key, NetworkReachabilityMode& target) const {
        const Json* value = Find(key);
        if (value == nullptr) {
            return;
        }
        // The mode stays empty for a value that is not a string, so a wrong type and an
        // unrecognised word end in the same error.
        std::optional<NetworkReachabilityMode> mode;
        if (value->is_string()) {
            mode = ParseNetworkReachabilityMode(value->get<std::string>());
        }
        if (!mode) {
            Fail(Field(key), "must be \"system\", \"online\" or \"offline\"", Pointer(key));
        }
        target = *mode;
    }

    // The nested object under `key`, or none when it is absent.
    std::optional<FieldReader> Child(std::string_view key) const {
        const Json* value = Find(key);
        if (value == nullptr) {
            return std::nullopt;
        }
        // The child shares this reader's file name and places and extends its path, so errors
        // inside it carry the full field path. A present value that is not an object, null
        // included, throws from the constructor instead of counting as absent.
        return FieldReader(_file, _places, *value, Join(key));
    }

private:
    // Returns a pointer into the parsed document, valid as long as that document is unchanged.
    // Null means the key is absent; a key holding JSON null yields a non-null pointer to a null
    // value.
    const Json* Find(std::string_view key) const {
        auto found = _object.find(key);
        return found == _object.end() ? nullptr : &*found;
    }
    // Builds dotted names such as "loadLatencySeconds.min", the same form Validate uses, so type
    // errors and range errors name a field alike.
    std::string Join(std::string_view key) const {
        return _path.empty() ? std::string(key) : _path + "." + std::string(key);
    }
    std::string Field(std::string_view key) const { return "field '" + Join(key) + "'"; }
    // The JSON pointer of a field ("/interstitial/adUnit"), or of this object for an empty key.
    std::string Pointer(std::string_view key) const {
        // For "adUnit" inside "interstitial", Join gives "interstitial.adUnit" and the result is
        // "/interstitial/adUnit". The root stays an empty string, which is the JSON pointer of a
        // whole document.
        std::string pointer = key.empty() ? _path : Join(key);
        std::replace(pointer.begin(), pointer.end(), '.', '/');
        return pointer.empty() ? pointer : "/" + pointer;
    }
    [[noreturn]] void Fail(const std::string& what, std::string_view problem,
                           const std::string& pointer) const {
        // After the location the message reads, for example, "/interstitial/adUnit: field
        // 'interstitial.adUnit' must be a non-empty string". The pointer part is dropped for the
        // root.
        throw ServiceConfigError(JsonFile::Where(_file, _places.Nearest(pointer)) +
                                 (pointer.empty() ? "" : pointer + ": ") + what + " " + std::string(problem));
    }

    const std::string& _file;
    const JsonPlaces& _places;
    const Json& _object;
    std::string _path;
};

// Despite its name, extraFields is the complete list of fields the unit may have, so it must
// include "adUnit" and "revenue". A null secondsField marks a unit without a countdown, as for the
// banner, and secondsKey is then not used.
void ReadAdUnit(const FieldReader& reader, SimulatedAdNetworkSettings::AdUnit& unit,
                std::initializer_list<std::string_view> extraFields, double* secondsField,
                std::string_view secondsKey) {
    reader.RejectUnknown(extraFields);
    reader.ReadString("adUnit", unit.name, false);
    reader.ReadOptionalNumber("revenue", unit.revenue);
    if (secondsField != nullptr) {
        reader.ReadNumber(secondsKey, *secondsField);
    }
}

std::string Describe(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

// The largest double as max stands for "no upper limit" and shortens the message to "a number of
// at least 0". The bounds are inclusive.
void RequireRange(std::string_view source, std::string_view field, double value, double min, double max) {
    // The finite check comes first because NaN compares false with both bounds and would otherwise
    // pass.
    if (!std::isfinite(value) || value < min || value > max) {
        std::string range = max == std::numeric_limits<double>::max()
                                ? "a number of at least " + Describe(min)
                                : "a number from " + Describe(min) + " to " + Describe(max);
        throw ServiceConfigError(std::string(source) + ": field '" + std::string(field) + "' must be " +
                                 range + " (found " + Describe(value) + ")");
    }
}

}  // namespace

SimulatedAdNetworkSettings SimulatedAdNetworkSettings::Load(const std::filesystem::path& file) {
    return Load(file, file.string());
}

SimulatedAdNetworkSettings SimulatedAdNetworkSettings::Load(const std::filesystem::path& file,
                                                            const std::string& name) {
    // This stream only tests whether the file can be opened; the text is read again through
    // JsonFile below. A file that exists but cannot be opened also ends in the built-in settings,
    // not in an error.
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        Log::Warning("SimulatedAdNetwork: cannot read " + name + "; using the built-in settings");
        return SimulatedAdNetworkSettings{};
    }
    stream.close();
    try {
        return Parse(JsonFile::ReadText(file, name), name);
    } catch (const JsonFileError& error) {
        // Rethrown so that a read failure after the successful open has the same type as a content
        // error.
        throw ServiceConfigError(error.what());
    }
}

SimulatedAdNetworkSettings SimulatedAdNetworkSettings::Parse(std::string text, const std::string& name) {
    SimulatedAdNetworkSettings settings;
    Json root;
    try {
        root = JsonFile::Parse<Json>(text, name).root;
    } catch (const JsonFileError& error) {
        throw ServiceConfigError(error.what());
    }
    // The text is moved only now, because the parse above still needed it. The places are built
    // from the same text, so that an error can point to where a field stands.
    const JsonPlaces places(std::move(text));

    // The name, places and root are all locals or parameters of this function, so they outlive
    // this reader and the children made from it.
    FieldReader top(name, places, root, "");
    top.RejectUnknown({"appKey", "networkName", "loadLatencySeconds", "fillRate", "reachability",
                       "rewardedReloadDelaySeconds", "interstitial", "rewarded", "banner", "seed"});
    top.ReadString("appKey", settings.appKey, false);
    top.ReadString("networkName", settings.networkName, false);
    top.ReadNumber("fillRate", settings.fillRate);
    top.ReadReachability("reachability", settings.reachability);
    top.ReadNumber("rewardedReloadDelaySeconds", settings.rewardedReloadDelaySeconds);
    top.ReadSeed("seed", settings.seed);
    if (auto latency = top.Child("loadLatencySeconds")) {
        latency->RejectUnknown({"min", "max"});
        latency->ReadNumber("min", settings.loadLatencyMinSeconds);
        latency->ReadNumber("max", settings.loadLatencyMaxSeconds);
    }
    if (auto unit = top.Child("interstitial")) {
        ReadAdUnit(*unit, settings.interstitial, {"adUnit", "revenue", "closableAfterSeconds"},
                   &settings.interstitialClosableAfterSeconds, "closableAfterSeconds");
    }
    if (auto unit = top.Child("rewarded")) {
        ReadAdUnit(*unit, settings.rewarded, {"adUnit", "revenue", "rewardAfterSeconds"},
                   &settings.rewardedRewardAfterSeconds, "rewardAfterSeconds");
    }
    if (auto unit = top.Child("banner")) {
        ReadAdUnit(*unit, settings.banner, {"adUnit", "revenue"}, nullptr, "");
    }
    // Runs after all fields are in, since the latency maximum is checked against the minimum, and
    // either may come from the file or from the defaults.
    settings.Validate(name);
    return settings;
}

SimulatedAdNetworkSettings SimulatedAdNetworkSettings::LoadFromContent(
    const std::filesystem::path& contentDir) {
    return Load(contentDir / FILE_PATH, std::string(FILE_PATH));
}

void SimulatedAdNetworkSettings::Apply(const SimulatedAdNetworkOverrides& overrides) {
    // The overrides go onto a copy that replaces this object after validation, so a throw leaves
    // the current settings untouched.
    SimulatedAdNetworkSettings result = *this;
    if (overrides.fillRate) {
        result.fillRate = *overrides.fillRate;
    }
    if (overrides.loadLatencyMinSeconds) {
        result.loadLatencyMinSeconds = *overrides.loadLatencyMinSeconds;
    }
    if (overrides.loadLatencyMaxSeconds) {
        result.loadLatencyMaxSeconds = *overrides.loadLatencyMaxSeconds;
    }
    // A lone override of one end of the latency range carries the other end along, so a tester who
    // only lowers the maximum below the file's minimum gets a fixed latency rather than an error.
    if (overrides.loadLatencyMinSeconds && !overrides.loadLatencyMaxSeconds &&
        result.loadLatencyMaxSeconds < result.loadLatencyMinSeconds) {
        // With a file range of 0.5 to 1.5 and a lone minimum of 2, the maximum becomes 2 as well.
        // When both ends are overridden neither is adjusted, and a reversed pair is rejected by
        // Validate.
        result.loadLatencyMaxSeconds = result.loadLatencyMinSeconds;
    }
    if (overrides.loadLatencyMaxSeconds && !overrides.loadLatencyMinSeconds &&
        result.loadLatencyMinSeconds > result.loadLatencyMaxSeconds) {
        result.loadLatencyMinSeconds = result.loadLatencyMaxSeconds;
    }
    if (overrides.reachability) {
        result.reachability = *overrides.reachability;
    }
    if (overrides.seed) {
        result.seed = overrides.seed;
    }
    result.Validate("ad network override");
    *this = std::move(result);
}

void SimulatedAdNetworkSettings::Validate(std::string_view source) const {
    constexpr double UNBOUNDED = std::numeric_limits<double>::max();
    RequireRange(source, "fillRate", fillRate, 0.0, 1.0);
    RequireRange(source, "loadLatencySeconds.min", loadLatencyMinSeconds, 0.0, UNBOUNDED);
    // The minimum serves as the lower bound here, so it has to be checked first to be known
    // finite. A range of 0.5 to 0.2 fails with "must be a number of at least 0.5 (found 0.2)".
    RequireRange(source, "loadLatencySeconds.max", loadLatencyMaxSeconds, loadLatencyMinSeconds, UNBOUNDED);
    RequireRange(source, "rewardedReloadDelaySeconds", rewardedReloadDelaySeconds, 0.0, UNBOUNDED);
    RequireRange(source, "interstitial.closableAfterSeconds", interstitialClosableAfterSeconds, 0.0,
                 UNBOUNDED);
    RequireRange(source, "rewarded.rewardAfterSeconds", rewardedRewardAfterSeconds, 0.0, UNBOUNDED);
    const std::pair<std::string_view, const AdUnit*> units[] = {{"interstitial.revenue", &interstitial},
                                                                {"rewarded.revenue", &rewarded},
                                                                {"banner.revenue", &banner}};
    for (const auto& [field, unit] : units) {
        // An absent revenue is valid and has nothing to check.
        if (unit->revenue) {
            RequireRange(source, field, *unit->revenue, 0.0, UNBOUNDED);
        }
    }
}

}  // namespace Platform
