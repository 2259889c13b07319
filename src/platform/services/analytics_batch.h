#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/analytics_queue.h"

namespace Platform {

// The body of one upload, built from queued events. The stored parameter text is read back as JSON and
// written anew, so a damaged or tampered queue file cannot change the shape of what is sent: text that
// is not a JSON object goes out as a JSON string.
struct AnalyticsBatch {
    std::string body;
    std::vector<std::int64_t> ids;
    // Events whose stored parameters were not a JSON object.
    std::size_t unreadableParameters = 0;

    // {"events":[{"id":..,"time":..,"event":..,"params":{..}}, ...]} for a generic collector.
    static AnalyticsBatch ForCollector(const std::vector<AnalyticsQueue::Event>& events);
    // One JSON object a line for a database's INSERT ... FORMAT JSONEachRow: install_id, seq, time
    // ("YYYY-MM-DD hh:mm:ss", UTC), time_ms (Unix milliseconds), event, level_num, mode, attempt
    // (0 or "" when the event has none) and params (the parameters as a JSON object text).
    static AnalyticsBatch ForEventTable(std::string_view installId,
                                        const std::vector<AnalyticsQueue::Event>& events);

    // "2025-03-01T12:00:00.250Z" as Unix milliseconds; -1 for text of another form.
    static long long ParseTime(std::string_view time);
};

}  // namespace Platform
