#pragma once
// The trends page: the last 48 simulated hours of the plant in five charts on fixed scales,
// with the plant's limits as horizontal lines. Where the terminal shows Unicode each cell is
// a braille character of 2 x 4 dots (one hour a column of cells, four dot rows a cell row);
// elsewhere each cell is one ASCII character ('*' and 'o' the two series, '-' a limit).

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "instructor/Page.h"
#include "platform/Colour.h"
#include "session/Protocol.h"

namespace instructor {

struct TrendSeries {
    std::string name;
    double (*value)(const session::TrendSample&);
    platform::Colour colour;
    char ascii;
};
struct TrendLimit {
    double value;
    std::string name;  // what the plant does there
};
struct TrendChart {
    std::string title;  // with its unit
    double bottom, top;
    bool logarithmic;  // radiation: decades from bottom to top
    std::vector<TrendSeries> series;
    std::vector<TrendLimit> limits;
};

// The five charts, top to bottom.
const std::vector<TrendChart>& TrendCharts();

// Where the charts are on the page.
inline constexpr int kChartRows = 4;        // cell rows of a chart
inline constexpr int kFirstChartRow = 2;    // the top chart's first row
inline constexpr int kPlotColumn = 22;      // the first hour's column (the oldest)
inline constexpr int kDotsHigh = 4 * kChartRows;  // dot rows of a chart in braille

// A value's height on the chart's scale: 0 at the bottom (or below it) to `levels` - 1 at
// the top (or above it); nothing for a value that is no number.
std::optional<int> ChartLevel(const TrendChart& chart, double value, int levels);

void DrawTrends(Page& page, const std::deque<session::TrendSample>& samples, bool unicode);

}  // namespace instructor
