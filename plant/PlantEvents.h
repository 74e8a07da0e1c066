#pragma once
// What the plant model asks of the world outside the plant. The model decides when a
// request is due (a siren only with soundOn set, an outage only on a cold plant, ...);
// the control-room cycle implements the requests and tests use a recording double.
//
// Leaving the hour: StartOutage and EndRun are the last thing the model does to the plant
// in that hour; when they return, the model returns from the hour at once
// (SimulatePlantHour reports which) and touches nothing more, and the cycle goes on with a
// new display pass or the end of the run. RunPretest returns to its caller, and the
// controller goes on with the hour after it.

namespace plant {

struct PlantEvents {
    virtual ~PlantEvents() = default;

    // The siren of the alarm sounds: at the end of a scram and with every shutdown.
    virtual void Siren() = 0;
    // Disable / enable the fourteen operator keys (the hour's keysArmed input is not touched by either).
    virtual void SuspendKeys() = 0;
    virtual void ArmKeys() = 0;
    // The pretest of the automatic start-up, with the keys already suspended. It may
    // change the plant (hours pass, the core is pre-heated, costs are booked).
    virtual void RunPretest() = 0;
    // The repair and refuelling outage that shutdownWork asks for (1 repairs, 2 refuelling,
    // 3 both, 0 nothing); the keys are already suspended.
    virtual void StartOutage() = 0;
    // The end of the run and the hand-over to the evaluation (keys already suspended).
    virtual void EndRun() = 0;
    // shieldOn was switched by the automatic damage control: redraw the status line.
    virtual void StatusLineChanged() = 0;
    // Seconds since midnight, for the reseeds of the random generator by the pump wear.
    virtual float TimeOfDay() = 0;
    // Called between two steps of the hour's plant computation; the cycle polls the
    // operator keys here, and a key action throws out of it (see SimulatePlantHour). Every
    // step is complete when it is called.
    virtual void StepBoundary() {}

    // False for a world with no keyboard (the unattended run): no key can ever be waiting
    // there, so the hour does not call StepBoundary at all.
    bool keysCanWait = true;
    void AtStepBoundary() {
        if (keysCanWait) StepBoundary();
    }
};

}  // namespace plant
