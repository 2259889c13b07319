#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/services/analytics_queue.h"
#include "platform/services/analytics_service_config.h"

namespace Platform {

// Sends the queued events to the collector on a worker thread: batches of the oldest events by HTTP
// POST, as {"events":[record, ...]} or, to a ClickHouse server, as one INSERT ... FORMAT JSONEachRow
// with a row per event keyed by (install id, sequence id), so that a batch sent twice collapses into
// one. A 2xx answer removes the batch from the queue; a permanent rejection (a 4xx other than 408 and
// 429, or a ClickHouse answer that the data cannot be parsed, but not one that its table or user is
// missing) drops it with one error line; anything else leaves it there and retries with exponential
// back-off. Events left over from an earlier run
// are sent first.
class AnalyticsUploader {
public:
    // Starts the worker; `queue` must outlive the uploader.
    AnalyticsUploader(AnalyticsQueue& queue, AnalyticsServiceConfig config);
    // Abandons an upload under way (its batch stays queued) and waits for the worker.
    ~AnalyticsUploader();
    AnalyticsUploader(const AnalyticsUploader&) = delete;
    AnalyticsUploader& operator=(const AnalyticsUploader&) = delete;

    // What became of one posted batch.
    struct Delivery {
        enum class Outcome { Delivered, Rejected, Failed };
        Outcome outcome = Outcome::Failed;
        // For Rejected and Failed: the answer or the transport error, as a phrase for the log.
        std::string reason;
    };
    // Posts one batch body, built by AnalyticsBatch for `config`'s format, to `config`'s collector and
    // tells whether it was taken, permanently rejected, or should be sent again later. Any thread.
    static Delivery Deliver(const AnalyticsServiceConfig& config, std::string body,
                            const std::atomic<bool>* cancel = nullptr);

    // Tells the worker that an event was queued. Any thread.
    void EventQueued();
    // While paused nothing is posted (an upload under way finishes); the queue waits. The worker
    // starts paused when the config does not allow uploads. Any thread.
    void SetPaused(bool paused);

    // Uploads tried and uploads that failed so far. Any thread.
    std::size_t Attempts() const { return _attempts; }
    std::size_t Failures() const { return _failuresTotal; }

private:
    using SteadyClock = std::chrono::steady_clock;
    enum class Result { Empty, Delivered, Rejected, Failed, Cancelled };

    void Run();
    Result UploadBatch(std::size_t& batchSize, std::string& failure);
    std::chrono::milliseconds RetryDelay() const;
    // The address a batch is posted to.
    static std::string UploadUrl(const AnalyticsServiceConfig& config);

    AnalyticsQueue& _queue;
    AnalyticsServiceConfig _config;
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::optional<SteadyClock::time_point> _dueAt;
    int _failuresInRow = 0;
    bool _paused = false;
    std::atomic<bool> _stopping{false};
    std::atomic<std::size_t> _attempts{0};
    std::atomic<std::size_t> _failuresTotal{0};
    std::thread _worker;
};

}  // namespace Platform
