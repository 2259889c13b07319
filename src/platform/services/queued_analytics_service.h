#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>

#include "platform/core/clock.h"
#include "platform/services/analytics_log_file.h"
#include "platform/services/analytics_queue.h"
#include "platform/services/analytics_service.h"
#include "platform/services/analytics_service_config.h"
#include "platform/services/analytics_uploader.h"

namespace Platform {

// The game's analytics service: every event is appended to the durable queue in the data folder
// ("analytics.db") and written to the event log there ("analytics.jsonl", one JSON object a line with
// its UTC time); with a collector URL, a worker uploads the queue in batches. Nothing queued is lost
// across a restart: what was not delivered is sent by the next run.
class QueuedAnalyticsService final : public IAnalyticsService {
public:
    // Opens the log and, on a thread of its own so that the game's start does not wait for the disk
    // (at once where there are no threads), the queue and then, with a collector URL, the uploader; the first
    // event waits for them. Throws ServiceConfigError for a URL that is not allowed or a zero size or delay.
    QueuedAnalyticsService(AnalyticsServiceConfig config, const Clock& clock);
    // Stops the uploader; whatever it did not deliver stays queued.
    ~QueuedAnalyticsService() override;
    QueuedAnalyticsService(const QueuedAnalyticsService&) = delete;
    QueuedAnalyticsService& operator=(const QueuedAnalyticsService&) = delete;

    void CustomEvent(std::string_view name) override;
    void CustomEvent(std::string_view name, const AnalyticsParameters& parameters) override;
    // Pauses or resumes the uploader; the queue keeps every event meanwhile.
    void SetUploadAllowed(bool allowed) override;

    // Events waiting for upload. Any thread.
    std::size_t QueuedCount() const { return Started().Count(); }
    // The uploader, or nullptr without a collector URL.
    const AnalyticsUploader* Uploader() const {
        Started();
        return _uploader.get();
    }
    const AnalyticsServiceConfig& Config() const { return _config; }

private:
    // Opens the queue and starts the uploader (on the starter thread).
    void Start();
    // The queue, once the starter thread has opened it.
    AnalyticsQueue& Started() const;

    AnalyticsServiceConfig _config;
    const Clock* _clock;
    AnalyticsLogFile _log;
    std::unique_ptr<AnalyticsQueue> _queue;
    // Declared after the queue: it stops before the queue closes.
    std::unique_ptr<AnalyticsUploader> _uploader;
    // Guards the player's upload choice against the starter thread making the uploader.
    std::mutex _uploadChoice;
    bool _uploadAllowed = true;
    mutable std::thread _starter;
    mutable std::once_flag _joined;
};

}  // namespace Platform
