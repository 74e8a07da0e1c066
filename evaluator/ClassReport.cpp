/*
 * Builds one HTML page from the kept sessions of a class and writes it to a file. The command
 * refuses bad arguments and class names before it touches the records, reads the sessions into a
 * vector, has the whole page built in memory as one string and only then opens the output, so a
 * refusal up to that point leaves no page behind. The page builder sorts a copy of the sessions
 * once; the roster and the charts walk it grouped by trainee, while the missed criteria and the
 * session table walk it whole. Names, titles and paths taken from the records go through HtmlText
 * before they join the markup.
 */
#include "evaluator/ClassReport.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>

#include "common/ProgramFiles.h"
#include "evaluator/CommandArguments.h"
#include "evaluator/RunReport.h"
#include "evaluator/SessionStore.h"
#include "grading/Grade.h"
#include "platform/Files.h"
#include "platform/PrintableText.h"
#include "trainees/RecordStore.h"

namespace evaluator {
namespace {

constexpr const char* kUsage = "usage: TALVERN.002 --class-report OUT.html [CLASS] [--records DB]";
// The two refusal statuses. ReadCommandArguments returns its own literal 2 for wrong arguments, so
// kInputStatus has to stay 2 for a bad class name to end the same way.
constexpr int kFileStatus = 1;
constexpr int kInputStatus = 2;

// Added to the page through ReportPageStart. The class names must match those written into the
// markup below, and the size of svg.grades equals the viewBox in GradesSvg, so one chart unit is
// one CSS pixel.
const char* kClassStyle = R"(
table.roster td, table.missed td, table.sessions td { border-bottom: 1px solid #ddd; padding: 1px 12px 1px 0; }
table.roster th, table.missed th, table.sessions th { text-align: left; border-bottom: 2px solid #111; padding: 2px 12px 2px 0; }
.passed { color: #006b2e; font-weight: 600; } .failed { color: #c00000; font-weight: 600; }
.trainees { display: flex; flex-wrap: wrap; gap: 14px; }
.trainees figure { width: 330px; }
svg.grades { width: 330px; height: 130px; display: block; font: 10px system-ui, "DejaVu Sans", Arial, sans-serif; }
svg.grades .frame { fill: none; stroke: #777; } svg.grades .grid { stroke: #e2e2e2; }
svg.grades .pass { stroke: #006b2e; stroke-dasharray: 5 3; }
svg.grades path { fill: none; stroke: #0060a8; stroke-width: 1.6; }
)";

std::string GradeText(const trainees::SessionRecord& r) { return r.grade ? grading::TotalText(r.grade->total) : "-"; }

// Returns the whole cell, not just its text, because the colour class sits on the td; callers must
// not wrap it in another one.
std::string PassedCell(const trainees::SessionRecord& r) {
    if (!r.grade) return "<td>-</td>";
    return r.grade->passed ? "<td class=\"passed\">yes</td>" : "<td class=\"failed\">no</td>";
}

// One decimal is enough for chart coordinates, and it keeps the markup short: 33.333 becomes
// "33.3".
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// A trainee's graded sessions, oldest first, as a line over 0 to 100 with the sessions
// spaced evenly; a session without a grade is left out.
std::string GradesSvg(const std::string& trainee, const std::vector<const trainees::SessionRecord*>& sessions) {
    // The plot area inside the 330 by 130 viewBox: x runs from 30 to 320 and y from 8 to 108. The
    // margin on the left holds the scale's numbers and the one below holds the caption at y 124.
    constexpr double kLeft = 30, kTop = 8, kWidth = 290, kHeight = 100;
    std::vector<double> grades;
    // The clamp keeps a total outside 0 to 100 from being drawn beyond the frame; the tables still
    // show the total as it was recorded.
    for (const trainees::SessionRecord* r : sessions)
        if (r->grade) grades.push_back(std::clamp(r->grade->total, 0.0, 100.0));
    std::string svg = "<svg class=\"grades\" viewBox=\"0 0 330 130\" role=\"img\" aria-label=\"Grades of " +
                      HtmlText(trainee) + "\">";
    for (int g = 0; g <= 100; g += 50) {
        // SVG's y grows downwards, so the grade is turned over: 100 lies at 8.0, 50 at 58.0 and 0
        // at 108.0.
        const std::string y = Number(kTop + kHeight * (1 - g / 100.0));
        svg += "<line class=\"grid\" x1=\"" + Number(kLeft) + "\" x2=\"" + Number(kLeft + kWidth) + "\" y1=\"" + y +
               "\" y2=\"" + y + "\"/><text x=\"" + Number(kLeft - 4) + "\" y=\"" + y +
               "\" text-anchor=\"end\" dominant-baseline=\"middle\">" + std::to_string(g) + "</text>";
    }
    svg += "<rect class=\"frame\" x=\"" + Number(kLeft) + "\" y=\"" + Number(kTop) + "\" width=\"" + Number(kWidth) +
           "\" height=\"" + Number(kHeight) + "\"/>";
    if (grades.empty()) {
        svg += "<text x=\"175\" y=\"60\" text-anchor=\"middle\">no graded sessions</text>";
    } else {
        std::string d;
        for (size_t i = 0; i < grades.size(); ++i) {
            // A single grade is put in the middle, at 175, since the spacing would divide by zero.
            // Three grades lie at 30, 175 and 320. The product with kWidth is a double, so the
            // division does not truncate.
            const double x = grades.size() == 1 ? kLeft + kWidth / 2 : kLeft + kWidth * i / (grades.size() - 1);
            const double y = kTop + kHeight * (1 - grades[i] / 100.0);
            // The first point moves the pen and the later ones draw lines to it. With one grade
            // the path has no line at all, and only the circle makes the session visible.
            d += (i == 0 ? "M" : " L") + Number(x) + " " + Number(y);
            svg += "<circle cx=\"" + Number(x) + "\" cy=\"" + Number(y) + "\" r=\"2.5\" fill=\"#0060a8\"/>";
        }
        svg += "<path d=\"" + d + "\"/>";
    }
    svg += "<text x=\"175\" y=\"124\" text-anchor=\"middle\">graded sessions, oldest first (" +
           std::to_string(grades.size()) + ")</text></svg>";
    return svg;
}

// The tally of one criterion: `of` counts the graded sessions' results for it, and `times` those
// among them that were not met, so `times` never exceeds `of`.
struct Missed {
    std::string title;
    int times = 0;
    int of = 0;
};

// Criteria by how often they were not met, the most missed first; one never missed is left out.
std::vector<Missed> MostMissed(const std::vector<trainees::SessionRecord>& sessions) {
    // The exercise is part of the key because two exercises may use the same criterion id; their
    // counts must not be added together.
    std::map<std::pair<std::string, std::string>, Missed> byCriterion;  // (exercise, criterion id)
    for (const trainees::SessionRecord& r : sessions) {
        if (!r.grade) continue;
        for (const trainees::CriterionResult& c : r.grade->criteria) {
            Missed& m = byCriterion[{r.exercise, c.id}];
            // Set again at each result, so when a criterion's title differs between sessions, the
            // last session in the given order decides which one is shown.
            m.title = (r.exercise.empty() ? std::string() : r.exercise + ": ") + c.title;
            ++m.of;
            // Every outcome other than Met counts as missed, not just a plain failure to meet the
            // criterion.
            if (c.outcome != trainees::CriterionOutcome::Met) ++m.times;
        }
    }
    std::vector<Missed> out;
    for (const auto& [key, m] : byCriterion)
        if (m.times > 0) out.push_back(m);
    // Sorted by the count, not by the share: 3 missed of 10 comes before 2 of 2. The stable sort
    // leaves equal counts in the map's order, by exercise and then criterion id, so the same
    // records give the same table.
    std::stable_sort(out.begin(), out.end(), [](const Missed& a, const Missed& b) { return a.times > b.times; });
    return out;
}

}  // namespace

std::string RelativeHref(const std::string& path) {
    if (path.empty() || path[0] == '/') return "";
    // "./" keeps a first segment holding a colon from reading as a scheme.
    std::string out = "./";
    // The bytes are read as unsigned because a negative char would be widened to an int and
    // printed with more than two hex digits. A space becomes %20, and a percent sign itself
    // becomes %25, so a name that already holds "%20" still leads to the right file.
    for (const unsigned char c : path) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~' || c == '/') {
            out += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

std::string ClassReportHtml(const std::string& className, const std::string& location,
                            const std::vector<trainees::SessionRecord>& sessions) {
    std::vector<trainees::SessionRecord> sorted = sessions;
    // By trainee, then by end time. The times are compared as text, which gives the order in time
    // because they run from the year down to the second in fixed widths. Sessions that tie keep
    // the order they came in.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return a.trainee != b.trainee ? a.trainee < b.trainee : a.endedUtc < b.endedUtc;
    });
    // The lists point into `sorted`, which must not be changed or resized from here on. As they
    // are filled in sorted order, each one runs from the oldest session to the newest, which the
    // roster and the charts rely on.
    std::map<std::string, std::vector<const trainees::SessionRecord*>> byTrainee;
    for (const trainees::SessionRecord& r : sorted) byTrainee[r.trainee].push_back(&r);

    // Escaped here once, since the name goes into both the page's title and its heading.
    const std::string name = className.empty() ? std::string("Sessions without a class") : "Class " + HtmlText(className);
    std::string html = ReportPageStart("Talvern class report: " + name, kClassStyle);
    html += "<h1>" + name + "</h1>\n<p class=\"run\">From the records <b>" + HtmlText(location) + "</b>: " +
            std::to_string(sorted.size()) + (sorted.size() == 1 ? " session of " : " sessions of ") +
            std::to_string(byTrainee.size()) + (byTrainee.size() == 1 ? " trainee" : " trainees") + ".</p>\n";
    if (sorted.empty()) {
        html += "<p class=\"none\">No sessions are kept for this class.</p>\n";
    } else {
        html += "<h2>Roster</h2>\n<table class=\"roster\"><thead><tr><th>Trainee</th><th>Sessions</th><th>Last "
                "grade</th><th>Passed</th></tr></thead><tbody>\n";
        for (const auto& [trainee, list] : byTrainee) {
            // Ends on the newest session that has a grade, which need not be the newest session:
            // after grades of 60 and 80 and then an ungraded session, the row says 3 sessions and
            // shows the 80.
            const trainees::SessionRecord* last = nullptr;
            for (const trainees::SessionRecord* r : list)
                if (r->grade) last = r;
            html += "<tr><td>" + HtmlText(trainee) + "</td><td>" + std::to_string(list.size()) + "</td><td>" +
                    (last ? GradeText(*last) : "-") + "</td>" + (last ? PassedCell(*last) : "<td>-</td>") + "</tr>\n";
        }
        html += "</tbody></table>\n<h2>Grades over time</h2>\n<div class=\"trainees\">\n";
        for (const auto& [trainee, list] : byTrainee)
            html += "<figure><h3>" + HtmlText(trainee) + "</h3>" + GradesSvg(trainee, list) + "</figure>\n";
        html += "</div>\n<h2>Criteria most often missed</h2>\n";
        const std::vector<Missed> missed = MostMissed(sorted);
        if (missed.empty()) {
            html += "<p>No criterion was missed.</p>\n";
        } else {
            html += "<table class=\"missed\"><thead><tr><th>Criterion</th><th>Missed</th><th>Of</th></tr></thead><tbody>\n";
            for (const Missed& m : missed)
                html += "<tr><td>" + HtmlText(m.title) + "</td><td>" + std::to_string(m.times) + "</td><td>" +
                        std::to_string(m.of) + "</td></tr>\n";
            html += "</tbody></table>\n";
        }
        html += "<h2>Sessions</h2>\n<table class=\"sessions\"><thead><tr><th>Trainee</th><th>Ended (UTC)</th>"
                "<th>Exercise</th><th>Verdict</th><th>Grade</th><th>Passed</th><th>Report</th></tr></thead><tbody>\n";
        for (const trainees::SessionRecord& r : sorted) {
            // A path that cannot be a relative link, such as "/tmp/run.html", is shown as plain
            // text so that the reader can still find the report; only an empty path gives a dash.
            const std::string href = RelativeHref(r.report.path);
            const std::string report = href.empty() ? (r.report.path.empty() ? "-" : HtmlText(r.report.path))
                                                    : "<a href=\"" + HtmlText(href) + "\">" + HtmlText(r.report.path) + "</a>";
            html += "<tr><td>" + HtmlText(r.trainee) + "</td><td>" + HtmlText(WhenText(r.endedUtc)) + "</td><td>" +
                    HtmlText(r.exercise.empty() ? "(cold start)" : r.exercise) + "</td><td>" + HtmlText(r.verdictTitle) +
                    "</td><td>" + GradeText(r) + "</td>" + PassedCell(r) + "<td>" + report + "</td></tr>\n";
        }
        html += "</tbody></table>\n";
    }
    html += "<footer>Written by TALVERN.002 from the trainee records. Links to run reports are relative to this "
            "page's folder.</footer>\n</body></html>\n";
    return html;
}

bool IsClassReportCommand(const std::vector<std::string>& arguments) {
    return !arguments.empty() && (arguments[0] == "--class-report" || arguments[0].starts_with("--class-report="));
}

CommandOutcome RunClassReportCommand(const std::vector<std::string>& arguments) {
    std::optional<std::string> out, records, className;
    std::vector<std::string> names;
    // Reading starts at index 0, so --class-report is handled as an ordinary option with a value.
    // The caller must have checked IsClassReportCommand first: then a successful read has filled
    // `out` with a text that is not empty, and the code below dereferences it without a test.
    if (std::optional<CommandOutcome> refusal =
            ReadCommandArguments(arguments, 0, {{"--class-report", &out}, {"--records", &records}}, 1, kUsage, names))
        return *refusal;
    if (!names.empty()) className = names[0];
    // Without CLASS the name is empty, and that empty name is what asks the store for the sessions
    // kept without a class.
    const std::string name = className.value_or("");
    const std::string fault = trainees::NameFault(name, true);
    if (!fault.empty()) return Refused(kInputStatus, "the class's name: " + fault);
    const std::string location = records.value_or(kDefaultRecords);
    // Stays empty when the records do not exist; the page is still written then, and the command
    // ends with status 0.
    std::vector<trainees::SessionRecord> sessions;
    // Reading never makes the records: a file that is not there holds no sessions.
    if (std::optional<CommandOutcome> refusal = ReadRecords(
            location, kFileStatus, [&](trainees::RecordStore& store) { return store.ClassRecords(name, sessions); }))
        return *refusal;
    const std::string page = ClassReportHtml(name, location, sessions);
    const std::string failure =
        platform::WriteUserFile(*out, std::vector<uint8_t>(page.begin(), page.end()), common::ProgramFiles());
    if (!failure.empty()) return Refused(kFileStatus, Shown(*out) + ": cannot be written (" + failure + ")");
    return {0,
            kProgram + Shown(*out) + " written: " + std::to_string(sessions.size()) +
                (sessions.size() == 1 ? " session\n" : " sessions\n"),
            ""};
}

}  // namespace evaluator
