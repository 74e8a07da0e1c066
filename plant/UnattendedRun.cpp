#include "plant/UnattendedRun.h"

#include "plant/Controller.h"
#include "plant/HourInput.h"
#include "plant/InitialiseRun.h"
#include "plant/Outage.h"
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
        CarryOutOutage(run.plant);
        StartNewPeriod(run.plant, run.rng, kClock);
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
        if (!run.pending.empty()) ApplyDueEvents(p, run.rng, run.pending, run.training);
        const HourEnd end = SimulatePlantHour(p, run.rng, events, input);
        if (end == HourEnd::RunEnded || events.ended) {
            if (onPass) onPass(run, false);
            FinishRun(p);
            return RunOutcome::FinalShutdown;
        }
        // An outage ends in a rebuilt screen and a new display pass, whose message stage
        // only arms the keys; that pass has no line.
        if (end == HourEnd::OutageStarted) continue;
        const bool displayed = HourIsShown(p);
        std::optional<RunOutcome> ending;
        if (displayed) ending = PlantMessageStage(run.plant, events, run.lastStatus);
        if (onPass) onPass(run, displayed);
        if (ending) {
            FinishRun(p);
            return *ending;
        }
    }
}

}  // namespace plant
