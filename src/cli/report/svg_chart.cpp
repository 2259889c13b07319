/*
 * Draws a ChartSpec with PLplot and returns the SVG element as text. Bars and Lines differ only in
 * the callback they pass to Render, which does the rest: it sets up the page, draws grid, axes and
 * labels, runs the callback, adds the legend and reads the file back. Callback and frame share one
 * coordinate system, in which category i covers i to i + 1 across and values start at 0. They also
 * share colour slot 2, which is redefined for each series just before use.
 */
#include "cli/report/svg_chart.h"

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "cli/report/plplot_library.h"

namespace {

constexpr int WIDTH = 760;
constexpr int HEIGHT = 340;

struct Rgb {
    unsigned red = 0;
    unsigned green = 0;
    unsigned blue = 0;
};

// "#4c78a8" gives 76, 120, 168. Text of another length or without the '#' gives black.
Rgb ParseColour(const std::string& hex) {
    Rgb colour;
    if (hex.size() == 7 && hex[0] == '#') {
        std::sscanf(hex.c_str() + 1, "%2x%2x%2x", &colour.red, &colour.green, &colour.blue);
    }
    return colour;
}

// The top of the value axis: the largest finite value plus a tenth as headroom, so 50 gives 55.
// With no value above zero it is 1, since the plot window needs a height.
double Highest(const ChartSpec& spec) {
    double highest = 0.0;
    for (const ChartSeries& series : spec.series) {
        for (double value : series.values) {
            if (std::isfinite(value)) {
                highest = std::max(highest, value);
            }
        }
    }
    return highest > 0.0 ? highest * 1.1 : 1.0;
}

// Draws into a temporary SVG file with PLplot and returns the file's text, without its XML prologue.
template <typename Draw>
std::string Render(const ChartSpec& spec, Draw draw) {
    char name[] = "/tmp/pantrylab-chart-XXXXXX";
    const int descriptor = mkstemp(name);
    if (descriptor < 0) {
        throw std::runtime_error("report: cannot make a temporary file for a chart");
    }
    // Only the unique name is needed, because PLplot opens the file itself by that name.
    close(descriptor);
    const PlplotLibrary& pl = PlplotLibrary::Get();
    // Device, file name, page size and background have to be set before init, which opens the
    // output with them.
    pl.sdev("svg");
    pl.sfnam(name);
    pl.spage(0.0, 0.0, WIDTH, HEIGHT, 0, 0);
    pl.scolbg(255, 255, 255);
    pl.scol0(1, 40, 40, 40);      // axes and labels
    pl.scol0(15, 200, 200, 200);  // grid
    pl.init();
    pl.fontld(1);
    pl.schr(0.0, 0.8);
    pl.adv(0);
    pl.vpor(0.09, 0.97, 0.22, 0.88);
    // At least 1, so that a chart without categories still has a window of some width.
    const double count = static_cast<double>(std::max<std::size_t>(spec.categories.size(), 1));
    pl.wind(0.0, count, 0.0, Highest(spec));
    // The grid goes first so that the axes and the data are drawn over it. The x axis gets no
    // numbers of its own, as the category labels take their place.
    pl.col0(15);
    pl.box("", 0.0, 0, "g", 0.0, 0);
    pl.col0(1);
    pl.box("bc", 0.0, 0, "bcnstv", 0.0, 0);
    // Category labels under the axis, thinned out when there are many.
    std::size_t longest = 1;
    for (const std::string& label : spec.categories) {
        longest = std::max(longest, label.size());
    }
    constexpr std::size_t CHARACTERS_ACROSS = 110;
    // Rounds up the share of the line that all labels would need, with two characters between
    // them. For 60 labels of 2 characters that is 240 of 110, so the step is 3 and every third
    // label is drawn.
    const std::size_t step = std::max<std::size_t>(
        1, (spec.categories.size() * (longest + 2) + CHARACTERS_ACROSS - 1) / CHARACTERS_ACROSS);
    for (std::size_t i = 0; i < spec.categories.size(); i += step) {
        // mtex takes its position as a fraction of the plot's width, so the middle of category i
        // is divided by the count: the first of four sits at 0.125.
        pl.mtex("b", 1.2, (static_cast<double>(i) + 0.5) / count, 0.5, spec.categories[i].c_str());
    }
    pl.lab(spec.xLabel.c_str(), spec.yLabel.c_str(), "");
    draw();
    // The legend: a swatch and the name of each series, above the plot.
    double x = 0.45;
    for (std::size_t s = 0; s < spec.series.size(); ++s) {
        const Rgb colour = ParseColour(spec.series[s].colour);
        pl.scol0(2, static_cast<int>(colour.red), static_cast<int>(colour.green),
                static_cast<int>(colour.blue));
        pl.col0(2);
        pl.mtex("t", 0.8, x, 0.0, "#(851)");
        pl.col0(1);
        pl.mtex("t", 0.8, x + 0.02, 0.0, spec.series[s].name.c_str());
        // Moves on by the length of the name, as an estimate of its drawn width: "started" takes
        // 0.114, so the next swatch starts at 0.564.
        x += 0.03 + 0.012 * static_cast<double>(spec.series[s].name.size());
    }
    // Ending the plot completes the file, so this must come before reading it.
    pl.end();
    std::ifstream in(name);
    std::stringstream text;
    text << in.rdbuf();
    std::filesystem::remove(name);
    std::string svg = text.str();
    // An SVG placed inside HTML must not bring its XML prologue. A file that is empty or was never
    // written ends up here as well, because no tag is found.
    const std::size_t start = svg.find("<svg");
    if (start == std::string::npos) {
        throw std::runtime_error("report: PLplot drew no SVG for \"" + spec.title + "\"");
    }
    return svg.substr(start);
}

}  // namespace

std::string SvgChart::Bars(const ChartSpec& spec) {
    return Render(spec, [&spec] {
        const PlplotLibrary& pl = PlplotLibrary::Get();
        const double groupWidth = 0.8;
        const double barWidth =
            groupWidth / static_cast<double>(std::max<std::size_t>(spec.series.size(), 1));
        for (std::size_t s = 0; s < spec.series.size(); ++s) {
            const Rgb colour = ParseColour(spec.series[s].colour);
            pl.scol0(2, static_cast<int>(colour.red), static_cast<int>(colour.green),
                    static_cast<int>(colour.blue));
            pl.col0(2);
            const std::vector<double>& values = spec.series[s].values;
            for (std::size_t i = 0; i < values.size() && i < spec.categories.size(); ++i) {
                if (!std::isfinite(values[i])) {
                    continue;
                }
                // A group fills the middle 0.8 of its category, with 0.1 free on each side. With
                // two series each bar is 0.4 wide, so the second bar of category 3 runs from 3.5
                // to 3.9.
                const double left = static_cast<double>(i) + 0.1 + barWidth * static_cast<double>(s);
                double xs[4] = {left, left, left + barWidth, left + barWidth};
                double ys[4] = {0.0, values[i], values[i], 0.0};
                pl.fill(4, xs, ys);
            }
        }
    });
}

std::string SvgChart::Lines(const ChartSpec& spec) {
    return Render(spec, [&spec] {
        const PlplotLibrary& pl = PlplotLibrary::Get();
        for (std::size_t s = 0; s < spec.series.size(); ++s) {
            const Rgb colour = ParseColour(spec.series[s].colour);
            pl.scol0(2, static_cast<int>(colour.red), static_cast<int>(colour.green),
                    static_cast<int>(colour.blue));
            pl.col0(2);
            pl.width(2.0);
            std::vector<double> xs;
            std::vector<double> ys;
            const std::vector<double>& values = spec.series[s].values;
            // Draws the points gathered so far as one unbroken run and starts a new one. The
            // values 3, NaN, 5, 6 give a lone point at 0.5 and a line from 2.5 to 3.5; the markers
            // are what make the lone point visible.
            const auto flush = [&] {
                if (!xs.empty()) {
                    pl.line(static_cast<int>(xs.size()), xs.data(), ys.data());
                    pl.poin(static_cast<int>(xs.size()), xs.data(), ys.data(), 17);
                }
                xs.clear();
                ys.clear();
            };
            for (std::size_t i = 0; i < values.size() && i < spec.categories.size(); ++i) {
                if (!std::isfinite(values[i])) {
                    flush();  // a gap where there is no value
                    continue;
                }
                xs.push_back(static_cast<double>(i) + 0.5);
                ys.push_back(values[i]);
            }
            // The last run has no gap after it to trigger its drawing.
            flush();
            // Back to the normal pen, or the legend and the next series would inherit the thick
            // one.
            pl.width(1.0);
        }
    });
}
