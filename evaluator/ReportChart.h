#pragma once
// One chart of the run report: columns of the log over the run's simulated time, drawn as
// inline SVG. A chart is a fixed 1000 units wide; its plot area has one column of points
// per unit, so a long run is thinned to each column's first, lowest, highest and last
// value (a spike of one hour stays visible) while a short run keeps every hour.
// Above the plot four lanes mark the run's events; outages shade the plot grey and
// failures cross it with a red line.

#include <string>
#include <vector>

#include "evaluator/RunEvents.h"
#include "evaluator/RunLogReader.h"

namespace evaluator {

// How an axis writes its values.
enum class AxisUnit { Plain, Degrees, Percent, Dollars };

struct ChartSeries {
    const char* name;
    LogColumn column;
    const char* colour;
    const char* dash;  // stroke-dasharray, "" for a solid line
    bool rightAxis = false;
};

// A level drawn across the plot on the left axis (the meltdown temperature).
struct ChartLevel {
    double value;
    std::string label;  // HTML text
    const char* colour;
    bool criterion = false;  // an edge of an exercise's limit
};

// A moment marked across the plot from top to bottom: a task's cue or its action.
struct ChartMark {
    double time;        // hours since the start of day 1
    std::string label;  // HTML text
    const char* colour;
    int row = 0;  // the label's row under the plot's top, so that marks of one hour stay apart
};

struct ChartLayout {
    const char* title;
    std::vector<ChartSeries> series;
    const char* leftTitle;
    AxisUnit leftUnit;
    double leftAtLeast;                // the left axis reaches at least this high (and always includes 0)
    const char* rightTitle = nullptr;  // a second axis on the right, for rightAxis series
    AxisUnit rightUnit = AxisUnit::Plain;
    std::vector<ChartLevel> levels = {};
    std::vector<ChartMark> marks = {};
};

// The chart's SVG element (class "chart").
std::string ChartSvg(const ChartLayout& layout, const RunLog& log, const std::vector<RunEvent>& events);

// The colours of the event kinds, as the charts and the event table show them.
const char* EventColour(EventKind kind);
const char* EventKindName(EventKind kind);

}  // namespace evaluator
