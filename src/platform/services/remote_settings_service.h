#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/main_thread_queue.h"
#include "platform/services/http_client.h"
#include "platform/services/remote_settings.h"
#include "platform/services/remote_settings_table.h"

namespace Platform {

// How the remote settings are fetched; filled from the service settings and the command line.
struct RemoteSettingsConfig {
    // The server's address: https://, or http:// to this machine. Empty: only the cache is used.
    std::string url;
    // The last answer, kept between runs; empty: no cache.
    std::filesystem::path cacheFile;
    std::chrono::milliseconds timeout{5'000};
    std::size_t maxResponseBytes = 256 * 1024;
};

// The remote settings of the run: the server's last answer, cached in the data folder. At start it
// holds the cached answer; StartFetch asks the server on a worker thread, and a good answer replaces
// the values (and the cache) on the game thread, when the frame loop drains the main-thread queue. A
// failed fetch or an answer that is not a JSON object changes nothing and logs one warning.
class RemoteSettingsService final : public IRemoteSettings {
public:
    static constexpr const char* CACHE_FILE_NAME = "remote_settings.json";

    // Reads the cache (a damaged one is ignored with one warning). Throws ServiceConfigError for a URL
    // that is not allowed (see HttpClient::CheckServiceUrl) or a zero timeout or size limit.
    RemoteSettingsService(RemoteSettingsConfig config, MainThreadQueue& mainThread);
    // Abandons a fetch still under way and waits for its thread.
    ~RemoteSettingsService() override;
    RemoteSettingsService(const RemoteSettingsService&) = delete;
    RemoteSettingsService& operator=(const RemoteSettingsService&) = delete;

    // Starts the one fetch of the run; does nothing without a URL or when already started.
    void StartFetch();
    // True once the fetch was handled on the game thread (answer applied or failure logged), and at
    // once when there is no URL.
    bool FetchDone() const { return _fetchDone; }

    bool FetchUnderWay() const override { return _fetchStarted && !_fetchDone; }
    bool HasKey(std::string_view key) const override { return _table.HasKey(key); }
    int GetInt(std::string_view key, int defaultValue) const override {
        return _table.GetInt(key, defaultValue);
    }
    float GetFloat(std::string_view key, float defaultValue) const override {
        return _table.GetFloat(key, defaultValue);
    }
    bool GetBool(std::string_view key, bool defaultValue) const override {
        return _table.GetBool(key, defaultValue);
    }
    std::string GetString(std::string_view key, std::string_view defaultValue) const override {
        return _table.GetString(key, defaultValue);
    }

    const RemoteSettingsConfig& Config() const { return _config; }

private:
    // What the worker found, handed to the game thread.
    struct Outcome {
        std::optional<RemoteSettingsTable> table;
        std::vector<std::string> warnings;
    };
    // Lets a posted result find its service, or notice that the service is gone.
    struct Inbox {
        RemoteSettingsService* owner = nullptr;
    };

    void LoadCache();
    // Checks and caches an answer (on the worker thread, or in the browser on the game thread).
    Outcome Check(const HttpResponse& response) const;
    // Game thread.
    void Finish(Outcome outcome);

    RemoteSettingsConfig _config;
    MainThreadQueue* _mainThread;
    RemoteSettingsTable _table;
    std::shared_ptr<Inbox> _inbox;
    std::atomic<bool> _stopping{false};
    bool _fetchStarted = false;
    bool _fetchDone = false;
    std::thread _worker;
};

}  // namespace Platform
