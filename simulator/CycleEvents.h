#pragma once
// What the hourly cycle does when the plant model reaches outside the plant: the control
// room's common answers (siren, keys, status line, clock, end of the run), plus the pretest,
// the outage and the key polling at the step boundaries of the hour's computation.

#include "alarms/ControlRoomEvents.h"
#include "screen/CycleJump.h"

namespace simulator {

struct CycleEvents final : alarms::ControlRoomEvents {
    using ControlRoomEvents::ControlRoomEvents;

    // The pretest of the automatic start-up, inside the controller's hour. The hour is still
    // being computed afterwards, so cyclePhase is put back to what it was (the pretest's
    // display passes leave it at the view).
    void RunPretest() override;
    // Runs the repair and refuelling outage; the cycle goes on where it says (afterOutage).
    void StartOutage() override;
    // An armed operator key starts its action here.
    void StepBoundary() override;

    screen::CycleEntry afterOutage = screen::CycleEntry::DisplayPass;
};

}  // namespace simulator
