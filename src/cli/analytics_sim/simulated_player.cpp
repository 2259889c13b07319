/*
 * Makes up one player's event history. Simulate draws a skill, a loyalty and an install day, then
 * walks the remaining days; each day played holds one run of levels, whose events Recorder appends
 * to the Install being built. Level, attempts, interstitial count and frustration carry over
 * between days. The draws share the caller's generator, so adding, dropping or moving one changes
 * this player and those simulated after it.
 */
#include "cli/analytics_sim/simulated_player.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/services/analytics_record.h"

namespace {

using Platform::AnalyticsParameters;

std::string MakeInstallId(std::mt19937_64& random) {
    constexpr const char* HEX = "0123456789abcdef";
    std::uint64_t halves[2] = {random(), random()};
    // Sets the two fixed fields of a version 4 UUID: the 13th hex digit becomes 4, the 17th one of
    // 8, 9, a or b.
    halves[0] = (halves[0] & ~0xf000ULL) | 0x4000ULL;
    halves[1] = (halves[1] & ~(0xcULL << 60)) | (0x8ULL << 60);
    std::string text;
    for (int part = 0; part < 2; ++part) {
        for (int shift = 60; shift >= 0; shift -= 4) {
            text += HEX[(halves[part] >> shift) & 0xf];
        }
    }
    // The ascending positions allow for the hyphens already inserted; 32 digits become 36
    // characters grouped 8-4-4-4-12.
    for (std::size_t at : {8u, 13u, 18u, 23u}) {
        text.insert(at, 1, '-');
    }
    return text;
}

class Recorder {
public:
    explicit Recorder(SimulatedPlayer::Install& install) : _install(install) {}

    void Event(double unixSeconds, const std::string& name, const AnalyticsParameters& parameters = {}) {
        const auto instant = Platform::Clock::TimePoint(
            std::chrono::milliseconds(static_cast<std::int64_t>(unixSeconds * 1000.0)));
        _install.events.push_back({static_cast<std::int64_t>(_install.events.size() + 1),
                                   Platform::AnalyticsRecord::FormatTime(instant), name,
                                   Platform::AnalyticsRecord::FormatParameters(parameters)});
    }

private:
    SimulatedPlayer::Install& _install;
};

}  // namespace

// Level 1 gives 1.06. Level 7 is a wall with 1.42 * 2.2 = 3.124, harder than level 8 at 1.48.
double SimulatedPlayer::Difficulty(int level) {
    double difficulty = 1.0 + 0.06 * level;
    for (int wall : {7, 14, 22}) {
        if (level == wall) {
            difficulty *= 2.2;
        }
    }
    return difficulty;
}

SimulatedPlayer::Install SimulatedPlayer::Simulate(const Settings& settings, std::mt19937_64& random) {
    Install install;
    install.installId = MakeInstallId(random);
    Recorder record(install);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::lognormal_distribution<double> skillOf(0.0, 0.35);
    const double skill = skillOf(random);
    // How likely the player is to come back on a given day, fading with the days since install.
    const double loyalty = 0.25 + 0.6 * unit(random);
    const int installDay = static_cast<int>(unit(random) * settings.days);

    int level = 1;
    int lastLevelTries = 0;
    int interstitials = 0;
    int frustration = 0;
    bool quit = false;
    for (int day = installDay; day < settings.days && !quit; ++day) {
        const int sinceInstall = day - installDay;
        // The install day skips this draw and is played in any case. With a loyalty of 0.5, the
        // chance on day 9 is 0.5 * exp(-1), about 0.18.
        if (sinceInstall > 0 && unit(random) > loyalty * std::exp(-sinceInstall / 9.0)) {
            continue;
        }
        double now =
            static_cast<double>(settings.firstDay) + day * 86'400.0 + (8.0 + unit(random) * 13.0) * 3600.0;
        const std::string retentionDay = std::to_string(sinceInstall);
        if (sinceInstall == 0) {
            record.Event(now, "Groupid_" + std::to_string(1 + static_cast<int>(unit(random) * 4)));
        }
        record.Event(now + 1.0, "Retentionsd_" + retentionDay + "_day");
        now += 5.0 + unit(random) * 10.0;
        // One run: the level the player is on starts, then levels follow each other until the player
        // stalls or puts the phone down.
        lastLevelTries = std::min(lastLevelTries + 1, 1000);
        record.Event(
            now, "Level_start",
            {{"level_num", level}, {"mode", std::string("level_general")}, {"attempt", lastLevelTries}});
        const double runStart = now;
        while (true) {
            // Difficulty equal to skill gives the top chance of 0.97. With skill 1, level 7 gives
            // 0.97 - 0.28 * 2.124, about 0.38; the floor of 0.05 keeps every level winnable.
            const double chance = std::clamp(0.97 - 0.28 * (Difficulty(level) / skill - 1.0), 0.05, 0.97);
            std::lognormal_distribution<double> duration(std::log(40.0 * Difficulty(level) / skill), 0.5);
            const double spent = duration(random);
            if (unit(random) > chance) {
                // Stalled: the run ends on this level; more likely to give up after each stall.
                ++frustration;
                // The chance to quit is 0.08 after a first stall and 0.24 at a frustration of 3;
                // finishing a level takes one point off again.
                quit = unit(random) < 0.08 * frustration;
                break;
            }
            now += spent;
            lastLevelTries = 0;
            // The time counts from the start of the run, not of the level, so it includes earlier
            // levels, pauses and interstitials.
            record.Event(now, "Level_finish",
                         {{"level_num", level}, {"time", static_cast<float>(now - runStart)}});
            if (unit(random) < 0.55) {
                ++interstitials;
                record.Event(now + 2.0, "Interstitial_show",
                             {{"count", interstitials},
                              {"placement", std::string("Interstitial_after_result")},
                              {"no_ads_fail", 0},
                              {"no_inet_fail", 0},
                              {"latency", static_cast<float>(0.5 + unit(random))}});
                now += 30.0;
            }
            now += 4.0;
            if (level == settings.levels) {
                quit = true;  // finished the game
                break;
            }
            ++level;
            frustration = std::max(0, frustration - 1);
            if (unit(random) < 0.18) {
                break;  // the session ends on a high
            }
        }
    }
    return install;
}
