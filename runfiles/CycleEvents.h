#pragma once
// What the hourly cycle does when the plant model reaches outside the plant: the siren, the
// operator keys, the status line, the clock, the outage and the end of the run, and the key
// polling at the step boundaries of the hour's computation.

#include "plant/PlantEvents.h"
#include "screen/Simulator.h"

namespace runfiles {

struct CycleEvents final : plant::PlantEvents {
    explicit CycleEvents(screen::Simulator& s) : sim(s) {}

    void Siren() override;
    void SuspendKeys() override;
    void ArmKeys() override;
    // The pretest of the automatic start-up is not part of the control room yet: the
    // controller's start-up goes on at once with a plant that was not pre-heated, and no
    // pretest hours or costs are booked.
    void RunPretest() override;
    // Runs the repair and refuelling outage; it ends in a new display pass (a CycleJump).
    void StartOutage() override;
    // Throws CycleJump{EndRun}.
    void EndRun() override;
    void StatusLineChanged() override;
    float TimeOfDay() override;
    // An armed operator key starts its action here; the action resumes the cycle by a
    // CycleJump, so the hour's computation starts again from its beginning.
    void StepBoundary() override;

    screen::Simulator& sim;
};

}  // namespace runfiles
