#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/network_reachability.h"

namespace Platform {

// Testers' overrides of the settings file, from the command line; unset fields keep the file's value.
struct SimulatedAdNetworkOverrides {
    std::optional<double> fillRate{};
    std::optional<double> loadLatencyMinSeconds{};
    std::optional<double> loadLatencyMaxSeconds{};
    std::optional<NetworkReachabilityMode> reachability{};
    std::optional<std::uint32_t> seed{};
};

// How the simulated ad network behaves: content/ads/simulated_network.json, then the overrides.
struct SimulatedAdNetworkSettings {
    static constexpr std::string_view FILE_PATH = "ads/simulated_network.json";

    struct AdUnit {
        std::string name;
        // Revenue reported with each impression; absent: the impression carries none.
        std::optional<double> revenue;
    };

    // The key the application initialises the network with.
    std::string appKey = "pantrylab-simulated";
    // The ad network named in impressions.
    std::string networkName = "Simulated";
    // Every load takes a uniform random time in [min, max] seconds of real time.
    double loadLatencyMinSeconds = 0.5;
    double loadLatencyMaxSeconds = 1.5;
    // Share of loads that bring an ad (0 to 1); the others fail with "no fill".
    double fillRate = 0.9;
    NetworkReachabilityMode reachability = NetworkReachabilityMode::System;
    // After a failed rewarded load the network tries again this many seconds later.
    double rewardedReloadDelaySeconds = 30.0;
    // An interstitial can be closed after this many seconds.
    double interstitialClosableAfterSeconds = 5.0;
    // A rewarded video grants its reward after this many seconds; it can be closed at any time.
    double rewardedRewardAfterSeconds = 15.0;
    AdUnit interstitial{"interstitial", 0.012};
    AdUnit rewarded{"rewarded_video", 0.025};
    AdUnit banner{"banner", 0.0008};
    // Seed of the fill decisions and latencies; absent: a different sequence every run.
    std::optional<std::uint32_t> seed;

    // Reads the settings file. A missing file gives the defaults with one warning line; a file that is
    // not JSON, has an unknown field or a value out of range throws ServiceConfigError naming the file
    // and the field.
    static SimulatedAdNetworkSettings Load(const std::filesystem::path& file);
    // The same, naming the file `name` in errors.
    static SimulatedAdNetworkSettings Load(const std::filesystem::path& file, const std::string& name);
    // The same for a file's text; `name` names it in errors.
    static SimulatedAdNetworkSettings Parse(std::string text, const std::string& name);
    // Reads the content folder's settings file (FILE_PATH inside it), named by that path in errors.
    static SimulatedAdNetworkSettings LoadFromContent(const std::filesystem::path& contentDir);

    // Applies the set overrides; throws ServiceConfigError naming the override when the result is out
    // of range.
    void Apply(const SimulatedAdNetworkOverrides& overrides);

    // Throws ServiceConfigError, prefixed with `source`, for the first value out of range.
    void Validate(std::string_view source) const;
};

}  // namespace Platform
