/*
 * Draws the trends page from a fixed table of charts. DrawTrends walks the table from top to
 * bottom, and DrawChart turns limits and samples into levels with ChartLevel, collects them in a
 * Plot through Dot (braille) or Mark (ASCII), then copies the plot to the page and adds the
 * labels. Limits enter the plot before the series, and the ofSeries flags carry that priority. The
 * samples are taken as oldest first, one to an hour column, and there may be at most kHours of
 * them.
 */
#include "instructor/Trends.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "common/PlantLimits.h"
#include "platform/Glyphs.h"

namespace instructor {

using platform::Colour;
using S = session::TrendSample;

// The limits are the plant's own (common/PlantLimits.h): where the tiles first light, the
// meltdown, the primary loop extremely low, the radiation alert's steps. The levels are the
// gauges' percent of a full loop.
constexpr double LoopPercent(float level) { return level * 100.0 / common::kFullLoopLevel; }

// The table is built on the first call and shared by reference afterwards. The readers are lambdas
// without captures, since TrendSeries holds a plain function pointer. DrawTrends gives each entry
// kChartRows rows, so another chart would push the time axis four rows down.
const std::vector<TrendChart>& TrendCharts() {
    static const std::vector<TrendChart> charts = {
        {"Core temp C",
         0,
         1600,
         false,
         {{"core", [](const S& s) { return s.coreTemperature; }, Colour::Yellow, '*'}},
         {{common::kCoreTempTile, "alarm"}, {common::kMeltdownTemp, "meltdown"}}},
        {"Exch/cond C",
         0,
         800,
         false,
         {{"exch", [](const S& s) { return s.exchangerTemperature; }, Colour::LightMagenta, '*'},
          {"cond", [](const S& s) { return s.condenserTemperature; }, Colour::LightCyan, 'o'}},
         {{common::kExchangerTempTile, "exch alarm"}, {common::kCondenserTempTile, "cond alarm"}}},
        {"Output %",
         0,
         120,
         false,
         {{"output", [](const S& s) { return s.output; }, Colour::LightGreen, '*'},
          {"demand", [](const S& s) { return s.demand; }, Colour::White, 'o'}},
         {{common::kOutputTile, "overload"}}},
        {"Levels %",
         0,
         100,
         false,
         {{"primary", [](const S& s) { return s.primaryLevel; }, Colour::LightBlue, '*'},
          {"second", [](const S& s) { return s.secondaryLevel; }, Colour::LightCyan, 'o'}},
         {{LoopPercent(common::kLoopLowTile), "low"}, {LoopPercent(common::kPrimaryExtremelyLow), "extremely low"}}},
        {"Rad. mrad/h",
         0.01,
         1000,
         true,
         {{"radiation", [](const S& s) { return s.radiation; }, Colour::LightRed, '*'}},
         {{common::kRadiationCaution, "caution"}, {common::kRadiationWarning, "warning"}, {common::kRadiationAlarm, "alarm"}}},
    };
    return charts;
}

// On a linear scale of 0 to 1600 with 16 levels, 800 is 0.5 * 15 = 7.5, which rounds to level 8.
// The scale needs its top above its bottom, and a logarithmic one needs a bottom above 0.
std::optional<int> ChartLevel(const TrendChart& chart, double value, int levels) {
    if (!std::isfinite(value)) return std::nullopt;
    double fraction = 0;
    if (chart.logarithmic) {
        // A reading of 0 or less has no logarithm, so it is raised to the bottom of the scale and
        // lands on level 0.
        const double v = std::max(value, chart.bottom);
        // From 0.01 to 1000 is five decades. A value of 1 is two decades up, 2 / 5 = 0.4, which
        // gives level 6 of 16 or level 1 of 4.
        fraction = std::log10(v / chart.bottom) / std::log10(chart.top / chart.bottom);
    } else {
        fraction = (value - chart.bottom) / (chart.top - chart.bottom);
    }
    const double level = std::round(fraction * (levels - 1));
    // Clamped while still a double, because converting a double too large for an int is undefined.
    return static_cast<int>(std::clamp(level, 0.0, static_cast<double>(levels - 1)));
}

namespace {

constexpr int kHours = static_cast<int>(session::kTrendHours);
constexpr uint8_t kLimitAttr = platform::MakeAttr(Colour::Red, Colour::Black);

// The braille dots of one cell, by dot row from the top and dot column.
constexpr std::array<std::array<uint8_t, 2>, 4> kDotBits = {{{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}}};

// One chart's cells while it is drawn: the dots (or the ASCII character) and the colour.
struct Plot {
    std::array<std::array<uint8_t, kHours>, kChartRows> dots{};
    std::array<std::array<char, kHours>, kChartRows> ascii{};
    std::array<std::array<uint8_t, kHours>, kChartRows> attr{};
    // Set once a series has touched the cell; from then on a limit cannot recolour it.
    std::array<std::array<bool, kHours>, kChartRows> ofSeries{};
};

// A dot at `level` (0 the bottom of the chart) in hour column `hour`.
void Dot(Plot& plot, int hour, int level, int dotColumn, uint8_t attr, bool series) {
    // Levels count upwards and rows downwards. Level 5 is cell row 3 - 5 / 4 = 2 and dot row 3 - 5
    // % 4 = 2, so its left dot is bit 0x04. The level must be 0 to kDotsHigh - 1, as ChartLevel
    // gives for kDotsHigh levels.
    const int row = kChartRows - 1 - level / 4;
    const int dotRow = 3 - level % 4;
    const auto r = static_cast<size_t>(row), h = static_cast<size_t>(hour);
    // Dots add up, so one cell can show a limit and both series, but it has a single colour: that
    // of the last series to touch it, or the limit's if none did.
    plot.dots[r][h] |= kDotBits[static_cast<size_t>(dotRow)][static_cast<size_t>(dotColumn)];
    if (series || !plot.ofSeries[r][h]) plot.attr[r][h] = attr;
    plot.ofSeries[r][h] = plot.ofSeries[r][h] || series;
}

// Here a level is a whole cell row, so it must come from ChartLevel with kChartRows levels.
void Mark(Plot& plot, int hour, int level, char c, uint8_t attr, bool series) {
    const auto r = static_cast<size_t>(kChartRows - 1 - level), h = static_cast<size_t>(hour);
    // The limits come first and any series covers them; the first series keeps its cells.
    if (plot.ofSeries[r][h]) return;
    plot.ascii[r][h] = c;
    plot.attr[r][h] = attr;
    plot.ofSeries[r][h] = plot.ofSeries[r][h] || series;
}

// Smaller values pass Figure a larger second argument: 0.01 gets 2, 12.5 gets 1, and 0, 250.5 or
// 1600 get 0.
std::string ScaleFigure(double value) {
    if (value != 0 && std::fabs(value) < 1) return Figure(value, 2);
    if (value != std::floor(value) && std::fabs(value) < 100) return Figure(value, 1);
    return Figure(value, 0);
}

void DrawChart(Page& page, const TrendChart& chart, int top, const std::deque<S>& samples, bool unicode) {
    platform::TextScreen& s = page.grid;
    const int levels = unicode ? kDotsHigh : kChartRows;
    Plot plot;
    // The limits first: a series drawn over a limit takes the cell's colour.
    for (const TrendLimit& limit : chart.limits) {
        // The optional is read without a test, so a limit in the table must be a finite number.
        const int level = *ChartLevel(chart, limit.value, levels);
        for (int h = 0; h < kHours; ++h) {
            if (unicode) {
                Dot(plot, h, level, 0, kLimitAttr, false);
                // Even hours get both dots and odd hours the left one alone, which breaks the line
                // up and tells it from a flat series.
                if (h % 2 == 0) Dot(plot, h, level, 1, kLimitAttr, false);
            } else {
                Mark(plot, h, level, '-', kLimitAttr, false);
            }
        }
    }
    // The newest sample sits in the last column: with 10 samples the first goes to hour column 48
    // - 10 = 38 and the earlier columns stay empty. More than kHours samples would make this
    // negative and index outside the plot.
    const int first = kHours - static_cast<int>(samples.size());
    for (const TrendSeries& series : chart.series) {
        const uint8_t attr = platform::MakeAttr(series.colour, Colour::Black);
        int previous = -1;  // the hour before's level; -1: none
        for (size_t i = 0; i < samples.size(); ++i) {
            const int hour = first + static_cast<int>(i);
            const std::optional<int> level = ChartLevel(chart, series.value(samples[i]), levels);
            if (!level) {
                // A missing reading breaks the line, so the next good hour is not joined across
                // the gap.
                previous = -1;
                continue;
            }
            if (unicode) {
                // The left dots join the hour before to this one; the right dot is the hour.
                const int from = previous >= 0 ? previous : *level;
                // Going from level 3 to level 9 fills left dots 3 to 9, while the right column
                // gets dot 9 alone.
                for (int l = std::min(from, *level); l <= std::max(from, *level); ++l) Dot(plot, hour, l, 0, attr, true);
                Dot(plot, hour, *level, 1, attr, true);
            } else {
                Mark(plot, hour, *level, series.ascii, attr, true);
            }
            previous = *level;
        }
    }
    for (int r = 0; r < kChartRows; ++r) {
        for (int h = 0; h < kHours; ++h) {
            const auto ri = static_cast<size_t>(r), hi = static_cast<size_t>(h);
            if (unicode) {
                // Braille characters begin at U+2800 and their low eight bits are the dots. They
                // go to page.wide, since a grid cell is put as a single byte. Blank cells are
                // skipped and leave the page as it was.
                if (plot.dots[ri][hi] != 0)
                    page.wide.push_back({top + r, kPlotColumn + h, static_cast<char32_t>(0x2800 + plot.dots[ri][hi]),
                                         plot.attr[ri][hi]});
            } else if (plot.ascii[ri][hi] != '\0') {
                s.Put(top + r, kPlotColumn + h, static_cast<uint8_t>(plot.ascii[ri][hi]), plot.attr[ri][hi]);
            }
        }
        s.Put(top + r, kPlotColumn - 1, static_cast<uint8_t>(platform::glyph::kSingleVertical),
              platform::MakeAttr(Colour::Grey, Colour::Black));
    }
    // The labels: the title, the series with their marks and latest values, the scale.
    // The title ends a blank before the scale's top figure.
    const size_t titleRoom = static_cast<size_t>(kPlotColumn - 3) - ScaleFigure(chart.top).size();
    s.SetColour(Colour::LightCyan, Colour::Black);
    s.Locate(top, 1);
    s.Print(chart.title.substr(0, titleRoom));
    for (size_t i = 0; i < chart.series.size(); ++i) {
        const TrendSeries& series = chart.series[i];
        s.SetColour(series.colour, Colour::Black);
        // Two series take the rows top + 1 and top + 2; a third would land on the row of the
        // limits.
        s.Locate(top + 1 + static_cast<int>(i), 1);
        s.Print(std::string(1, series.ascii) + " " + series.name);
        // The figures start at column 22 + 48 + 1 = 71, and the cut to ten characters ends them at
        // column 80.
        s.Locate(top + static_cast<int>(i), kPlotColumn + kHours + 1);
        // The last hour's figure beside the chart, with the series' mark.
        if (!samples.empty()) s.Print((std::string(1, series.ascii) + " " + ScaleFigure(series.value(samples.back()))).substr(0, 10));
    }
    s.SetColour(Colour::Red, Colour::Black);
    std::string limits;
    for (const TrendLimit& limit : chart.limits) limits += (limits.empty() ? "- " : " ") + ScaleFigure(limit.value);
    s.Locate(top + kChartRows - 1, 1);
    s.Print(limits.substr(0, 13));
    s.SetColour(Colour::Grey, Colour::Black);
    const std::string high = ScaleFigure(chart.top), low = ScaleFigure(chart.bottom);
    // Placed by its length, so that the figure ends in the column just before the axis line.
    s.Locate(top, kPlotColumn - 1 - static_cast<int>(high.size()));
    s.Print(high);
    s.Locate(top + kChartRows - 1, kPlotColumn - 1 - static_cast<int>(low.size()));
    s.Print(low);
}

}  // namespace

void DrawTrends(Page& page, const std::deque<S>& samples, bool unicode) {
    int top = kFirstChartRow;
    for (const TrendChart& chart : TrendCharts()) {
        DrawChart(page, chart, top, samples, unicode);
        top += kChartRows;
    }
    // After five charts of four rows from row 2, `top` is 22, the row below the last chart. The
    // time marks stay in place however few samples there are.
    platform::TextScreen& s = page.grid;
    s.SetColour(Colour::Grey, Colour::Black);
    s.Locate(top, kPlotColumn);
    s.Print("-48 h");
    s.Locate(top, kPlotColumn + kHours / 2 - 3);
    s.Print("-24 h");
    s.Locate(top, kPlotColumn + kHours - 3);
    s.Print("now");
    if (samples.empty()) {
        s.Locate(top, 1);
        s.Print("No hours yet");
    } else {
        s.Locate(top, 1);
        // Cut to 19 characters, so the text ends before the first time mark at column 22.
        s.Print(("Day " + std::to_string(samples.back().day) + " hour " + std::to_string(samples.back().hour)).substr(0, 19));
    }
}

}  // namespace instructor
