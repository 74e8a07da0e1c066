// The run report made from the logs of real runs on the test platform: a meltdown, a long
// demonstration with its outages and a run with a training failure. The log the simulator
// writes is one the report reads, and what the report finds agrees with what the
// simulator counted in its run file.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RunLogScenarios.h"
#include "evaluator/RunEvents.h"
#include "evaluator/RunLogReader.h"
#include "evaluator/RunReport.h"

namespace {

using evaluator::EventKind;
using evaluator::LogColumn;

// The log stays beside the events because an event's `hour` is an index into `log.hours`, and an
// hour's `message` is in turn an index into `log.messages`.
struct Report {
    evaluator::RunLog log;
    std::vector<evaluator::RunEvent> events;
    std::string html;
    int Count(EventKind kind) const {
        int n = 0;
        for (const evaluator::RunEvent& e : events) n += e.kind == kind;
        return n;
    }
};

// A refused log fails the test without stopping it, and the refusal is read only when there is
// one, since the streamed text is evaluated on failure alone. With no hours in the log, `html`
// stays empty.
Report ReportOf(const run_logs::LoggedRun& run) {
    Report r;
    const auto refusal = evaluator::ParseRunLog(run.log, r.log);
    EXPECT_FALSE(refusal) << "line " << refusal->line << ": " << refusal->reason;
    r.events = evaluator::FindRunEvents(r.log);
    if (!r.log.hours.empty()) r.html = evaluator::RunReportHtml(r.log, r.events, {"run.csv", "", {}, {}}, nullptr);
    return r;
}

// Counts matches that don't overlap, as each search resumes past the last match: "aa" is found
// twice in "aaaa". `what` must not be empty, or the search would find the same place for ever.
size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

TEST(RunReportOfRealRuns, AMeltdownShowsTheRodsPulledAndTheCoreAboveTheLine) {
    const run_logs::LoggedRun run = run_logs::MeltdownRun();
    ASSERT_TRUE(run.handedOver);
    ASSERT_EQ(run.record.meltdownCode, 1);
    const Report r = ReportOf(run);
    // These two must stop the test on failure: the code below dereferences the first Action event
    // and calls `back()` on the list.
    ASSERT_FALSE(r.events.empty());
    ASSERT_GE(r.Count(EventKind::Action), 1);
    const evaluator::RunEvent& pulled =
        *std::find_if(r.events.begin(), r.events.end(), [](const auto& e) { return e.kind == EventKind::Action; });
    EXPECT_TRUE(pulled.text.starts_with("Rods 0 \u2192 100 %")) << pulled.text;
    EXPECT_EQ(r.events.back().kind, EventKind::Message);
    EXPECT_EQ(r.events.back().text, ">>>>> EVACUATE! - Reactor Core Meltdown <<<<<");
    EXPECT_GT(r.log.hours.back()[LogColumn::CoreTemp], 1500);
    EXPECT_EQ(r.Count(EventKind::Outage), 0);
    EXPECT_NE(r.html.find("(meltdown)</td>"), std::string::npos);
    // The pattern ends at the opening quote, so it matches a row of any class: one table row for
    // each event.
    EXPECT_EQ(Count(r.html, "<tr class=\""), r.events.size());
}

TEST(RunReportOfRealRuns, AWholeRunHasAnOutageForEachTheSimulatorCounted) {
    const run_logs::LoggedRun run = run_logs::DemonstrationRun(7, 900);
    ASSERT_TRUE(run.handedOver);
    const Report r = ReportOf(run);
    const int outages = run.record.maintenanceCount + run.record.refuelCount;
    ASSERT_GE(outages, 3);
    ASSERT_GE(run.record.refuelCount, 1);
    EXPECT_EQ(r.Count(EventKind::Outage), outages);
    // Each refuelling outage tells so.
    int refuelled = 0;
    for (const evaluator::RunEvent& e : r.events) {
        if (e.kind == EventKind::Outage) refuelled += e.text.find("refuelled") != std::string::npos;
    }
    EXPECT_EQ(refuelled, run.record.refuelCount);
    // The days the outages took are the days the run file gives them.
    int days = 0;
    for (const evaluator::RunEvent& e : r.events) {
        if (e.kind != EventKind::Outage) continue;
        const size_t open = e.text.find(" ("), close = e.text.find(" day", open);
        days += std::stoi(e.text.substr(open + 2, close - open - 2));
    }
    EXPECT_EQ(days, run.record.daysDownMaintenance + run.record.daysDownRefuel);
    // The demonstration's rods and pumps are the controller's moves, listed as its own, even
    // on the line DEMO was typed on: the trainee set none of them.
    EXPECT_NE(r.html.find("<caption>Controller ("), std::string::npos);
    for (const evaluator::RunEvent& e : r.events) {
        if (e.kind == EventKind::Action) ADD_FAILURE() << e.text << " at line " << e.hour;
    }
    EXPECT_EQ(r.log.hours.back()[LogColumn::Day], run.record.day);
    EXPECT_EQ(Count(r.html, "<rect class=\"down\""), 6u * static_cast<size_t>(outages));
    EXPECT_EQ(Count(r.html, "<tr class=\"outage\">"), static_cast<size_t>(outages));
    EXPECT_EQ(Count(r.html, "<tr class=\""), r.events.size());
}

TEST(RunReportOfRealRuns, AFailureIsMarkedOnEveryChartAndListed) {
    const run_logs::LoggedRun run = run_logs::FailureRun(40);
    ASSERT_TRUE(run.handedOver);
    const Report r = ReportOf(run);
    ASSERT_GE(r.Count(EventKind::Failure), 1);
    for (const evaluator::RunEvent& e : r.events) {
        if (e.kind == EventKind::Failure) {
            // Goes from the event to its hour and from there to the logged message, so the event
            // must point at the very hour that carries the failure message.
            EXPECT_TRUE(evaluator::IsFailureMessage(r.log.messages[r.log.hours[e.hour].message]));
        }
    }
    // The total is a fixed six, not six for each failure, while the row count below follows the
    // number of failures.
    EXPECT_EQ(Count(r.html, "<path class=\"cross\""), 6u);
    EXPECT_EQ(Count(r.html, "<tr class=\"failure\">"), static_cast<size_t>(r.Count(EventKind::Failure)));
}

}  // namespace
