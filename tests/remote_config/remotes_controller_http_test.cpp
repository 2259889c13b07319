// The remotes controller against the real remote settings service and a loopback server.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "platform/core/frame_loop.h"
#include "platform/core/log.h"
#include "platform/services/loopback_http_server.h"
#include "platform/services/remote_settings_service.h"
#include "platform/storage/memory_preference_store.h"
#include "platform/storage/storage_test_support.h"
#include "remote_config/remote_config_int.h"
#include "remote_config/remote_config_library.h"
#include "remote_config/remote_config_string.h"
#include "remote_config/remotes_controller.h"

namespace Game::Remote {
namespace {

using Platform::Testing::LoopbackHttpServer;
using Platform::Testing::WaitFor;

// Each test gets a fresh fixture, so values filled into the library by one test cannot reach the
// next. The service posts to the loop's main thread queue and the controller waits on the same
// loop's scheduler, so nothing moves on unless the test steps the loop.
struct RemotesOverHttpFixture : ::testing::Test {
    Platform::Testing::TempDirectory data;
    Platform::FrameLoop loop;
    Platform::MemoryPreferenceStore preferences;
    RemoteConfigLibrary library = RemoteConfigLibrary::Load(PANTRYLAB_CONTENT_DIR);
    // Empty until the controller's callback runs, which keeps "no report yet" apart from a report
    // of false.
    std::optional<bool> reported;

    // The 30 s timeout lies far beyond the 3 s the controller waits, so a silent server ends the
    // controller's wait and not the request.
    std::unique_ptr<Platform::RemoteSettingsService> Service(const std::string& url) {
        Platform::RemoteSettingsConfig config;
        config.url = url;
        config.cacheFile = data.Path() / Platform::RemoteSettingsService::CACHE_FILE_NAME;
        config.timeout = std::chrono::seconds(30);
        return std::make_unique<Platform::RemoteSettingsService>(config, loop.GetMainThreadQueue());
    }

    // The callback captures the fixture, and the controller is given references to its members, so
    // a controller must not outlive the test body.
    void Start(RemotesController& controller, Platform::RemoteSettingsService& service) {
        controller.Construct(service, preferences, loop.GetScheduler(), library.Configs(),
                             &library.SettingsRecord(), library.MaxDelay());
        service.StartFetch();
        controller.Initialize([this](bool fromServer) { reported = fromServer; });
    }
    // Reads the record by name on every call, so it shows the default before the fill and the
    // chosen value after it.
    int Cooldown() const { return library.Get<RemoteConfigInt>("AfterInterstitialCooldown").RequiredValue(); }
};

TEST_F(RemotesOverHttpFixture, AnAnswerInTimeFillsTheRecordsFromTheServer) {
    LoopbackHttpServer server([](const httplib::Request&, httplib::Response& response) {
        response.set_content(R"({"remote_settings_ready": true, "interstitial_cooldown_seconds": 12})",
                             "application/json");
    });
    auto service = Service(server.Url("/remote.json"));
    RemotesController controller;
    Start(controller, *service);
    // Frames of no real time: however long the fetch takes, the wait cannot run out.
    ASSERT_TRUE(WaitFor([&] {
        loop.Step(0.0f);
        return reported.has_value();
    }));
    EXPECT_EQ(reported, true);
    EXPECT_EQ(Cooldown(), 12);
    // The answer leaves this key out, so the record holds its own default although the fetch
    // succeeded.
    EXPECT_EQ(library.Values().InterstitialStartLevel(), 3);
}

TEST_F(RemotesOverHttpFixture, AnAnswerThatNeverComesFillsTheDefaultsAfterMaxDelay) {
    // The handler refers to the server while that is still being constructed. It only uses the
    // reference when a request arrives, and none is sent before Start.
    LoopbackHttpServer server([&server](const httplib::Request&, httplib::Response& response) {
        server.HoldUntilReleased();
        response.set_content(R"({"remote_settings_ready": true})", "application/json");
    });
    auto service = Service(server.Url("/remote.json"));
    RemotesController controller;
    Start(controller, *service);
    int frames = 0;
    // The limit of 100 frames, 25 s of loop time, ends the test if no report ever comes.
    while (!reported && frames < 100) {
        loop.Step(0.25f);
        ++frames;
    }
    EXPECT_EQ(reported, false);
    // Twelve frames add up to exactly 3.0 s, which does not end the wait yet; the thirteenth makes
    // 3.25 s.
    EXPECT_EQ(frames, 13);  // the first frame past 3 s of real time
    EXPECT_EQ(Cooldown(), 90);
    service.reset();  // abandons the fetch before the server lets it go
}

TEST_F(RemotesOverHttpFixture, HostileValuesAreRefusedWithOneWarningEachAndKeepTheirDefaults) {
    // Each repeat is 33 characters and begins with a line break, so the text imitates log entries.
    // The loop stops after 6207 repeats, at 204831 characters.
    std::string forged;
    while (forged.size() < 200 * 1024) {
        forged += "\ninfo: GameApplication: shut down";
    }
    // Four values break a rule of their record. The start level is valid and must still be taken,
    // so one bad value does not discard the whole answer.
    const nlohmann::json answer = {{"remote_settings_ready", true},
                                   {"group_id", forged},
                                   {"mediator_type", "Advertising.IronSourceMediator\r"},
                                   {"interstitial_inactivity_delay_seconds", 0},
                                   {"interstitial_cooldown_seconds", -5},
                                   {"interstitial_start_level", 4}};
    LoopbackHttpServer server([&](const httplib::Request&, httplib::Response& response) {
        response.set_content(answer.dump(), "application/json");
    });
    auto service = Service(server.Url("/remote.json"));
    RemotesController controller;
    // Installed before Start so that it is in place when the records are filled and the warnings
    // are written.
    Platform::CaptureLogSink log;
    Start(controller, *service);
    ASSERT_TRUE(WaitFor([&] {
        loop.Step(0.0f);
        return reported.has_value();
    }));
    EXPECT_EQ(library.Get<RemoteConfigString>("GroupId").RequiredValue(), "0");
    // The default differs from the value sent only by the missing carriage return.
    EXPECT_EQ(library.Get<RemoteConfigString>("MediatorType").RequiredValue(),
              "Advertising.IronSourceMediator");
    EXPECT_EQ(library.Values().InterstitialInactivityDelay(), 180);
    EXPECT_EQ(Cooldown(), 90);
    EXPECT_EQ(library.Values().InterstitialStartLevel(), 4);
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 4);
    EXPECT_TRUE(log.Contains("\"group_id\" is " + std::to_string(forged.size()) +
                             " characters long, more than 32; using the default \"0\""));
    EXPECT_TRUE(log.Contains("\"interstitial_inactivity_delay_seconds\" is 0, outside 180 to 3600"));
    EXPECT_TRUE(log.Contains("\"interstitial_cooldown_seconds\" is -5, outside 0 to 3600"));
    // A warning may give the length of a refused text but must not repeat the text, or the
    // imitated entries would end up in the log.
    for (const auto& entry : log.Entries()) {
        EXPECT_LT(entry.message.size(), 300u);
        EXPECT_EQ(entry.message.find("shut down"), std::string::npos) << entry.message;
    }
}

}  // namespace
}  // namespace Game::Remote
