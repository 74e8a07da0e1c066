#include "simulator/Headless.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <random>
#include <thread>

#include "alarms/MessageStage.h"
#include "common/NumberText.h"
#include "common/RunFile.h"
#include "plant/RunRecord.h"
#include "simulator/EndRun.h"
#include "platform/OutsideFile.h"
#include "simulator/RunJournal.h"
#include "simulator/RunLog.h"
#include "simulator/StartUp.h"

namespace simulator {
namespace {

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

HeadlessSummary RunHeadlessSeed(uint64_t seed, int16_t days, bool failures, RunLog* log, std::string* logFailure,
                                plant::PlantState* finalPlant) {
    plant::TrainingOptions training;
    training.failures = failures;
    plant::UnattendedRun run = plant::StartUnattendedRun(seed, days, training);
    const HeadlessSummary s = FinishHeadless(run, seed, log, logFailure);
    if (finalPlant) *finalPlant = run.plant;
    return s;
}

HeadlessSummary FinishHeadless(plant::UnattendedRun& run, uint64_t seed, RunLog* log, std::string* logFailure,
                               const std::function<bool(const plant::UnattendedRun&)>& stopBefore) {
    plant::PassObserver onPass;
    if (log && log->Active()) {
        onPass = [&](const plant::UnattendedRun& r, bool) {
            if (!log->Active()) return;
            const std::string reason = log->WriteLine(r.plant, alarms::StatusText(r.plant, r.lastStatus));
            if (!reason.empty() && logFailure) *logFailure = reason;
        };
    }
    // A plant that cannot come to its end by itself (a shutdown that a failed pump keeps
    // from cooling the core) would run for ever with nobody at the desk: the run stops a
    // year after its last day, or when its passes would have taken that long.
    const int lastDay = std::min<int>(32767, run.plant.runLength + kDaysPastTheEnd);
    const int64_t passLimit = run.passes + (static_cast<int64_t>(lastDay) + 1) * 24 * 4;
    auto stop = [lastDay, &stopBefore](const plant::UnattendedRun& r) {
        return r.plant.day >= lastDay || (stopBefore && stopBefore(r));
    };
    HeadlessSummary s;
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

std::string SummaryLine(const HeadlessSummary& s) {
    return "seed " + std::to_string(s.seed) + ": day " + std::to_string(s.days) + ", score " +
           common::ShortestText(s.score) + ", total power " + std::to_string(s.totalPower) + " MWh, net profit $" +
           std::to_string(s.netProfit) + ", meltdown " + std::to_string(s.meltdownCode) + ", outages " +
           std::to_string(s.outages) + ", ended by " + OutcomeName(s.outcome);
}

std::string SummaryCsvHeader() { return "seed,days,score,total_power,net_profit,meltdown,outages,ending"; }

std::string SummaryCsvLine(const HeadlessSummary& s) {
    return std::to_string(s.seed) + "," + std::to_string(s.days) + "," + common::ShortestText(s.score) + "," +
           std::to_string(s.totalPower) + "," + std::to_string(s.netProfit) + "," + std::to_string(s.meltdownCode) +
           "," + std::to_string(s.outages) + "," + OutcomeName(s.outcome);
}

std::vector<HeadlessSummary> RunSeedRange(SeedRange range, int16_t days, bool failures, unsigned threads) {
    const uint64_t count = range.last - range.first + 1;
    std::vector<HeadlessSummary> results(count);
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    threads = static_cast<unsigned>(std::min<uint64_t>(threads, count));
    std::atomic<uint64_t> next{0};
    auto work = [&] {
        for (uint64_t i = next++; i < count; i = next++) results[i] = RunHeadlessSeed(range.first + i, days, failures);
    };
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
    return results;
}

namespace {

// --save-snapshot: the run up to the start of day N + 1, saved there.
int SaveSnapshotMain(const Options& options, plant::UnattendedRun& run, uint64_t seed, RunLog& log,
                     const ScenarioInfo& info) {
    const int16_t saveDay = static_cast<int16_t>(std::min<int>(32767, *options.days + 1));
    if (saveDay <= run.plant.day) {
        std::fprintf(stderr, "TALVERN.001: --days %d: the run already stands at day %d\n", *options.days,
                     run.plant.day);
        return 2;
    }
    if (saveDay > run.plant.runLength) {
        std::fprintf(stderr, "TALVERN.001: --days %d: day %d is past the run's last day %d\n", *options.days, saveDay,
                     run.plant.runLength);
        return 2;
    }
    std::string logFailure;
    const HeadlessSummary s = FinishHeadless(
        run, seed, &log, &logFailure, [saveDay](const plant::UnattendedRun& r) { return r.plant.day >= saveDay; });
    int status = 0;
    if (!logFailure.empty()) {
        std::fprintf(stderr, "TALVERN.001: the log file stopped: %s\n", logFailure.c_str());
        status = 1;
    }
    if (s.outcome != plant::RunOutcome::PassLimit) {
        std::fprintf(stderr, "TALVERN.001: the run ended before day %d; no snapshot saved (%s)\n", saveDay,
                     SummaryLine(s).c_str());
        return 1;
    }
    if (run.plant.day != saveDay) {
        std::fprintf(stderr, "TALVERN.001: an outage took the clock past day %d to day %d; no snapshot saved\n",
                     saveDay, run.plant.day);
        return 1;
    }
    if (std::string failure = WriteSnapshot(options.saveSnapshotFile, UnattendedSnapshot(run, info));
        !failure.empty()) {
        std::fprintf(stderr, "TALVERN.001: %s\n", failure.c_str());
        return 1;
    }
    std::printf("%s; saved at day %d hour %d to %s\n", SummaryLine(s).c_str(), run.plant.day, run.plant.hour,
                platform::PrintableText(options.saveSnapshotFile, kOutsideLine).c_str());
    std::fflush(stdout);
    return status;
}

}  // namespace

int HeadlessMain(const Options& options, const Exercise& exercise) {
    const bool fromExercise = exercise.resume || exercise.scenario;
    const int16_t days =
        fromExercise || !options.saveSnapshotFile.empty() ? kDefaultRunDays : options.days.value_or(kDefaultRunDays);
    if (options.seeds) {
        std::string out = SummaryCsvHeader() + "\n";
        for (const HeadlessSummary& s : RunSeedRange(*options.seeds, days, options.failures))
            out += SummaryCsvLine(s) + "\n";
        std::fputs(out.c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }

    // A run the evaluation could not finish stays for the control room to hand over: this run's
    // run file would have nowhere to go (a run saved as a snapshot writes none).
    if (options.saveSnapshotFile.empty() && common::RunFileWaiting()) {
        std::fprintf(stderr,
                     "TALVERN.001: an unjudged run is waiting in %s; start TALVERN.001 without --headless to "
                     "have it judged first\n",
                     common::kRunFile);
        return 1;
    }
    RunLog log;
    if (!OpenHeadlessLog(log, options.logFile)) return 1;
    // Without --seed the run still has one, drawn here and printed, so it can be repeated.
    // A run from a snapshot goes on with the snapshot's generator; its summary names seed 0
    // unless the scenario gives one.
    uint64_t seed = options.seed ? *options.seed : std::random_device{}();
    if (exercise.scenario && exercise.scenario->seed)
        seed = *exercise.scenario->seed;
    else if (StartSnapshot(exercise) != nullptr)
        seed = 0;
    plant::UnattendedRun run;
    if (fromExercise) {
        run = UnattendedExercise(exercise, seed, days);
    } else {
        plant::TrainingOptions training;
        training.failures = options.failures;
        run = plant::StartUnattendedRun(seed, days, training);
    }
    if (!options.saveSnapshotFile.empty()) return SaveSnapshotMain(options, run, seed, log, exercise.info);

    std::string logFailure;
    const HeadlessSummary s = FinishHeadless(run, seed, &log, &logFailure);
    const plant::PlantState& p = run.plant;
    // The run file as the end of a run writes it; the elapsed wall-clock time of a run
    // without a screen is 0.
    const platform::FileError e = common::WriteNewRunFile(plant::MakeRunRecord(p, 0));
    std::printf("%s\n", SummaryLine(s).c_str());
    std::fflush(stdout);
    int status = 0;
    if (!logFailure.empty()) {
        std::fprintf(stderr, "TALVERN.001: the log file stopped: %s\n", logFailure.c_str());
        status = 1;
    }
    if (e != platform::FileError::None) {
        std::fprintf(stderr, "%s\n", RunFileFailure(e).c_str());
        status = 1;
    }
    return status;
}

int HeadlessReplayMain(const Options& options) {
    Journal journal;
    std::string line;
    if (const int status = ReadReplay(options.replayFile, journal, line); status != 0) {
        std::fprintf(stderr, "%s\n", line.c_str());
        return status;
    }
    const Options runOptions = ReplayOptions(options, journal.header);
    RunLog log;
    if (!OpenHeadlessLog(log, runOptions.logFile)) return 1;
    ReplayingPlatform io(nullptr, std::move(journal));
    screen::Simulator sim(io);
    ApplyOptions(sim, runOptions);
    sim.display.unseen = true;
    io.where = PointOf(sim);
    const std::string file = platform::PrintableText(options.replayFile, kOutsideLine);
    const plant::PlantState& p = sim.plant;
    try {
        const std::string failure = RunSimulator(sim, log.Active() ? &log : nullptr, {});
        std::fprintf(stderr, "%s\n", failure.c_str());
        return 1;
    } catch (const ReplayFinished& finished) {
        std::printf("replay of %s: day %d, score %.2f, total power %d MWh, net profit $%d, meltdown %d, ended by %s\n",
                    file.c_str(), p.day, static_cast<double>(p.score), static_cast<int>(p.totalPower),
                    static_cast<int>(p.netProfit), static_cast<int>(p.meltdownCode), finished.how.c_str());
        return std::fflush(stdout) == 0 ? 0 : 1;
    } catch (const ReplayStopped& stopped) {
        std::fprintf(stderr, "TALVERN.001: replay of %s stopped on day %d, hour %d: %s%s\n", file.c_str(), p.day,
                     p.hour, stopped.why.c_str(), stopped.left ? "" : ", before the run's end; no run file written");
        return stopped.left ? 2 : 1;
    }
}

}  // namespace simulator
