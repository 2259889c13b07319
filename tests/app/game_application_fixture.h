#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "analytics/analytics_test_support.h"
#include "app/game_application.h"
#include "platform/core/log.h"
#include "platform/services/ad_network/simulated_ad_network.h"
#include "platform/services/network_reachability.h"
#include "platform/services/social_sdk.h"
#include "platform/storage/memory_preference_store.h"
#include "platform/storage/storage_test_support.h"
#include "remote_config/fake_remote_settings.h"

namespace Game::Testing {

// The installation's preference store outlives each run of the game: every run gets a view of it that
// also counts the flushes.
class SharedPreferenceStore final : public Platform::IPreferenceStore {
public:
    explicit SharedPreferenceStore(Platform::MemoryPreferenceStore& store, int& flushes)
        : _store(store), _flushes(flushes) {}

    int GetInt(std::string_view key, int defaultValue) const override {
        return _store.GetInt(key, defaultValue);
    }
    void SetInt(std::string_view key, int value) override { _store.SetInt(key, value); }
    float GetFloat(std::string_view key, float defaultValue) const override {
        return _store.GetFloat(key, defaultValue);
    }
    void SetFloat(std::string_view key, float value) override { _store.SetFloat(key, value); }
    std::string GetString(std::string_view key, std::string_view defaultValue) const override {
        return _store.GetString(key, defaultValue);
    }
    void SetString(std::string_view key, std::string_view value) override { _store.SetString(key, value); }
    bool HasKey(std::string_view key) const override { return _store.HasKey(key); }
    void DeleteKey(std::string_view key) override { _store.DeleteKey(key); }
    void DeleteAll() override { _store.DeleteAll(); }
    bool Flush() override {
        ++_flushes;
        return _store.Flush();
    }
    void EndFrame() override { _store.EndFrame(); }
    std::vector<Platform::PreferenceEntry> Entries() const override { return _store.Entries(); }

private:
    Platform::MemoryPreferenceStore& _store;
    int& _flushes;
};

// One installation of the game, run headless on the bundled content with in-memory services: the
// preference store survives runs, the remote settings and analytics are fakes the test reads and sets.
class GameInstallation {
public:
    static constexpr float FRAME = Platform::FrameLoop::FIXED_DELTA;

    // Starts a run: builds the game and loads the start scene (no frame has run yet).
    GameApplication& Launch() {
        app.reset();
        GameApplicationSettings settings;
        settings.contentDir = PANTRYLAB_CONTENT_DIR;
        settings.dataDir = dataDir.Path();
        settings.headless = true;
        app = std::make_unique<GameApplication>(settings, [this](Platform::Engine& engine) {
            GameServices services;
            services.preferences = std::make_unique<SharedPreferenceStore>(store, flushes);
            auto remote = std::make_unique<Remote::Testing::FakeRemoteSettings>();
            remoteSettings = remote.get();
            for (const auto& [key, value] : remoteValues) {
                remote->Set(key, value);
            }
            remote->SetFetchUnderWay(remoteFetchUnderWay);
            services.remoteSettings = std::move(remote);
            auto fakeAnalytics = std::make_unique<Analytics::Testing::FakeAnalyticsService>();
            analytics = fakeAnalytics.get();
            services.analytics = std::move(fakeAnalytics);
            services.reachability = std::make_unique<Platform::FixedNetworkReachability>(true);
            Platform::SimulatedAdNetworkSettings adSettings;
            adSettings.seed = 7;
            services.adNetwork = std::make_unique<Platform::SimulatedAdNetwork>(adSettings, engine.Loop(),
                                                                                *services.reachability);
            services.socialSdk = std::make_unique<Platform::OfflineSocialSdk>();
            services.advertisingKeys = AdvertisingKeys{"test-key", "test-key"};
            return services;
        });
        loadedAt.clear();
        loadedAtFrame.clear();
        _loaded = app->Engine().Scenes().SubscribeSceneLoaded([this](Platform::Scene& scene) {
            loadedAt.push_back({scene.Name(), app->Engine().GetClock().Time()});
            loadedAtFrame.push_back(app->Engine().GetClock().FrameCount());
        });
        return *app;
    }

    void Frames(int count) { app->Run(count); }
    // Runs frames until the main scene has loaded `times` times in this run (at most `limit` frames).
    bool RunUntilMainSceneLoads(int times = 1, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (MainSceneLoads() >= times) {
                return true;
            }
            app->Run(1);
        }
        return MainSceneLoads() >= times;
    }
    int MainSceneLoads() const {
        return static_cast<int>(std::count_if(loadedAt.begin(), loadedAt.end(),
                                              [](const auto& entry) { return entry.first == "MainScene"; }));
    }
    // Game time at which the main scene loaded the first time in this run.
    double MainSceneLoadTime() const {
        for (const auto& [name, time] : loadedAt) {
            if (name == "MainScene") {
                return time;
            }
        }
        return -1.0;
    }

    template <class T>
    T& FromScene() {
        return app->SceneScope()->Container().Resolve<T>();
    }

    Platform::Testing::TempDirectory dataDir;
    Platform::MemoryPreferenceStore store;
    int flushes = 0;
    // Values the fake remote settings hold when a run starts.
    std::vector<std::pair<std::string, Remote::Testing::FakeRemoteSettings::Value>> remoteValues;
    // Whether the fake remote settings say a fetch is under way when a run starts.
    bool remoteFetchUnderWay = false;
    Remote::Testing::FakeRemoteSettings* remoteSettings = nullptr;
    Analytics::Testing::FakeAnalyticsService* analytics = nullptr;
    std::vector<std::pair<std::string, double>> loadedAt;
    std::vector<std::int64_t> loadedAtFrame;
    std::unique_ptr<GameApplication> app;

private:
    Platform::SceneSubscription _loaded;
};

}  // namespace Game::Testing
