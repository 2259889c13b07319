#pragma once

#include <string>
#include <vector>

// Charts of the designers' report, drawn by PLplot's SVG driver and returned as SVG text to be put
// into an HTML page as it is. Not thread-safe (PLplot keeps its state in the process).
struct ChartSeries {
    std::string name;
    std::vector<double> values;
    // "#rrggbb".
    std::string colour;
};

struct ChartSpec {
    // Names the chart in errors; the page shows it as the heading.
    std::string title;
    std::string xLabel;
    std::string yLabel;
    // One label per category (a bar group or a point of each line).
    std::vector<std::string> categories;
    std::vector<ChartSeries> series;
};

class SvgChart {
public:
    SvgChart() = delete;

    // Grouped bars, one group per category, a bar per series.
    static std::string Bars(const ChartSpec& spec);
    // One line with points per series, over the categories.
    static std::string Lines(const ChartSpec& spec);
};
