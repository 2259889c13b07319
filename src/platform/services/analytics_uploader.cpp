#include "platform/services/analytics_uploader.h"

#include <algorithm>
#include <vector>

#include "platform/core/log.h"
#include "platform/services/analytics_record.h"
#include "platform/services/http_client.h"

namespace Platform {
namespace {

std::string Seconds(std::chrono::milliseconds delay) {
    const double seconds = static_cast<double>(delay.count()) / 1000.0;
    std::string text = std::to_string(seconds);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
    return text + " s";
}

}  // namespace

AnalyticsUploader::AnalyticsUploader(AnalyticsQueue& queue, AnalyticsServiceConfig config)
    : _queue(queue), _config(std::move(config)) {
    if (_queue.Count() > 0) {
        _dueAt = SteadyClock::now();
    }
    _worker = std::thread([this] { Run(); });
}

AnalyticsUploader::~AnalyticsUploader() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    _worker.join();
}

void AnalyticsUploader::EventQueued() {
    {
        std::lock_guard lock(_mutex);
        if (_failuresInRow > 0) {
            return;  // the back-off decides when the next upload goes
        }
        const SteadyClock::time_point now = SteadyClock::now();
        if (_queue.Count() >= _config.batchSize) {
            _dueAt = now;
        } else if (!_dueAt) {
            _dueAt = now + _config.uploadDelay;
        }
    }
    _wake.notify_all();
}

std::chrono::milliseconds AnalyticsUploader::RetryDelay() const {
    std::chrono::milliseconds delay = _config.firstRetryDelay;
    for (int failure = 1; failure < _failuresInRow && delay < _config.maxRetryDelay; ++failure) {
        delay *= 2;
    }
    return std::min(delay, _config.maxRetryDelay);
}

void AnalyticsUploader::Run() {
    std::unique_lock lock(_mutex);
    while (!_stopping) {
        if (!_dueAt) {
            _wake.wait(lock, [this] { return _stopping || _dueAt.has_value(); });
            continue;
        }
        if (SteadyClock::now() < *_dueAt) {
            // Woken early by a new event or by the shutdown: look again.
            _wake.wait_until(lock, *_dueAt);
            continue;
        }
        lock.unlock();
        std::size_t batchSize = 0;
        std::string failure;
        const Result result = UploadBatch(batchSize, failure);
        lock.lock();
        const SteadyClock::time_point now = SteadyClock::now();
        switch (result) {
            case Result::Cancelled:
                break;
            case Result::Empty:
                _dueAt.reset();
                _failuresInRow = 0;
                break;
            case Result::Delivered:
                if (_failuresInRow > 0) {
                    Log::Info("Analytics: uploads to " + _config.collectorUrl + " work again");
                }
                _failuresInRow = 0;
                if (_queue.Count() > 0) {
                    _dueAt = now;
                } else {
                    _dueAt.reset();
                }
                break;
            case Result::Failed: {
                ++_failuresInRow;
                ++_failuresTotal;
                const std::chrono::milliseconds delay = RetryDelay();
                if (_failuresInRow == 1) {
                    Log::Warning("Analytics: cannot upload " + std::to_string(batchSize) + " events to " +
                                 _config.collectorUrl + " (" + failure + "); they stay queued, retrying in " +
                                 Seconds(delay) + " and less often after further failures");
                }
                _dueAt = now + delay;
                break;
            }
        }
    }
}

AnalyticsUploader::Result AnalyticsUploader::UploadBatch(std::size_t& batchSize, std::string& failure) {
    const std::vector<AnalyticsQueue::Event> events = _queue.Oldest(_config.batchSize);
    batchSize = events.size();
    if (events.empty()) {
        return Result::Empty;
    }
    HttpRequest request;
    request.method = HttpRequest::Method::Post;
    request.url = _config.collectorUrl;
    request.timeout = _config.requestTimeout;
    request.maxResponseBytes = 64 * 1024;
    request.cancel = &_stopping;
    request.body = "{\"events\":[";
    std::vector<std::int64_t> ids;
    ids.reserve(events.size());
    for (const AnalyticsQueue::Event& event : events) {
        if (!ids.empty()) {
            request.body += ',';
        }
        request.body += AnalyticsRecord::Format(event.id, event.time, event.name, event.parameters);
        ids.push_back(event.id);
    }
    request.body += "]}";
    ++_attempts;
    const HttpResponse response = HttpClient::Send(request);
    if (!response.Succeeded()) {
        if (_stopping) {
            return Result::Cancelled;
        }
        failure = response.Describe();
        return Result::Failed;
    }
    if (!_queue.Remove(ids)) {
        // Delivered but still queued: wait before sending the batch again rather than in a tight loop.
        failure = "the delivered events could not be removed from the queue";
        return Result::Failed;
    }
    return Result::Delivered;
}

}  // namespace Platform
