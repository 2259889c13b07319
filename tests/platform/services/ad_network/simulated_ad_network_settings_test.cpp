/*
 * Checks how the simulated network's settings are read from JSON, from the bundled content and
 * from overrides set in code. Most tests write a small text to a temporary file, load it and look
 * at the resulting fields or at the error message. A malformed file or a bad value raises a config
 * error that names the file and the place, while a missing file only logs a warning and gives the
 * defaults.
 */
#include "platform/services/ad_network/simulated_ad_network_settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/log.h"
#include "platform/services/service_config_error.h"

namespace Platform {
namespace {

class SimulatedAdNetworkSettingsTest : public ::testing::Test {
protected:
    // The unnamed stream closes at the end of its statement, so the text is written out before the
    // path is handed on. Each call replaces the old content, which the loop over bad values relies
    // on.
    std::filesystem::path Write(const std::string& text) {
        std::ofstream(_file) << text;
        return _file;
    }
    // The error message of loading `text`, or "" when it loads.
    std::string LoadError(const std::string& text) {
        // Only the config error is caught; another type of exception would escape and fail the
        // test.
        try {
            SimulatedAdNetworkSettings::Load(Write(text));
        } catch (const ServiceConfigError& error) {
            return error.what();
        }
        return "";
    }
    void TearDown() override { std::filesystem::remove(_file); }

    // The process id keeps test processes that run side by side off each other's file.
    std::filesystem::path _file =
        std::filesystem::temp_directory_path() / ("ads_settings_" + std::to_string(::getpid()) + ".json");
};

TEST_F(SimulatedAdNetworkSettingsTest, BundledFileLoadsWithTheDocumentedDefaults) {
    // These numbers mirror the bundled file, so a change to its values has to be repeated here.
    auto settings = SimulatedAdNetworkSettings::LoadFromContent(PANTRYLAB_CONTENT_DIR);
    EXPECT_DOUBLE_EQ(settings.loadLatencyMinSeconds, 0.5);
    EXPECT_DOUBLE_EQ(settings.loadLatencyMaxSeconds, 1.5);
    EXPECT_DOUBLE_EQ(settings.fillRate, 0.9);
    EXPECT_EQ(settings.reachability, NetworkReachabilityMode::System);
    EXPECT_FALSE(settings.appKey.empty());
    EXPECT_FALSE(settings.seed.has_value());
}

TEST_F(SimulatedAdNetworkSettingsTest, ReadsEveryFieldAndNullRevenueMeansNone) {
    auto settings = SimulatedAdNetworkSettings::Load(Write(R"({
        "appKey": "k", "networkName": "Net", "loadLatencySeconds": {"min": 0, "max": 0.25},
        "fillRate": 0.5, "reachability": "offline", "rewardedReloadDelaySeconds": 3, "seed": 7,
        "interstitial": {"adUnit": "inter", "revenue": null, "closableAfterSeconds": 2},
        "rewarded": {"adUnit": "video", "revenue": 0.5, "rewardAfterSeconds": 4},
        "banner": {"adUnit": "strip"}})"));
    EXPECT_EQ(settings.appKey, "k");
    EXPECT_EQ(settings.networkName, "Net");
    EXPECT_DOUBLE_EQ(settings.loadLatencyMaxSeconds, 0.25);
    EXPECT_EQ(settings.reachability, NetworkReachabilityMode::Offline);
    EXPECT_EQ(settings.seed, 7u);
    EXPECT_EQ(settings.interstitial.name, "inter");
    // An explicit null clears the revenue, while the banner leaves the field out and keeps its
    // default. The two cases must stay distinct.
    EXPECT_FALSE(settings.interstitial.revenue.has_value());
    EXPECT_DOUBLE_EQ(settings.interstitialClosableAfterSeconds, 2.0);
    EXPECT_EQ(settings.rewarded.revenue, 0.5);
    EXPECT_DOUBLE_EQ(settings.rewardedRewardAfterSeconds, 4.0);
    EXPECT_EQ(settings.banner.name, "strip");
    EXPECT_EQ(settings.banner.revenue, SimulatedAdNetworkSettings{}.banner.revenue);  // kept
}

TEST_F(SimulatedAdNetworkSettingsTest, BadValuesNameTheFileAndTheField) {
    struct Case {
        const char* text;
        // A piece of the expected message, not always a field name: the last two cases concern the
        // document as a whole.
        const char* field;
    };
    const Case cases[] = {
        {R"({"fillRate": 1.5})", "'fillRate' must be a number from 0 to 1 (found 1.5)"},
        {R"({"fillRate": "high"})", "'fillRate' must be a number"},
        {R"({"loadLatencySeconds": {"min": 2, "max": 1}})", "'loadLatencySeconds.max'"},
        {R"({"loadLatencySeconds": {"min": -1}})", "'loadLatencySeconds.min'"},
        {R"({"loadLatencySeconds": {"mean": 1}})", "'loadLatencySeconds.mean' is not a known field"},
        {R"({"fillrate": 0.5})", "'fillrate' is not a known field"},
        {R"({"reachability": "wifi"})", "'reachability' must be \"system\", \"online\" or \"offline\""},
        {R"({"banner": {"revenue": -1}})", "'banner.revenue'"},
        {R"({"rewarded": {"adUnit": ""}})", "'rewarded.adUnit' must be a non-empty string"},
        {R"({"seed": -3})", "'seed'"},
        {R"({"appKey": ""})", "'appKey'"},
        {R"([1, 2])", "the top level must be an object"},
        {R"({"fillRate": 0.5)", ":1:17: syntax error while parsing object"},
    };
    for (const Case& c : cases) {
        const std::string message = LoadError(c.text);
        // A bad value that was accepted comes back as an empty message and so fails both searches.
        EXPECT_NE(message.find(_file.string()), std::string::npos) << c.text << " -> " << message;
        EXPECT_NE(message.find(c.field), std::string::npos) << c.text << " -> " << message;
    }
}

TEST_F(SimulatedAdNetworkSettingsTest, MissingFileGivesTheDefaultsWithOneWarning) {
    CaptureLogSink capture;
    auto settings = SimulatedAdNetworkSettings::Load(_file.parent_path() / "no_such_ads_file.json");
    EXPECT_DOUBLE_EQ(settings.fillRate, SimulatedAdNetworkSettings{}.fillRate);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(capture.Contains("no_such_ads_file.json", LogLevel::Warning));
}

TEST_F(SimulatedAdNetworkSettingsTest, OverridesReplaceFileValuesAndAreChecked) {
    SimulatedAdNetworkSettings settings;
    // Zero counts as a given value, not as unset. Fields left out of an override keep what they
    // had, so the fill rate is still 0.0 after the next Apply.
    settings.Apply({.fillRate = 0.0, .reachability = NetworkReachabilityMode::Offline, .seed = 11u});
    EXPECT_DOUBLE_EQ(settings.fillRate, 0.0);
    EXPECT_EQ(settings.reachability, NetworkReachabilityMode::Offline);
    EXPECT_EQ(settings.seed, 11u);

    // Lowering only the maximum below the minimum gives a fixed latency, not an error.
    settings.Apply({.loadLatencyMaxSeconds = 0.1});
    // The minimum follows the maximum down to 0.1. In a file the same conflict is refused, as the
    // case with min 2 and max 1 shows.
    EXPECT_DOUBLE_EQ(settings.loadLatencyMinSeconds, 0.1);
    EXPECT_DOUBLE_EQ(settings.loadLatencyMaxSeconds, 0.1);

    try {
        settings.Apply({.fillRate = 2.0});
        // FAIL returns from the test, so the check after the block is reached only when the
        // exception was thrown.
        FAIL() << "a fill rate of 2 was accepted";
    } catch (const ServiceConfigError& error) {
        EXPECT_NE(std::string(error.what()).find("override: field 'fillRate'"), std::string::npos)
            << error.what();
    }
    EXPECT_DOUBLE_EQ(settings.fillRate, 0.0);  // a refused override changes nothing
}

}  // namespace
}  // namespace Platform
