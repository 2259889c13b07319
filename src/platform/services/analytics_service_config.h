#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>

namespace Platform {

// How analytics events are kept and uploaded; filled from the service settings and the command line.
struct AnalyticsServiceConfig {
    // Holds the queue ("analytics.db") and the event log ("analytics.jsonl").
    std::filesystem::path dataDirectory;
    // The collector's address: https://, or http:// to this machine. Empty: events are only kept.
    std::string collectorUrl;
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
};

}  // namespace Platform
