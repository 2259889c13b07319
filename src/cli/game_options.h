#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/math/vector.h"
#include "platform/services/ad_network/simulated_ad_network_settings.h"

// What the command line chose for a run of the game.
struct GameOptions {
    bool headless = false;
    std::optional<std::int64_t> frames;
    // Quit once the level's scene has been drawn in this many frames (the first one is logged).
    std::optional<std::int64_t> quitAfterMainSceneFrames;
    std::optional<std::string> screenshot;
    // Keep every drawn frame, so that screenshots can be saved after it (implied by `screenshot`).
    bool keepLastFrame = false;
    std::filesystem::path dataDir;
    std::filesystem::path contentDir;
    std::string window = "540x960";
    std::optional<std::uint32_t> seed;
    // Replace the addresses of services.json.
    std::optional<std::string> remoteSettingsUrl;
    std::optional<std::string> analyticsUrl;
    // Upload analytics to a ClickHouse server's HTTP interface instead, into this table.
    std::optional<std::string> analyticsClickHouseUrl;
    std::optional<std::string> analyticsClickHouseTable;
    // Testers' overrides of the simulated ad network.
    Platform::SimulatedAdNetworkOverrides adNetwork;
};

// "540x960" → (540, 960); nothing for anything else (or for a side under 64 or over 16384 pixels).
std::optional<Platform::Vector2Int> ParseWindowSize(const std::string& text);
