#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/services/analytics_queue.h"

// One synthetic installation's analytics events, in the game's own vocabulary and record form: a
// player who installs on some day, plays sessions on later days less and less often, stalls on hard
// levels, retries them in later runs (each run starts with "Level_start" and its attempt), sees
// interstitials after results, and at some point stops for good.
class SimulatedPlayer {
public:
    struct Settings {
        int days = 30;
        int levels = 30;
        // The first day of the simulated period, as Unix seconds at 00:00 UTC.
        std::int64_t firstDay = 1'798'761'600;  // 2027-01-01
    };

    // The installation's id (a UUID made from `random`) and every event it sends, oldest first, with
    // ids 1, 2, 3, ... as its queue would give them.
    struct Install {
        std::string installId;
        std::vector<Platform::AnalyticsQueue::Event> events;
    };

    static Install Simulate(const Settings& settings, std::mt19937_64& random);

    // How hard a level is: rises slowly, with a few walls where many players stall.
    static double Difficulty(int level);
};
