#pragma once
// What the hourly cycle does when the plant model reaches outside the plant: the control
// room's common answers (siren, keys, status line, clock, end of the run), plus the pretest,
// the outage and the key polling at the step boundaries of the hour's computation.

#include "alarms/ControlRoomEvents.h"

namespace simulator {

struct CycleEvents final : alarms::ControlRoomEvents {
    using ControlRoomEvents::ControlRoomEvents;

    // The pretest of the automatic start-up, inside the controller's hour. The hour is still
    // being computed afterwards, so cyclePhase is put back to what it was (the pretest's
    // display passes leave it at the view).
    void RunPretest() override;
    // Runs the repair and refuelling outage; it ends in a new display pass (a CycleJump).
    void StartOutage() override;
    // An armed operator key starts its action here; the action resumes the cycle by a
    // CycleJump, so the hour's computation starts again from its beginning.
    void StepBoundary() override;
};

}  // namespace simulator
