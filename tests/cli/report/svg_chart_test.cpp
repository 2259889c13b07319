/*
 * Draws one small spec as bars and as lines, and checks that each text opens with the svg element
 * and holds both series colours in upper-case hex, though the spec gives them in lower case.
 */
#include "cli/report/svg_chart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

TEST(SvgChartTest, BarsAndLinesComeOutAsSvgInTheColoursOfTheirSeries) {
    ChartSpec spec;
    spec.title = "Levels finished";
    spec.xLabel = "day";
    spec.yLabel = "players";
    spec.categories = {"Mon", "Tue", "Wed"};
    // The NAN makes both charts deal with a day that has no number.
    spec.series = {ChartSeries{"finished", {4.0, NAN, 9.0}, "#d9822b"},
                   ChartSeries{"started", {6.0, 7.0, 12.0}, "#3a7bd5"}};
    for (const std::string& svg : {SvgChart::Bars(spec), SvgChart::Lines(spec)}) {
        EXPECT_EQ(svg.rfind("<svg", 0), 0u) << "the page takes the chart without its XML prologue";
        EXPECT_NE(svg.find("#D9822B"), std::string::npos);
        EXPECT_NE(svg.find("#3A7BD5"), std::string::npos);
    }
}

}  // namespace
