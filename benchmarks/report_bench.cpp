// The run report of a 2000-day demonstration's log (about 35 000 logged hours, the outage
// days having none; run once on the test platform before the measurements): reading the
// log, the page made in memory, and the whole --report command from the file on disk to
// the page written and flushed. The counters give the page's size and its
// events; the page of such a run is meant to stay under 2 MB and to be made in well
// under a second.

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "RunLogScenarios.h"
#include "evaluator/ReportCommand.h"
#include "evaluator/RunEvents.h"
#include "evaluator/RunLogReader.h"
#include "evaluator/RunReport.h"
#include "support/ScratchDirectory.h"

namespace {

const std::string& LongRunLog() {
    static const std::string log = run_logs::DemonstrationRun(1, 2000).log;
    return log;
}

void BM_ReadLongRunLog(benchmark::State& state) {
    const std::string& text = LongRunLog();
    for (auto _ : state) {
        evaluator::RunLog log;
        benchmark::DoNotOptimize(evaluator::ParseRunLog(text, log));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadLongRunLog)->Unit(benchmark::kMillisecond);

void BM_LongRunReportInMemory(benchmark::State& state) {
    evaluator::RunLog log;
    evaluator::ParseRunLog(LongRunLog(), log);
    size_t bytes = 0, events = 0;
    for (auto _ : state) {
        const std::vector<evaluator::RunEvent> found = evaluator::FindRunEvents(log);
        const std::string html = evaluator::RunReportHtml(log, found, {"run.csv", "", 1, true}, nullptr);
        bytes = html.size();
        events = found.size();
        benchmark::DoNotOptimize(html.data());
    }
    state.counters["hours"] = static_cast<double>(log.hours.size());
    state.counters["events"] = static_cast<double>(events);
    state.counters["page_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_LongRunReportInMemory)->Unit(benchmark::kMillisecond);

void BM_LongRunReportCommand(benchmark::State& state) {
    testing_files::ScratchDirectory dir;
    std::ofstream("run.csv") << LongRunLog();
    for (auto _ : state) {
        const evaluator::CommandOutcome outcome = evaluator::RunReportCommand({"--report", "run.csv"});
        if (outcome.status != 0) state.SkipWithError(outcome.err.c_str());
    }
    state.counters["log_bytes"] = static_cast<double>(LongRunLog().size());
}
BENCHMARK(BM_LongRunReportCommand)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
