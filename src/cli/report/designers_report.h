#pragma once

#include <string>
#include <vector>

#include "cli/report/clickhouse_query.h"

// What a game designer needs to see of the telemetry: where players get stuck. Every figure counts an
// event once however often it was delivered (rows are told apart by install id and sequence id).
struct DesignersReport {
    struct Level {
        int number = 0;
        // Players who reached the level (its start, or the finish of the one before).
        double started = 0;
        double finished = 0;
        // Seconds to finish (from the level event before its finish) and runs it took (attempts); NaN
        // when no one finished it.
        double medianSeconds = 0;
        double p90Seconds = 0;
        double medianAttempts = 0;
        double p90Attempts = 0;
        // Interstitials shown while this was the player's level.
        double interstitials = 0;

        // Players who reached it and did not finish it.
        double Stopped() const { return started - finished; }
    };
    struct Cohort {
        std::string firstDay;  // YYYY-MM-DD, UTC
        double installs = 0;
        // Share of the cohort seen again on day 1 and day 7 after its first day; NaN while that day
        // has not yet come in the data.
        double day1 = 0;
        double day7 = 0;
    };

    double installs = 0;
    double events = 0;
    std::string firstDay;
    std::string lastDay;
    std::vector<Level> levels;
    std::vector<Cohort> cohorts;

    // Runs the report's queries on `table` ("database.table", already checked to be a name).
    static DesignersReport Collect(const ClickHouseQuery& clickHouse, const std::string& table);
    // Up to `count` levels where the most players stop, most first.
    std::vector<Level> StopLevels(std::size_t count) const;
};
