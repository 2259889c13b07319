/*
 * Holds the run's remote settings: the cached values at first, replaced if the one fetch brings a
 * good answer. StartFetch sends the request, Check parses the answer and writes the cache without
 * touching the table, and Finish, run from the main-thread queue, swaps the table in and logs. The
 * table therefore needs no lock, as long as reads stay on the game thread. A shared Inbox tells
 * late results whether the service still exists.
 */
#include "platform/services/remote_settings_service.h"

#include "platform/core/log.h"
#include "platform/services/atomic_file.h"
#include "platform/services/http_client.h"
#include "platform/services/service_config_error.h"

namespace Platform {

RemoteSettingsService::RemoteSettingsService(RemoteSettingsConfig config, MainThreadQueue& mainThread)
    : _config(std::move(config)), _mainThread(&mainThread), _inbox(std::make_shared<Inbox>()) {
    if (!_config.url.empty()) {
        const std::string problem = HttpClient::CheckServiceUrl(_config.url);
        if (!problem.empty()) {
            throw ServiceConfigError("RemoteSettings: the remote settings URL \"" + _config.url + "\" " +
                                     problem);
        }
    }
    if (_config.timeout.count() <= 0 || _config.maxResponseBytes == 0) {
        throw ServiceConfigError(
            "RemoteSettings: the fetch timeout and the answer size limit must be greater than 0");
    }
    _inbox->owner = this;
    // Without a URL there is nothing to wait for, so FetchDone() is true from the start.
    _fetchDone = _config.url.empty();
    LoadCache();
}

RemoteSettingsService::~RemoteSettingsService() {
    // Set before the join: the request's `cancel` points to this flag, and without it the join
    // could last for the whole timeout.
    _stopping = true;
    if (_worker.joinable()) {
        _worker.join();
    }
    // Results already posted but not yet drained share the inbox; the null owner makes them do
    // nothing.
    _inbox->owner = nullptr;
}

void RemoteSettingsService::LoadCache() {
    if (_config.cacheFile.empty()) {
        return;
    }
    std::string text;
    std::string problem;
    bool missing = false;
    // The cache is an answer kept from an earlier run: the same limit applies.
    if (!ReadWholeFile(_config.cacheFile, text, problem, missing, _config.maxResponseBytes)) {
        // No cache is normal, as on a first run, and gives no warning.
        if (!missing) {
            Log::Warning("RemoteSettings: the cache " + _config.cacheFile.string() + " " + problem +
                         "; starting without cached values");
        }
        return;
    }
    std::optional<RemoteSettingsTable> cached = RemoteSettingsTable::Parse(text, problem);
    if (!cached) {
        Log::Warning("RemoteSettings: the cache " + _config.cacheFile.string() + " is damaged (" + problem +
                     "); starting without cached values");
        return;
    }
    _table = std::move(*cached);
}

void RemoteSettingsService::StartFetch() {
    // `_fetchStarted` is not reset after a failure, so a second call does not retry.
    if (_config.url.empty() || _fetchStarted) {
        return;
    }
    _fetchStarted = true;
    HttpRequest request;
    request.url = _config.url;
    request.timeout = _config.timeout;
    request.maxResponseBytes = _config.maxResponseBytes;
    // The worker may read the flag until it ends, which the destructor waits for before the member
    // goes.
    request.cancel = &_stopping;
#ifdef __EMSCRIPTEN__
    // The page's fetch answers on the game thread; the answer is still handled at the next drain.
    HttpClient::Start(request, [inbox = _inbox](HttpResponse response) {
        // The page can answer after the service is gone; the inbox, kept alive by this callback,
        // tells. The posted task looks again, since the service may go before the queue is
        // drained.
        if (inbox->owner == nullptr) {
            return;
        }
        inbox->owner->_mainThread->Post([inbox, outcome = inbox->owner->Check(response)]() mutable {
            if (inbox->owner != nullptr) {
                inbox->owner->Finish(std::move(outcome));
            }
        });
    });
#else
    // The worker may use `this` because the destructor joins it. The task it posts can run later
    // than that, so it captures only the inbox and the outcome.
    _worker = std::thread([this, inbox = _inbox, request] {
        Outcome outcome = Check(HttpClient::Send(request));
        _mainThread->Post([inbox, outcome = std::move(outcome)]() mutable {
            if (inbox->owner != nullptr) {
                inbox->owner->Finish(std::move(outcome));
            }
        });
    });
#endif
}

// Reads only the configuration and gathers warnings instead of logging them, leaving the log and
// the table to Finish.
RemoteSettingsService::Outcome RemoteSettingsService::Check(const HttpResponse& response) const {
    Outcome outcome;
    if (!response.Succeeded()) {
        outcome.warnings.push_back("RemoteSettings: cannot fetch " + _config.url + " (" +
                                   response.Describe() + "); keeping the cached values");
        return outcome;
    }
    std::string problem;
    outcome.table = RemoteSettingsTable::Parse(response.body, problem);
    if (!outcome.table) {
        outcome.warnings.push_back("RemoteSettings: the answer of " + _config.url + " is " + problem +
                                   "; keeping the cached values");
        return outcome;
    }
    // Written only after the answer has parsed, so a bad answer does not replace a good cache. If
    // the write fails, the table stays in the outcome and this run still gets the new values.
    if (!_config.cacheFile.empty()) {
        const std::string failure = WriteFileAtomically(_config.cacheFile, response.body);
        if (!failure.empty()) {
            outcome.warnings.push_back("RemoteSettings: cannot write the cache " +
                                       _config.cacheFile.string() + " (" + failure +
                                       "); the next run starts without these values");
        }
    }
    return outcome;
}

void RemoteSettingsService::Finish(Outcome outcome) {
    for (const std::string& warning : outcome.warnings) {
        Log::Warning(warning);
    }
    if (outcome.table) {
        _table = std::move(*outcome.table);
        Log::Info("RemoteSettings: " + std::to_string(_table.Size()) + " values from " + _config.url);
    }
    // Set after a failure too, so that FetchUnderWay() turns false and nobody waits on. It comes
    // after the table is replaced.
    _fetchDone = true;
}

}  // namespace Platform
