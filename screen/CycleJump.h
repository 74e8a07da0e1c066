#pragma once
// How control-room code goes on at another point of the hourly cycle.
//
// The rule: a section of the cycle, and everything it calls at a known point, says where
// the cycle goes next by returning that entry (the message stage's end of the run, the
// plant's outage and final shutdown, a rebuild). The one exception is a key action: it
// starts at a step boundary (screen::StepBoundary, in the pace wait, or between the steps
// of the plant's hour) in the middle of a section, which must be abandoned half done, so
// the action ends by throwing a CycleJump with the entry to continue at (ResumeCycle, a
// rebuild, QUIT, the outage or a snapshot from command mode). Only the cycle loop
// (simulator::RunCycle) catches it, and a function that always throws it is [[noreturn]].

#include <optional>

#include "screen/CycleState.h"

namespace screen {

enum class CycleEntry {
    BeginHour,     // after a screen rebuild
    CheckIdle,     // after a normal message stage
    SimulateHour,  // the plant computation of the next hour
    DisplayPass,   // the display pass from its start (after start-up and every outage)
    ViewPass,      // the selected view of the display pass
    MessageStage,  // the message stage
    EndRun,        // the end of the run and the hand-over to the evaluation
};

// Where a key action resumes the cycle: at the start of the section it interrupted. None
// has no entry (the action did not interrupt the cycle).
inline std::optional<CycleEntry> ResumeEntry(CycleSection section) {
    switch (section) {
        case CycleSection::None: return std::nullopt;
        case CycleSection::PlantHour: return CycleEntry::SimulateHour;
        case CycleSection::Annunciator: return CycleEntry::DisplayPass;
        case CycleSection::GaugeView:
        case CycleSection::DamageView:
        case CycleSection::PerformanceView:
        case CycleSection::FinancialView:
        case CycleSection::RadiationView: return CycleEntry::ViewPass;
        case CycleSection::MessageStage: return CycleEntry::MessageStage;
    }
    return std::nullopt;
}

struct CycleJump {
    CycleEntry to;
};

}  // namespace screen
