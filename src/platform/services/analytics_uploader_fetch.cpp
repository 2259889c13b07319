#include "platform/services/analytics_uploader.h"

#ifdef __EMSCRIPTEN__  // the desktop's worker thread is in analytics_uploader.cpp

#include <emscripten/eventloop.h>

#include <algorithm>

namespace Platform {

// The page has one thread: a browser timer wakes the uploader when an upload is due, the batch goes
// out through the page's fetch, and its answer is handled when the fetch reports back, between two
// animation frames. No call ever waits on the network.

AnalyticsUploader::AnalyticsUploader(AnalyticsQueue& queue, AnalyticsServiceConfig config)
    : _queue(queue), _config(std::move(config)), _inbox(std::make_shared<Inbox>(Inbox{this})) {
    _paused = !_config.uploadAllowed;
    if (_queue.Count() > 0 && !_paused) {
        _dueAt = SteadyClock::now();
        WakeAt(*_dueAt);
    }
}

AnalyticsUploader::~AnalyticsUploader() {
    _inbox->owner = nullptr;
    if (_timer) {
        emscripten_clear_timeout(*_timer);
    }
}

void AnalyticsUploader::WakeAt(SteadyClock::time_point dueAt) {
    if (_uploading) {
        return;  // the answer decides what comes next
    }
    if (_timer) {
        emscripten_clear_timeout(*_timer);
    }
    const auto delay = std::chrono::duration_cast<std::chrono::milliseconds>(dueAt - SteadyClock::now());
    // The uploader itself is the timer's argument: a pending timer is cleared before it goes away.
    _timer = emscripten_set_timeout(
        [](void* uploader) {
            auto& self = *static_cast<AnalyticsUploader*>(uploader);
            self._timer.reset();
            self.UploadDue();
        },
        static_cast<double>(std::max<std::int64_t>(delay.count(), 0)), this);
}

void AnalyticsUploader::UploadDue() {
    if (_paused) {
        return;  // resuming wakes the uploader again
    }
    std::optional<Batch> batch = NextBatch();
    if (!batch) {
        Reschedule(Result::Empty, 0, {});
        return;
    }
    _uploading = true;
    const HttpRequest request = DeliveryRequest(_config, std::move(batch->body));
    HttpClient::Start(request, [inbox = _inbox, batch = std::move(*batch)](HttpResponse response) {
        AnalyticsUploader* self = inbox->owner;
        if (self == nullptr) {
            return;  // shut down meanwhile: the batch stays queued for the next run
        }
        self->_uploading = false;
        std::string failure;
        const Result result = self->Conclude(batch, Judge(self->_config, response), failure);
        self->Reschedule(result, batch.ids.size(), failure);
        if (self->_dueAt) {
            self->WakeAt(*self->_dueAt);
        }
    });
}

}  // namespace Platform

#endif
