/*
 * Turns the collected figures into HTML text, one section per question. Each section builder works
 * out a one-sentence reading, fills a ChartSpec from the same figures, has SvgChart draw it and
 * wraps the result with Section. Html puts the header first and then appends the sections in page
 * order. Missing figures travel as NaN: the readings skip them or print a dash, and the charts
 * leave them out. Nothing is caught here, so a chart that fails to draw abandons the whole page.
 */
#include "cli/report/report_page.h"

#include <cmath>
#include <cstdio>

#include "cli/report/svg_chart.h"

namespace {

constexpr const char* BLUE = "#4c78a8";
constexpr const char* ORANGE = "#f58518";
constexpr const char* RED = "#e45756";
constexpr const char* GREEN = "#54a24b";

// Works one character at a time on the input alone, so the '&' of an entity just added is not
// escaped again: "a<b" becomes "a&lt;b". Single quotes pass through, so an attribute holding the
// result must use double quotes.
std::string Escape(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

// A number with a fixed count of decimals, or a dash for NaN and infinity, so that "nan" does not
// show up on the page. snprintf cuts off what would not fit in the buffer.
std::string Fixed(double value, int decimals) {
    if (!std::isfinite(value)) {
        return "–";
    }
    char text[64] = {};
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Takes a share from 0 to 1, not a percentage: 0.256 gives "26 %". A share that is not finite
// gives the dash followed by the sign.
std::string Percent(double share) {
    return Fixed(share * 100.0, 0) + " %";
}

// Title and reading are plain text and are escaped here. `svg` and `extra` go in as markup, so
// whoever builds them must escape any text inside them first.
std::string Section(const std::string& title, const std::string& reading, const std::string& svg,
                    const std::string& extra = "") {
    return "<section><h2>" + Escape(title) + "</h2><p class=\"reading\">" + Escape(reading) + "</p>" + svg +
           extra + "</section>\n";
}

// Labels come out in the order of `levels`, as the values from Column do; the charts pair the two
// by index.
std::vector<std::string> LevelLabels(const std::vector<DesignersReport::Level>& levels) {
    std::vector<std::string> labels;
    for (const DesignersReport::Level& level : levels) {
        labels.push_back(std::to_string(level.number));
    }
    return labels;
}

// One value per level with none dropped, NaN included. Leaving a level out would shift the later
// values under the wrong labels.
template <typename Field>
std::vector<double> Column(const std::vector<DesignersReport::Level>& levels, Field field) {
    std::vector<double> values;
    for (const DesignersReport::Level& level : levels) {
        values.push_back(field(level));
    }
    return values;
}

// The level with the highest value of `field` (ties go to the highest `tieBreak`), or nullptr when
// none has one.
template <typename Field, typename TieBreak>
const DesignersReport::Level* Highest(const std::vector<DesignersReport::Level>& levels, Field field,
                                      TieBreak tieBreak) {
    const DesignersReport::Level* best = nullptr;
    for (const DesignersReport::Level& level : levels) {
        // A NaN must not become `best`: comparisons with it are false, so no later level could
        // replace it.
        if (!std::isfinite(field(level))) {
            continue;
        }
        if (best == nullptr || field(level) > field(*best) ||
            (field(level) == field(*best) && tieBreak(level) > tieBreak(*best))) {
            best = &level;
        }
    }
    return best;
}

// The percentage compares two different levels: the finishers of the furthest finished level
// against the starters of the first one in the list. With 200 players starting level 1 and 30
// finishing level 12, the reading says 15 %.
std::string Funnel(const DesignersReport& report) {
    const auto& levels = report.levels;
    std::string reading = "No level events yet.";
    if (!levels.empty()) {
        const DesignersReport::Level& first = levels.front();
        // A level nobody finished scores 0 and any other scores its number, so the furthest
        // finished level wins. These scores are finite, so a list that is not empty always yields
        // a level and the pointer can be dereferenced. When no level was finished, all tie at 0
        // and the first one stays, with 0 finishers.
        const DesignersReport::Level& last = *Highest(
            levels, [](const auto& l) { return l.finished > 0 ? l.number : 0.0; },
            [](const auto&) { return 0; });
        reading = Fixed(first.started, 0) + " players reached level " + std::to_string(first.number) + "; " +
                  Fixed(last.finished, 0) + " finished level " + std::to_string(last.number) + " (" +
                  Percent(first.started > 0 ? last.finished / first.started : 0.0) + ").";
    }
    const ChartSpec spec{"Level funnel",
                         "level",
                         "players",
                         LevelLabels(levels),
                         {{"started", Column(levels, [](const auto& l) { return l.started; }), BLUE},
                          {"finished", Column(levels, [](const auto& l) { return l.finished; }), ORANGE}}};
    return Section("Level funnel: players who started and finished each level", reading,
                   SvgChart::Bars(spec));
}

// Shared by the time and the attempts sections; the member pointers choose which pair of Level
// fields is read. The hardest level is the one with the highest median, and the higher 90th
// percentile settles equal medians. Levels nobody finished have a NaN median and cannot win.
std::string Spread(const DesignersReport& report, const std::string& title, const std::string& unit,
                   double DesignersReport::Level::*median, double DesignersReport::Level::*p90) {
    const auto& levels = report.levels;
    const DesignersReport::Level* hardest = Highest(
        levels, [&](const auto& l) { return l.*median; }, [&](const auto& l) { return l.*p90; });
    const std::string reading =
        hardest == nullptr ? "Nobody has finished a level yet."
                           : "Level " + std::to_string(hardest->number) + " takes the most: median " +
                                 Fixed(hardest->*median, 1) + " " + unit + ", 90th percentile " +
                                 Fixed(hardest->*p90, 1) + " " + unit + ".";
    const ChartSpec spec{title,
                         "level",
                         unit,
                         LevelLabels(levels),
                         {{"median", Column(levels, [&](const auto& l) { return l.*median; }), BLUE},
                          {"90th percentile", Column(levels, [&](const auto& l) { return l.*p90; }), RED}}};
    return Section(title, reading, SvgChart::Lines(spec));
}

std::string Retention(const DesignersReport& report) {
    std::vector<std::string> days;
    std::vector<double> day1;
    std::vector<double> day7;
    // Day 1 and day 7 keep separate totals because a recent cohort may have reached its day 1 but
    // not its day 7.
    double installs1 = 0, kept1 = 0, installs7 = 0, kept7 = 0;
    for (const DesignersReport::Cohort& cohort : report.cohorts) {
        // Cuts the year and its dash from YYYY-MM-DD, leaving MM-DD to save room on the axis. A
        // string shorter than five characters would make substr throw.
        days.push_back(cohort.firstDay.substr(5));
        // NaN times 100 is still NaN, so a day not yet known stays a gap in the line instead of
        // dropping to zero.
        day1.push_back(cohort.day1 * 100.0);
        day7.push_back(cohort.day7 * 100.0);
        // Cohorts are weighted by size instead of averaging their shares. With 100 installs at
        // 0.40 and 300 at 0.20, the result is (40 + 60) / 400 = 25 %, where a plain average would
        // say 30 %. A cohort too young to tell is left out of both sums, so it does not pull the
        // figure down.
        if (std::isfinite(cohort.day1)) {
            installs1 += cohort.installs;
            kept1 += cohort.day1 * cohort.installs;
        }
        if (std::isfinite(cohort.day7)) {
            installs7 += cohort.installs;
            kept7 += cohort.day7 * cohort.installs;
        }
    }
    const std::string reading =
        "Day-1 retention " + (installs1 > 0 ? Percent(kept1 / installs1) : std::string("not yet known")) +
        ", day-7 " + (installs7 > 0 ? Percent(kept7 / installs7) : std::string("not yet known")) +
        ", over the cohorts old enough to tell.";
    const ChartSpec spec{"Retention",
                         "first-run day (UTC)",
                         "% of the cohort",
                         days,
                         {{"day 1", day1, BLUE}, {"day 7", day7, GREEN}}};
    return Section("Day-1 and day-7 retention by first-run day", reading, SvgChart::Lines(spec));
}

std::string Interstitials(const DesignersReport& report) {
    const auto& levels = report.levels;
    // The negated number makes the lowest level win a tie.
    const DesignersReport::Level* most = Highest(
        levels, [](const auto& l) { return l.interstitials; }, [](const auto& l) { return -l.number; });
    // A maximum of zero means no level had one, so it reads the same as an empty list. The rate is
    // per player who reached the level and can exceed 1: 150 shown to 60 players gives 2.50.
    const std::string reading =
        most == nullptr || most->interstitials <= 0
            ? "No interstitial has been shown yet."
            : "Level " + std::to_string(most->number) +
                  " shows the most interstitials: " + Fixed(most->interstitials, 0) + " (" +
                  Fixed(most->started > 0 ? most->interstitials / most->started : 0.0, 2) + " a player).";
    const ChartSpec spec{"Interstitials",
                         "level",
                         "interstitials shown",
                         LevelLabels(levels),
                         {{"shown", Column(levels, [](const auto& l) { return l.interstitials; }), ORANGE}}};
    return Section("Interstitials shown per level", reading, SvgChart::Bars(spec));
}

// Levels are ranked by the number of players who stop, but the bars show the share, so the bars
// need not fall from left to right. A level that loses 100 of 1000 players comes before one that
// loses 50 of 100, though its bar is 10 % against 50 %.
std::string StopLevels(const DesignersReport& report) {
    const std::vector<DesignersReport::Level> stops = report.StopLevels(5);
    std::string reading = "Nobody has stopped yet.";
    std::vector<std::string> labels;
    std::vector<double> shares;
    std::string table = "<table><tr><th>level</th><th>reached</th><th>stopped there</th><th>share</th></tr>";
    for (const DesignersReport::Level& level : stops) {
        const double share = level.started > 0 ? level.Stopped() / level.started : 0.0;
        labels.push_back("level " + std::to_string(level.number));
        shares.push_back(share * 100.0);
        table += "<tr><td>" + std::to_string(level.number) + "</td><td>" + Fixed(level.started, 0) +
                 "</td><td>" + Fixed(level.Stopped(), 0) + "</td><td>" + Percent(share) + "</td></tr>";
    }
    table += "</table>";
    // The list has the most stops first, so the front level alone decides whether anyone stopped.
    // More than zero stops means `started` exceeds `finished`, which keeps the divisor above zero
    // for counts that are not negative.
    if (!stops.empty() && stops.front().Stopped() > 0) {
        reading = "Level " + std::to_string(stops.front().number) + ": " +
                  Percent(stops.front().Stopped() / stops.front().started) + " of its players stop here.";
    }
    const ChartSpec spec{"Where players stop",
                         "",
                         "% of the level's players who stop there",
                         labels,
                         {{"stop here", shares, RED}}};
    return Section("The five levels where most players stop", reading, SvgChart::Bars(spec), table);
}

constexpr const char* STYLE =
    "body{font-family:sans-serif;margin:2em auto;max-width:1040px;color:#222;background:#fafafa}"
    "h1{margin-bottom:0.2em}.summary{color:#555;margin-top:0}section{background:#fff;border:1px solid #ddd;"
    "border-radius:6px;padding:0.5em 1.2em 1em;margin:1.2em 0}h2{font-size:1.15em;margin:0.6em 0 0.2em}"
    ".reading{font-size:1.05em;font-weight:bold;color:#333;margin:0.2em 0 0.6em}svg{width:100%;height:auto}"
    "table{border-collapse:collapse;margin-top:0.6em}td,th{border:1px solid #ddd;padding:0.2em 0.8em;"
    "text-align:right}";

}  // namespace

// The source is escaped because it is free text from the caller. The date range appears only when
// there is a first day.
std::string ReportPage::Html(const DesignersReport& report, const std::string& source) {
    std::string html =
        "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Pantry Lab: "
        "where players get stuck</title><style>";
    html += STYLE;
    html += "</style></head><body>\n<h1>Pantry Lab: where players get stuck</h1>\n<p class=\"summary\">";
    html += Fixed(report.installs, 0) + " installations, " + Fixed(report.events, 0) + " events";
    if (!report.firstDay.empty()) {
        html += ", " + Escape(report.firstDay) + " to " + Escape(report.lastDay) + " (UTC)";
    }
    html += "; from " + Escape(source) + ". Every event is counted once, however often it was sent.</p>\n";
    html += Funnel(report);
    html += Spread(report, "Time to finish each level", "s", &DesignersReport::Level::medianSeconds,
                   &DesignersReport::Level::p90Seconds);
    html += Spread(report, "Attempts (runs) to finish each level", "attempts",
                   &DesignersReport::Level::medianAttempts, &DesignersReport::Level::p90Attempts);
    html += Retention(report);
    html += Interstitials(report);
    html += StopLevels(report);
    html += "</body></html>\n";
    return html;
}
