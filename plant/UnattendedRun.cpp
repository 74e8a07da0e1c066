#include "plant/UnattendedRun.h"

#include "plant/Controller.h"
#include "plant/HourInput.h"
#include "plant/InitialiseRun.h"
#include "plant/Outage.h"
#include "plant/PassEvents.h"
#include "plant/PlantEvents.h"
#include "plant/PlantHour.h"
#include "plant/Pretest.h"
#include "plant/RunRecord.h"

namespace plant {
namespace {

// The time of day the generator's reseeds are given. The generator of an unattended run is
// fixed, so the reseeds change nothing; the clock only has to be the same every time.
constexpr float kClock = 0;

// The plant's requests answered with the plant rules alone: the pretest and the outage are
// carried out at once, the end of the run is noted.
struct UnattendedEvents final : PlantEvents {
    UnattendedRun& run;
    bool ended = false;

    explicit UnattendedEvents(UnattendedRun& r) : run(r) { keysCanWait = false; }
    void Siren() override {}
    void SuspendKeys() override {}
    void ArmKeys() override {}
    void RunPretest() override {
        ++run.pretests;
        CarryOutPretest(run.plant);
    }
    void StartOutage() override {
        ++run.outages;
        const int16_t day = run.plant.day, hour = run.plant.hour;
        CarryOutOutage(run.plant);
        StartNewPeriod(run.plant, run.rng, kClock);
        if (run.outageDone) run.outageDone(run.plant, day, hour);
    }
    void EndRun() override { ended = true; }
    void StatusLineChanged() override {}
    float TimeOfDay() override { return kClock; }
};

}  // namespace

std::optional<RunOutcome> PlantMessageStage(PlantState& p, PlantEvents& events, StatusRow& status) {
    status = ChooseStatus(p);
    if (status == StatusRow::Meltdown) {
        RecordMeltdown(p);
        return RunOutcome::Meltdown;
    }
    switch (CheckRunEnding(p)) {
        case RunEnding::LethalDose: return RunOutcome::LethalDose;
        case RunEnding::EvacuationComplete: return RunOutcome::EvacuationComplete;
        case RunEnding::None: break;
    }
    StartFinalShutdownWhenDue(p, events);
    if (p.soundOn) TakeDueAlarms(p);
    RearmAlarms(p);
    return std::nullopt;
}

UnattendedRun StartUnattendedRun(uint64_t seed, int16_t days, const TrainingOptions& training) {
    UnattendedRun run;
    run.training = training;
    run.rng.FixSequence(seed);
    PlantState& p = run.plant;
    SetRunSettingsToStart(p, run.rng);
    InitialiseRun(p, run.rng, kClock);
    // The run length is set as RUN UNTIL sets it, after the start: the accident day was
    // drawn for the run length the start gives.
    p.runLength = days;
    // The first display pass follows a rebuilt screen: its message stage only arms the keys.
    // DEMO is typed at once, and the demonstration resumes at a new display pass.
    StartDemonstration(p, true);
    UnattendedEvents events(run);
    PlantMessageStage(run.plant, events, run.lastStatus);
    return run;
}

RunOutcome RunUnattended(UnattendedRun& run, const PassObserver& onPass, int64_t passLimit,
                         const std::function<bool(const UnattendedRun&)>& stopBefore) {
    PlantState& p = run.plant;
    UnattendedEvents events(run);
    // The message stage arms the keys on every displayed hour, and nothing disarms them.
    const HourInput input{true, run.training};
    for (;;) {
        if ((passLimit > 0 && run.passes >= passLimit) || (stopBefore && stopBefore(run))) return RunOutcome::PassLimit;
        ++run.passes;
        // What acted is named on the pass's line, then forgotten (an exercise's start may have
        // named the events at its clock already).
        const auto observe = [&](bool displayed) {
            if (onPass) onPass(run, displayed);
            run.passEvents.clear();
        };
        // The events that act in this pass, told as the hour they show at reads.
        std::vector<ScheduledEvent> acting;
        if (!run.pending.empty()) {
            if (run.eventActs) {
                for (const ScheduledEvent& e : run.pending)
                    if (EventDue(p, e)) acting.push_back(e);
            }
            for (std::string& entry : ScenarioEntries(ApplyDueEvents(p, run.rng, run.pending, run.training).acted))
                run.passEvents.push_back(std::move(entry));
        }
        const PlantState before = p;
        const int outagesBefore = run.outages;
        const HourEnd end = SimulatePlantHour(p, run.rng, events, input);
        for (const ScheduledEvent& e : acting) run.eventActs(run.outages != outagesBefore ? before : p, e);
        if (run.outages != outagesBefore) {
            run.passEvents.push_back(OutageStartedEntry());
        } else {
            for (std::string& move : ControllerMoves(before, p)) run.passEvents.push_back(std::move(move));
        }
        if (end == HourEnd::RunEnded || events.ended) {
            observe(false);
            FinishRun(p);
            return RunOutcome::FinalShutdown;
        }
        // The pass that starts an outage has its line, with the plant as the outage left it;
        // it ends in a rebuilt screen and a new display pass whose message stage only arms
        // the keys.
        if (end == HourEnd::OutageStarted) {
            observe(false);
            continue;
        }
        const bool displayed = HourIsShown(p);
        std::optional<RunOutcome> ending;
        if (displayed) ending = PlantMessageStage(run.plant, events, run.lastStatus);
        observe(displayed);
        if (ending) {
            FinishRun(p);
            return *ending;
        }
    }
}

}  // namespace plant
