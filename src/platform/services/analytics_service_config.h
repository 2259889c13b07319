#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace Platform {

// How analytics events are kept and uploaded; filled from the service settings and the command line.
struct AnalyticsServiceConfig {
    // Holds the queue ("analytics.db") and the event log ("analytics.jsonl").
    std::filesystem::path dataDirectory;
    // What the uploads speak: a collector's {"events":[...]} POST, or a ClickHouse server's HTTP
    // interface (`collectorUrl` is then the server's address, e.g. http://127.0.0.1:8123/).
    enum class Format { Collector, ClickHouse };

    // The collector's address: https://, or http:// to this machine. Empty: events are only kept.
    std::string collectorUrl;
    Format format = Format::Collector;
    // With Format::ClickHouse: the table the events go into, "database.table" or "table".
    std::string clickHouseTable = "pantrylab.events";
    // Past this many waiting events the oldest are dropped.
    std::size_t maxQueuedEvents = 10'000;
    // The event log is rotated when it would grow past this size; 0: never.
    std::size_t maxLogFileBytes = 4 * 1024 * 1024;
    // Most events in one upload.
    std::size_t batchSize = 100;
    // How long the first event after a quiet spell waits for company before it is sent.
    std::chrono::milliseconds uploadDelay{10'000};
    std::chrono::milliseconds requestTimeout{10'000};
    // After a failed upload the next one waits this long, doubling with every further failure up to
    // maxRetryDelay.
    std::chrono::milliseconds firstRetryDelay{2'000};
    std::chrono::milliseconds maxRetryDelay{300'000};
    // Whether queued events may be uploaded from the start (the player's choice; see
    // IAnalyticsService::SetUploadAllowed).
    bool uploadAllowed = true;

    // "events" or "pantrylab.events": letters, digits and '_', not starting with a digit, optionally
    // after a database name and a dot. Nothing else may go into a statement as a table name.
    static bool IsTableName(std::string_view name);
};

}  // namespace Platform
