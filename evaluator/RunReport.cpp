/*
 * Builds the run report as one HTML page in a single string. RunReportHtml writes the page start
 * and then calls the section functions in page order, each appending its part; the criteria and
 * the verdict appear only when they are given. Free text from the log, the heading and the
 * criteria goes through HtmlText before it joins the page, while numbers and fixed words go in as
 * they are. The sections take the first and last hour without a test, so the log must hold at
 * least one, as an accepted log does. VerdictOf prepares the verdict section's data beforehand,
 * and LogEntries splits the events field for the list of who acted.
 */
#include "evaluator/RunReport.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "common/NumberText.h"
#include "evaluator/ReportChart.h"
#include "evaluator/Summary.h"
#include "evaluator/Verdict.h"
#include "platform/PrintableText.h"
#include "platform/TextScreen.h"

namespace evaluator {
namespace {

// The Unicode replacement character, which HtmlText puts where something cannot be shown, so that
// a reader sees that text was there.
constexpr const char* kReplacement = "\uFFFD";

std::string Thousands(double value) { return common::FormatThousandsReal(value); }

std::string Trim(const std::string& text) { return common::TrimRight(common::TrimLeft(text)); }

// Put into each page by ReportPageStart. The class and id names must match those the section
// functions write; the rows of the events table take their class from EventKindName. The print
// rules keep charts and event rows whole across pages and repeat the head of the events table.
const char* kStyle = R"(
table.abandoned { color: #888; } table.abandoned tr.backtrack-mark td { color: #444; font-style: italic; }
:root { color-scheme: light; }
* { box-sizing: border-box; }
body { font: 14px/1.4 system-ui, "DejaVu Sans", Arial, sans-serif; color: #111; background: #fff; margin: 0 auto;
  max-width: 1100px; padding: 16px 20px; -webkit-print-color-adjust: exact; print-color-adjust: exact; }
h1 { font-size: 24px; margin: 0 0 4px; }
h2 { font-size: 18px; margin: 22px 0 8px; border-bottom: 2px solid #111; padding-bottom: 2px; }
h3 { font-size: 15px; margin: 0 0 2px; }
.run { margin: 0; color: #333; }
.run b { color: #000; }
.verdict { border: 2px solid #111; padding: 8px 12px; margin: 14px 0; }
.verdict h2 { border: 0; margin: 0 0 4px; font-size: 20px; }
.verdict p { margin: 0 0 8px; }
table { border-collapse: collapse; }
.summary td, .figures td { padding: 1px 10px 1px 0; vertical-align: top; }
.summary td:first-child, .figures td:first-child { color: #444; }
.summary td:last-child, .figures td:last-child { font-weight: 600; }
.key { margin: 4px 0 10px; color: #333; }
.key span { margin-right: 16px; white-space: nowrap; }
.key i { display: inline-block; width: 12px; height: 12px; vertical-align: -1px; margin-right: 4px; }
figure { margin: 0 0 14px; break-inside: avoid; page-break-inside: avoid; }
svg.chart { width: 100%; height: auto; display: block; font: 11px system-ui, "DejaVu Sans", Arial, sans-serif; }
svg.chart text { fill: #222; }
svg.chart text.axis { font-size: 12px; fill: #000; }
svg.chart text.lane { font-size: 9px; fill: #444; }
svg.chart text.level { font-size: 11px; font-weight: 600; }
svg.chart .grid { stroke: #e2e2e2; stroke-width: 1; }
svg.chart .frame { fill: none; stroke: #777; stroke-width: 1; }
svg.chart .lines path { fill: none; stroke-width: 1.6; stroke-linejoin: round; }
svg.chart .level { stroke-width: 1.5; stroke-dasharray: 7 4; }
svg.chart .down { fill: #dcdcdc; }
svg.chart line.lane { stroke: #eee; stroke-width: 1; }
svg.chart .mark { stroke: none; }
svg.chart line.task-mark { stroke-width: 1.5; stroke-dasharray: 3 3; }
svg.chart text.task-mark { font-size: 11px; font-weight: 600; }
.criteria table { border-collapse: collapse; font-size: 13px; }
.criteria th { text-align: left; border-bottom: 2px solid #111; padding: 2px 10px 2px 0; }
.criteria td { border-bottom: 1px solid #ddd; padding: 1px 10px 1px 0; }
.criteria .total { font-size: 15px; }
svg.chart .cross { stroke-width: 1; opacity: 0.55; fill: none; }
#events { width: 100%; font-size: 13px; }
#events th { text-align: left; border-bottom: 2px solid #111; padding: 2px 8px 2px 0; }
#events td { border-bottom: 1px solid #ddd; padding: 1px 8px 1px 0; vertical-align: top; }
#events td:nth-child(-n+2) { text-align: right; font-variant-numeric: tabular-nums; }
#events td:nth-child(3) { font-weight: 600; }
#events tr.outage td:nth-child(3) { color: #6b6b6b; }
#events tr.action td:nth-child(3) { color: #0060a8; }
#events tr.failure td:nth-child(3) { color: #c00000; }
#events tr.failure td:nth-child(4) { color: #c00000; font-weight: 600; }
#events tr.message td:nth-child(3) { color: #8a5a00; }
footer { margin-top: 18px; color: #666; font-size: 12px; }
@media print {
  @page { margin: 12mm; }
  body { max-width: none; padding: 0; font-size: 11pt; }
  h2 { break-after: avoid; page-break-after: avoid; }
  #events { font-size: 9pt; }
  #events thead { display: table-header-group; }
  #events tr { break-inside: avoid; page-break-inside: avoid; }
}
)";

// The six charts of the report.
std::vector<ChartLayout> Charts() {
    using C = LogColumn;
    // The order here is the order on the page. A series that ends in true goes on the right axis,
    // used where two columns have different units. The list is built anew at each call, so
    // MarkCriteria may add to its layouts without affecting another report.
    return {
        {.title = "Temperatures",
         .series = {{"Core", C::CoreTemp, "#c00000", ""},
                    {"Heat exchanger", C::ExchangerTemp, "#e07000", ""},
                    {"Condenser", C::CondenserTemp, "#008a5e", ""},
                    {"Cooling tower", C::TowerTemp, "#0060a8", ""}},
         .leftTitle = "degrees",
         .leftUnit = AxisUnit::Degrees,
         .leftAtLeast = 1600,
         .levels = {{1500, "core meltdown above 1500\u00B0", "#000000"}}},
        {.title = "Output against demand",
         .series = {{"Output", C::OutputPct, "#0060a8", ""}, {"Demand", C::Demand, "#000000", "6 4"}},
         .leftTitle = "% of full power",
         .leftUnit = AxisUnit::Percent,
         .leftAtLeast = 100},
        {.title = "Control rods and pump rates",
         .series = {{"Rods out", C::Rods, "#7b3294", ""},
                    {"Primary pump (PCP)", C::Pcp, "#0060a8", ""},
                    {"Secondary pump (SCP)", C::Scp, "#008a5e", "7 3"},
                    {"Auxiliary pump (ACP)", C::Acp, "#e07000", "3 2"}},
         .leftTitle = "%",
         .leftUnit = AxisUnit::Percent,
         .leftAtLeast = 100},
        {.title = "Fuel and damage",
         .series = {{"Fuel", C::Fuel, "#008a5e", ""}, {"Total damage", C::Damage, "#c00000", ""}},
         .leftTitle = "%",
         .leftUnit = AxisUnit::Percent,
         .leftAtLeast = 100},
        {.title = "Radiation and exposure",
         .series = {{"Radiation, mrad per hour", C::Radiation, "#7b3294", ""},
                    {"Exposure, rad", C::Exposure, "#c00000", "6 3", true}},
         .leftTitle = "mrad per hour",
         .leftUnit = AxisUnit::Plain,
         .leftAtLeast = 0,
         .rightTitle = "rad",
         .rightUnit = AxisUnit::Plain},
        {.title = "Net profit and score",
         .series = {{"Net profit", C::NetProfit, "#0060a8", ""}, {"Score", C::Score, "#e07000", "6 3", true}},
         .leftTitle = "dollars",
         .leftUnit = AxisUnit::Dollars,
         .leftAtLeast = 0,
         .rightTitle = "points",
         .rightUnit = AxisUnit::Plain},
    };
}

// The end tags of cells are left out, which HTML allows: the next cell, row or the table's end
// closes them.
std::string DayHourCells(const LogHour& h) {
    return "<td>" + LogNumber(h[LogColumn::Day]) + "<td>" + LogNumber(h[LogColumn::Hour]);
}

// Escapes the label but not the value, which must already be HTML: a caller with plain text passes
// it through HtmlText first.
std::string Row(const std::string& label, const std::string& value) {
    return "<tr><td>" + HtmlText(label) + "</td><td>" + value + "</td></tr>";
}

void Heading(std::string& html, const RunLog& log, const ReportHeading& heading) {
    const LogHour& first = log.hours.front();
    const LogHour& last = log.hours.back();
    html += "<header><h1>Talvern run report</h1><p class=\"run\">";
    // Collected before they are written, so that the separating dot stands only between parts that
    // are present.
    std::vector<std::string> parts;
    if (!heading.exercise.empty()) parts.push_back("Exercise <b>" + HtmlText(heading.exercise) + "</b>");
    if (!heading.trainee.empty()) parts.push_back("Trainee <b>" + HtmlText(heading.trainee) + "</b>");
    if (heading.seed) parts.push_back("seed <b>" + std::to_string(*heading.seed) + "</b>");
    // Two tests in one: an unset value leaves the part out, while a value of false is shown as
    // off.
    if (heading.failures) parts.push_back(*heading.failures ? "failures <b>on</b>" : "failures off");
    parts.push_back("log <b>" + HtmlText(heading.logName) + "</b>");
    parts.push_back(DayHourText(first) + " to " + DayHourText(last));
    // Passes are lines of the log and hours are distinct clock times, so the first number is the
    // larger when the clock stood still. Passes abandoned by a backtrack are in neither, as they
    // are no longer in log.hours.
    parts.push_back(Thousands(static_cast<double>(log.hours.size())) + " passes logged over " +
                    Thousands(static_cast<double>(LoggedHours(log))) + " hours");
    for (size_t i = 0; i < parts.size(); ++i) html += (i ? " \u00B7 " : "") + parts[i];
    html += "</p></header>\n";
}

void VerdictSection(std::string& html, const ReportVerdict& verdict) {
    html += "<section class=\"verdict\"><h2>" + HtmlText(verdict.title) + "</h2><p>";
    for (size_t i = 0; i < verdict.lines.size(); ++i) html += (i ? " " : "") + HtmlText(verdict.lines[i]);
    html += "</p><table class=\"summary\">";
    // The summary holds plain text, so the value is escaped here and the label in Row.
    for (const auto& [label, value] : verdict.summary) html += Row(label, HtmlText(value));
    html += "</table></section>\n";
}

void FiguresSection(std::string& html, const RunLog& log, const std::vector<RunEvent>& events) {
    // Gives the first of equal peaks, so the date shown is when the value was first reached. Only
    // the hours kept in the run are searched, not the abandoned ones.
    const auto peak = [&](LogColumn c) {
        return std::max_element(log.hours.begin(), log.hours.end(),
                                [c](const LogHour& a, const LogHour& b) { return a[c] < b[c]; });
    };
    const auto at = [](const LogHour& h) { return " on " + DayHourText(h); };
    const LogHour& last = log.hours.back();
    const LogHour& hottest = *peak(LogColumn::CoreTemp);
    const LogHour& damaged = *peak(LogColumn::Damage);
    // One counter for each EventKind, indexed by its value; another kind needs a larger array.
    std::array<int, 4> counts{};
    int presentAtStart = 0;
    // The conditional picks the counter to raise. An event present at the start is counted apart
    // from its kind: two failures, one of them there at the start, give one failure and one
    // present at the start.
    for (const RunEvent& e : events) (e.atStart ? presentAtStart : counts[static_cast<size_t>(e.kind)]) += 1;

    html += "<h2>The run in its log</h2><table class=\"figures\">";
    // The note goes by the logged value, not the rounded one: 1500.4 is shown as 1500 with the
    // note, 1499.6 as 1500 without it.
    html += Row("Highest core temperature",
                HtmlText(LogNumber(std::round(hottest[LogColumn::CoreTemp])) + "\u00B0" + at(hottest) +
                         (hottest[LogColumn::CoreTemp] > 1500 ? " (meltdown)" : "")));
    // Rounded to one decimal: 12.34 becomes 123.4, then 123, then 12.3.
    html += Row("Highest total damage",
                HtmlText(LogNumber(std::round(damaged[LogColumn::Damage] * 10) / 10) + " %" + at(damaged)));
    // Rounded down, so that 99.9 shows as 99 and 100 stands only for full fuel.
    html += Row("Fuel at the end", HtmlText(LogNumber(std::floor(last[LogColumn::Fuel])) + " %"));
    html += Row("Radiation exposure at the end", HtmlText(LogNumber(last[LogColumn::Exposure]) + " rad"));
    html += Row("Net profit at the end", HtmlText("$ " + Thousands(last[LogColumn::NetProfit])));
    html += Row("Score at the end", HtmlText(Thousands(last[LogColumn::Score]) + " points"));
    // Only a count of exactly 1 takes the singular; 0 reads as "0 outages".
    const auto counted = [&](EventKind kind, const char* one, const char* many) {
        const int n = counts[static_cast<size_t>(kind)];
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    html += Row("Events", HtmlText(counted(EventKind::Outage, "outage", "outages") + ", " +
                                   counted(EventKind::Action, "action", "actions") + ", " +
                                   counted(EventKind::Failure, "failure", "failures") + ", " +
                                   counted(EventKind::Message, "message change", "message changes") +
                                   (presentAtStart == 0 ? ""
                                                        : "; " + std::to_string(presentAtStart) + " " +
                                                              (presentAtStart == 1 ? "failure" : "failures") +
                                                              " present at the start")));
    html += "</table>\n";
}

// The criteria, each with its result, and the total against the pass mark.
void CriteriaSection(std::string& html, const ExerciseGrade& g) {
    html += "<section class=\"criteria\" id=\"criteria\"><h2>The exercise's criteria</h2>";
    // Without a grade, the reason stands in place of the table and the total.
    if (!g.grade) {
        html += "<p class=\"ungraded\">" + HtmlText(g.ungraded) + "</p></section>\n";
        return;
    }
    html += "<table id=\"criteria-table\"><tr><th>Criterion<th>Kind<th>Weight<th>Result<th>Score<th>Hour</tr>";
    // Results are matched to criteria by index, so the grade must list them in the same order and
    // hold one for each criterion.
    for (size_t i = 0; i < g.criteria.criteria.size(); ++i) {
        const grading::Criterion& c = g.criteria.criteria[i];
        const grading::CriterionResult& r = g.grade->results[i];
        // snprintf cuts a longer text to fit the buffer and does not write past it.
        char score[16];
        std::snprintf(score, sizeof score, "%.2f", r.score);
        // A result without a moment leaves the Hour cell empty, but the cell itself is still
        // written to keep the columns in line.
        html += "<tr><td>" + HtmlText(c.title) + " (" + HtmlText(c.id) + ")<td>" +
                HtmlText(grading::CriterionKindName(c.kind)) + "<td>" + LogNumber(c.weight) + "<td>" +
                HtmlText(grading::OutcomeText(r.outcome)) + "<td>" + score + "<td>" +
                (r.at ? HtmlText(grading::MomentText(*r.at)) : std::string()) + "</tr>";
    }
    html += "</table><p class=\"total\">Total <b>" + grading::TotalText(g.grade->total) + "</b> of 100, pass mark <b>" +
            grading::TotalText(g.criteria.passMark) + "</b>: <b class=\"verdict-word\">" +
            std::string(grading::VerdictText(*g.grade)) + "</b></p></section>\n";
}

// The same scale as LogHour::Time(), so that marks and logged hours line up: day 2 hour 6 is 30.
double HoursOf(const grading::Moment& m) { return (m.day - 1) * 24.0 + m.hour; }

// Each limit's band on the charts that draw its column, each task's cue and action on all.
void MarkCriteria(ChartLayout& layout, const ExerciseGrade& g) {
    // An exercise that was not graded has no results to index below, so its charts stay unmarked.
    if (!g.grade) return;
    for (size_t i = 0; i < g.criteria.criteria.size(); ++i) {
        const grading::Criterion& c = g.criteria.criteria[i];
        const grading::CriterionResult& r = g.grade->results[i];
        if (c.kind == grading::CriterionKind::Limit) {
            // A limit is drawn only on a chart with its column on the left axis, found by
            // comparing the column's log name with the parameter's name. A limit on the score or
            // the exposure, which use the right axis, therefore gets no line.
            bool drawn = false;
            for (const ChartSeries& s : layout.series) {
                drawn = drawn || (!s.rightAxis && common::LogColumnName(s.column) == grading::ParameterName(c.parameter));
            }
            if (!drawn) continue;
            // The two bounds are independent: a limit with both adds two lines, one with a single
            // bound adds one. The id is escaped here, as it becomes part of the label.
            if (c.min) layout.levels.push_back({*c.min, HtmlText(c.id) + ": at least " + LogNumber(*c.min), "#b00060", true});
            if (c.max) layout.levels.push_back({*c.max, HtmlText(c.id) + ": at most " + LogNumber(*c.max), "#b00060", true});
        } else if (c.kind == grading::CriterionKind::Task) {
            // Cue and action are marked separately, so a task that was cued but has no moment of
            // its own shows only the cue. Criteria of other kinds add nothing to the charts.
            if (r.cue) layout.marks.push_back({HoursOf(*r.cue), HtmlText(c.id) + " cue", "#6a3d9a"});
            if (r.at) layout.marks.push_back({HoursOf(*r.at), HtmlText(c.id) + " done", "#1b7837", 1});
        }
    }
}

void ChartsSection(std::string& html, const RunLog& log, const std::vector<RunEvent>& events,
                   const ExerciseGrade* grade) {
    html += "<h2>The run hour by hour</h2><p class=\"key\">Marks above each chart: ";
    const struct {
        EventKind kind;
        const char* what;
    } keys[] = {
        {EventKind::Outage, "outage (the plant down: shaded)"},
        {EventKind::Action, "action (rods, a pump or the demand changed)"},
        {EventKind::Failure, "failure (also a red line across)"},
        {EventKind::Message, "status message changed"},
    };
    for (const auto& k : keys) {
        html += std::string("<span><i style=\"background:") + EventColour(k.kind) + "\"></i>" + k.what + "</span>";
    }
    html += "</p>\n";
    // The loop keeps the returned vector alive and takes each layout by reference, so the marks
    // added next are in the layout that ChartSvg draws.
    for (ChartLayout& layout : Charts()) {
        // The pointer is null for a run without an exercise's grade; the charts are then drawn
        // without bands and task marks.
        if (grade) MarkCriteria(layout, *grade);
        html += std::string("<figure><h3>") + layout.title + "</h3>" + ChartSvg(layout, log, events) + "</figure>\n";
    }
}

void EventsSection(std::string& html, const RunLog& log, const std::vector<RunEvent>& events) {
    html +=
        "<h2>Events (" + std::to_string(events.size()) +
        ")</h2><table id=\"events\"><thead><tr><th>Day</th><th>Hour</th><th>Kind</th><th>What happened</th></tr></thead><tbody>\n";
    for (const RunEvent& e : events) {
        const char* kind = EventKindName(e.kind);
        // The kind's name is both the row's class, by which the style sheet colours it, and the
        // word shown, so changing the name affects both. The event's hour indexes log.hours, which
        // means the events must have been found in this same log.
        html += std::string("<tr class=\"") + kind + "\">" + DayHourCells(log.hours[e.hour]) + "<td>" + kind + "<td>" +
                HtmlText(e.text) + (e.atStart ? " (present at the start)" : "") + "\n";
    }
    html += "</tbody></table>\n";
}

// The hours each BACKTRACK abandoned, greyed, under the mark of the point gone back to.
void BacktrackSection(std::string& html, const RunLog& log) {
    // A run without backtracks gets no heading and no empty section.
    if (log.backtracks.empty()) return;
    html += "<h2>Backtracks (" + std::to_string(log.backtracks.size()) + ")</h2>\n";
    for (const Backtrack& b : log.backtracks) {
        const std::string mark = "backtracked to day " + LogNumber(b.day) + " hour " + LogNumber(b.hour);
        html += "<table class=\"abandoned\"><caption>" +
                HtmlText(std::to_string(b.abandoned.size()) + " passes abandoned, " + mark) +
                "</caption><thead><tr><th>Day</th><th>Hour</th><th>Core</th><th>Output</th><th>Message</th>"
                "<th>What acted</th></tr></thead><tbody>\n";
        // The abandoned passes are copies kept in the backtrack, but their message numbers still
        // refer to the log's shared list of messages.
        for (const LogHour& h : b.abandoned) {
            html += "<tr>" + DayHourCells(h) + "<td>" + HtmlText(LogNumber(std::round(h[LogColumn::CoreTemp]))) +
                    "\u00B0<td>" + HtmlText(LogNumber(h[LogColumn::OutputPct])) + " %<td>" +
                    HtmlText(MessageText(log.messages[h.message])) + "<td>" + HtmlText(h.events) + "\n";
        }
        // Closes each table with the mark itself, after the last pass that was given up.
        html += "<tr class=\"backtrack-mark\"><td colspan=\"6\">" + HtmlText(mark) + "\n</tbody></table>\n";
    }
}

// What acted in the run by its source: the scenario's events, the instructor's station,
// the trainee's own actions and the automatic controller.
void SourcesSection(std::string& html, const RunLog& log) {
    using common::LogSource;
    // Indexed in the order of kLogSourceNames, which titles below must follow too. The lists point
    // into log.hours, which stays unchanged while the section is written.
    std::array<std::vector<std::pair<const LogHour*, std::string>>, 4> bySource;
    for (const LogHour& h : log.hours) {
        // One pass may hold several entries, and each becomes a row of its own under its source,
        // with the same day and hour.
        for (const std::string& entry : LogEntries(h.events)) {
            for (size_t s = 0; s < bySource.size(); ++s) {
                const std::string prefix = std::string(common::kLogSourceNames[s]) + ": ";
                // The source's name is cut off, as the table's caption already gives it. An entry
                // that begins with none of the names is left out of the tables and the count.
                if (entry.starts_with(prefix)) bySource[s].push_back({&h, entry.substr(prefix.size())});
            }
        }
    }
    size_t count = 0;
    for (const auto& list : bySource) count += list.size();
    // Ends here for a log without an events column, whose events fields are empty, so that no bare
    // heading is written.
    if (count == 0) return;
    const char* titles[] = {"Scenario", "Instructor", "Trainee", "Controller"};
    html += "<h2>Who acted (" + std::to_string(count) + ")</h2>\n";
    for (size_t s = 0; s < bySource.size(); ++s) {
        if (bySource[s].empty()) continue;
        html += std::string("<table class=\"source ") + std::string(common::kLogSourceNames[s]) + "\"><caption>" +
                titles[s] + " (" + std::to_string(bySource[s].size()) +
                ")</caption><thead><tr><th>Day</th><th>Hour</th><th>What</th></tr></thead><tbody>\n";
        for (const auto& [hour, words] : bySource[s])
            html += "<tr>" + DayHourCells(*hour) + "<td>" + HtmlText(words) + "\n";
        html += "</tbody></table>\n";
    }
}

}  // namespace

// Splits an events field into its entries. A separator counts only when a known source name and ":
// " follow it, because the words of an entry may contain the separator themselves. With sources A
// and B and the separator written as |, "A: x|y|B: z" gives "A: x|y" and "B: z".
std::vector<std::string> LogEntries(const std::string& events) {
    std::vector<std::string> entries;
    size_t start = 0;
    for (size_t at = events.find(common::kLogEntrySeparator); at != std::string::npos;
         at = events.find(common::kLogEntrySeparator, at + 1)) {
        // What follows the separator is looked at through a view, so no text is copied for the
        // test.
        const std::string_view rest = std::string_view(events).substr(at + common::kLogEntrySeparator.size());
        bool source = false;
        for (std::string_view name : common::kLogSourceNames)
            source |= rest.starts_with(name) && rest.substr(name.size()).starts_with(": ");
        // This separator belongs to the words of the current entry: start stays where it is and
        // the entry goes on.
        if (!source) continue;
        entries.push_back(events.substr(start, at - start));
        start = at + common::kLogEntrySeparator.size();
    }
    // The last entry has no separator after it and is added here. Empty events give an empty list.
    if (start < events.size()) entries.push_back(events.substr(start));
    return entries;
}

// Makes any bytes fit to stand as text or inside a quoted attribute. Markup characters become
// entities, other printable ASCII and visible UTF-8 characters from U+00A0 up are copied, and the
// rest is replaced by U+FFFD. It must be applied once only: a second pass would turn &amp; into
// &amp;amp;.
std::string HtmlText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        // Control characters, tab and line feed included, fail this test. So do the bytes of
        // longer UTF-8 characters, whether char is signed or not.
        if (c >= 0x20 && c < 0x7F) {
            switch (c) {
                case '&': out += "&amp;"; break;
                case '<': out += "&lt;"; break;
                case '>': out += "&gt;"; break;
                case '"': out += "&quot;"; break;
                case '\'': out += "&#39;"; break;
                default: out += c;
            }
            ++i;
            continue;
        }
        uint32_t code = 0;
        const size_t n = platform::Utf8CharacterLength(text, i, code);
        // Code points from U+0080 to U+009F are control characters, which is why copying starts at
        // U+00A0.
        if (n > 0 && code >= 0xA0 && !platform::IsInvisibleFormat(code)) {
            out.append(text.substr(i, n));
            i += n;
        } else if (n > 0 && code >= 0xA0) {
            // Copied as it is, such a character could make the text read differently from what the
            // log holds. It is replaced as a whole, with one mark for all its bytes.
            out += kReplacement;  // a direction override or another invisible format character
            i += n;
        } else {
            // Takes one byte at a time, so that after a damaged sequence reading picks up again at
            // the next sound character.
            out += kReplacement;
            ++i;
        }
    }
    return out;
}

ReportVerdict VerdictOf(const Evaluation& ev) {
    ReportVerdict v;
    const Verdict verdict = ChooseVerdict(ev.run);
    v.title = verdict.title;
    for (const std::string& line : verdict.lines) v.lines.push_back(Trim(line));
    // The summary as its screen rows show it: a label up to its colon, the value after.
    platform::TextScreen screen;
    // Reads the values back from a drawn screen, so the report and the summary screen agree. The
    // rows 9 to 22 follow the layout DrawSummary uses; if its table moves, they must move too.
    DrawSummary(screen, ev);
    for (int row = 9; row <= 22; ++row) {
        const std::string text = MessageText(Trim(screen.Text(row)));
        // Only the first colon divides, so "Time: 12:30" gives "Time" and "12:30". Rows without a
        // colon, such as blank ones, are skipped.
        const size_t colon = text.find(':');
        if (colon == std::string::npos) continue;
        v.summary.emplace_back(Trim(text.substr(0, colon)), Trim(text.substr(colon + 1)));
    }
    return v;
}

// The title is inserted as it is, so the caller must have escaped it. The extra style follows
// kStyle, so its rules win over earlier ones of equal weight.
std::string ReportPageStart(const std::string& titleHtml, std::string_view extraStyle) {
    // The content policy lets the page use its inline styles and load nothing else: no scripts,
    // images or fonts. Anything added to the report has to keep within that or the browser will
    // ignore it.
    return "<!DOCTYPE html>\n<html lang=\"en\" dir=\"ltr\"><head><meta charset=\"utf-8\">"
           "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'\">"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>" +
           titleHtml + "</title><style>" + kStyle + std::string(extraStyle) + "</style></head><body>\n";
}

// The events must come from this same log, as their hours are used as indexes into it. A null
// verdict leaves its section out.
std::string RunReportHtml(const RunLog& log, const std::vector<RunEvent>& events, const ReportHeading& heading,
                          const ReportVerdict* verdict) {
    std::string html;
    // A starting size only, to save regrowth while the sections append: 100 events reserve 262144
    // + 9600 bytes. A longer page still grows as needed.
    html.reserve(256 * 1024 + events.size() * 96);
    // A run without a named exercise is titled by its log's name.
    html += ReportPageStart("Talvern run report: " + HtmlText(heading.exercise.empty() ? heading.logName : heading.exercise));
    Heading(html, log, heading);
    // The grade is a pointer that may be null: here it decides whether the section is written, and
    // further down it is passed on to the charts, which test it themselves.
    if (heading.grade) CriteriaSection(html, *heading.grade);
    if (verdict) VerdictSection(html, *verdict);
    FiguresSection(html, log, events);
    ChartsSection(html, log, events, heading.grade);
    EventsSection(html, log, events);
    SourcesSection(html, log);
    BacktrackSection(html, log);
    html += "<footer>Written by TALVERN.002 from the run log " + HtmlText(heading.logName) +
            ". Times are the run's simulated days and hours; the charts show each column's lowest and highest value of "
            "the hours it covers.</footer>\n</body></html>\n";
    return html;
}

}  // namespace evaluator
