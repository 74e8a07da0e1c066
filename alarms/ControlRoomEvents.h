#pragma once
// The control room's answers to the plant model's requests that need nothing above the
// alarms: the siren, the operator keys, the status line, the clock and the end of the run.
// The message stage uses it as it is for the final shutdown; the hourly cycle extends it
// with the outage and the key polling inside the hour's computation.

#include "plant/PlantEvents.h"
#include "screen/Simulator.h"

namespace alarms {

struct ControlRoomEvents : plant::PlantEvents {
    explicit ControlRoomEvents(screen::Simulator& s) : sim(s) {}

    void Siren() override;
    void SuspendKeys() override;
    void ArmKeys() override;
    // Only the hourly cycle's controller starts the plant up (CycleEvents runs the pretest);
    // the shutdowns that use these answers never ask for it.
    void RunPretest() override {}
    // Only the hourly cycle can run an outage; the final shutdown never asks for one.
    void StartOutage() override {}
    // The hour reports RunEnded, and the cycle goes on with the end of the run.
    void EndRun() override {}
    void StatusLineChanged() override;
    float TimeOfDay() override;

    screen::Simulator& sim;
};

}  // namespace alarms
