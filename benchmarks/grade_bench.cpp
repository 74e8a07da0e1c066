// A class's month graded: 30 trainees' journals of a 30-day exercise with criteria (the
// hot plant at full power, days 31 to 61), each graded as TALVERN.002 --grade grades it: the
// journal and its scenario checked, then the journal replayed without a screen to its log's
// lines and the grade made from them. The journals are recorded once, in the control room
// on the test platform, before the timing; each trainee moves the rods differently.

#include <benchmark/benchmark.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/RunFile.h"
#include "evaluator/GradeCommand.h"
#include "grading/Grade.h"
#include "journal/Journal.h"
#include "journal/JournalPlatform.h"
#include "platform/Files.h"
#include "platform/testing/TestPlatform.h"
#include "screen/Simulator.h"
#include "simulator/Exercise.h"
#include "simulator/Headless.h"
#include "simulator/Launch.h"
#include "simulator/Options.h"
#include "simulator/RunJournal.h"
#include "simulator/RunLog.h"
#include "simulator/StartUp.h"
#include "support/ScratchDirectory.h"

namespace {

constexpr int kTrainees = 30;
constexpr const char* kScenario = TALVERN_SCENARIOS_DIR "/hot-full-power.toml";

// A test platform that gives up on a session that would never end.
struct BoundedPlatform : platform::TestPlatform {
    using TestPlatform::TestPlatform;
    std::optional<platform::Key> ReadKey() override {
        if (Now() > 24 * 3600) throw std::runtime_error("the session did not end");
        return TestPlatform::ReadKey();
    }
};

void Type(platform::TestPlatform& io, const std::string& text, double at) {
    for (size_t i = 0; i < text.size(); ++i)
        io.PushKey(platform::CharKey(static_cast<uint8_t>(text[i])), at + 0.01 * static_cast<double>(i));
}

// Trainee `n`'s session, recorded to `journalFile` as --record writes it: the run's end set to
// day 61 (RUN UNTIL, then an empty line out of command mode), the rods set twice, at times
// and to positions of the trainee's own, and a key for each notice that waits for one.
std::string RecordTrainee(int n, const std::string& journalFile) {
    simulator::Options options;
    options.scenarioFile = kScenario;
    options.journalFile = journalFile;
    simulator::Exercise exercise, replayed;
    if (std::string refusal = simulator::ReadExercise(options, exercise); !refusal.empty()) return refusal;
    simulator::RunJournal journal;
    std::string line;
    if (journal.Prepare(options, exercise, replayed, line) != 0) return line;
    BoundedPlatform io{true, 30000.0f};
    io.PushKey(platform::FunctionKey(7), 60.0);
    Type(io, "RUN UNTIL 61\r", 60.05);
    io.PushKey(platform::CharKey('\r'), 66.0);  // once the answer has stood: out of command mode
    io.PushKey(platform::FunctionKey(2), 70.0 + 0.5 * (n % 7));
    Type(io, std::to_string(8 + n % 3) + "\r", 70.1 + 0.5 * (n % 7));
    io.PushKey(platform::FunctionKey(2), 90.0 + 3.0 * n);
    Type(io, std::to_string(10 + 4 * (n % 5)) + "\r", 90.1 + 3.0 * n);
    // The keys that go on after an outage or a trip ("Press Any Key"): each due so long after
    // the one before that no other read of the keyboard comes to it first.
    for (int k = 0; k < 10; ++k) io.PushKey(platform::CharKey(' '), 5000.0 + 3000.0 * k);
    platform::Platform& recording = journal.Platform(io);
    screen::Simulator sim(recording);
    simulator::ApplyOptions(sim, journal.RunOptions(options));
    journal.Attach(sim);
    try {
        const std::string said = simulator::RunSimulator(sim, nullptr, {}, exercise);
        return "the session returned on day " + std::to_string(sim.plant.day) + ": " + said;
    } catch (const platform::ProgramEnded& ended) {
        // The evaluation's run file is not wanted here; the next trainee's run writes its own.
        platform::DeleteFile(common::kRunFile);
        if (ended.program != "TALVERN.002") {
            return "the session ended on day " + std::to_string(sim.plant.day) + " by '" + ended.program + "'";
        }
        return {};
    } catch (const std::exception& e) {
        return "day " + std::to_string(sim.plant.day) + ": " + e.what();
    }
    return "the session ended on day " + std::to_string(sim.plant.day) + " without its evaluation";
}

// One journal graded as --grade grades it, in this process: what --grade checks, then what
// its hand-over (--headless --replay JOURNAL) does. The grade, or why there is none.
std::string GradeJournal(const std::string& file, grading::Grade& grade, int& day) {
    std::vector<std::string> handOver;
    const evaluator::CommandOutcome prepared = evaluator::PrepareGradeCommand({"--grade", file}, handOver);
    if (prepared.status != 0) return prepared.err;
    simulator::Journal journal;
    simulator::Exercise exercise;
    std::string line;
    if (simulator::ReadReplay(file, journal, exercise, line) != 0) return line;
    if (!exercise.scenario || exercise.scenario->criteria.criteria.empty()) return "no criteria";
    simulator::Options options;
    options.headless = true;
    options.replayFile = file;
    const simulator::Options runOptions = simulator::ReplayOptions(options, journal.header);
    simulator::RunLog log;
    grading::LogRecording recording;
    log.recording = &recording;
    const simulator::ReplayedRun run = simulator::ReplayWithoutScreen(std::move(journal), runOptions, exercise, &log);
    if (run.ending == simulator::ReplayedRun::Ending::Failed) return run.why;
    if (run.ending == simulator::ReplayedRun::Ending::Stopped) return "the replay stopped: " + run.why;
    if (run.how != "evaluation") return "the replay ended by " + run.how;
    day = run.plant.day;
    grade = grading::GradeSession(exercise.scenario->criteria, recording.record);
    return {};
}

void BM_GradeAClassOf30Journals(benchmark::State& state) {
    testing_files::ScratchDirectory dir;
    std::vector<std::string> journals;
    for (int n = 0; n < kTrainees; ++n) {
        journals.push_back("trainee-" + std::to_string(n + 1) + ".jnl");
        if (std::string failure = RecordTrainee(n, journals.back()); !failure.empty()) {
            state.SkipWithError(("trainee " + std::to_string(n + 1) + ": " + failure).c_str());
            return;
        }
    }
    // Once before the timing: the journals all differ, each grades, to the end of the
    // exercise's days, and the trainees' grades are not all one.
    std::set<std::string> texts, grades;
    for (const std::string& file : journals) {
        std::vector<uint8_t> bytes;
        platform::ReadRegularFile(file, simulator::kMostJournalBytes, bytes);
        texts.insert(std::string(bytes.begin(), bytes.end()));
        grading::Grade grade;
        int day = 0;
        if (std::string failure = GradeJournal(file, grade, day); !failure.empty()) {
            state.SkipWithError((file + ": " + failure).c_str());
            return;
        }
        if (day != 61) {
            state.SkipWithError((file + ": the replay ended on day " + std::to_string(day)).c_str());
            return;
        }
        std::string shown = grading::TotalText(grade.total);
        for (const grading::CriterionResult& r : grade.results) shown += " " + std::to_string(r.score);
        grades.insert(shown);
    }
    if (texts.size() != journals.size() || grades.size() < 2) {
        state.SkipWithError("the trainees' journals or grades are too much alike");
        return;
    }
    for (auto _ : state) {
        for (const std::string& file : journals) {
            grading::Grade grade;
            int day = 0;
            if (std::string failure = GradeJournal(file, grade, day); !failure.empty()) {
                state.SkipWithError((file + ": " + failure).c_str());
                return;
            }
            benchmark::DoNotOptimize(grade.total);
        }
    }
    state.SetItemsProcessed(state.iterations() * kTrainees);
    state.counters["journals"] = static_cast<double>(texts.size());
    state.counters["different_grades"] = static_cast<double>(grades.size());
}
BENCHMARK(BM_GradeAClassOf30Journals)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
