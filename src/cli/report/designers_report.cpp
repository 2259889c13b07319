#include "cli/report/designers_report.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>
#include <map>

namespace {

constexpr double NONE = std::numeric_limits<double>::quiet_NaN();

std::string Replace(std::string sql, const std::string& table) {
    for (std::size_t at = sql.find("{T}"); at != std::string::npos; at = sql.find("{T}", at)) {
        sql.replace(at, 3, table);
    }
    return sql;
}

// Players who reached and who finished each level (a finish also means the next level was reached),
// and who sent an event of the level itself: a level only ever "reached" is past the last one.
constexpr const char* FUNNEL_SQL =
    "SELECT step.1 AS level, uniqExactIf(install_id, step.2 = 1), uniqExactIf(install_id, step.3 = 1), "
    "uniqExactIf(install_id, step.4 = 1) "
    "FROM (SELECT install_id, arrayJoin(if(event = 'Level_start', [(level_num, 1, 0, 1)], "
    "[(level_num, 0, 1, 1), (toInt32(level_num + 1), 1, 0, 0)])) AS step "
    "FROM {T} WHERE event IN ('Level_start', 'Level_finish') AND level_num > 0) "
    "GROUP BY level ORDER BY level";

// How long each level took: from the installation's level event before its finish (the level's start,
// or the finish of the level before) to the finish. A copy of an event is the same tuple, so
// groupUniqArray keeps each event once.
constexpr const char* TIME_SQL =
    "SELECT step.1 AS level, quantileExact(0.5)(step.2), quantileExact(0.9)(step.2) FROM ("
    "SELECT arrayJoin(arrayFilter(x -> x.1 > 0, arrayMap(i -> if(events[i].3 AND i > 1, "
    "(toInt32(events[i].4), toFloat64(events[i].2 - events[i - 1].2) / 1000), (toInt32(0), toFloat64(0))), "
    "arrayEnumerate(events)))) AS step FROM ("
    "SELECT arraySort(groupUniqArray((seq, time_ms, event = 'Level_finish', level_num))) AS events "
    "FROM {T} WHERE event IN ('Level_start', 'Level_finish') AND level_num > 0 GROUP BY install_id)) "
    "GROUP BY level ORDER BY level";

// Runs a player took to finish a level: the highest "attempt" of its starts, 1 when it was reached
// within a run.
constexpr const char* ATTEMPTS_SQL =
    "SELECT level, quantileExact(0.5)(tries), quantileExact(0.9)(tries) FROM ("
    "SELECT level_num AS level, greatest(1, maxIf(attempt, event = 'Level_start')) AS tries "
    "FROM {T} WHERE event IN ('Level_start', 'Level_finish') AND level_num > 0 "
    "GROUP BY install_id, level_num HAVING countIf(event = 'Level_finish') > 0) "
    "GROUP BY level ORDER BY level";

// Each interstitial belongs to the level of the last level event before it in its installation.
constexpr const char* INTERSTITIALS_SQL =
    "SELECT arrayElement(arrayFilter(e -> e.1 < shown, levels), -1).2 AS level, count() FROM ("
    "SELECT arraySort(groupUniqArrayIf((seq, level_num), event != 'Interstitial_show')) AS levels, "
    "groupUniqArrayIf(seq, event = 'Interstitial_show') AS shows FROM {T} "
    "WHERE event IN ('Level_start', 'Level_finish', 'Interstitial_show') GROUP BY install_id) "
    "ARRAY JOIN shows AS shown GROUP BY level ORDER BY level";

constexpr const char* RETENTION_SQL =
    "SELECT toString(first_day), count(), countIf(has(days, first_day + 1)), countIf(has(days, first_day + "
    "7)) "
    "FROM (SELECT install_id, min(toDate(time)) AS first_day, groupUniqArray(toDate(time)) AS days "
    "FROM {T} GROUP BY install_id) GROUP BY first_day ORDER BY first_day";

constexpr const char* TOTALS_SQL =
    "SELECT uniqExact(install_id), uniqExact(install_id, seq), toString(min(toDate(time))), "
    "toString(max(toDate(time))) FROM {T}";

// A level number of an answer; 0 (no level) for anything that is not one.
int LevelNumber(const nlohmann::json& value) {
    const double number = ClickHouseQuery::Number(value);
    return std::isfinite(number) && number >= 0 && number <= 1'000'000 ? static_cast<int>(number) : 0;
}

}  // namespace

DesignersReport DesignersReport::Collect(const ClickHouseQuery& clickHouse, const std::string& table) {
    using Q = ClickHouseQuery;
    DesignersReport report;
    const auto rows = [&](const char* sql) { return clickHouse.Rows(Replace(sql, table)); };

    const std::vector<Q::Row> totals = rows(TOTALS_SQL);
    if (!totals.empty() && totals[0].size() == 4) {
        report.installs = Q::Number(totals[0].at(0));
        report.events = Q::Number(totals[0].at(1));
        report.firstDay = totals[0].at(2).is_string() ? totals[0].at(2).get<std::string>() : "";
        report.lastDay = totals[0].at(3).is_string() ? totals[0].at(3).get<std::string>() : "";
    }

    std::map<int, Level> levels;
    for (const Q::Row& row : rows(FUNNEL_SQL)) {
        if (Q::Number(row.at(3)) <= 0) {
            continue;
        }
        Level& level = levels[LevelNumber(row.at(0))];
        level.started = Q::Number(row.at(1));
        level.finished = Q::Number(row.at(2));
        level.medianSeconds = level.p90Seconds = level.medianAttempts = level.p90Attempts = NONE;
    }
    for (const Q::Row& row : rows(TIME_SQL)) {
        if (auto it = levels.find(LevelNumber(row.at(0))); it != levels.end()) {
            it->second.medianSeconds = Q::Number(row.at(1));
            it->second.p90Seconds = Q::Number(row.at(2));
        }
    }
    for (const Q::Row& row : rows(ATTEMPTS_SQL)) {
        if (auto it = levels.find(LevelNumber(row.at(0))); it != levels.end()) {
            it->second.medianAttempts = Q::Number(row.at(1));
            it->second.p90Attempts = Q::Number(row.at(2));
        }
    }
    for (const Q::Row& row : rows(INTERSTITIALS_SQL)) {
        if (auto it = levels.find(LevelNumber(row.at(0))); it != levels.end()) {
            it->second.interstitials = Q::Number(row.at(1));
        }
    }
    for (auto& [number, level] : levels) {
        level.number = number;
        report.levels.push_back(level);
    }

    for (const Q::Row& row : rows(RETENTION_SQL)) {
        Cohort cohort;
        cohort.firstDay = row.at(0).is_string() ? row.at(0).get<std::string>() : "";
        cohort.installs = Q::Number(row.at(1));
        // Days are compared as text: YYYY-MM-DD sorts as dates do.
        const auto daysLater = [&](int days) {
            std::tm date{};
            strptime(cohort.firstDay.c_str(), "%Y-%m-%d", &date);
            date.tm_mday += days;
            const std::time_t moved = timegm(&date);
            std::tm utc{};
            gmtime_r(&moved, &utc);
            char text[16] = {};
            std::strftime(text, sizeof text, "%Y-%m-%d", &utc);
            return std::string(text);
        };
        cohort.day1 = daysLater(1) <= report.lastDay ? Q::Number(row.at(2)) / cohort.installs : NONE;
        cohort.day7 = daysLater(7) <= report.lastDay ? Q::Number(row.at(3)) / cohort.installs : NONE;
        report.cohorts.push_back(cohort);
    }
    return report;
}

std::vector<DesignersReport::Level> DesignersReport::StopLevels(std::size_t count) const {
    std::vector<Level> sorted = levels;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Level& a, const Level& b) { return a.Stopped() > b.Stopped(); });
    sorted.resize(std::min(count, sorted.size()));
    return sorted;
}
