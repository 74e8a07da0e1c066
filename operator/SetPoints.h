#pragma once
// The four manual set points, F2 to F5: the control rods and the primary, secondary and
// auxiliary pump rates, each asked for on row 23 as a whole number from 0 to 100.

#include <cstdint>

#include "screen/Simulator.h"

namespace op {

struct SetPoint {
    const char* prompt;
    int16_t plant::PlantState::*setting;
    int gauge;  // its gauge on the gauge panel (screen::RedrawGauge's number)
};

// F2 rods, F3 primary pump, F4 secondary pump, F5 auxiliary pump (the menu bar's "ECP").
extern const SetPoint SetPointTable[4];

// Asks with `prompt` until the setting holds 0..100 or the operator cancels (Enter on an empty
// field, Esc): out-of-range answers bring the question back with the setting unchanged. The
// answer is the floor of the number typed; "Q" counts as 0.
void SetPointEntry(screen::Simulator& sim, const char* prompt, int16_t& setting);

// The key action of one row: BeginKeyAction, the question, the gauge cell when the gauge
// panel is shown, ResumeCycle.
void SetPointAction(screen::Simulator& sim, const SetPoint& row);
void RodSetPointAction(screen::Simulator& sim);
void PrimaryPumpSetPointAction(screen::Simulator& sim);
void SecondaryPumpSetPointAction(screen::Simulator& sim);
void AuxiliaryPumpSetPointAction(screen::Simulator& sim);

}  // namespace op
