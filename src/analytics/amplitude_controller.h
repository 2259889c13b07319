#pragma once

#include <string_view>

#include "platform/services/analytics_parameters.h"

namespace Game::Analytics {

// The hook for a second analytics back end. The analytics controller hands it events, revenue and
// user properties when it is attached; no such back end is part of this game, so every operation does
// nothing.
class AmplitudeController {
public:
    // Preference key reserved for the back end's availability switch; nothing reads it.
    static constexpr std::string_view AMPLITUDE_AVAILABLE_KEY = "amplitude_available_key";

    void Initialize() {}
    void LogRevenue(std::string_view /*key*/, double /*value*/) {}
    void LogEvent(std::string_view /*key*/, const Platform::AnalyticsParameters& /*parameters*/) {}
    void LogEvent(std::string_view /*key*/) {}
    void SetUserProperty(std::string_view /*key*/, bool /*value*/) {}
    void SetUserProperty(std::string_view /*key*/, std::string_view /*value*/) {}
    void SetUserProperty(std::string_view /*key*/, int /*value*/) {}
    void SetUserProperty(std::string_view /*key*/, double /*value*/) {}
};

}  // namespace Game::Analytics
