// A hidden game asks for nothing: a headless run whose application is paused, through the same
// pause stream the window's events drive, makes no ad request however long it lasts.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "e2e_installation.h"
#include "platform/core/log.h"
#include "platform/services/loopback_http_server.h"

namespace Game::Testing {
namespace {

constexpr int FRAMES_PER_SECOND = 60;

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(HiddenGameE2eTest, APausedRunMakesNoAdRequestWhereAVisibleOneWould) {
    // Inactivity ads on, as a remote answer may switch them: a visible run of 400 s without a touch
    // gets them.
    Platform::Testing::LoopbackHttpServer server([](const httplib::Request&, httplib::Response& response) {
        response.set_content(R"({"remote_settings_ready": true, "interstitial_inactivity": true})",
                             "application/json");
    });
    for (const bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused from second 10" : "visible");
        Platform::CaptureLogSink log;
        E2eInstallation installation;
        installation.remoteSettingsUrl = server.Url("/remote.json");
        GameApplication& app = installation.Launch();
        app.Run(10 * FRAMES_PER_SECOND);
        ASSERT_NE(app.SceneScope(), nullptr) << "the level is on screen by second 10";
        if (paused) {
            app.Engine().GetInput().SetPaused(true);
        }
        app.Run(390 * FRAMES_PER_SECOND);
        ASSERT_TRUE(installation.Close());

        const std::string analytics = ReadAll(installation.dataDir.Path() / "analytics.jsonl");
        EXPECT_NE(analytics.find("Retentionsd_0_day"), std::string::npos) << "analytics was written";
        if (paused) {
            EXPECT_FALSE(log.Contains("My ShowInterstitial("));
            EXPECT_FALSE(log.Contains("ShowInterstitial("));
            EXPECT_EQ(analytics.find("\"Interstitial_"), std::string::npos) << analytics;
        } else {
            EXPECT_TRUE(log.Contains("My ShowInterstitial(Interstitial_inactivity)"));
            EXPECT_NE(analytics.find("\"Interstitial_"), std::string::npos) << analytics;
        }
    }
}

}  // namespace
}  // namespace Game::Testing
