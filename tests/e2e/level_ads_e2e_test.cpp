// Six levels played by the bot with the authored ad settings: the celebration is never interrupted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/e2e_installation.h"
#include "platform/core/log.h"

namespace Game::Testing {
namespace {

TEST(LevelAdsE2eTest, WithTheAuthoredSettingsAdsComeOnlyAfterTheLevelCompletedWindowIsConfirmed) {
    Platform::CaptureLogSink log;
    E2eInstallation installation;
    installation.Launch();
    ASSERT_TRUE(installation.PlayLevels(6, 6 * 3000)) << installation.progress.str();

    const std::string request = "My ShowInterstitial(";
    std::vector<std::string> placements;
    for (const auto& entry : log.Entries()) {
        if (entry.message.starts_with(request)) {
            placements.push_back(entry.message.substr(request.size()));
        }
    }
    // Levels 3 to 6 end with a request once Next is tapped; the manager's cooldown may refuse some.
    EXPECT_EQ(placements, std::vector<std::string>(4, "Interstitial_after_result)"));
    EXPECT_TRUE(log.Contains("ShowInterstitial(Interstitial_after_result)"));
    EXPECT_FALSE(log.Contains("Interstitial_before_result"));
    EXPECT_FALSE(log.Contains("Interstitial_inactivity"));
}

}  // namespace
}  // namespace Game::Testing
