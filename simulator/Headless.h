#pragma once
// Runs without a screen, for a trainer who asks what a seed does under the automatic
// controller: one run to its end, written to the run file (so that TALVERN.002 can judge
// it) and to the log, or one run per seed of a range on every core, in memory.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/RunFile.h"
#include "grading/Grade.h"
#include "grading/LogRecord.h"
#include "plant/UnattendedRun.h"
#include "simulator/Exercise.h"
#include "simulator/Options.h"

namespace simulator {

// What a run without a screen reports of itself.
struct HeadlessSummary {
    uint64_t seed = 0;
    // Where the generator came from when not from `seed`: the snapshot the run went on from.
    std::string seedSource;
    int16_t days = 0;  // the day the run ended on
    float score = 0;
    int32_t totalPower = 0;
    int32_t netProfit = 0;
    int16_t meltdownCode = 0;
    int outages = 0;
    plant::RunOutcome outcome = plant::RunOutcome::FinalShutdown;
};

// The run length of a headless run without --days: the simulator's own.
inline constexpr int16_t kDefaultRunDays = 1000;
// A headless run whose plant has not come to its end this many days after its last day is
// stopped (its ending is "stopped").
inline constexpr int kDaysPastTheEnd = 365;

// One run of `days` days from `seed`, entirely in memory. `log` (may be null) gets every
// pass's line; a log that stops is reported in `logFailure`; `finalPlant` (may be null)
// gets the plant as the run ended.
class RunLog;
HeadlessSummary RunHeadlessSeed(uint64_t seed, int16_t days, bool failures, RunLog* log = nullptr,
                                std::string* logFailure = nullptr, plant::PlantState* finalPlant = nullptr);

// The summary as the one line a headless run prints, and as a CSV line (with its header)
// of a range of seeds.
std::string SummaryLine(const HeadlessSummary& s);
std::string SummaryCsvHeader();
std::string SummaryCsvLine(const HeadlessSummary& s);
// The grade of an exercise with criteria, printed after the summary line: the grade's line,
// then one indented line for each criterion.
std::string GradeReport(const grading::Criteria& criteria, const grading::Grade& grade);

// Runs `run` on to its end as RunHeadlessSeed does (stopped a year after its last day), or
// until `stopBefore` answers true before a pass; the summary names `seed`. `recording`
// (may be null) gets the session's record for its grade, from each pass's log line's
// figures and events, as a reader of the log reads them.
HeadlessSummary FinishHeadless(plant::UnattendedRun& run, uint64_t seed, RunLog* log = nullptr,
                               std::string* logFailure = nullptr,
                               const std::function<bool(const plant::UnattendedRun&)>& stopBefore = {},
                               grading::LogRecording* recording = nullptr);

// Every seed of the range, one run each, spread over `threads` threads (0: every core);
// the summaries in the order of the seeds.
std::vector<HeadlessSummary> RunSeedRange(SeedRange range, int16_t days, bool failures, unsigned threads = 0);

// Where a headless run's run file goes (--run-file): nowhere (an empty path), to the
// evaluation (TALVERNS.COR, written as the end of a run in the control room writes it), or
// to a new file of the trainer's, which is never put over anything.
struct RunFileTarget {
    std::string path;
    bool evaluation = false;
};
// Checks --run-file before the run: "" with `target` set, or the one line that refuses it
// (one of the program's other files, a link, a device, an existing file, or an unjudged run
// waiting in TALVERNS.COR).
std::string PrepareRunFile(const std::string& path, RunFileTarget& target);
// Writes the run's record where `target` says; "" or the line that says why not.
std::string WriteRunFileTo(const RunFileTarget& target, const common::RunRecord& record);

// A scheduled event as a headless exercise prints it when it acts ("day 31 04:00
// loss-of-coolant"), and an outage ("day 212 13:00 outage until day 303 16:00").
std::string EventActsLine(const plant::PlantState& p, const plant::ScheduledEvent& event);
std::string OutageLine(const plant::PlantState& after, int16_t fromDay, int16_t fromHour);

// The whole headless program: its output on stdout, refusals on stderr; the exit status.
// With an exercise (--resume, --scenario) the run starts from it. With --save-snapshot the
// run stops at the start of day --days + 1 and the plant is saved there instead of being
// run to its end (no run file is written); a run that ends before that day saves nothing. A
// run file is written only where --run-file says. An exercise prints a line for each
// scheduled event and each outage as it comes, before its summary line.
int HeadlessMain(const Options& options, const Exercise& exercise = {});

struct Journal;
class RunLog;

// How the control room's code ran a journal without a screen or waits.
struct ReplayedRun {
    enum class Ending {
        Finished,  // the run reached its end: `how` it ended ("evaluation", "exit", ...)
        Stopped,   // the journal ended or the run left it: `why`, and whether it `left`
        Failed,    // the run came back with a failure line: `why`
    };
    Ending ending = Ending::Failed;
    std::string how;
    std::string why;
    bool left = false;
    plant::PlantState plant;  // as the run ended
    common::RunRecord record;  // the run file's record of a run that reached its end
};
// Replays `journal` (read by ReadReplay, with the `exercise` it began from) by the options
// it runs with (ReplayOptions), each pass's line to `log` when given; nothing is printed.
ReplayedRun ReplayWithoutScreen(Journal journal, const Options& runOptions, const Exercise& exercise, RunLog* log);

// `--headless --replay FILE [--log FILE]`: the journal's run in the control room's code
// without a screen or waits, to the run file and, with --log, the log; one summary line.
// Status 0 at the run's end, 1 when the journal ends before it (nothing more written) or a
// file fails, 2 for a bad journal or one the run leaves.
int HeadlessReplayMain(const Options& options);

}  // namespace simulator
