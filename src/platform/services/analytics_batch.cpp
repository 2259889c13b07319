/*
 * Turns queued analytics events into a body of text in one of two shapes: a single JSON document
 * with an "events" array, or one JSON row per line with some parameters lifted into columns. Both
 * shapes list the event ids in the order of the events, next to the body. Both also read the
 * stored parameters through the same helper, so an event with unreadable parameters is counted but
 * still included.
 */
#include "platform/services/analytics_batch.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <ctime>

namespace Platform {
namespace {

using OrderedJson = nlohmann::ordered_json;

// Writes compact JSON on one line. Invalid UTF-8 is replaced with U+FFFD; the library's default
// handler would throw and lose the whole batch over one bad string.
std::string Dump(const OrderedJson& value) {
    return value.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

// The stored parameters as a JSON object, or, when they are not one, as a JSON string of the text.
OrderedJson ReadParameters(const std::string& text, std::size_t& unreadable) {
    // Parsing runs without exceptions, so malformed text yields a discarded value that fails the
    // object test below. Valid JSON of another kind, such as [1,2], is also counted and kept as
    // text, while empty text means no parameters.
    OrderedJson parsed =
        OrderedJson::parse(text.empty() ? std::string_view("{}") : std::string_view(text), nullptr, false);
    if (parsed.is_object()) {
        return parsed;
    }
    ++unreadable;
    return OrderedJson(text);
}

bool ReadNumber(std::string_view text, std::size_t at, std::size_t digits, int& value) {
    if (at + digits > text.size()) {
        return false;
    }
    const char* begin = text.data() + at;
    const auto [end, error] = std::from_chars(begin, begin + digits, value);
    // Requiring the parse to end exactly at the last digit rejects a field such as "1x", where
    // from_chars would stop early and still report success.
    return error == std::errc() && end == begin + digits;
}

std::string SqlDateTime(long long milliseconds) {
    // A negative time, including ParseTime's -1, is written as 1970-01-01 00:00:00. Milliseconds
    // are cut off, not rounded.
    const auto seconds = static_cast<std::time_t>(milliseconds < 0 ? 0 : milliseconds / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32] = {};
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc);
    return std::string(text, length);
}

}  // namespace

// Returns milliseconds since 1970 in UTC, or -1 when the text does not have this exact shape. For
// example, "1970-01-02T00:00:01.250Z" gives 86401 * 1000 + 250 = 86401250.
long long AnalyticsBatch::ParseTime(std::string_view time) {
    // YYYY-MM-DDThh:mm:ss.mmmZ
    std::tm utc{};
    int millis = 0;
    const bool read = time.size() == 24 && time[4] == '-' && time[7] == '-' && time[10] == 'T' &&
                      time[13] == ':' && time[16] == ':' && time[19] == '.' && time[23] == 'Z' &&
                      ReadNumber(time, 0, 4, utc.tm_year) && ReadNumber(time, 5, 2, utc.tm_mon) &&
                      ReadNumber(time, 8, 2, utc.tm_mday) && ReadNumber(time, 11, 2, utc.tm_hour) &&
                      ReadNumber(time, 14, 2, utc.tm_min) && ReadNumber(time, 17, 2, utc.tm_sec) &&
                      ReadNumber(time, 20, 3, millis);
    if (!read || utc.tm_mon < 1 || utc.tm_mon > 12 || utc.tm_mday < 1 || utc.tm_mday > 31 ||
        utc.tm_hour > 23 || utc.tm_min > 59 || utc.tm_sec > 60) {
        return -1;
    }
    // The tm structure counts years from 1900 and months from 0, so the shift must follow the
    // range checks above, which use calendar numbers.
    utc.tm_year -= 1900;
    utc.tm_mon -= 1;
    return static_cast<long long>(timegm(&utc)) * 1000 + millis;
}

AnalyticsBatch AnalyticsBatch::ForCollector(const std::vector<AnalyticsQueue::Event>& events) {
    AnalyticsBatch batch;
    OrderedJson list = OrderedJson::array();
    for (const AnalyticsQueue::Event& event : events) {
        list.push_back(OrderedJson{{"id", event.id},
                                   {"time", event.time},
                                   {"event", event.name},
                                   {"params", ReadParameters(event.parameters, batch.unreadableParameters)}});
        batch.ids.push_back(event.id);
    }
    batch.body = Dump(OrderedJson{{"events", std::move(list)}});
    return batch;
}

AnalyticsBatch AnalyticsBatch::ForEventTable(std::string_view installId,
                                             const std::vector<AnalyticsQueue::Event>& events) {
    AnalyticsBatch batch;
    for (const AnalyticsQueue::Event& event : events) {
        const OrderedJson parameters = ReadParameters(event.parameters, batch.unreadableParameters);
        // The fallback sets both the result type and the accepted JSON type. A "level_num" of "3"
        // or 3.0 is not an integer and gives 0, though the original value still appears in
        // "params".
        const auto field = [&](const char* name, auto fallback) -> decltype(fallback) {
            if (parameters.is_object()) {
                const auto found = parameters.find(name);
                if (found != parameters.end()) {
                    if constexpr (std::is_same_v<decltype(fallback), std::string>) {
                        if (found->is_string()) {
                            return found->template get<std::string>();
                        }
                    } else if (found->is_number_integer()) {
                        return found->template get<decltype(fallback)>();
                    }
                }
            }
            return fallback;
        };
        const long long milliseconds = ParseTime(event.time);
        const OrderedJson row{
            {"install_id", installId},
            {"seq", event.id},
            {"time", SqlDateTime(milliseconds)},
            {"time_ms", milliseconds < 0 ? 0 : milliseconds},
            {"event", event.name},
            {"level_num", field("level_num", 0)},
            {"mode", field("mode", std::string())},
            {"attempt", field("attempt", 0)},
            {"params", parameters.is_object() ? Dump(parameters) : parameters.get<std::string>()}};
        batch.body += Dump(row);
        // Newlines inside strings are escaped by the dump, so this one reliably separates rows.
        batch.body += '\n';
        batch.ids.push_back(event.id);
    }
    return batch;
}

}  // namespace Platform
