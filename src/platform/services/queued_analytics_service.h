#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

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
    // Opens the queue and the log and, with a collector URL, starts the uploader. Throws
    // ServiceConfigError for a URL that is not allowed or a zero size or delay, StoreOpenError when
    // the queue cannot be opened.
    QueuedAnalyticsService(AnalyticsServiceConfig config, const Clock& clock);
    // Stops the uploader; whatever it did not deliver stays queued.
    ~QueuedAnalyticsService() override;
    QueuedAnalyticsService(const QueuedAnalyticsService&) = delete;
    QueuedAnalyticsService& operator=(const QueuedAnalyticsService&) = delete;

    void CustomEvent(std::string_view name) override;
    void CustomEvent(std::string_view name, const AnalyticsParameters& parameters) override;

    // Events waiting for upload. Any thread.
    std::size_t QueuedCount() const { return _queue->Count(); }
    // The uploader, or nullptr without a collector URL.
    const AnalyticsUploader* Uploader() const { return _uploader.get(); }
    const AnalyticsServiceConfig& Config() const { return _config; }

private:
    AnalyticsServiceConfig _config;
    const Clock* _clock;
    std::unique_ptr<AnalyticsQueue> _queue;
    AnalyticsLogFile _log;
    // Declared last: it stops before the queue closes.
    std::unique_ptr<AnalyticsUploader> _uploader;
};

}  // namespace Platform
