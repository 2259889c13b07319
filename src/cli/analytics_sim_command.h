#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>

struct AnalyticsSimSettings {
    std::size_t installs = 1000;
    int days = 30;
    std::string clickHouseUrl;
    std::string table = "pantrylab.events";
    std::uint64_t seed = 1;
    // Rows in one INSERT; several installations share a batch.
    std::size_t batchRows = 20'000;
    int threads = 4;
};

// `pantrylab analytics-sim`: makes the events of `installs` synthetic players over `days` days and
// sends them to ClickHouse through the game's batch builder and uploader, then prints the figures
// (events, seconds, events a second) on `out`. Returns 0, or 1 with the reason on `err`.
int RunAnalyticsSimCommand(const AnalyticsSimSettings& settings, std::ostream& out, std::ostream& err);
