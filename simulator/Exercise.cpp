#include "simulator/Exercise.h"

#include <algorithm>

#include "operator/CommandTable.h"
#include "operator/InstructorCommands.h"
#include "operator/RunControl.h"
#include "plant/Controller.h"
#include "plant/PassEvents.h"
#include "screen/MessageLine.h"
#include "simulator/Instructor.h"
#include "platform/OutsideFile.h"

namespace simulator {
namespace {

constexpr size_t kMessageLineLength = 54;
constexpr int16_t kTitleSeconds = 3;

// The snapshot's events still to come and the scenario's, in time order.
std::vector<plant::ScheduledEvent> JoinedEvents(const std::vector<plant::ScheduledEvent>& first,
                                                const std::vector<plant::ScheduledEvent>& then) {
    std::vector<plant::ScheduledEvent> all = first;
    all.insert(all.end(), then.begin(), then.end());
    InTimeOrder(all);
    return all;
}

// The scenario's seed (the generator fixed to it from there on) and training failures.
void ApplyGeneratorAndFailures(const Scenario& s, common::Random& rng, plant::TrainingOptions& training) {
    if (s.seed) rng.FixSequence(*s.seed);
    if (s.failures) training.failures = *s.failures;
}

// The scenario's settings over a plant that has started (cold or from its snapshot).
void ApplySettings(plant::PlantState& p, const Scenario& s) {
    if (s.days) p.runLength = *s.days;
    if (s.delay) p.delay = *s.delay;
}

// A task's required command is one the command table takes, as command mode would take the
// line: the first row whose word it matches.
std::string UnknownCommand(const std::string& file, const Scenario& s) {
    for (const RequiredCommand& required : s.requiredCommands) {
        const bool known = std::any_of(op::CommandTable.begin(), op::CommandTable.end(),
                                       [&](const op::CommandRow& row) { return op::Matches(row, required.words); });
        if (!known) {
            return platform::Refusal(file, "line " + std::to_string(required.line) + ": criterion " +
                                               std::to_string(required.criterion) + ": action \"" + required.words +
                                               "\" is not a command");
        }
    }
    return {};
}

}  // namespace

std::string ReadExercise(const Options& options, Exercise& out) {
    if (!options.resumeFile.empty()) {
        Snapshot snapshot;
        if (std::string refusal = ReadSnapshot(options.resumeFile, snapshot); !refusal.empty()) return refusal;
        out.info = snapshot.scenario;
        out.resume = std::move(snapshot);
        out.resumeFile = options.resumeFile;
    } else if (!options.scenarioFile.empty()) {
        Scenario scenario;
        if (std::string refusal = ReadScenario(options.scenarioFile, scenario); !refusal.empty()) return refusal;
        if (std::string refusal = UnknownCommand(options.scenarioFile, scenario); !refusal.empty()) return refusal;
        out.info = {scenario.title,
                    platform::PrintableText(options.scenarioFile, platform::AsciiLine(kScenarioFileMaxLength))};
        out.scenario = std::move(scenario);
    }
    return {};
}

std::string ExerciseTitle(const Exercise& e) {
    if (!e.info.title.empty()) return e.info.title;
    return e.resumeFile;
}

const Snapshot* StartSnapshot(const Exercise& e) {
    if (e.resume) return &*e.resume;
    if (e.scenario && e.scenario->start) return &*e.scenario->start;
    return nullptr;
}

void PrepareStartUp(screen::Simulator& sim, const Exercise& e) {
    if (e.scenario && e.scenario->exam) sim.exam = true;
    if (e.scenario && !e.scenario->start) ApplyGeneratorAndFailures(*e.scenario, sim.rng, sim.training);
}

void StartExercise(screen::Simulator& sim, const Exercise& e) {
    if (!e.resume && !e.scenario) return;
    const std::string& resumeFile = e.resumeFile;
    if (const Snapshot* start = StartSnapshot(e)) RestoreSnapshot(sim, *start, e.resume.has_value());
    if (e.scenario) {
        const Scenario& s = *e.scenario;
        plant::PlantState& p = sim.plant;
        if (s.start) ApplyGeneratorAndFailures(s, sim.rng, sim.training);
        sim.pendingEvents = JoinedEvents(sim.pendingEvents, s.events);
        if (s.demo == true) {
            // As the DEMO command does on the first screen.
            p.autoControl = true;
            sim.desk.demoMode = true;
            op::StartDemo(sim);
        } else if (s.demo == false && s.start) {
            p.autoControl = false;
            sim.desk.demoMode = false;
            sim.display.autoView = false;
        }
        // After the demonstration's own pace, so that the scenario's delay stands.
        ApplySettings(p, s);
    }
    // The events at the start's own clock act before the first screen, which shows them.
    NoteAppliedEvents(sim, plant::ApplyEventsAtClock(sim.plant, sim.rng, sim.pendingEvents, sim.training));
    // The first screen drawn whole, with the exercise named on the message line for its
    // pause, as a snapshot's answer stands in the run that took it; then the messages of
    // the events at its clock.
    op::DrawWholeScreen(sim);
    const std::string name = e.scenario
                                 ? e.scenario->title
                                 : "Snapshot Resumed: " + platform::PrintableText(resumeFile, platform::kOutsideLine);
    sim.display.messageText = name.substr(0, kMessageLineLength);
    sim.display.logMessage = sim.display.messageText;
    sim.display.messagePause = kTitleSeconds;
    screen::ShowStationNotice(sim);
    ShowEventMessages(sim);
    sim.display.lastKeyTime = sim.io.TimeOfDay();
}

plant::UnattendedRun UnattendedExercise(const Exercise& e, uint64_t seed, int16_t defaultDays) {
    const Snapshot* start = StartSnapshot(e);
    plant::UnattendedRun run;
    if (start == nullptr) {
        plant::TrainingOptions training;
        if (e.scenario && e.scenario->failures) training.failures = *e.scenario->failures;
        const uint64_t s = e.scenario && e.scenario->seed ? *e.scenario->seed : seed;
        run = plant::StartUnattendedRun(s, e.scenario && e.scenario->days ? *e.scenario->days : defaultDays, training);
    } else {
        run.plant = start->plant;
        run.rng.Restore(start->random);
        run.training = start->training;
        run.pending = start->pending;
        if (e.scenario) ApplyGeneratorAndFailures(*e.scenario, run.rng, run.training);
        // Nobody is at the desk: the demonstration takes the plant unless it already has it.
        if (!run.plant.autoControl || !start->controlRoom.demoMode) plant::StartDemonstration(run.plant, true);
    }
    if (e.scenario) {
        ApplySettings(run.plant, *e.scenario);
        run.pending = JoinedEvents(run.pending, e.scenario->events);
    }
    run.passEvents =
        plant::ScenarioEntries(plant::ApplyEventsAtClock(run.plant, run.rng, run.pending, run.training).acted);
    return run;
}

Snapshot UnattendedSnapshot(const plant::UnattendedRun& run, const ScenarioInfo& info) {
    Snapshot s;
    s.plant = run.plant;
    s.random = run.rng.State();
    s.training = run.training;
    s.controlRoom.viewSelect = screen::View::Gauges;
    s.controlRoom.autoView = true;
    s.controlRoom.keysArmed = true;
    s.controlRoom.demoMode = true;
    s.controlRoom.elapsedSeconds = 0;
    s.scenario = info;
    s.pending = run.pending;
    return s;
}

}  // namespace simulator
