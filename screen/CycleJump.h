#pragma once
// The one mechanism by which control-room code leaves what it is doing for another point
// of the hourly cycle (an outage that ends in a new display pass, the end of a run, a key
// action that resumes the cycle at the start of the interrupted section): a CycleJump is
// thrown with the entry point to continue at, and only the cycle loop (simulator::RunCycle)
// catches it.

namespace screen {

enum class CycleEntry {
    BeginHour,     // after a screen rebuild
    CheckIdle,     // after a normal message stage
    SimulateHour,  // the plant computation of the next hour
    DisplayPass,   // the display pass from its start (after start-up and every outage)
    ViewPass,      // the selected view of the display pass (resume at cyclePhase 3..7)
    MessageStage,  // the message stage
    EndRun,        // the end of the run and the hand-over to the evaluation
};

struct CycleJump {
    CycleEntry to;
    // Thrown by the plant's own end of the run (the final shutdown of a cold plant), after
    // the hour's computation is complete: that hour has its line in the run log. A key
    // action that ends the run from inside an hour (QUIT) leaves the hour unfinished.
    bool hourComplete = false;
};

}  // namespace screen
