/*
 * Records analytics events in a durable queue and a log, and lets an uploader deliver them. The
 * constructor checks the settings and has a starter thread open the queue and make the uploader.
 * CustomEvent goes through Started, which joins that thread once, so the queue and the uploader
 * are used only after they are set. SetUploadAllowed does not wait for the starter; it shares a
 * mutex with it instead.
 */
#include "platform/services/queued_analytics_service.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <system_error>

#include "platform/core/log.h"
#include "platform/core/threads.h"
#include "platform/services/analytics_record.h"
#include "platform/services/http_client.h"
#include "platform/services/service_config_error.h"

namespace Platform {
namespace {

// Called from the initialiser list, so bad settings throw before the log is opened or a thread
// started. An empty URL passes, as events are then only queued.
const AnalyticsServiceConfig& Checked(const AnalyticsServiceConfig& config) {
    if (!config.collectorUrl.empty()) {
        const std::string problem = HttpClient::CheckServiceUrl(config.collectorUrl);
        if (!problem.empty()) {
            throw ServiceConfigError("Analytics: the collector URL \"" + config.collectorUrl + "\" " +
                                     problem);
        }
    }
    if (config.format == AnalyticsServiceConfig::Format::ClickHouse &&
        !AnalyticsServiceConfig::IsTableName(config.clickHouseTable)) {
        throw ServiceConfigError("Analytics: the ClickHouse table \"" + config.clickHouseTable +
                                 "\" is not a table name (letters, digits and '_', optionally "
                                 "\"database.table\")");
    }
    if (config.maxQueuedEvents == 0 || config.batchSize == 0) {
        throw ServiceConfigError("Analytics: the queue size and the batch size must be greater than 0");
    }
    // Equal retry delays pass; a first delay of 1000 ms with a longest of 500 ms is refused.
    if (config.requestTimeout.count() <= 0 || config.firstRetryDelay.count() <= 0 ||
        config.maxRetryDelay < config.firstRetryDelay || config.uploadDelay.count() < 0) {
        throw ServiceConfigError(
            "Analytics: the upload timeout and the first retry delay must be greater than 0, the longest "
            "retry delay at least the first, and the upload delay 0 or more");
    }
    return config;
}

}  // namespace

QueuedAnalyticsService::QueuedAnalyticsService(AnalyticsServiceConfig config, const Clock& clock)
    : _config(Checked(config)),
      _clock(&clock),
      _log(_config.dataDirectory / AnalyticsLogFile::FILE_NAME, _config.maxLogFileBytes),
      _uploadAllowed(_config.uploadAllowed) {
    if constexpr (HAS_WORKER_THREADS) {
        // Started in the constructor's body, when the members that Start uses have all been
        // constructed.
        _starter = std::thread([this] { Start(); });
    } else {
        Start();
    }
}

QueuedAnalyticsService::~QueuedAnalyticsService() {
    // Destroying a joinable std::thread ends the program, and Start must be done with the members
    // before they go.
    Started();
}

void QueuedAnalyticsService::Start() {
    _queue = AnalyticsQueue::Open(_config.dataDirectory / AnalyticsQueue::FILE_NAME, _config.maxQueuedEvents);
    if (_config.collectorUrl.empty()) {
        return;
    }
    try {
        // Held while the choice is read and the uploader made. SetUploadAllowed thus runs either
        // before, and its value is copied here, or after, and finds an uploader to pause;
        // otherwise a change in between would be lost.
        std::lock_guard lock(_uploadChoice);
        AnalyticsServiceConfig config = _config;
        config.uploadAllowed = _uploadAllowed;
        _uploader = std::make_unique<AnalyticsUploader>(*_queue, std::move(config));
    } catch (const std::system_error& error) {
        // No thread for it: events stay queued for the next run.
        Log::Error(std::string("Analytics: cannot start the uploader (") + error.what() +
                   "); events stay queued for the next run");
    }
}

AnalyticsQueue& QueuedAnalyticsService::Started() const {
    // Callers that arrive during the join wait for it to end. Where Start ran in the constructor
    // there is no thread to join.
    std::call_once(_joined, [this] {
        if (_starter.joinable()) {
            _starter.join();
        }
    });
    return *_queue;
}

void QueuedAnalyticsService::SetUploadAllowed(bool allowed) {
    std::lock_guard lock(_uploadChoice);
    _uploadAllowed = allowed;
    if (_uploader) {
        _uploader->SetPaused(!allowed);
    }
}

void QueuedAnalyticsService::CustomEvent(std::string_view name) {
    CustomEvent(name, AnalyticsParameters());
}

void QueuedAnalyticsService::CustomEvent(std::string_view name, const AnalyticsParameters& parameters) {
    if (name.empty()) {
        throw std::invalid_argument("Analytics: an event needs a name; pass one of the GameAnalytics keys");
    }
    for (const AnalyticsParameters::Entry& entry : parameters) {
        // Null for values of other types. A number that is not finite only causes a warning; the
        // event is still recorded.
        const float* number = std::get_if<float>(&entry.value);
        if (number != nullptr && !std::isfinite(*number)) {
            Log::Warning("Analytics: the parameter \"" + entry.name + "\" of \"" + std::string(name) +
                         "\" is not a finite number (" + AnalyticsValueText(entry.value) +
                         "); it is recorded as null");
        }
    }
    // Formatted once, so that the queue and the log carry the same time.
    const std::string time = AnalyticsRecord::FormatTime(_clock->UtcNow());
    const std::string fields = AnalyticsRecord::FormatParameters(parameters);
    // The queue comes first because it gives the id that the log line needs. Started() also has to
    // run before `_uploader` is read below, as the starter thread may still be setting it.
    const std::int64_t id = Started().Append(time, name, fields);
    _log.Append(AnalyticsRecord::Format(id, time, name, fields));
    // Null without a collector URL, or when its thread could not start; the event then stays in
    // the queue.
    if (_uploader) {
        _uploader->EventQueued();
    }
}

}  // namespace Platform
