/*
 * Turns the JSON text of the service settings into checked configuration values. Read loads the
 * file and hands its text to Parse, which starts from the defaults, takes each section through
 * Section and lets a Fields object overwrite the values the text supplies. Problems in the file
 * surface as ServiceConfigError, and those in a section or field carry a place looked up in
 * JsonPlaces. The first problem found ends the reading, so a caller gets complete settings or
 * none.
 */
#include "platform/services/service_settings.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/json/json_file.h"
#include "platform/json/json_places.h"
#include "platform/services/atomic_file.h"
#include "platform/services/service_config_error.h"

namespace Platform {
namespace {

using Json = nlohmann::json;

// Reads the fields of one section. Each reader leaves `into` alone when its key is absent, which
// is how defaults survive; a key that is present but null is an error, not an absence. A value is
// stored only after it has passed its checks.
class Fields {
public:
    Fields(const Json& object, std::string pointer, const JsonPlaces& places)
        : _object(object), _pointer(std::move(pointer)), _places(places) {}

    void Url(std::string_view key, std::string& into) const {
        Text(key, "a URL string (empty for none)", into);
    }

    void Text(std::string_view key, std::string_view what, std::string& into) const {
        const Json* value = Find(key);
        if (value == nullptr) {
            return;
        }
        if (!value->is_string()) {
            Fail(key, "expected " + std::string(what), *value);
        }
        into = value->get<std::string>();
    }

    void Count(std::string_view key, std::size_t minimum, std::size_t maximum, std::size_t& into) const {
        const Json* value = Find(key);
        if (value == nullptr) {
            return;
        }
        // A negative number must be ruled out before the unsigned read below, where -1 would
        // become a huge count. A number written with a fraction, such as 5.0, is stored as
        // floating point and is refused too.
        const bool whole =
            value->is_number_unsigned() || (value->is_number_integer() && value->get<std::int64_t>() >= 0);
        const auto number = whole ? value->get<std::uint64_t>() : 0;
        if (!whole || number < minimum || number > maximum) {
            Fail(key,
                 "expected a whole number from " + std::to_string(minimum) + " to " + std::to_string(maximum),
                 *value);
        }
        into = static_cast<std::size_t>(number);
    }

    void Seconds(std::string_view key, double minimum, double maximum,
                 std::chrono::milliseconds& into) const {
        const Json* value = Find(key);
        if (value == nullptr) {
            return;
        }
        // The -1.0 is only a placeholder for a value that is not a number; the type test in the
        // condition is what rejects it.
        const double seconds = value->is_number() ? value->get<double>() : -1.0;
        if (!value->is_number() || !std::isfinite(seconds) || seconds < minimum || seconds > maximum) {
            Fail(key, "expected a number of seconds from " + Text(minimum) + " to " + Text(maximum), *value);
        }
        // Rounds to the nearest millisecond rather than cutting off, so a product that falls just
        // below a whole number is not one short. 0.1 becomes 100 ms, and 0.0004, where the minimum
        // allows it, becomes 0 ms.
        into = std::chrono::milliseconds(static_cast<std::int64_t>(std::llround(seconds * 1000.0)));
    }

private:
    // Formats a limit for a message. to_string writes six decimals, so 0.1 arrives as "0.100000"
    // and loses its zeros, while 120 arrives as "120.000000", is cut to "120." and then loses the
    // point. The point also stops the erasing from reaching the zeros of the whole part.
    static std::string Text(double number) {
        std::string text = std::to_string(number);
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') {
            text.pop_back();
        }
        return text;
    }

    const Json* Find(std::string_view key) const {
        auto found = _object.find(key);
        return found != _object.end() ? &*found : nullptr;
    }

    [[noreturn]] void Fail(std::string_view key, const std::string& expected, const Json& found) const {
        // Builds the full path of the field: "/analytics" and "batchSize" give
        // "/analytics/batchSize".
        const std::string pointer = _pointer + "/" + std::string(key);
        throw ServiceConfigError(JsonFile::Where(ServiceSettings::FILE_NAME, _places.Nearest(pointer)) +
                                 pointer + ": " + expected + ", found " + found.dump());
    }

    // Held by reference: the parsed document and the places must outlive this object.
    const Json& _object;
    std::string _pointer;
    const JsonPlaces& _places;
};

// Returns nullptr for an absent section, so its defaults stay. The pointer refers into `root`,
// which must stay alive and unchanged while the section is read.
const Json* Section(const Json& root, std::string_view key, const JsonPlaces& places) {
    auto found = root.find(key);
    if (found == root.end()) {
        return nullptr;
    }
    if (!found->is_object()) {
        const std::string pointer = "/" + std::string(key);
        throw ServiceConfigError(JsonFile::Where(ServiceSettings::FILE_NAME, places.Nearest(pointer)) +
                                 pointer + ": expected an object, found " + found->dump());
    }
    return &*found;
}

}  // namespace

ServiceSettings ServiceSettings::Read(const std::filesystem::path& contentDir,
                                      const std::filesystem::path& dataDir) {
    ServiceSettings settings;
    // Needed for the early return below, when there is no file; Parse builds its own settings and
    // sets these paths again.
    settings.remoteSettings.cacheFile = dataDir / RemoteSettingsService::CACHE_FILE_NAME;
    settings.analytics.dataDirectory = dataDir;

    std::string text;
    std::string problem;
    bool missing = false;
    if (!ReadWholeFile(contentDir / FILE_NAME, text, problem, missing)) {
        // Only a missing file means defaults. One that exists but cannot be read is an error, so
        // that configured services are not silently dropped.
        if (missing) {
            return settings;
        }
        throw ServiceConfigError(std::string(FILE_NAME) + ": " + problem);
    }
    return Parse(std::move(text), dataDir);
}

ServiceSettings ServiceSettings::Parse(std::string text, const std::filesystem::path& dataDir) {
    ServiceSettings settings;
    settings.remoteSettings.cacheFile = dataDir / RemoteSettingsService::CACHE_FILE_NAME;
    settings.analytics.dataDirectory = dataDir;
    Json root;
    try {
        root = JsonFile::Parse<Json>(text, FILE_NAME).root;
    } catch (const JsonFileError& error) {
        throw ServiceConfigError(error.what());
    }
    if (!root.is_object()) {
        throw ServiceConfigError(std::string(FILE_NAME) + ":1:1: expected an object, found " + root.dump());
    }
    // Takes over the text, so it has to come after the parse that reads it.
    const JsonPlaces places(std::move(text));
    if (const Json* remote = Section(root, "remoteSettings", places)) {
        Fields fields(*remote, "/remoteSettings", places);
        fields.Url("url", settings.remoteSettings.url);
        fields.Seconds("timeoutSeconds", 0.1, 120.0, settings.remoteSettings.timeout);
        fields.Count("maxAnswerBytes", 1, 64 * 1024 * 1024, settings.remoteSettings.maxResponseBytes);
    }
    if (const Json* analytics = Section(root, "analytics", places)) {
        Fields fields(*analytics, "/analytics", places);
        AnalyticsServiceConfig& config = settings.analytics;
        fields.Url("collectorUrl", config.collectorUrl);
        std::string clickHouseUrl;
        fields.Url("clickHouseUrl", clickHouseUrl);
        // A ClickHouse URL wins over collectorUrl when both are given, and switches the format
        // with it. An empty one changes neither.
        if (!clickHouseUrl.empty()) {
            config.collectorUrl = clickHouseUrl;
            config.format = AnalyticsServiceConfig::Format::ClickHouse;
        }
        fields.Text("clickHouseTable", "a table name", config.clickHouseTable);
        fields.Count("maxQueuedEvents", 1, 10'000'000, config.maxQueuedEvents);
        // At most 1 TiB, or what a 32-bit size holds.
        fields.Count("maxLogFileBytes", 0,
                     static_cast<std::size_t>(std::min<std::uint64_t>(std::uint64_t{1} << 40, SIZE_MAX)),
                     config.maxLogFileBytes);
        fields.Count("batchSize", 1, 100'000, config.batchSize);
        fields.Seconds("uploadDelaySeconds", 0.0, 86'400.0, config.uploadDelay);
        fields.Seconds("requestTimeoutSeconds", 0.1, 600.0, config.requestTimeout);
        fields.Seconds("firstRetryDelaySeconds", 0.01, 86'400.0, config.firstRetryDelay);
        fields.Seconds("maxRetryDelaySeconds", 0.01, 86'400.0, config.maxRetryDelay);
        // Checked once both delays are final, so defaults take part: a file that sets only
        // firstRetryDelaySeconds, above the default maximum, is refused. Equal delays are allowed.
        if (config.maxRetryDelay < config.firstRetryDelay) {
            const std::string pointer = "/analytics/maxRetryDelaySeconds";
            throw ServiceConfigError(JsonFile::Where(FILE_NAME, places.Nearest(pointer)) + pointer +
                                     ": expected at least firstRetryDelaySeconds");
        }
    }
    return settings;
}

}  // namespace Platform
