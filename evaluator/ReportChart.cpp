/*
 * Builds one SVG string from a run's log, appending elements in painting order, so what is added
 * later lies on top. ChartSvg scans the log and the levels for the value ranges, makes an Axis for
 * the left and the right and a TimeAxis for the hours, and passes them to helpers that append to
 * the string. SeriesPath walks the log once per line, gathering values in a Bucket and sending
 * them on to a PathBuilder. Ticks, events and lines share these mappings and so stay aligned. The
 * log must hold at least one hour, and the events' line numbers must be indexes into it.
 */
#include "evaluator/ReportChart.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace evaluator {
namespace {

// The chart's frame, in SVG units.
constexpr int kWidth = 1000;
constexpr int kPlotLeft = 78;
constexpr int kPlotRight = 922;
constexpr int kPlotWidth = kPlotRight - kPlotLeft;  // one column of points per unit
constexpr int kLegendY = 14;
constexpr int kLaneTop = 26;
constexpr int kLaneHeight = 8;
constexpr int kLanes = 4;
// The vertical layout hangs on these sums: the plot starts at 26 + 4 * 8 + 6 = 64 and ends at 244,
// and the chart is 270 high. Another lane pushes the plot down by 8.
constexpr int kPlotTop = kLaneTop + kLanes * kLaneHeight + 6;
constexpr int kPlotHeight = 180;
constexpr int kPlotBottom = kPlotTop + kPlotHeight;
constexpr int kHeight = kPlotBottom + 26;

// A number in the fewest characters: at most `decimals` places, no trailing zeros.
std::string Short(double value, int decimals) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string s = text;
    // Zeros may go only when there is a point, or 100 with no places would shrink to 1. The point
    // also stops the loop: 3.00 loses its zeros, then the point.
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    // A small negative can round away: -0.04 at one place prints as -0.0 and is cut to -0.
    if (s == "-0") s = "0";
    return s;
}

// Tick values: 1.5k, 2M, 0.05, with as many places as the ticks' step needs.
std::string Compact(double v, double step) {
    const double a = std::fabs(v);
    // Past a trillion (a melted core's radiation) the exponent form keeps the label short.
    if (a >= 1e12) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2g", v);
        std::string s = text;
        // The format writes 2.5e+12; without the plus it reads 2.5e12.
        if (const size_t e = s.find("e+"); e != std::string::npos) s.erase(e + 1, 1);
        return s;
    }
    if (a >= 1e9) return Short(v / 1e9, 2) + "B";
    if (a >= 1e6) return Short(v / 1e6, 2) + "M";
    // Thousands are shortened from 10,000 up, so 7500 is written in full and 12500 becomes 12.5k.
    if (a >= 1e4) return Short(v / 1e3, 1) + "k";
    // The step is multiplied by ten until it is whole: 0.05 goes to 0.5 and 5, which gives two
    // places. The comparison has a relative tolerance because such steps are not exact in binary,
    // and the limit of nine places ends the loop for a step that never comes out whole.
    int places = 0;
    for (double scaled = step; places < 9 && std::fabs(scaled - std::round(scaled)) > 1e-6 * scaled; scaled *= 10)
        ++places;
    return Short(v, places);
}

std::string AxisLabel(double v, double step, AxisUnit unit) {
    switch (unit) {
        case AxisUnit::Plain: return Compact(v, step);
        case AxisUnit::Degrees: return Compact(v, step) + "\u00B0";
        case AxisUnit::Percent: return Compact(v, step) + " %";
        // The minus sign stands before the dollar sign, so the amount itself is formatted without
        // its sign.
        case AxisUnit::Dollars: return (v < 0 ? "\u2212$" : "$") + Compact(std::fabs(v), step);
    }
    return Compact(v, step);
}

// 1, 2, 2.5 or 5 times a power of ten: the step of about `parts` ticks over `range`.
double NiceStep(double range, int parts) {
    // The range must be above zero for the logarithm; MakeAxis sees to that. A range of 600 in 5
    // parts gives raw 120, power 100 and m 1.2, which is rounded up to a step of 200.
    const double raw = range / parts;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    const double m = raw / power;
    const double nice = m <= 1 ? 1 : m <= 2 ? 2 : m <= 2.5 ? 2.5 : m <= 5 ? 5 : 10;
    return nice * power;
}

// A straight mapping from value to height. SVG's y grows downwards, so lo lies at 244 and hi at
// 64; on an axis from 0 to 600 the value 150 lands at 199. Y divides by hi - lo, so the two must
// differ.
struct Axis {
    double lo = 0, hi = 1, step = 1;
    double Y(double v) const { return kPlotBottom - (v - lo) / (hi - lo) * kPlotHeight; }
};

// Zero is brought into the range and both ends are widened to multiples of the step, which puts a
// tick on zero. Values from -30 to 70 give a step of 20 and an axis from -40 to 80.
Axis MakeAxis(double lo, double hi) {
    Axis a;
    lo = std::min(lo, 0.0);
    hi = std::max(hi, 0.0);
    // Values that are all zero leave no range to divide; the axis then runs from 0 to 1.
    if (hi - lo < 1e-9) hi = lo + 1;
    a.step = NiceStep(hi - lo, 5);
    a.lo = std::floor(lo / a.step) * a.step;
    a.hi = std::ceil(hi / a.step) * a.step;
    if (a.hi <= a.lo) a.hi = a.lo + a.step;
    return a;
}

// Simulated time to x: the first logged hour at the plot's left edge, the last at its right.
struct TimeAxis {
    double t0 = 0, span = 1;
    // Needs a log with at least one hour. The span is held to one hour or more, since a single
    // line, or lines that share their hour, would otherwise make Column and X divide by zero.
    explicit TimeAxis(const RunLog& log) {
        t0 = log.hours.front().Time();
        span = std::max(log.hours.back().Time() - t0, 1.0);
    }
    // The column of points (0 .. kPlotWidth - 1) an hour falls in.
    int Column(double t) const { return std::clamp(static_cast<int>((t - t0) / span * kPlotWidth), 0, kPlotWidth - 1); }
    // Neither rounded nor clamped, unlike Column: the last hour of a run lands at 922 here, while
    // Column keeps it in column 843. Callers must leave out times outside the run themselves.
    double X(double t) const { return kPlotLeft + (t - t0) / span * kPlotWidth; }
};

std::string Num(double v) { return Short(v, 1); }

// The points of one line, joined into a path; a run of equal heights keeps its two ends.
class PathBuilder {
  public:
    // Rounding to text happens here, so Flush compares the heights as they will be written, and
    // differences too small to show count as level.
    void Point(double x, double y) { points_.push_back({Num(x), Num(y)}); }
    // The next point starts a new piece of the line.
    void Break() { Flush(); }
    std::string D() {
        Flush();
        return d_;
    }

  private:
    struct P {
        std::string x, y;
    };
    // Writes the gathered points as one piece of the path and empties the list. A piece opens with
    // a move, so nothing joins it to the piece before it.
    void Flush() {
        for (size_t k = 0; k < points_.size(); ++k) {
            // Points inside a level stretch add nothing to the line. Of the heights 50, 50, 50, 60
            // the second is dropped; the third stays because the line turns there.
            const bool insideRun =
                k > 0 && k + 1 < points_.size() && points_[k - 1].y == points_[k].y && points_[k + 1].y == points_[k].y;
            if (insideRun) continue;
            // After the move, further pairs are lines to.
            d_ += (k == 0 ? "M" : " ") + points_[k].x + " " + points_[k].y;
        }
        points_.clear();
    }
    std::vector<P> points_;
    std::string d_;
};

// One column's values of a line in the order they came: the first, the lowest and highest
// (in their order) and the last.
struct Bucket {
    int column = -1;
    double first = 0, last = 0, low = 0, high = 0;
    // Tells which extreme came first. It changes when a new extreme is set, since the newest one
    // must be the later of the two.
    bool lowFirst = true;
    void Start(int c, double v) {
        column = c;
        first = last = low = high = v;
        lowFirst = true;
    }
    void Add(double v) {
        if (v < low) {
            low = v;
            lowFirst = false;
        }
        if (v > high) {
            high = v;
            lowFirst = true;
        }
        last = v;
    }
    // The points share the column's middle as their x, so a column with several values becomes a
    // vertical stroke. The values 5, 9, 2, 4 come out in that order; 5, 3, 1 come out as 5, 1.
    void Emit(PathBuilder& path, const Axis& axis) const {
        const double x = kPlotLeft + column + 0.5;
        std::array<double, 4> values = {first, lowFirst ? low : high, lowFirst ? high : low, last};
        // NaN equals nothing, so the first value is drawn whatever it is. After it, a value equal
        // to the one just drawn is skipped, and a column with one hour gives one point.
        double previous = std::nan("");
        for (double v : values) {
            if (v == previous) continue;
            path.Point(x, axis.Y(v));
            previous = v;
        }
    }
};

std::string SeriesPath(const ChartSeries& s, const RunLog& log, const TimeAxis& time, const Axis& axis,
                       const std::vector<bool>& breakBefore) {
    PathBuilder path;
    Bucket bucket;
    for (size_t i = 0; i < log.hours.size(); ++i) {
        const double v = log.hours[i][s.column];
        const int c = time.Column(log.hours[i].Time());
        // Tested before the column, because an outage may begin and end within one column of a
        // long run. Closing the bucket here keeps values from before and after the outage from
        // being joined.
        if (breakBefore[i] && bucket.column >= 0) {
            bucket.Emit(path, axis);
            path.Break();
            bucket.Start(c, v);
        } else if (c != bucket.column) {
            if (bucket.column >= 0) bucket.Emit(path, axis);
            bucket.Start(c, v);
        } else {
            bucket.Add(v);
        }
    }
    // A bucket is otherwise written when a later hour leaves its column, and the last one has no
    // later hour.
    if (bucket.column >= 0) bucket.Emit(path, axis);
    std::string out = "<path d=\"" + path.D() + "\" stroke=\"" + s.colour + "\"";
    if (*s.dash) out += std::string(" stroke-dasharray=\"") + s.dash + "\"";
    return out + "/>";
}

void TimeTick(std::string& svg, double x, const std::string& label) {
    const std::string xs = Num(x);
    svg += "<line class=\"grid\" x1=\"" + xs + "\" x2=\"" + xs + "\" y1=\"" + std::to_string(kPlotTop) + "\" y2=\"" +
           std::to_string(kPlotBottom + 4) + "\"/><text x=\"" + xs + "\" y=\"" + std::to_string(kPlotBottom + 17) +
           "\" text-anchor=\"middle\">" + label + "</text>";
}

// The x ticks, about eight over the run: round day numbers (the start of each such day),
// or for a run of a few days whole hours, with the start of each day named.
void TimeTicks(std::string& svg, const TimeAxis& time) {
    constexpr double kHourSteps[] = {1, 2, 3, 6, 12};
    constexpr double kDaySteps[] = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000};
    // The small slack keeps a tick that falls on the last hour from being lost to rounding.
    const double end = time.t0 + time.span + 1e-9;
    for (double step : kHourSteps) {
        // The first step that cuts the run into nine intervals or fewer is used: 48 hours get
        // steps of 6. Twelve-hour steps reach 108 hours; a longer run goes on to the day steps.
        if (time.span / step > 9) continue;
        for (double t = std::ceil(time.t0 / step) * step; t <= end; t += step) {
            const double hourOfDay = std::fmod(t, 24);
            char label[32];
            if (hourOfDay == 0) {
                std::snprintf(label, sizeof label, "day %.0f", t / 24 + 1);
            } else {
                std::snprintf(label, sizeof label, "%02.0f:00", hourOfDay);
            }
            TimeTick(svg, time.X(t), label);
        }
        return;
    }
    // The largest step is the fallback for a run too long for any in the table. A run of 100 days
    // gets 20, as steps of 10 would make ten intervals.
    double days = kDaySteps[std::size(kDaySteps) - 1];
    for (double d : kDaySteps) {
        if (time.span / (24 * d) <= 9) {
            days = d;
            break;
        }
    }
    // Day n starts at hour (n - 1) * 24; the first day is named too when the run starts at
    // its beginning and the first round day is not close by.
    const double firstDay = time.t0 / 24 + 1;
    const double firstRound = std::ceil(firstDay / days) * days;
    std::vector<double> ticks;
    // With a step of 5 a run from day 1 has its first round day at 5; the gap of 4 is more than
    // 1.25, so day 1 gets its own tick.
    if (firstDay == std::floor(firstDay) && firstRound - firstDay > days / 4) ticks.push_back(firstDay);
    for (double day = firstRound; (day - 1) * 24 <= end; day += days) ticks.push_back(day);
    for (double day : ticks) {
        char label[32];
        std::snprintf(label, sizeof label, "day %.0f", day);
        TimeTick(svg, time.X((day - 1) * 24), label);
    }
}

void ValueTicks(std::string& svg, const Axis& axis, AxisUnit unit, bool right) {
    // Repeated adding gathers rounding errors, so the top tick is allowed a millionth of a step
    // too much. The same allowance turns a near-zero value into 0 for its label.
    for (double v = axis.lo; v <= axis.hi + axis.step * 1e-6; v += axis.step) {
        const std::string y = Num(axis.Y(v));
        // Grid lines follow the left axis alone; a second set from the right axis would fall at
        // other heights.
        if (!right) {
            svg += "<line class=\"grid\" x1=\"" + std::to_string(kPlotLeft) + "\" x2=\"" + std::to_string(kPlotRight) +
                   "\" y1=\"" + y + "\" y2=\"" + y + "\"/>";
        }
        const int x = right ? kPlotRight + 6 : kPlotLeft - 6;
        svg += "<text x=\"" + std::to_string(x) + "\" y=\"" + Num(axis.Y(v) + 4) + "\" text-anchor=\"" +
               (right ? "start" : "end") + "\">" + AxisLabel(std::fabs(v) < axis.step * 1e-6 ? 0 : v, axis.step, unit) +
               "</text>";
    }
}

void AxisTitle(std::string& svg, const char* title, bool right) {
    const int x = right ? kWidth - 8 : 12;
    const int y = kPlotTop + kPlotHeight / 2;
    svg += "<text class=\"axis\" transform=\"translate(" + std::to_string(x) + " " + std::to_string(y) + ") rotate(" +
           (right ? "90" : "-90") + ")\" text-anchor=\"middle\">" + title + "</text>";
}

void Legend(std::string& svg, const ChartLayout& layout) {
    double x = kPlotLeft;
    for (const ChartSeries& s : layout.series) {
        const std::string name = std::string(s.name) + (layout.rightTitle && s.rightAxis ? " (right axis)" : "");
        svg += "<line x1=\"" + Num(x) + "\" x2=\"" + Num(x + 22) + "\" y1=\"" + std::to_string(kLegendY - 4) +
               "\" y2=\"" + std::to_string(kLegendY - 4) + "\" stroke=\"" + s.colour + "\" stroke-width=\"3\"";
        if (*s.dash) svg += std::string(" stroke-dasharray=\"") + s.dash + "\"";
        svg += "/><text x=\"" + Num(x + 27) + "\" y=\"" + std::to_string(kLegendY) + "\">" + name + "</text>";
        // The text's width is estimated at 6.6 units a byte: a name of four bytes moves the next
        // entry on by 27 + 26.4 + 18 = 71.4.
        x += 27 + 6.6 * static_cast<double>(name.size()) + 18;
    }
}

// The lanes above the plot, one mark per column that holds an event of the lane's kind;
// the outages shade the plot and the failures cross it.
void EventMarks(std::string& svg, const RunLog& log, const std::vector<RunEvent>& events, const TimeAxis& time) {
    // The order sets the lanes from top to bottom, and there must be an entry for each of the
    // kLanes lanes.
    constexpr EventKind kKinds[kLanes] = {EventKind::Outage, EventKind::Action, EventKind::Failure, EventKind::Message};
    for (const RunEvent& e : events) {
        // The shading starts at the line before the outage, which an event on the first line does
        // not have.
        if (e.kind != EventKind::Outage || e.hour == 0) continue;
        const double from = time.X(log.hours[e.hour - 1].Time()), to = time.X(log.hours[e.hour].Time());
        svg += "<rect class=\"down\" x=\"" + Num(from) + "\" y=\"" + std::to_string(kPlotTop) + "\" width=\"" +
               Num(std::max(to - from, 1.0)) + "\" height=\"" + std::to_string(kPlotHeight) + "\"/>";
    }
    for (int lane = 0; lane < kLanes; ++lane) {
        const EventKind kind = kKinds[lane];
        const int top = kLaneTop + lane * kLaneHeight;
        // The columns an event of the lane's kind covers, from its first line to its last.
        std::vector<bool> marked(kPlotWidth + 1, false);
        std::string cross;
        int count = 0;
        for (const RunEvent& e : events) {
            if (e.kind != kind) continue;
            ++count;
            // An outage runs from the last line before it to the first after.
            const size_t first = kind == EventKind::Outage && e.hour > 0 ? e.hour - 1 : e.hour;
            const int from = time.Column(log.hours[first].Time()), to = time.Column(log.hours[e.until].Time());
            // Asked before the loop below marks the columns, so failures that start in the same
            // column share one crossing line.
            if (kind == EventKind::Failure && !marked[static_cast<size_t>(from)]) {
                cross += "M" + Num(kPlotLeft + from + 0.5) + " " + std::to_string(kPlotTop) + "v" +
                         std::to_string(kPlotHeight);
            }
            for (int c = from; c <= to; ++c) marked[static_cast<size_t>(c)] = true;
        }
        // One bar per run of marked columns, at least two units wide.
        std::string d;
        // The list has one element more than the plot has columns. It stays false and stops the
        // search for a run's end at the right edge.
        for (int c = 0; c < kPlotWidth; ++c) {
            if (!marked[static_cast<size_t>(c)]) continue;
            int end = c;
            while (marked[static_cast<size_t>(end + 1)]) ++end;
            const int width = std::max(end - c + 1, 2);
            d += "M" + std::to_string(kPlotLeft + c) + " " + std::to_string(top) + "h" + std::to_string(width) + "v" +
                 std::to_string(kLaneHeight - 1) + "h-" + std::to_string(width) + "z";
            c = end;
        }
        svg += "<text class=\"lane\" x=\"" + std::to_string(kPlotLeft - 6) + "\" y=\"" +
               std::to_string(top + kLaneHeight - 1) + "\" text-anchor=\"end\">" + EventKindName(kind) + "</text>";
        svg += "<line class=\"lane\" x1=\"" + std::to_string(kPlotLeft) + "\" x2=\"" + std::to_string(kPlotRight) +
               "\" y1=\"" + std::to_string(top + kLaneHeight / 2) + "\" y2=\"" + std::to_string(top + kLaneHeight / 2) +
               "\"/>";
        // The tooltip counts events, not bars, since events in touching columns merge into one
        // bar.
        if (!d.empty()) {
            svg += std::string("<path class=\"mark\" fill=\"") + EventColour(kind) + "\" d=\"" + d + "\"><title>" +
                   std::to_string(count) + " " + EventKindName(kind) + (count == 1 ? "" : "s") + "</title></path>";
        }
        if (!cross.empty())
            svg += std::string("<path class=\"cross\" stroke=\"") + EventColour(kind) + "\" d=\"" + cross + "\"/>";
    }
}

}  // namespace

const char* EventColour(EventKind kind) {
    switch (kind) {
        case EventKind::Outage: return "#6b6b6b";
        case EventKind::Action: return "#0060a8";
        case EventKind::Failure: return "#c00000";
        case EventKind::Message: return "#8a5a00";
    }
    return "#000";
}

const char* EventKindName(EventKind kind) {
    switch (kind) {
        case EventKind::Outage: return "outage";
        case EventKind::Action: return "action";
        case EventKind::Failure: return "failure";
        case EventKind::Message: return "message";
    }
    return "";
}

std::string ChartSvg(const ChartLayout& layout, const RunLog& log, const std::vector<RunEvent>& events) {
    const TimeAxis time(log);
    double leftLo = 0, leftHi = layout.leftAtLeast, rightLo = 0, rightHi = 0;
    // Levels can raise the top of the left axis, so a limit far above the logged values still
    // falls inside the plot.
    for (const ChartLevel& level : layout.levels) leftHi = std::max(leftHi, level.value);
    for (const LogHour& h : log.hours) {
        for (const ChartSeries& s : layout.series) {
            // The references pick the range to widen, so each series counts towards its own axis.
            double& lo = s.rightAxis ? rightLo : leftLo;
            double& hi = s.rightAxis ? rightHi : leftHi;
            lo = std::min(lo, h[s.column]);
            hi = std::max(hi, h[s.column]);
        }
    }
    const Axis left = MakeAxis(leftLo, leftHi);
    const Axis right = MakeAxis(rightLo, rightHi);

    std::vector<bool> breakBefore(log.hours.size(), false);
    for (const RunEvent& e : events) {
        if (e.kind == EventKind::Outage) breakBefore[e.hour] = true;
    }

    std::string svg = "<svg class=\"chart\" viewBox=\"0 0 " + std::to_string(kWidth) + " " + std::to_string(kHeight) +
                      "\" role=\"img\" aria-label=\"" + layout.title + "\">";
    Legend(svg, layout);
    ValueTicks(svg, left, layout.leftUnit, false);
    if (layout.rightTitle) ValueTicks(svg, right, layout.rightUnit, true);
    TimeTicks(svg, time);
    AxisTitle(svg, layout.leftTitle, false);
    if (layout.rightTitle) AxisTitle(svg, layout.rightTitle, true);
    EventMarks(svg, log, events, time);
    for (const ChartLevel& level : layout.levels) {
        const std::string y = Num(left.Y(level.value));
        const std::string cls = level.criterion ? "level criterion" : "level";
        svg += "<line class=\"" + cls + "\" stroke=\"" + level.colour + "\" x1=\"" + std::to_string(kPlotLeft) +
               "\" x2=\"" + std::to_string(kPlotRight) + "\" y1=\"" + y + "\" y2=\"" + y + "\"/>";
        svg += "<text class=\"" + cls + "\" fill=\"" + level.colour + "\" x=\"" +
               std::to_string(kPlotRight - 4) + "\" y=\"" + Num(left.Y(level.value) - 5) + "\" text-anchor=\"end\">" +
               level.label + "</text>";
    }
    for (const ChartMark& mark : layout.marks) {
        // X does not clamp, so a mark from outside the logged time would be drawn beyond the plot.
        if (mark.time < time.t0 || mark.time > time.t0 + time.span) continue;
        const std::string x = Num(time.X(mark.time));
        svg += std::string("<line class=\"task-mark\" stroke=\"") + mark.colour + "\" x1=\"" + x + "\" x2=\"" + x +
               "\" y1=\"" + std::to_string(kPlotTop) + "\" y2=\"" + std::to_string(kPlotTop + kPlotHeight) + "\"/>";
        // Rows lie 13 units apart: row 0 has its label at 76, row 1 at 89.
        svg += std::string("<text class=\"task-mark\" fill=\"") + mark.colour + "\" x=\"" + Num(time.X(mark.time) + 3) +
               "\" y=\"" + std::to_string(kPlotTop + 12 + 13 * mark.row) + "\">" + mark.label + "</text>";
    }
    svg += "<g class=\"lines\">";
    // The first line of the legend is drawn last, on top of the others.
    for (auto s = layout.series.rbegin(); s != layout.series.rend(); ++s) {
        svg += SeriesPath(*s, log, time, s->rightAxis ? right : left, breakBefore);
    }
    svg += "</g><rect class=\"frame\" x=\"" + std::to_string(kPlotLeft) + "\" y=\"" + std::to_string(kPlotTop) +
           "\" width=\"" + std::to_string(kPlotWidth) + "\" height=\"" + std::to_string(kPlotHeight) + "\"/></svg>";
    return svg;
}

}  // namespace evaluator
