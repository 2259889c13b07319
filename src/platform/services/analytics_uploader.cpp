/*
 * Moves waiting analytics events from the queue to a server, one batch at a time, and decides from
 * the answer whether a batch is deleted or tried again. NextBatch reads the events,
 * DeliveryRequest wraps them, Judge sorts the answer, Conclude updates the queue and Reschedule
 * sets the next deadline. That deadline, _dueAt, is shared with EventQueued and SetPaused, which
 * change it under _mutex. On the desktop, Run repeats the cycle on a worker thread and gives up
 * the mutex while a batch is built, sent and concluded.
 */
#include "platform/services/analytics_uploader.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <string_view>
#include <vector>

#include "platform/core/log.h"
#include "platform/services/analytics_batch.h"
#include "platform/services/http_client.h"

namespace Platform {
namespace {

// Trims the six decimals of std::to_string: 2000 ms goes from "2.000000" through "2." to "2 s",
// and 250 ms becomes "0.25 s". The decimal point stops the trimming, so 10000 ms keeps its zero
// and gives "10 s".
std::string Seconds(std::chrono::milliseconds delay) {
    const double seconds = static_cast<double>(delay.count()) / 1000.0;
    std::string text = std::to_string(seconds);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
    return text + " s";
}

// ClickHouse's error codes for input it cannot read: the batch itself is at fault, so sending it
// again cannot help, even when the server answers them with a 500.
constexpr int CLICKHOUSE_DATA_ERRORS[] = {
    6,    // CANNOT_PARSE_TEXT
    26,   // CANNOT_PARSE_QUOTED_STRING
    27,   // CANNOT_PARSE_INPUT_ASSERTION_FAILED
    32,   // ATTEMPT_TO_READ_AFTER_EOF
    33,   // CANNOT_READ_ALL_DATA
    38,   // CANNOT_PARSE_DATE
    41,   // CANNOT_PARSE_DATETIME
    53,   // TYPE_MISMATCH
    69,   // ARGUMENT_OUT_OF_BOUND
    70,   // CANNOT_CONVERT_TYPE
    72,   // CANNOT_PARSE_NUMBER
    117,  // INCORRECT_DATA
    131,  // TOO_LARGE_STRING_SIZE
};
// ClickHouse's codes for a server not yet set up for the game (a 4xx all the same): a missing table
// or a refused user is mended on the server, and every batch would be lost until then.
constexpr int CLICKHOUSE_SETUP_ERRORS[] = {
    60,   // UNKNOWN_TABLE
    81,   // UNKNOWN_DATABASE
    164,  // READONLY
    192,  // UNKNOWN_USER
    193,  // WRONG_PASSWORD
    194,  // REQUIRED_PASSWORD
    195,  // IP_ADDRESS_NOT_ALLOWED
    497,  // ACCESS_DENIED
    516,  // AUTHENTICATION_FAILED
};

// The error code at the start of a ClickHouse exception text ("Code: 27, e.displayText() = ..."), or -1.
int ClickHouseErrorCode(const std::string& body) {
    constexpr std::string_view PREFIX = "Code: ";
    if (!body.starts_with(PREFIX)) {
        return -1;
    }
    int code = 0;
    const char* begin = body.data() + PREFIX.size();
    // Parsing stops at the first character that is no digit, so "Code: 27, e.displayText()" gives
    // 27. The -1 for other texts is in neither table, which leaves the decision to the HTTP
    // status.
    const auto [end, error] = std::from_chars(begin, body.data() + body.size(), code);
    return error == std::errc() && end != begin ? code : -1;
}

// A transport error is never permanent, as no server has judged the batch. For ClickHouse the code
// in the body outranks the status: a 500 with code 27 is permanent, a 404 with code 60 is not.
bool IsPermanentRejection(const HttpResponse& response, AnalyticsServiceConfig::Format format) {
    if (!response.error.empty()) {
        return false;
    }
    if (format == AnalyticsServiceConfig::Format::ClickHouse) {
        const int code = ClickHouseErrorCode(response.body);
        if (std::find(std::begin(CLICKHOUSE_DATA_ERRORS), std::end(CLICKHOUSE_DATA_ERRORS), code) != std::end(CLICKHOUSE_DATA_ERRORS)) {
            return true;
        }
        if (std::find(std::begin(CLICKHOUSE_SETUP_ERRORS), std::end(CLICKHOUSE_SETUP_ERRORS), code) != std::end(CLICKHOUSE_SETUP_ERRORS)) {
            return false;
        }
    }
    // 408 (request timeout) and 429 (too many requests) are about the moment, not the batch, so
    // the same body may be accepted later.
    return response.status >= 400 && response.status < 500 && response.status != 408 &&
           response.status != 429;
}

// The first line of the answer, shortened, for the log.
std::string AnswerText(const std::string& body) {
    constexpr std::size_t MAX_CHARS = 300;
    // Without a line break find() returns npos, and the minimum falls back to MAX_CHARS.
    std::string line = body.substr(0, std::min(body.find('\n'), MAX_CHARS));
    while (!line.empty() && (line.back() == ' ' || line.back() == ',' || line.back() == '\r')) {
        line.pop_back();
    }
    return line;
}

}  // namespace

void AnalyticsUploader::EventQueued() {
    {
        std::lock_guard lock(_mutex);
        if (_failuresInRow > 0) {
            return;  // the back-off decides when the next upload goes
        }
        const SteadyClock::time_point now = SteadyClock::now();
        // A full batch goes at once; otherwise only the first event sets the deadline. Later ones
        // leave it alone, so a steady trickle of events cannot keep pushing the upload back.
        if (_queue.Count() >= _config.batchSize) {
            _dueAt = now;
        } else if (!_dueAt) {
            _dueAt = now + _config.uploadDelay;
        }
    }
#ifdef __EMSCRIPTEN__
    WakeAt(*_dueAt);
#else
    _wake.notify_all();
#endif
}

void AnalyticsUploader::SetPaused(bool paused) {
    {
        std::lock_guard lock(_mutex);
        _paused = paused;
        // Only a queue without a deadline becomes due now. A deadline that is already set, such as
        // a back-off after a failure, survives pausing and resuming.
        if (!paused && _queue.Count() > 0 && !_dueAt) {
            _dueAt = SteadyClock::now();
        }
    }
#ifdef __EMSCRIPTEN__
    if (!paused && _dueAt) {
        WakeAt(*_dueAt);
    }
#else
    _wake.notify_all();
#endif
}

std::string AnalyticsUploader::UploadUrl(const AnalyticsServiceConfig& config) {
    if (config.format != AnalyticsServiceConfig::Format::ClickHouse) {
        return config.collectorUrl;
    }
    // The table name was checked when the service was set up: it is only letters, digits, '_' and '.'.
    const std::string query = "INSERT INTO " + config.clickHouseTable + " FORMAT JSONEachRow";
    // A collector address that already carries parameters is extended with '&', since a second '?'
    // would not start a new query.
    const char separator = config.collectorUrl.find('?') == std::string::npos ? '?' : '&';
    // Columns a newer game sends to an older table are left out instead of failing the batch.
    return config.collectorUrl + separator + "query=" + HttpClient::EscapeQueryValue(query) +
           "&input_format_skip_unknown_fields=1";
}

HttpRequest AnalyticsUploader::DeliveryRequest(const AnalyticsServiceConfig& config, std::string body) {
    HttpRequest request;
    request.method = HttpRequest::Method::Post;
    request.url = UploadUrl(config);
    request.timeout = config.requestTimeout;
    request.maxResponseBytes = 64 * 1024;
    request.body = std::move(body);
    if (config.format == AnalyticsServiceConfig::Format::ClickHouse) {
        request.contentType = "application/x-ndjson";
    }
    return request;
}

AnalyticsUploader::Delivery AnalyticsUploader::Judge(const AnalyticsServiceConfig& config,
                                                     const HttpResponse& response) {
    if (response.Succeeded()) {
        return {Delivery::Outcome::Delivered, {}};
    }
    if (IsPermanentRejection(response, config.format)) {
        const std::string text = AnswerText(response.body);
        return {Delivery::Outcome::Rejected, response.Describe() + (text.empty() ? "" : ": " + text)};
    }
    return {Delivery::Outcome::Failed, response.Describe()};
}

// Blocks until the exchange ends. `cancel` is handed on as a pointer, so the flag must outlive the
// call; the worker passes its own _stopping.
AnalyticsUploader::Delivery AnalyticsUploader::Deliver(const AnalyticsServiceConfig& config, std::string body,
                                                       const std::atomic<bool>* cancel) {
    HttpRequest request = DeliveryRequest(config, std::move(body));
    request.cancel = cancel;
    return Judge(config, HttpClient::Send(request));
}

std::chrono::milliseconds AnalyticsUploader::RetryDelay() const {
    std::chrono::milliseconds delay = _config.firstRetryDelay;
    // Doubles once for each failure after the first. With 2 s and a limit of 300 s the waits are
    // 2, 4, 8 and so on to 256 s, and the ninth failure gives 512 s, cut to 300 s. Stopping at the
    // limit also keeps a long outage from overflowing the delay.
    for (int failure = 1; failure < _failuresInRow && delay < _config.maxRetryDelay; ++failure) {
        delay *= 2;
    }
    return std::min(delay, _config.maxRetryDelay);
}

void AnalyticsUploader::Reschedule(Result result, std::size_t batchSize, const std::string& failure) {
    const SteadyClock::time_point now = SteadyClock::now();
    switch (result) {
        // Happens only during shutdown: the deadline and the failure count stay as they are, and
        // the loop in Run ends next.
        case Result::Cancelled:
            break;
        case Result::Empty:
            _dueAt.reset();
            _failuresInRow = 0;
            break;
        case Result::Delivered:
        // A rejection also ends the back-off, because the server did answer. Whatever is still
        // queued is due immediately, so 250 events with a batch size of 100 go out as 100, 100 and
        // 50 without waiting for uploadDelay.
        case Result::Rejected:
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
            // Only the first failure of a row is logged, so a long outage leaves one warning. The
            // count must be raised before RetryDelay, which reads it.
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

// Reads the events but leaves them queued. The ids travel with the body so that Conclude removes
// exactly what was sent, even if new events arrive meanwhile. An empty queue does not count as an
// attempt.
std::optional<AnalyticsUploader::Batch> AnalyticsUploader::NextBatch() {
    const std::vector<AnalyticsQueue::Event> events = _queue.Oldest(_config.batchSize);
    if (events.empty()) {
        return std::nullopt;
    }
    const bool toClickHouse = _config.format == AnalyticsServiceConfig::Format::ClickHouse;
    AnalyticsBatch batch = toClickHouse ? AnalyticsBatch::ForEventTable(_queue.InstallId(), events)
                                        : AnalyticsBatch::ForCollector(events);
    if (batch.unreadableParameters > 0) {
        Log::Warning("Analytics: " + std::to_string(batch.unreadableParameters) + " queued events in " +
                     _queue.File().string() +
                     " have parameters that are not a JSON object; they are sent as text");
    }
    ++_attempts;
    return Batch{std::move(batch.ids), std::move(batch.body)};
}

// `failure` is filled only when the result is Failed, for the warning in Reschedule. A failed
// delivery leaves the queue untouched.
AnalyticsUploader::Result AnalyticsUploader::Conclude(const Batch& batch, const Delivery& delivery,
                                                      std::string& failure) {
    if (delivery.outcome == Delivery::Outcome::Failed) {
        failure = delivery.reason;
        return Result::Failed;
    }
    if (delivery.outcome == Delivery::Outcome::Rejected) {
        Log::Error("Analytics: " + _config.collectorUrl + " rejected " + std::to_string(batch.ids.size()) +
                   " events (" + delivery.reason + "); they are dropped");
        // If the events stay queued, the next batch would start with them again; reporting Failed
        // puts the back-off in between.
        if (!_queue.Remove(batch.ids)) {
            failure = "the rejected events could not be removed from the queue";
            return Result::Failed;
        }
        return Result::Rejected;
    }
    if (!_queue.Remove(batch.ids)) {
        // Delivered but still queued: wait before sending the batch again rather than in a tight loop.
        failure = "the delivered events could not be removed from the queue";
        return Result::Failed;
    }
    return Result::Delivered;
}

#ifndef __EMSCRIPTEN__  // the browser's side is analytics_uploader_fetch.cpp

AnalyticsUploader::AnalyticsUploader(AnalyticsQueue& queue, AnalyticsServiceConfig config)
    : _queue(queue), _config(std::move(config)) {
    _paused = !_config.uploadAllowed;
    if (_queue.Count() > 0) {
        _dueAt = SteadyClock::now();
    }
    // Started last, since Run uses the members set above, and they are written here without the
    // lock.
    _worker = std::thread([this] { Run(); });
}

AnalyticsUploader::~AnalyticsUploader() {
    {
        // _stopping is atomic, but it is set under the mutex so that the worker cannot check it,
        // miss the notification and then go to sleep.
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    _worker.join();
}

void AnalyticsUploader::Run() {
    std::unique_lock lock(_mutex);
    while (!_stopping) {
        // Checked before the deadline, so a due upload is held back while paused and its _dueAt is
        // kept.
        if (_paused) {
            _wake.wait(lock, [this] { return _stopping || !_paused; });
            continue;
        }
        if (!_dueAt) {
            _wake.wait(lock, [this] { return _stopping || _dueAt.has_value(); });
            continue;
        }
        if (SteadyClock::now() < *_dueAt) {
            // Woken early by a new event or by the shutdown: look again.
            _wake.wait_until(lock, *_dueAt);
            continue;
        }
        // Released for the whole exchange; otherwise EventQueued and SetPaused would block their
        // callers for as long as the request takes.
        lock.unlock();
        std::optional<Batch> batch = NextBatch();
        Result result = Result::Empty;
        std::string failure;
        if (batch) {
            // Only the body is moved out; the ids are still needed by Conclude and for the batch
            // size below.
            const Delivery delivery = Deliver(_config, std::move(batch->body), &_stopping);
            // A failure during shutdown may just be the cancelled request, so it is not counted or
            // logged. A batch that was delivered or rejected is still concluded, which keeps it
            // from being sent again on the next run.
            result = delivery.outcome == Delivery::Outcome::Failed && _stopping
                         ? Result::Cancelled
                         : Conclude(*batch, delivery, failure);
        }
        lock.lock();
        Reschedule(result, batch ? batch->ids.size() : 0, failure);
    }
}

#endif

}  // namespace Platform
