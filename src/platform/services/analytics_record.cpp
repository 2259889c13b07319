/*
 * Turns an event into one line of JSON text. FormatTime and FormatParameters make the time and
 * parameter texts, and Format joins such texts with an id and a name. Format pastes the parameters
 * in unchanged, so they have to be a JSON object already, as FormatParameters returns.
 */
#include "platform/services/analytics_record.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "platform/core/float_text.h"

namespace Platform {

std::string AnalyticsRecord::FormatTime(Clock::TimePoint instant) {
    const auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(instant.time_since_epoch()).count();
    std::int64_t seconds = milliseconds / 1000;
    std::int64_t fraction = milliseconds % 1000;
    // Division rounds toward zero, so times before 1970 need a correction: -1 ms gives 0 s and -1
    // ms, which becomes -1 s and 999 ms.
    if (fraction < 0) {
        fraction += 1000;
        seconds -= 1;
    }
    const auto whole = static_cast<std::time_t>(seconds);
    std::tm utc{};
    gmtime_r(&whole, &utc);
    char text[40] = {};
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    char millis[8] = {};
    // Padding to three digits keeps the width fixed, so 5 ms is ".005Z" and the texts sort by
    // time.
    std::snprintf(millis, sizeof millis, ".%03dZ", static_cast<int>(fraction));
    return std::string(text, length) + millis;
}

std::string AnalyticsRecord::FormatParameters(const AnalyticsParameters& parameters) {
    // The ordered type keeps the names in the order they were set; the plain json type would sort
    // them.
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const AnalyticsParameters::Entry& entry : parameters) {
        if (const int* number = std::get_if<int>(&entry.value)) {
            object[entry.name] = *number;
        } else if (const float* decimal = std::get_if<float>(&entry.value)) {
            // JSON has no NaN or infinity, so these are written as null.
            if (!std::isfinite(*decimal)) {
                object[entry.name] = nullptr;
                continue;
            }
            // The float's shortest text read back as a double, so 0.1f is written 0.1, not 0.100000001.
            const std::string text = ShortestText(*decimal);
            double widened = 0.0;
            ParseNumber(text.data(), text.data() + text.size(), widened);
            object[entry.name] = widened;
        } else {
            object[entry.name] = std::get<std::string>(entry.value);
        }
    }
    // An indent of -1 keeps the text on one line. Invalid UTF-8 in a string is replaced, where the
    // default handler would throw.
    return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string AnalyticsRecord::Format(std::int64_t id, std::string_view time, std::string_view name,
                                    std::string_view parameters) {
    const auto quoted = [](std::string_view text) {
        return nlohmann::json(std::string(text))
            .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    };
    std::string record = "{\"id\":" + std::to_string(id) + ",\"time\":" + quoted(time) +
                         ",\"event\":" + quoted(name) + ",\"params\":";
    // Empty text would leave nothing after the colon and break the JSON, so an empty object stands
    // in.
    record += parameters.empty() ? std::string_view("{}") : parameters;
    record += '}';
    return record;
}

}  // namespace Platform
