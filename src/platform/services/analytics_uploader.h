#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/analytics_queue.h"
#include "platform/services/analytics_service_config.h"
#include "platform/services/http_client.h"

namespace Platform {

// Sends the queued events to the collector on a worker thread (in the browser, through the page's
// fetch, started and finished between animation frames on the game thread): batches of the oldest
// events by HTTP POST, as {"events":[record, ...]} or, to a ClickHouse server, as one INSERT ...
// FORMAT JSONEachRow with a row per event keyed by (install id, sequence id), so that a batch sent
// twice collapses into one. A 2xx answer removes the batch from the queue; a permanent rejection (a
// 4xx other than 408 and 429, or a ClickHouse answer that the data cannot be parsed, but not one that
// its table or user is missing) drops it with one error line; anything else leaves it there and
// retries with exponential back-off. Events left over from an earlier run are sent first.
class AnalyticsUploader {
public:
    // Starts the worker (in the browser, the timer of the first upload); `queue` must outlive the
    // uploader.
    AnalyticsUploader(AnalyticsQueue& queue, AnalyticsServiceConfig config);
    // Abandons an upload under way (its batch stays queued) and waits for the worker (in the browser,
    // the answer of an upload under way is ignored).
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
    // The exchange that posts one batch body, and what its answer means.
    static HttpRequest DeliveryRequest(const AnalyticsServiceConfig& config, std::string body);
    static Delivery Judge(const AnalyticsServiceConfig& config, const HttpResponse& response);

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

    // One batch of the oldest events, ready to post; nullopt when the queue is empty.
    struct Batch {
        std::vector<std::int64_t> ids;
        std::string body;
    };
    std::optional<Batch> NextBatch();
    // Removes a batch that was taken or rejected from the queue and sorts out the outcome.
    Result Conclude(const Batch& batch, const Delivery& delivery, std::string& failure);
    // When the next upload is due after one that ended with `result` (on the worker, under _mutex).
    void Reschedule(Result result, std::size_t batchSize, const std::string& failure);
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
#ifdef __EMSCRIPTEN__
    // The browser's side: a timer for the next due upload, and the answer of the one under way.
    // `Inbox` outlives the uploader while a fetch or timer may still call back into it.
    struct Inbox {
        AnalyticsUploader* owner = nullptr;
    };
    void WakeAt(SteadyClock::time_point dueAt);
    void UploadDue();
    std::shared_ptr<Inbox> _inbox;
    std::optional<int> _timer;
    bool _uploading = false;
#else
    void Run();
    std::thread _worker;
#endif
};

}  // namespace Platform
