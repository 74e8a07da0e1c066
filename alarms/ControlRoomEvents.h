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
    // The pretest of the automatic start-up is not part of the control room yet: the
    // controller's start-up goes on at once with a plant that was not pre-heated, and no
    // pretest hours or costs are booked.
    void RunPretest() override {}
    // Only the hourly cycle can run an outage; the final shutdown never asks for one.
    void StartOutage() override {}
    // Throws CycleJump{EndRun}.
    void EndRun() override;
    void StatusLineChanged() override;
    float TimeOfDay() override;

    screen::Simulator& sim;
};

}  // namespace alarms
