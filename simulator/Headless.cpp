/*
 * Runs the plant with nobody at a screen and reports how it went: one seed, a range of seeds, an
 * exercise, a run saved as a snapshot, or a replayed journal. HeadlessMain settles where the
 * output goes, builds an UnattendedRun and gives it to FinishHeadless, which drives it to its end
 * and boils the plant down to a HeadlessSummary for the text helpers. HeadlessReplayMain instead
 * puts the control room's own RunSimulator on a platform that plays the journal back. Run file and
 * log are settled before a run starts, so a refusal costs no run; the run file itself is written
 * afterwards from the final plant.
 */
#include "simulator/Headless.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <random>
#include <thread>

#include "alarms/MessageStage.h"
#include "common/NumberText.h"
#include "common/ProgramFiles.h"
#include "common/RunFile.h"
#include "plant/RunRecord.h"
#include "platform/Files.h"
#include "platform/LogFile.h"
#include "simulator/EndRun.h"
#include "platform/OutsideFile.h"
#include "simulator/RunJournal.h"
#include "simulator/RunLog.h"
#include "simulator/StartUp.h"

namespace simulator {
namespace {

// PassLimit leaves the switch for "stopped", and covers both the limit and a stop asked for by the
// caller. The words go into the summary line and the CSV, where a comma would break the columns.
const char* OutcomeName(plant::RunOutcome outcome) {
    switch (outcome) {
        case plant::RunOutcome::FinalShutdown: return "final-shutdown";
        case plant::RunOutcome::Meltdown: return "meltdown";
        case plant::RunOutcome::LethalDose: return "lethal-dose";
        case plant::RunOutcome::EvacuationComplete: return "evacuation";
        case plant::RunOutcome::PassLimit: break;
    }
    return "stopped";
}

}  // namespace

// A cold start only. The run and its training options are locals, so the threads of RunSeedRange
// each drive their own plant.
HeadlessSummary RunHeadlessSeed(uint64_t seed, int16_t days, bool failures, RunLog* log, std::string* logFailure,
                                plant::PlantState* finalPlant) {
    plant::TrainingOptions training;
    training.failures = failures;
    plant::UnattendedRun run = plant::StartUnattendedRun(seed, days, training);
    const HeadlessSummary s = FinishHeadless(run, seed, log, logFailure);
    if (finalPlant) *finalPlant = run.plant;
    return s;
}

// Works on `run` in place, so callers read the final plant from it afterwards. `logFailure` is
// touched only when a log write gives a reason; an empty `stopBefore` adds no stop of its own.
HeadlessSummary FinishHeadless(plant::UnattendedRun& run, uint64_t seed, RunLog* log, std::string* logFailure,
                               const std::function<bool(const plant::UnattendedRun&)>& stopBefore,
                               grading::LogRecording* recording) {
    plant::PassObserver onPass;
    // With neither log nor recording the observer stays empty, and no pass pays for building log
    // figures.
    if ((log && log->Active()) || recording) {
        onPass = [&](const plant::UnattendedRun& r, bool) {
            // Recorded before the log is looked at, so grading goes on even when there is no log
            // or it is no longer active.
            if (recording) grading::AddLogLine(*recording, RunLogFigures(r.plant), RunLogEvents(r.passEvents));
            if (!log || !log->Active()) return;
            const std::string reason = log->WriteLine(r.plant, alarms::StatusText(r.plant, r.lastStatus), r.passEvents);
            if (!reason.empty() && logFailure) *logFailure = reason;
        };
    }
    // A plant that cannot come to its end by itself (a shutdown that a failed pump keeps
    // from cooling the core) would run for ever with nobody at the desk: the run stops a
    // year after its last day, or when its passes would have taken that long.
    const int lastDay = std::min<int>(32767, run.plant.runLength + kDaysPastTheEnd);
    // Four passes an hour over days 0 to lastDay: with lastDay 400 that is 401 * 96 = 38496
    // passes. They are added to the passes already made, so a run that has some behind it still
    // gets the full allowance.
    const int64_t passLimit = run.passes + (static_cast<int64_t>(lastDay) + 1) * 24 * 4;
    // The day is tested besides the pass limit because an outage can move the clock on by more
    // than a pass. `stopBefore` is tested before the call, since calling an empty std::function
    // throws.
    auto stop = [lastDay, &stopBefore](const plant::UnattendedRun& r) {
        return r.plant.day >= lastDay || (stopBefore && stopBefore(r));
    };
    HeadlessSummary s;
    // A stop through `stop` comes back as PassLimit too; SaveSnapshotMain relies on this to tell
    // its own stop from a real ending.
    s.outcome = plant::RunUnattended(run, onPass, passLimit, stop);
    const plant::PlantState& p = run.plant;
    s.seed = seed;
    s.days = p.day;
    s.score = p.score;
    s.totalPower = p.totalPower;
    s.netProfit = p.netProfit;
    s.meltdownCode = static_cast<int16_t>(p.meltdownCode);
    s.outages = run.outages;
    return s;
}

// A run with a seedSource has no seed number worth printing: seed 7 gives "seed 7: day ...", while
// a source a.snap gives "seed from a.snap: day ...".
std::string SummaryLine(const HeadlessSummary& s) {
    const std::string source = s.seedSource.empty() ? std::to_string(s.seed) : "from " + s.seedSource;
    return "seed " + source + ": day " + std::to_string(s.days) + ", score " +
           common::ShortestText(s.score) + ", total power " + std::to_string(s.totalPower) + " MWh, net profit $" +
           std::to_string(s.netProfit) + ", meltdown " + std::to_string(s.meltdownCode) + ", outages " +
           std::to_string(s.outages) + ", ended by " + OutcomeName(s.outcome);
}

// Results are matched to criteria by position, so the grade must come from these same criteria.
// Each line brings its own newline, which is why PrintGrade uses fputs.
std::string GradeReport(const grading::Criteria& criteria, const grading::Grade& grade) {
    std::string text = grading::GradeLine(criteria, grade) + "\n";
    for (size_t i = 0; i < criteria.criteria.size(); ++i) {
        text += "  " + grading::CriterionLine(criteria.criteria[i], grade.results[i]) + "\n";
    }
    return text;
}

// The column order must stay in step with SummaryCsvLine.
std::string SummaryCsvHeader() { return "seed,days,score,total_power,net_profit,meltdown,outages,ending"; }

// Nothing is quoted, because the fields are numbers and the fixed words of OutcomeName. seedSource
// has no column: the seed ranges printed this way start cold, from a number.
std::string SummaryCsvLine(const HeadlessSummary& s) {
    return std::to_string(s.seed) + "," + std::to_string(s.days) + "," + common::ShortestText(s.score) + "," +
           std::to_string(s.totalPower) + "," + std::to_string(s.netProfit) + "," + std::to_string(s.meltdownCode) +
           "," + std::to_string(s.outages) + "," + OutcomeName(s.outcome);
}

// Both ends of the range are included, so 5 to 9 is 5 runs; `first` must not be above `last`, as
// the subtraction is unsigned. Results stand in seed order whichever thread finishes first.
std::vector<HeadlessSummary> RunSeedRange(SeedRange range, int16_t days, bool failures, unsigned threads) {
    const uint64_t count = range.last - range.first + 1;
    std::vector<HeadlessSummary> results(count);
    // hardware_concurrency may answer 0 when it cannot tell, hence the floor of 1.
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    // A thread without a seed would be idle: 8 threads for 5 seeds become 5.
    threads = static_cast<unsigned>(std::min<uint64_t>(threads, count));
    std::atomic<uint64_t> next{0};
    auto work = [&] {
        // The atomic counter gives each index to exactly one thread, so no two write the same
        // result and the vector needs no lock. Taking one seed at a time keeps a long run from
        // holding up the others.
        for (uint64_t i = next++; i < count; i = next++) results[i] = RunHeadlessSeed(range.first + i, days, failures);
    };
    std::vector<std::thread> pool;
    // Counts from 1 because the calling thread does a share of the work itself.
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    // The threads hold references to locals of this function, so all must be joined before it
    // returns.
    for (std::thread& t : pool) t.join();
    return results;
}

namespace {

// Day 3, hour 7 gives "day 3 07:00".
std::string DayAndHour(int day, int hour) {
    char text[32];
    std::snprintf(text, sizeof text, "day %d %02d:00", day, hour);
    return text;
}

}  // namespace

// The time is the plant's clock as the event acts, not a time taken from the event.
std::string EventActsLine(const plant::PlantState& p, const plant::ScheduledEvent& e) {
    std::string line = DayAndHour(p.day, p.hour) + " " + std::string(plant::EventKindName(e.kind));
    switch (plant::ValueOfKind(e.kind)) {
        case plant::EventValue::Number: line += " " + common::ShortestText(e.value); break;
        // The text comes from a file somebody wrote, so it is made printable before it reaches the
        // terminal.
        case plant::EventValue::Text: line += " \"" + platform::PrintableText(e.text, platform::kOutsideLine) + "\""; break;
        case plant::EventValue::None: break;
    }
    return line;
}

// The plant already stands at the outage's end, so the start has to be passed in: from day 3 hour
// 22 to day 4 hour 6 reads "day 3 22:00 outage until day 4 06:00".
std::string OutageLine(const plant::PlantState& after, int16_t fromDay, int16_t fromHour) {
    return DayAndHour(fromDay, fromHour) + " outage until " + DayAndHour(after.day, after.hour);
}

// Decides before the run where its record will go. The target is cleared first, so after a
// refusal, or with no path given, it stays empty and WriteRunFileTo writes nothing.
std::string PrepareRunFile(const std::string& path, RunFileTarget& target) {
    target = {};
    if (path.empty()) return {};
    const std::string shown = platform::PrintableText(path, platform::kOutsideLine);
    if (platform::IsOneOf(path, nullptr, {common::kRunFile})) {
        // A run the evaluation could not finish stays for the control room to hand over.
        if (common::RunFileWaiting()) {
            return std::string("TALVERN.001: an unjudged run is waiting in ") + common::kRunFile +
                   "; start TALVERN.001 without --headless to have it judged first";
        }
        // The flag sends the record through WriteNewRunFile, the route for the file the evaluation
        // picks up, instead of a plain file creation.
        target = {path, true};
        return {};
    }
    // The program's own files are passed along so that the run file is checked against them as
    // well as against what is on disk.
    const std::string refusal = platform::NewFileRefusal(path, common::ProgramFiles());
    if (refusal == platform::kFileExists)
        return "TALVERN.001: cannot write the run file '" + shown + "': the file is there already";
    if (!refusal.empty()) return "TALVERN.001: cannot write the run file '" + shown + "': " + refusal;
    target = {path, false};
    return {};
}

// Returns "" on success and also when no run file was asked for; otherwise the line to print.
std::string WriteRunFileTo(const RunFileTarget& target, const common::RunRecord& record) {
    if (target.path.empty()) return {};
    if (target.evaluation) {
        const platform::FileError e = common::WriteNewRunFile(record);
        return e == platform::FileError::None ? "" : RunFileFailure(e);
    }
    // PrepareRunFile looked at the path before the run, which may be long past, so an error at
    // this point still has to be reported.
    const platform::FileError e = platform::CreateFileBytes(target.path, common::EncodeRunRecord(record));
    if (e == platform::FileError::None) return {};
    return "TALVERN.001: cannot write the run file '" + platform::PrintableText(target.path, platform::kOutsideLine) +
           "': " + platform::FileErrorText(e);
}

namespace {

// --save-snapshot: the run up to the start of day N + 1, saved there.
int SaveSnapshotMain(const Options& options, plant::UnattendedRun& run, uint64_t seed, const std::string& seedSource,
                     RunLog& log, const ScenarioInfo& info) {
    // Needs options.days to be set. The snapshot is taken as the day after it begins: --days 5
    // saves at day 6. The sum is made as int and capped at 32767 before it is narrowed to int16_t.
    const int16_t saveDay = static_cast<int16_t>(std::min<int>(32767, *options.days + 1));
    // At or past the save day the stop would hold from the outset, and the snapshot would not be
    // the start of that day.
    if (saveDay <= run.plant.day) {
        std::fprintf(stderr, "TALVERN.001: --days %d: the run already stands at day %d\n", *options.days,
                     run.plant.day);
        return 2;
    }
    // The run's last day itself is still accepted as the save day.
    if (saveDay > run.plant.runLength) {
        std::fprintf(stderr, "TALVERN.001: --days %d: day %d is past the run's last day %d\n", *options.days, saveDay,
                     run.plant.runLength);
        return 2;
    }
    std::string logFailure;
    // The test is >= and not ==, because an outage may carry the clock over the save day and an
    // exact match would then be missed.
    HeadlessSummary s = FinishHeadless(run, seed, &log, &logFailure,
                                       [saveDay](const plant::UnattendedRun& r) { return r.plant.day >= saveDay; });
    s.seedSource = seedSource;
    int status = 0;
    // A broken log does not cost the snapshot: the failure is reported and kept as status 1 while
    // the saving goes on.
    if (!logFailure.empty()) {
        std::fprintf(stderr, "TALVERN.001: the log file stopped: %s\n", logFailure.c_str());
        status = 1;
    }
    // Anything but PassLimit means that the plant came to an ending of its own before the save
    // day.
    if (s.outcome != plant::RunOutcome::PassLimit) {
        std::fprintf(stderr, "TALVERN.001: the run ended before day %d; no snapshot saved (%s)\n", saveDay,
                     SummaryLine(s).c_str());
        return 1;
    }
    // This catches the day overshot by the >= test: day 6 was wanted, but an outage ended on day
    // 7.
    if (run.plant.day != saveDay) {
        std::fprintf(stderr, "TALVERN.001: an outage took the clock past day %d to day %d; no snapshot saved\n",
                     saveDay, run.plant.day);
        return 1;
    }
    if (std::string failure = WriteSnapshot(options.saveSnapshotFile, UnattendedSnapshot(run, info), options.replace);
        !failure.empty()) {
        std::fprintf(stderr, "TALVERN.001: %s\n", failure.c_str());
        // HeadlessMain has already refused a file that was there at the start, so status 2 here is
        // for one that appeared during the run; other failures to write give 1.
        return options.replace || !platform::FileExists(options.saveSnapshotFile) ? 1 : 2;
    }
    std::printf("%s; saved at day %d hour %d to %s\n", SummaryLine(s).c_str(), run.plant.day, run.plant.hour,
                platform::PrintableText(options.saveSnapshotFile, platform::kOutsideLine).c_str());
    std::fflush(stdout);
    return status;
}

}  // namespace

namespace {

// An exercise's run file never goes to TALVERNS.COR: the control room hands a waiting run
// to the evaluation without its start point, so the exercise would be judged with the
// snapshot's whole history and could enter the all-time records. "" or the line that
// refuses it (status 2).
std::string ExerciseRunFileRefusal(const std::string& path) {
    if (path.empty() || !platform::IsOneOf(path, nullptr, {common::kRunFile})) return {};
    return std::string("TALVERN.001: --run-file ") + common::kRunFile +
           " is for a run from the cold start: an exercise is judged on its own hours, which a waiting run "
           "cannot carry; give the run file another name";
}

// Where a run without a screen writes: the run file's target (an exercise's never the one the
// evaluation takes) and the log. 0, or the exit status after one line on standard error.
int OpenHeadlessOutputs(const std::string& runFilePath, bool exercise, const std::string& logFile,
                        RunFileTarget& runFile, RunLog& log) {
    // Must come before PrepareRunFile, which would accept the evaluation's file as a target when
    // no run is waiting in it.
    if (std::string refusal = exercise ? ExerciseRunFileRefusal(runFilePath) : ""; !refusal.empty()) {
        std::fprintf(stderr, "%s\n", refusal.c_str());
        return 2;
    }
    if (std::string refusal = PrepareRunFile(runFilePath, runFile); !refusal.empty()) {
        std::fprintf(stderr, "%s\n", refusal.c_str());
        // An unjudged run waiting is no fault of the options.
        return platform::IsOneOf(runFilePath, nullptr, {common::kRunFile}) ? 1 : 2;
    }
    // Opened last, so a refused run file leaves the log file untouched.
    return OpenHeadlessLog(log, logFile) ? 0 : 1;
}

// The criteria an exercise is graded on, or null for a run without any.
const grading::Criteria* GradedCriteria(const Exercise& exercise) {
    // An empty list of criteria counts as none. The pointer looks into `exercise`, which must
    // outlive its use.
    return exercise.scenario && !exercise.scenario->criteria.criteria.empty() ? &exercise.scenario->criteria : nullptr;
}

// The grade of the recorded session, after the summary line, when there are `criteria`.
void PrintGrade(const grading::Criteria* criteria, const grading::LogRecording& recording) {
    if (criteria) std::fputs(GradeReport(*criteria, grading::GradeSession(*criteria, recording.record)).c_str(), stdout);
}

}  // namespace

int HeadlessMain(const Options& options, const Exercise& exercise) {
    // A snapshot file is never replaced unasked: refused before the run, not after it.
    if (!options.saveSnapshotFile.empty() && !options.replace && platform::FileExists(options.saveSnapshotFile)) {
        std::fprintf(stderr, "TALVERN.001: %s: the file is there already (give --replace to replace it)\n",
                     platform::PrintableText(options.saveSnapshotFile, platform::kOutsideLine).c_str());
        return 2;
    }
    // An exercise brings its own run length, and with --save-snapshot the --days option names the
    // day to save at, so in both cases the default length is used here instead of --days.
    const bool fromExercise = exercise.resume || exercise.scenario;
    const int16_t days =
        fromExercise || !options.saveSnapshotFile.empty() ? kDefaultRunDays : options.days.value_or(kDefaultRunDays);
    // A seed range returns before any run file or log is set up. The table is printed in one go
    // once all the runs are done.
    if (options.seeds) {
        std::string out = SummaryCsvHeader() + "\n";
        for (const HeadlessSummary& s : RunSeedRange(*options.seeds, days, options.failures))
            out += SummaryCsvLine(s) + "\n";
        std::fputs(out.c_str(), stdout);
        // The flush is where a failed write, such as to a full disk, shows up, so it decides the
        // exit status.
        return std::fflush(stdout) == 0 ? 0 : 1;
    }

    RunFileTarget runFile;
    RunLog log;
    if (const int status = OpenHeadlessOutputs(options.runFile, fromExercise, options.logFile, runFile, log); status != 0)
        return status;
    // Without --seed the run still has one, drawn here and printed, so it can be repeated.
    // A run from a snapshot goes on with the snapshot's generator, and its summary names the
    // snapshot, unless the scenario gives a seed.
    uint64_t seed = options.seed ? *options.seed : std::random_device{}();
    std::string seedSource;
    // The same precedence as in UnattendedExercise: a scenario's seed wins over --seed and over
    // the snapshot's generator.
    if (exercise.scenario && exercise.scenario->seed) {
        seed = *exercise.scenario->seed;
    } else if (StartSnapshot(exercise) != nullptr) {
        // Only a filler: UnattendedExercise does not use the seed when it starts from a snapshot,
        // and SummaryLine prints seedSource in its place.
        seed = 0;
        seedSource = platform::PrintableText(exercise.resume ? exercise.resumeFile : exercise.scenario->startFile,
                                             platform::kOutsideLine);
    }
    plant::UnattendedRun run;
    if (fromExercise) {
        run = UnattendedExercise(exercise, seed, days);
    } else {
        plant::TrainingOptions training;
        training.failures = options.failures;
        run = plant::StartUnattendedRun(seed, days, training);
    }
    if (fromExercise) {
        // The exercise by name, then what the trainee will meet, as it comes.
        std::printf("exercise \"%s\"\n",
                    platform::PrintableText(ExerciseTitle(exercise), platform::kOutsideLine).c_str());
        // Printed while the run goes on, so these lines come ahead of the summary.
        run.eventActs = [](const plant::PlantState& p, const plant::ScheduledEvent& e) {
            std::printf("%s\n", EventActsLine(p, e).c_str());
        };
        run.outageDone = [](const plant::PlantState& p, int16_t day, int16_t hour) {
            std::printf("%s\n", OutageLine(p, day, hour).c_str());
        };
    }
    // This route ends here: it writes no run file and prints no grade.
    if (!options.saveSnapshotFile.empty()) return SaveSnapshotMain(options, run, seed, seedSource, log, exercise.info);

    std::string logFailure;
    const grading::Criteria* criteria = GradedCriteria(exercise);
    grading::LogRecording recording;
    // Log lines are recorded only when there are criteria to grade them by.
    HeadlessSummary s = FinishHeadless(run, seed, &log, &logFailure, {}, criteria ? &recording : nullptr);
    s.seedSource = seedSource;
    const plant::PlantState& p = run.plant;
    // The run file as the end of a run writes it; the elapsed wall-clock time of a run
    // without a screen is 0.
    const std::string runFileFailure = WriteRunFileTo(runFile, plant::MakeRunRecord(p, 0));
    // The summary is printed even if the run file could not be written; that failure follows on
    // standard error and sets status 1.
    std::printf("%s\n", SummaryLine(s).c_str());
    PrintGrade(criteria, recording);
    std::fflush(stdout);
    int status = 0;
    if (!logFailure.empty()) {
        std::fprintf(stderr, "TALVERN.001: the log file stopped: %s\n", logFailure.c_str());
        status = 1;
    }
    if (!runFileFailure.empty()) {
        std::fprintf(stderr, "%s\n", runFileFailure.c_str());
        status = 1;
    }
    return status;
}

// Plays the journal through RunSimulator. The end of a replay arrives as an exception thrown out
// of it; a normal return only fills `why` and leaves `ending` at its initial value.
ReplayedRun ReplayWithoutScreen(Journal journal, const Options& runOptions, const Exercise& exercise, RunLog* log) {
    ReplayingPlatform io(nullptr, std::move(journal));
    screen::Simulator sim(io);
    ApplyOptions(sim, runOptions);
    sim.display.unseen = true;
    // Set after construction because the simulator needs the platform first, and the platform then
    // needs a view of where the simulator stands.
    io.where = PointOf(sim);
    ReplayedRun run;
    try {
        run.why = RunSimulator(sim, log, {}, exercise);
    } catch (const ReplayFinished& finished) {
        run.ending = ReplayedRun::Ending::Finished;
        run.how = finished.how;
        // The simulator is declared outside the try block, so its state at the throw is still
        // there to be read.
        run.record = EndOfReplayRecord(sim);
    } catch (const ReplayStopped& stopped) {
        run.ending = ReplayedRun::Ending::Stopped;
        run.why = stopped.why;
        run.left = stopped.left;
    }
    // Copied for every ending, since the simulator goes away with this function and the caller
    // reports from the plant.
    run.plant = sim.plant;
    return run;
}

int HeadlessReplayMain(const Options& options) {
    Journal journal;
    Exercise exercise;
    std::string line;
    if (const int status = ReadReplay(options.replayFile, journal, exercise, line); status != 0) {
        std::fprintf(stderr, "%s\n", line.c_str());
        return status;
    }
    // The options and the kind of start are taken from the header before the journal is moved into
    // the replay below.
    const Options runOptions = ReplayOptions(options, journal.header);
    RunFileTarget runFile;
    RunLog log;
    const bool fromExercise = journal.header.start.from != JournalStart::From::New;
    if (const int status = OpenHeadlessOutputs(options.runFile, fromExercise, runOptions.logFile, runFile, log);
        status != 0)
        return status;
    // A replayed exercise with criteria is graded again, from its log's lines.
    const grading::Criteria* criteria = GradedCriteria(exercise);
    grading::LogRecording recording;
    // Attached before log.Wanted() is asked, which decides whether the replay gets the log at all.
    if (criteria) log.recording = &recording;
    const ReplayedRun run = ReplayWithoutScreen(std::move(journal), runOptions, exercise, log.Wanted() ? &log : nullptr);
    const std::string file = platform::PrintableText(options.replayFile, platform::kOutsideLine);
    const plant::PlantState& p = run.plant;
    switch (run.ending) {
        case ReplayedRun::Ending::Failed: std::fprintf(stderr, "%s\n", run.why.c_str()); return 1;
        case ReplayedRun::Ending::Finished:
            // The run file of a run that reached its end, as the control room wrote it.
            if (run.how == "evaluation") {
                if (std::string failure = WriteRunFileTo(runFile, run.record); !failure.empty()) {
                    std::fprintf(stderr, "%s\n", failure.c_str());
                    return 1;
                }
            }
            // The score is shown to two decimals here, unlike in SummaryLine. The casts make the
            // arguments match their format letters.
            std::printf("replay of %s: day %d, score %.2f, total power %d MWh, net profit $%d, meltdown %d, ended by %s\n",
                        file.c_str(), p.day, static_cast<double>(p.score), static_cast<int>(p.totalPower),
                        static_cast<int>(p.netProfit), static_cast<int>(p.meltdownCode), run.how.c_str());
            PrintGrade(criteria, recording);
            return std::fflush(stdout) == 0 ? 0 : 1;
        case ReplayedRun::Ending::Stopped:
            std::fprintf(stderr, "TALVERN.001: replay of %s stopped on day %d, hour %d: %s%s\n", file.c_str(), p.day,
                         p.hour, run.why.c_str(), run.left ? "" : ", before the run's end; no run file written");
            // `left` decides both the wording and the status: 2 when it is set, otherwise 1 with
            // the note that no run file was written.
            return run.left ? 2 : 1;
    }
    return 1;
}

}  // namespace simulator
