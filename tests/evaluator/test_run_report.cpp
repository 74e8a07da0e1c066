// The run report: the page made from a log (its charts, its event table, the text from
// outside escaped, nothing loaded from anywhere, a long run thinned with its spikes kept),
// the --report command with its refusals, and the report the evaluation writes beside the
// simulator's log without touching its own screens.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "EvaluatorRun.h"
#include "RunLogText.h"
#include "evaluator/ReportCommand.h"
#include "evaluator/RunEvents.h"
#include "evaluator/RunLogReader.h"
#include "evaluator/RunReport.h"
#include "evaluator/Verdict.h"
#include "support/ScratchDirectory.h"

namespace {

using evaluator::CommandOutcome;
using evaluator::RunReportCommand;
using report_testing::Hour;
using report_testing::Hours;
using report_testing::LogText;

// Counts matches that do not overlap, since the search goes on after the whole match. `what` must
// not be empty, or the search would stay at one place for ever.
size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

// Takes hours through the whole path: text, parsed log, events found, page. The heading holds the
// log's name, the trainee, the seed and the failures setting in that order; the empty ones are
// left out of the page. Without a verdict the page has no verdict section.
std::string Html(const std::vector<Hour>& hours, const evaluator::ReportHeading& heading = {"run.csv", "", {}, {}},
                 const evaluator::ReportVerdict* verdict = nullptr) {
    evaluator::RunLog log;
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
    // return a string.
    EXPECT_FALSE(evaluator::ParseRunLog(LogText(hours), log));
    return evaluator::RunReportHtml(log, evaluator::FindRunEvents(log), heading, verdict);
}

// Binary mode keeps the bytes as written. A file that cannot be opened gives an empty string,
// which the callers' checks for page content then fail on.
std::string FileText(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A short run: the rods out, a failure, an outage.
std::vector<Hour> EventfulRun() {
    // Hours(30) runs from day 1 hour 0, one line per hour, so index 10 is day 1 hour 10. Several
    // tests rely on this run giving exactly 30 passes and 6 events, so a change here changes their
    // numbers too.
    std::vector<Hour> h = Hours(30);
    for (size_t i = 4; i < h.size(); ++i) {
        h[i].rods = 40;
        h[i].core = 600;
        h[i].message = "";
    }
    // The failure lasts two hours but must give one event, at hour 10; the message going blank at
    // hour 12 is an event of its own.
    h[10].message = h[11].message = "WARNING! - Primary Coolant Pump Failure!";
    // Moving the hours from index 20 on by three days leaves a gap from day 1 hour 19 to day 4
    // hour 20, which is the outage. Time still only goes forward, so the reader accepts the log.
    for (size_t i = 20; i < h.size(); ++i) h[i].day += 3;
    return h;
}

TEST(RunReport, ThePageHasSixChartsWithTheEventsMarkedAndARowPerEvent) {
    const std::string html = Html(EventfulRun());
    EXPECT_TRUE(html.starts_with("<!DOCTYPE html>"));
    EXPECT_TRUE(html.ends_with("</html>\n"));
    // Count sees each chart once because the search text includes the class attribute, not just
    // the svg tag.
    EXPECT_EQ(Count(html, "<svg class=\"chart\""), 6u);
    for (const char* title : {"Temperatures", "Output against demand", "Control rods and pump rates", "Fuel and damage",
                              "Radiation and exposure", "Net profit and score"}) {
        EXPECT_NE(html.find(std::string("<h3>") + title + "</h3>"), std::string::npos) << title;
    }
    // Off-line, the rods and the message line blank, the failure, the blank line after it,
    // the outage.
    EXPECT_EQ(Count(html, "<tr class=\""), 6u);
    // A row's class is its kind of event, and its cells are day, hour, kind and text. The cells
    // have no closing tags, so the match runs straight from one to the next.
    EXPECT_EQ(Count(html, "<tr class=\"failure\"><td>1<td>10<td>failure<td>WARNING! - Primary Coolant Pump Failure!"),
              1u);
    EXPECT_EQ(Count(html, "<tr class=\"outage\"><td>4<td>20<td>outage<td>"), 1u);
    EXPECT_NE(html.find("<h2>Events (6)</h2>"), std::string::npos);
    // Every chart shades the outage, crosses it with the failure and has the meltdown level
    // only where temperatures are.
    EXPECT_EQ(Count(html, "<rect class=\"down\""), 6u);
    // One cross per chart: of the six events only the failure is drawn this way.
    EXPECT_EQ(Count(html, "<path class=\"cross\""), 6u);
    EXPECT_EQ(Count(html, "core meltdown above 1500\u00B0"), 1u);
    // The core stays at 600 from hour 4 to the end, so of equal highest values the page names the
    // first.
    EXPECT_NE(html.find("<td>Highest core temperature</td><td>600\u00B0 on day 1 hour 4</td>"), std::string::npos);
}

// Three outside sources reach the page here: a message from the log, the log's name and the
// trainee's name. Markup in them must come out as text, and bytes that form no valid character as
// U+FFFD.
TEST(RunReport, TextFromTheLogAndTheArgumentsIsEscaped) {
    std::vector<Hour> h = Hours(2);
    h[1].message = "<script>alert(\"x\")</script> & 'co'";
    // In the trainee's name 0xFF can never occur in UTF-8, and 0xC3 needs a continuation byte that
    // 0x28, the bracket, is not. Each becomes one U+FFFD while the bracket itself is kept, and the
    // escape byte at the end becomes a third.
    const std::string html = Html(h, {"<run>.csv", "Ann\xFF\xC3\x28<b>\x1b", {}, {}});
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_NE(html.find("&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt; &amp; &#39;co&#39;"), std::string::npos);
    EXPECT_NE(html.find("Trainee <b>Ann\uFFFD\uFFFD(&lt;b&gt;\uFFFD</b>"), std::string::npos);
    EXPECT_NE(html.find("log <b>&lt;run&gt;.csv</b>"), std::string::npos);
    EXPECT_EQ(html.find('\x1b'), std::string::npos);
    // Valid sequences of two, three and four bytes pass through unchanged.
    EXPECT_EQ(evaluator::HtmlText("caf\xC3\xA9 \xE2\x86\x92 \xF0\x9F\x98\x80"),
              "caf\xC3\xA9 \xE2\x86\x92 \xF0\x9F\x98\x80");
    // Overlong forms, surrogates and the C1 controls are no characters for the page.
    EXPECT_EQ(evaluator::HtmlText("\xC0\xBC\xED\xA0\x80\xC2\x9B"), "\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD");
    // A direction override, an isolate and a zero-width joiner: one replacement each.
    EXPECT_EQ(evaluator::HtmlText("Ann\u202Etxt.exe\u2066\u200D"), "Ann\uFFFDtxt.exe\uFFFD\uFFFD");
}

TEST(RunReport, ThePageLoadsNothing) {
    // With trainee, seed and failures given, the heading is at its fullest, so its text is
    // searched too.
    const std::string html = Html(EventfulRun(), {"run.csv", "Ann", 7, true});
    // These are plain searches through the whole page, so its own text and styles must avoid these
    // strings as well. "http:" also rules out a namespace address on the charts, which svg inside
    // HTML does not need.
    for (const char* outside :
         {"http:", "https:", "//", "src=", "href=", "url(", "@import", "<script", "<link", "<img"}) {
        EXPECT_EQ(html.find(outside), std::string::npos) << outside;
    }
    // The page's content policy has the browser refuse every load and allow only the styles
    // written in the page, so a loading element added later would not work even if the list above
    // missed it.
    EXPECT_NE(html.find("content=\"default-src 'none'; style-src 'unsafe-inline'\""), std::string::npos);
    EXPECT_NE(html.find("@media print"), std::string::npos);
    EXPECT_NE(html.find("Trainee <b>Ann</b> \u00B7 seed <b>7</b> \u00B7 failures <b>on</b> \u00B7 log <b>run.csv</b>"),
              std::string::npos);
}

// Every number of a chart path's d attribute, as x, y pairs.
std::vector<std::pair<double, double>> PathPoints(const std::string& d) {
    // Reads the numbers in order and pairs them up: "M78 64L79 70" gives (78, 64) and (79, 70).
    // This holds only while the path uses commands that take whole x, y pairs; a horizontal or
    // vertical step with a single number would shift the pairs after it.
    std::vector<double> numbers;
    const char* p = d.c_str();
    while (*p) {
        char* end = nullptr;
        const double v = std::strtod(p, &end);
        // strtod leaves `end` at `p` when no number starts there, so a command letter is stepped
        // over one character at a time.
        if (end == p) {
            ++p;
        } else {
            numbers.push_back(v);
            p = end;
        }
    }
    std::vector<std::pair<double, double>> points;
    // A last number without a partner is dropped.
    for (size_t i = 0; i + 1 < numbers.size(); i += 2) points.push_back({numbers[i], numbers[i + 1]});
    return points;
}

// The value of the first `attribute` after `after` in the page.
std::string Attribute(const std::string& html, const std::string& after, const std::string& attribute) {
    // `after` picks the element and the attribute is searched from there on. The extra 2 skips the
    // equals sign and the opening quote.
    const size_t at = html.find(after);
    if (at == std::string::npos) return "";
    const size_t start = html.find(attribute + "=\"", at) + attribute.size() + 2;
    return html.substr(start, html.find('"', start) - start);
}

TEST(RunReport, ALongRunIsThinnedToItsColumnsAndKeepsEverySpikeAndEvent) {
    // 2000 days at a core of 600 to 610 degrees, one hour at 1600, and the rods moved every
    // ten hours.
    std::vector<Hour> hours = Hours(2000 * 24);
    // i * 7 % 11 runs through 0 to 10 in a mixed order, so the line rises and falls in every
    // column. The rods change at hours 10, 20, 30 and so on: 48000 hours give 4800 blocks of ten
    // and 4799 changes, the hours.size() / 10 - 1 expected at the end. The blank messages add no
    // events of their own.
    for (size_t i = 0; i < hours.size(); ++i) {
        hours[i].message = "";
        hours[i].core = 600 + static_cast<double>(i * 7 % 11);
        hours[i].rods = (i / 10) % 2 == 0 ? 40 : 41;
    }
    // Index 29621, which is day 1235 hour 5: a single hour that thinning by averages or by every
    // n-th hour would lose.
    const size_t spike = 1234 * 24 + 5;
    hours[spike].core = 1600;
    const std::string html = Html(hours);

    // The core's line, the first in red.
    const size_t red = html.find("\" stroke=\"#c00000\"/>");
    // The colour stands after the d attribute in the tag, so the search goes back from it to the
    // start of the same path and reads the d from there.
    const auto points = PathPoints(Attribute(html.substr(html.rfind("<path d=", red)), "<path", "d"));
    // At most four points in each of the plot's 844 columns.
    EXPECT_LE(points.size(), 4u * 844u);
    // More points than columns shows that a column keeps more than one value, as it must to hold
    // both its lows and its highs.
    EXPECT_GT(points.size(), 844u);
    // The level line is drawn on the same vertical scale as the temperatures, so its y can be
    // compared directly with the points of the core's line.
    const double meltdownY = std::stod(Attribute(html, "<line class=\"level\"", "y1"));
    // In svg y grows downwards, so the hottest point has the smallest y.
    const auto highest = std::min_element(points.begin(), points.end(),
                                          [](const auto& a, const auto& b) { return a.second < b.second; });
    EXPECT_LT(highest->second, meltdownY);  // the spike reaches above the meltdown line
    // The first hour stands at x 78 and the last at 922, 844 further right. The spike is hour
    // 29621 of 47999, so it should lie near x 599; one unit of tolerance allows for its place
    // within the column.
    EXPECT_NEAR(highest->first, 78 + 844.0 * static_cast<double>(spike) / static_cast<double>(hours.size() - 1), 1.0);

    // Every action is in the table, thinned only on the charts.
    EXPECT_EQ(Count(html, "<tr class=\"action\">"), hours.size() / 10 - 1);
}

// The values push the scaling to its limits: nearly the whole range of a float in both directions,
// the ends of a 32-bit profit, a tiny exposure and the last day the reader accepts.
TEST(RunReport, ExtremeValuesStillMakeAPageWithEveryAxisInItsFrame) {
    std::vector<Hour> hours = Hours(3);
    // The span from here to the next hour's value, 6.8e38, is more than a float can hold but well
    // within a double.
    hours[0].core = 3.4e38;
    hours[1].core = -3.4e38;
    hours[1].profit = -2147483648.0;
    hours[2].profit = 2147483647.0;
    hours[2].exposure = 1e-30;
    hours[2].radiation = 1.7e36;  // a melted core's
    hours[2].day = 32767;
    const std::string html = Html(hours);
    // Every value tick's label, left and right of the plot, fits the margin beside it.
    for (const std::string tick : {"<text x=\"72\"", "<text x=\"928\""}) {
        // The labels to the left of the plot are drawn at x 72 and those to the right at x 928,
        // each 6 outside the frame that runs from 78 to 922.
        for (size_t at = html.find(tick); at != std::string::npos; at = html.find(tick, at + 1)) {
            const size_t from = html.find('>', at) + 1;
            const std::string label = html.substr(from, html.find('<', from) - from);
            // The length is counted in bytes.
            EXPECT_LE(label.size(), 10u) << label;
        }
    }
    EXPECT_EQ(Count(html, "<svg class=\"chart\""), 6u);
    // A failed calculation would be printed as "nan" or "inf". The search covers the whole page,
    // so no word of its fixed text may contain these letters either.
    EXPECT_EQ(html.find("nan"), std::string::npos);
    EXPECT_EQ(html.find("inf"), std::string::npos);
    // Every point of every line lies inside the plot's frame.
    for (size_t at = html.find("<g class=\"lines\">"); at != std::string::npos;
         at = html.find("<g class=\"lines\">", at + 1)) {
        // Only the groups of data lines are cut out, so paths drawn elsewhere, such as the failure
        // crosses, are not held to the frame.
        const std::string group = html.substr(at, html.find("</g>", at) - at);
        // The d attribute of each path in the group; the 3 skips the d, the equals sign and the
        // quote.
        for (size_t p = group.find("d=\""); p != std::string::npos; p = group.find("d=\"", p + 1)) {
            for (const auto& [x, y] : PathPoints(group.substr(p + 3, group.find('"', p + 3) - p - 3))) {
                EXPECT_GE(x, 78);
                EXPECT_LE(x, 922);
                EXPECT_GE(y, 64);  // the plot from y 64 to 244
                EXPECT_LE(y, 244);
            }
        }
    }
}

// VerdictOf builds the report's verdict from the evaluation and ChooseVerdict the screen's from
// the same run. Comparing the two keeps the page and the screen from drifting apart.
TEST(RunReport, TheVerdictAndSummaryAreThoseOfTheEvaluationScreen) {
    evaluator::Evaluation ev;
    ev.run = evaluator_testing::RecordRun();
    ev.run.radiationExposure = 1.5f;
    ev.elapsedText = "01:30:00";
    // The leading blank is padding for the screen; the report's summary is expected without it.
    ev.profitDaysText = " 800";
    ev.highScoreText = "1,234,567";
    const evaluator::ReportVerdict v = evaluator::VerdictOf(ev);
    const evaluator::Verdict onScreen = evaluator::ChooseVerdict(ev.run);
    EXPECT_EQ(v.title, onScreen.title);
    EXPECT_EQ(v.lines.size(), onScreen.lines.size());
    EXPECT_EQ(v.lines.back(), "nuclear power industry. (or at least another run at the simulator!)");
    // ASSERT because the checks below index up to 13, which would read past the end of a shorter
    // list.
    ASSERT_EQ(v.summary.size(), 14u);
    EXPECT_EQ(v.summary[0], (std::pair<std::string, std::string>{"Time Elapsed Since Starting", "01:30:00"}));
    EXPECT_EQ(v.summary[1], (std::pair<std::string, std::string>{"Days Simulated", "1000 (100%)"}));
    EXPECT_EQ(v.summary[5], (std::pair<std::string, std::string>{"Days Simulated With A Profit", "800"}));
    // This row joins two sources: the score comes from the run and the high score from the text
    // already made for the screen.
    EXPECT_EQ(v.summary[13],
              (std::pair<std::string, std::string>{"Final Score", "150,000 Points  (High = 1,234,567)"}));

    const std::string html = Html(Hours(3), {"run.csv", "", {}, {}}, &v);
    EXPECT_NE(html.find("<section class=\"verdict\"><h2>SPECTACULAR!!!</h2><p>You have successfully"),
              std::string::npos);
    EXPECT_NE(html.find("<tr><td>Final Score</td><td>150,000 Points  (High = 1,234,567)</td></tr>"), std::string::npos);
    EXPECT_EQ(Html(Hours(3)).find("class=\"verdict\""), std::string::npos);
}

// ---- The --report command ----

TEST(ReportCommand, TheReportIsNamedAfterItsLog) {
    // Only the last extension of the file's own name is replaced, so run.tar.gz becomes
    // run.tar.html. A dot in a folder's name, as in a.b/run, or at the start of the name, as in
    // .csv, begins no extension, and there .html is added.
    const std::pair<const char*, const char*> names[] = {
        {"run.csv", "run.html"},
        {"logs/run.csv", "logs/run.html"},
        {"run", "run.html"},
        {"a.b/run", "a.b/run.html"},
        {".csv", ".csv.html"},
        {"run.tar.gz", "run.tar.html"},
        {"dir/.hidden", "dir/.hidden.html"},
    };
    for (const auto& [log, report] : names) EXPECT_EQ(evaluator::ReportNameFor(log), report) << log;
}

TEST(ReportCommand, WritesThePageAndSaysWhere) {
    testing_files::ScratchDirectory dir;
    // The unnamed stream is destroyed at the end of the statement, so the log is closed and
    // complete before the command reads it.
    std::ofstream("run.csv") << LogText(EventfulRun());
    const CommandOutcome plain = RunReportCommand({"--report", "run.csv"});
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(plain.out, "TALVERN.002: run.html written: 30 passes, 6 events\n");
    EXPECT_EQ(plain.err, "");
    EXPECT_TRUE(FileText("run.html").starts_with("<!DOCTYPE html>"));

    // A longer report written before is replaced whole.
    std::ofstream("other.html") << std::string(2 << 20, 'x');
    // The log is given here as --report=run.csv and the page as a bare name after it, between
    // options in both forms, with "=" and as two arguments.
    const CommandOutcome named =
        RunReportCommand({"--trainee=Ann Smith", "--report=run.csv", "other.html", "--seed", "7"});
    EXPECT_EQ(named.status, 0) << named.err;
    EXPECT_EQ(named.out, "TALVERN.002: other.html written: 30 passes, 6 events\n");
    const std::string page = FileText("other.html");
    EXPECT_TRUE(page.ends_with("</html>\n"));
    // The old file was 2 MiB of x. A run of 21 of them would mean that its tail was still behind
    // the new page.
    EXPECT_EQ(page.find('x' + std::string(20, 'x')), std::string::npos);
    EXPECT_NE(page.find("Trainee <b>Ann Smith</b> \u00B7 seed <b>7</b> \u00B7 log <b>run.csv</b>"), std::string::npos);
}

// The names in the working directory, sorted because directory_iterator gives no fixed order. Only
// names are compared, so a changed file would not show here.
std::vector<std::string> Listing() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("."))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Status 1 stands for a file that cannot be read or written, 2 for a log whose content is refused
// or for arguments that make no sense.
struct Refusal {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    std::string err;
};

TEST(ReportCommand, ABadLogOrArgumentIsRefusedWithOneLineAndNothingWritten) {
    testing_files::ScratchDirectory dir;
    std::ofstream("run.csv") << LogText(Hours(3));
    // Stands where the default report of run.csv would go, so that a refused command which wrote
    // there anyway is noticed at the end.
    std::ofstream("run.html") << "the report written before";
    std::vector<Hour> bad = Hours(3);
    std::string damaged = LogText(bad);
    damaged.replace(damaged.rfind(",65,"), 4, ",nan,");
    std::ofstream("damaged.csv") << damaged;
    std::ofstream("escape.csv") << LogText(Hours(1)) << "\x1b[2J\n";
    std::ofstream("report.csv") << LogText(Hours(1));
    std::filesystem::create_directory("folder.csv");
    std::filesystem::create_directory("folder.html");
    ASSERT_EQ(::mkfifo("fifo.csv", 0600), 0);
    // The link has another name than the log but leads to the same file, and writing through it
    // would overwrite the log. Comparing names alone would not notice that.
    std::filesystem::create_symlink("run.csv", "link.html");
    const std::string usage = " (usage: TALVERN.002 --report LOG [OUT.html] [--trainee NAME] [--seed N] [--scenario FILE]"
                              " [--exercise TITLE])\n";

    // Each refusal is a single line that begins with the program's name, and the usage follows
    // only where the arguments do not fit together. In the name with an escape the raw byte is
    // shown as \x1b, so the message cannot steer the terminal. The seed -1 must be refused by its
    // text: a conversion such as strtoull would take it and wrap it round to 18446744073709551615.
    const Refusal cases[] = {
        {"a damaged line",
         {"--report", "damaged.csv", "out.html"},
         2,
         "TALVERN.002: damaged.csv line 4: core_temp is 'nan', not a number\n"},
        {"a terminal escape",
         {"--report", "escape.csv", "out.html"},
         2,
         "TALVERN.002: escape.csv line 3: a control character (0x1b) at column 1\n"},
        {"no such log",
         {"--report", "missing.csv", "out.html"},
         1,
         "TALVERN.002: missing.csv: cannot be read (file not found)\n"},
        {"a directory",
         {"--report", "folder.csv", "out.html"},
         1,
         "TALVERN.002: folder.csv: cannot be read (not a regular file)\n"},
        {"a FIFO",
         {"--report", "fifo.csv", "out.html"},
         1,
         "TALVERN.002: fifo.csv: cannot be read (not a regular file)\n"},
        {"a name with an escape",
         {"--report", "a\x1b[2J.csv", "out.html"},
         1,
         "TALVERN.002: a\\x1b[2J.csv: cannot be read (file not found)\n"},
        {"a report that is a directory",
         {"--report", "report.csv", "folder.html"},
         1,
         "TALVERN.002: folder.html: cannot be written (it is a folder)\n"},
        {"a report in no folder",
         {"--report", "report.csv", "no/such/out.html"},
         1,
         "TALVERN.002: no/such/out.html: cannot be written (its folder does not exist)\n"},
        {"the log as its own report",
         {"--report", "run.csv", "run.csv"},
         2,
         "TALVERN.002: the report run.csv would replace its own log; name another\n"},
        {"a link to the log as the report",
         {"--report", "run.csv", "link.html"},
         2,
         "TALVERN.002: the report link.html would replace its own log; name another\n"},
        {"no log named", {"--trainee", "Ann"}, 2, "TALVERN.002: --report needs the log's name" + usage},
        {"--report without a value", {"--report"}, 2, "TALVERN.002: --report needs a value" + usage},
        {"--report given twice",
         {"--report", "run.csv", "--report", "run.csv"},
         2,
         "TALVERN.002: --report is given twice" + usage},
        {"an unknown option", {"--report", "run.csv", "--colour"}, 2, "TALVERN.002: unknown option '--colour'" + usage},
        {"two reports",
         {"--report", "run.csv", "a.html", "b.html"},
         2,
         "TALVERN.002: one report at a time: 'b.html' is a name too many" + usage},
        {"an empty report name", {"--report", "run.csv", ""}, 2, "TALVERN.002: the report needs a name" + usage},
        {"a seed that is no number",
         {"--report", "run.csv", "--seed", "-1"},
         2,
         "TALVERN.002: --seed needs a whole number from 0 to 18446744073709551615, not '-1'\n"},
    };
    // Taken after the whole setup, so a difference later can only come from the command.
    const std::vector<std::string> before = Listing();
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandOutcome outcome = RunReportCommand(c.arguments);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(outcome.err, c.err);
        EXPECT_EQ(outcome.out, "");
        // This also catches a partly written or temporary file left beside the intended report.
        EXPECT_EQ(Listing(), before);
    }
    EXPECT_EQ(FileText("run.html"), "the report written before");
}

// ---- The report at the end of the evaluation ----

// The screen as text and colours, for comparing two runs of the evaluation.
std::string ScreenDump(const platform::TextScreen& screen) {
    // Two bytes per cell, character then attribute, so two dumps are equal only if both text and
    // colours are.
    std::string dump;
    for (const platform::Cell& cell : screen.cells) {
        dump += static_cast<char>(cell.ch);
        dump += static_cast<char>(cell.attr);
    }
    return dump;
}

// The evaluation of the record run with these options in a fresh working directory where
// `files` has put what the test needs, to its exit prompt; its screen. `check` looks at the
// working directory afterwards.
std::string EvaluateWith(
    const std::vector<std::string>& options, const std::function<void()>& files = [] {},
    const std::function<void()>& check = [] {}) {
    // Created before files() is called and still there when check() runs, so both see the working
    // directory of this run.
    evaluator_testing::EvaluatorRun run;
    files();
    run.WriteRun(evaluator_testing::RecordRun());
    run.simulatorOptions = options;
    // Three keys lead to the exit prompt. There the evaluation asks for one more and finds none,
    // which is the expected end of this run.
    run.AnyKeys(3);
    EXPECT_TRUE(run.Run().outOfKeys);
    check();
    return ScreenDump(run.io.screen);
}

TEST(EvaluationReport, TheEvaluationWritesItsVerdictIntoTheReportBesideTheLog) {
    // The reference: the same run and failures option without a log, so any trace of report
    // writing on the screen shows up as a difference.
    const std::string withoutLog = EvaluateWith({"--failures"});
    const auto log = [] {
        std::filesystem::create_directory("logs");
        std::ofstream("logs/run.csv") << LogText(EventfulRun());
    };
    // The same options in two orders and in both forms, with "=" and as two arguments, must give
    // the same page.
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{"--failures", "--seed", "7", "--log=logs/run.csv"},
          std::vector<std::string>{"--log", "logs/run.csv", "--seed=7", "--failures"}}) {
        // The page is read inside `check`, while the run's working directory is still in use, and
        // kept here for the checks that follow.
        std::string page;
        EXPECT_EQ(EvaluateWith(options, log, [&] { page = FileText("logs/run.html"); }), withoutLog);
        EXPECT_NE(page.find("seed <b>7</b> \u00B7 failures <b>on</b> \u00B7 log <b>logs/run.csv</b>"),
                  std::string::npos);
        const evaluator::Verdict verdict = evaluator::ChooseVerdict(evaluator_testing::RecordRun());
        EXPECT_NE(page.find("<section class=\"verdict\"><h2>" + verdict.title + "</h2>"), std::string::npos);
        EXPECT_NE(page.find("<tr><td>Total Power Generated</td><td>9,000,000 MW</td></tr>"), std::string::npos);
        // The six events of EventfulRun; the rows of verdict and summary carry no class and are
        // not counted.
        EXPECT_EQ(Count(page, "<tr class=\""), 6u);
    }
}

// An exercise's report is headed by its name, as the simulator hands it over after the start
// point; its screens are those of the same exercise without the name, and R hands neither back.
TEST(RunReport, AFailureUnderWayAtTheStartIsShownAsPresentNotNew) {
    // The coolant leak is already there in the first hour, so nobody can say when it began; the
    // pump failure appears in the third and is new.
    std::vector<Hour> h = Hours(3);
    for (Hour& hour : h) hour.message = "WARNING! - Serious Coolant Leak Detected!";
    h[2].message = "WARNING! - Primary Coolant Pump Failure!";
    const std::string html = Html(h);
    EXPECT_NE(html.find("<td>failure<td>WARNING! - Serious Coolant Leak Detected! (present at the start)\n"),
              std::string::npos);
    // The line end straight after the message shows that no note about the start was added to the
    // new failure.
    EXPECT_NE(html.find("<td>failure<td>WARNING! - Primary Coolant Pump Failure!\n"), std::string::npos);
    EXPECT_EQ(Count(html, "(present at the start)"), 1u);
    // The summary counts the two apart: one failure that began during the run and one that was
    // there before. Neither is counted again as a change of message.
    EXPECT_NE(html.find(", 1 failure, 0 message changes; 1 failure present at the start</td>"), std::string::npos);
}

TEST(EvaluationReport, AnExercisesReportNamesTheExercise) {
    const common::RunRecord start = evaluator_testing::RecordRun();
    const std::vector<std::string> options{"--scenario", "drill.toml", "--log=run.csv"};
    std::string screens[2];
    // `named` also serves as the index: screens[0] is the run without the title and screens[1] the
    // one with it.
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named);
        evaluator_testing::EvaluatorRun run;
        std::ofstream("run.csv") << LogText(EventfulRun());
        run.WriteRun(start);
        run.simulatorOptions = options;
        // The start point and the title are added to the simulator's own options, and `options`
        // itself stays as it was for the comparison after R.
        run.simulatorOptions.push_back(common::ExerciseStartArgument(start));
        if (named) run.simulatorOptions.push_back(common::ExerciseTitleArgument("Pump <failure> drill"));
        EXPECT_TRUE(run.Run().outOfKeys);
        screens[named] = ScreenDump(run.io.screen);
        const std::string page = FileText("run.html");
        EXPECT_EQ(page.find("Exercise <b>") != std::string::npos, named);
        if (named) {
            EXPECT_NE(page.find("<p class=\"run\">Exercise <b>Pump &lt;failure&gt; drill</b> \u00B7 "),
                      std::string::npos);
            EXPECT_NE(page.find("<title>Talvern run report: Pump &lt;failure&gt; drill</title>"), std::string::npos);
        }
        // The record is written again so that the second evaluation starts from the same run as
        // the first.
        run.WriteRun(start);
        run.Keys({platform::CharKey('R')});
        const evaluator_testing::Outcome again = run.Run();
        // ASSERT because the next line reads the arguments out of `ended`.
        ASSERT_TRUE(again.ended.has_value());
        EXPECT_EQ(again.ended->arguments, options);
    }
    EXPECT_EQ(screens[0], screens[1]);
}

TEST(EvaluationReport, AReportThatCannotBeWrittenLeavesTheEvaluationAsItIs) {
    const std::string withoutLog = EvaluateWith({});
    // Three ways to fail: a log with a bad fourth line, a sound log whose report name is taken by
    // a folder, and missing.csv, which is deliberately not created. Files made here are needed
    // twice, once per evaluation and once for the direct calls below.
    const auto files = [] {
        std::ofstream("damaged.csv") << LogText(Hours(2)) << "1,0,nan\n";
        std::ofstream("good.csv") << LogText(Hours(2));
        std::filesystem::create_directory("good.html");
    };
    const auto nothingWritten = [] {
        EXPECT_FALSE(std::filesystem::exists("damaged.html"));
        EXPECT_FALSE(std::filesystem::exists("missing.html"));
        EXPECT_TRUE(std::filesystem::is_directory("good.html"));
    };
    // The last case names no log at all after the equals sign.
    for (const char* log : {"--log=missing.csv", "--log=damaged.csv", "--log=good.csv", "--log="}) {
        SCOPED_TRACE(log);
        EXPECT_EQ(EvaluateWith({log}, files, nothingWritten), withoutLog);
    }

    // The screens above show nothing of the failure, so the message itself is checked by calling
    // WriteEvaluationReport directly, in a directory of its own.
    testing_files::ScratchDirectory dir;
    files();
    evaluator::Evaluation ev;
    // The added line has both too few fields and a "nan". The count of fields is what gets
    // reported, so it is judged before the values.
    EXPECT_EQ(evaluator::WriteEvaluationReport(ev, {"--log=damaged.csv"}),
              "TALVERN.002: damaged.csv line 4: 3 fields where the header names 20\n");
    EXPECT_EQ(evaluator::WriteEvaluationReport(ev, {"--log=good.csv"}),
              "TALVERN.002: good.html: cannot be written (it is a folder)\n");
    // Without --log there is nothing to report on, and the empty string stands for no complaint.
    EXPECT_EQ(evaluator::WriteEvaluationReport(ev, {"--seed", "7"}), "");
}

}  // namespace

namespace {

// A session with a backtrack and events of every source: the abandoned hours stand greyed
// under their mark, and what acted is listed by its source, the trainee's apart.
TEST(RunReport, ShowsTheBacktrackAndWhatActedBySource) {
    // One line of a log with the events column. The events go in without quotes, so they must hold
    // no comma.
    const auto line = [](int day, int hour, const std::string& events) {
        report_testing::Hour h;
        h.day = day;
        h.hour = hour;
        return report_testing::Line(h) + "," + events + "\n";
    };
    // The mark on the fourth hour goes back to day 3 hour 0, so the first 3 1 and 3 2 are
    // abandoned and three hours remain: 3 0, the marked 3 1 and the new 3 2.
    const std::string text =
        report_testing::kHeader + ",events\n" + line(3, 0, "scenario: turbine-trip") +
        line(3, 1, "operator: pcp set to 40; controller: rods 1 to 2") + line(3, 2, "instructor: FREEZE 4 s") +
        line(3, 1, "instructor: BACKTRACK to day 3 hour 0") + line(3, 2, "operator: rods set to 5");
    evaluator::RunLog log;
    ASSERT_EQ(evaluator::ParseRunLog(text, log), std::nullopt);
    const std::string html =
        evaluator::RunReportHtml(log, evaluator::FindRunEvents(log), {"run.csv", "", {}, {}}, nullptr);
    // The caption counts the hours given up, here two, and names the point from which the run went
    // on.
    EXPECT_NE(html.find("<table class=\"abandoned\"><caption>2 passes abandoned, backtracked to day 3 hour 0"),
              std::string::npos);
    // The abandoned hours keep what acted in them in their own table.
    for (const char* shown : {"<caption>Scenario (1)", "<td>turbine-trip", "<caption>Trainee (1)", "<td>rods set to 5",
                              "<caption>Instructor (1)", "<td>BACKTRACK to day 3 hour 0",
                              "<td>operator: pcp set to 40; controller: rods 1 to 2"}) {
        // The lists by source cover only the hours that still stand. So the trainee has one entry,
        // the rods, and not the abandoned pump setting, and the instructor has the backtrack but
        // not the freeze. An "operator" entry in the log is listed under Trainee, while the
        // abandoned table shows the log's own wording.
        EXPECT_NE(html.find(shown), std::string::npos) << shown;
    }
}

}  // namespace
