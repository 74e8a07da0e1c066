#include "simulator/StartUp.h"

#include "platform/Files.h"

#include "common/HighScores.h"
#include "common/NumberText.h"
#include "common/RunFile.h"
#include "plant/InitialiseRun.h"
#include "plant/RunRecord.h"
#include "screen/ColourScheme.h"
#include "screen/KeyTrap.h"
#include "screen/MessageLine.h"
#include "screen/Rebuild.h"
#include "simulator/Cycle.h"
#include "simulator/Instructor.h"
#include "journal/JournalPlatform.h"

namespace simulator {

using platform::Colour;

void ApplyOptions(screen::Simulator& sim, const Options& options) {
    // Without a seed, start-up seeds from the clock as it always does.
    if (options.seed) sim.rng.FixSequence(*options.seed);
    sim.training.failures = options.failures;
    sim.exam = options.exam;
    sim.programOptions = OptionArguments(options);
}

void StartSimulator(screen::Simulator& sim) {
    plant::PlantState& p = sim.plant;
    platform::Platform& io = sim.io;

    io.screen.cursorVisible = false;
    sim.cycle.keysArmed = false;
    screen::SuspendKeys(sim);

    // A missing file is created empty and reads as zeros, and so does one that cannot be
    // created. A name that is there but is no file to read (a device, a FIFO, a directory, a
    // link to nothing) reads as zeros too, and the operator is told once the screen is up.
    common::HighScores best;
    const platform::FileError readError = common::ReadHighScores(best);
    const bool refused = readError == platform::FileError::NotRegular ||
                         (readError != platform::FileError::None && platform::FileExists(common::kHighScoreFile));
    p.bestScore = best.bestScore;
    p.bestProfit = best.bestProfit;
    p.bestOutput = best.bestOutput;
    sim.display.bestScoreText = common::FormatThousands(p.bestScore);

    screen::ChooseColourScheme(sim, io.ColourDisplay());

    sim.display.shownMessage.clear();
    sim.display.logMessage.clear();
    sim.display.messageText.clear();
    sim.display.messagePause = 0;

    // Seeded first, so that the one draw of the run settings (fuelLife) comes from the clock.
    sim.rng.SeedFromTime(io.TimeOfDay());
    plant::SetRunSettingsToStart(p, sim.rng);

    sim.display.viewSelect = screen::View::Gauges;
    sim.display.runStartClock = io.TimeOfDay();
    sim.cycle.returnAfterView = false;
    sim.display.lastKeyTime = io.TimeOfDay();
    plant::InitialiseRun(p, sim.rng, sim.display.lastKeyTime);
    screen::RebuildScreen(sim);
    if (refused) {
        sim.display.messageText = kHighScoresRefused;
        sim.display.messagePause = 5;
        screen::ShowMessage(sim);
    }
}

void HandOverWaitingRun(platform::Platform& io, const std::vector<std::string>& options) {
    platform::TextScreen& s = io.screen;
    s.SetColour(Colour::Grey, Colour::Black);
    s.Clear();
    s.cursorVisible = false;
    s.Locate(12, 17);
    s.SetColour(Colour::White, Colour::Black);
    s.Print(kWaitingRunFound);
    s.SetColour(Colour::Grey, Colour::Black);
    io.WaitKey(kWaitingRunSeconds);
    io.FlushKeyboard();
    io.ReplaceWith("TALVERN.002", options);
}

std::string RunSimulator(screen::Simulator& sim, RunLog* log, const std::string& notice, const Exercise& exercise,
                         const SessionInfo* autosave) {
    PrepareStartUp(sim, exercise);
    StartSimulator(sim);
    InstructorStation station(exercise.info);
    if (const auto* replay = dynamic_cast<const ReplayingPlatform*>(&sim.io))
        station.replaying = [replay] { return !replay->TakenOver(); };
    sim.instructor = &station;
    AutosaveState kept{autosave ? *autosave : SessionInfo{}, exercise.info};
    struct Uninstall {
        screen::Simulator& sim;
        ~Uninstall() {
            sim.instructor = nullptr;
            sim.keepSession = {};
        }
    } uninstall{sim};
    if (autosave) {
        station.onMidnight = [&kept](screen::Simulator& s, const Snapshot& point) { AutosaveAtMidnight(s, kept, point); };
        sim.keepSession = [&sim, &kept] { return AutosaveOnEnd(sim, kept); };
        sim.io.KeepWorkOnEnd();
    }
    StartExercise(sim, exercise);
    // The evaluation judges an exercise from here.
    sim.evaluationOptions.clear();
    if (exercise.resume || exercise.scenario) {
        sim.evaluationOptions.push_back(
            common::ExerciseStartArgument(plant::MakeRunRecord(sim.plant, sim.display.elapsedSeconds)));
        sim.evaluationOptions.push_back(common::ExerciseTitleArgument(ExerciseTitle(exercise)));
    }
    // Not in a recorded run: its replay, which keeps no session, could not wait the same.
    if (autosave && autosave->journal.empty() && !StartSnapshot(exercise) && !exercise.scenario) {
        if (const std::string found = SavedSessionNotice(); !found.empty()) {
            sim.display.messageText = found;
            sim.display.messagePause = kSavedSessionSeconds;
            screen::ShowMessage(sim);
            if (found.starts_with("Saved Session Found")) {
                sim.display.messageText = kSavedSessionHow;
                sim.display.messagePause = kSavedSessionSeconds;
                screen::ShowMessage(sim);
            }
        }
    }
    if (!notice.empty()) {
        sim.display.messageText = notice.substr(0, screen::kMessageWidth);
        sim.display.messagePause = 3;
        screen::ShowMessage(sim);
    }
    return RunCycle(sim, screen::CycleEntry::DisplayPass, {}, log);
}

}  // namespace simulator
