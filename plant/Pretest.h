#pragma once
// The pretest of a cold plant as plant figures: 27 simulated hours in which the plant model
// does not run, with the score bonus, the value of power, and the pre-heating of the core.
// The control room shows each stage on the message line at one hour a second; a run
// without a screen calls CarryOutPretest.

#include "plant/PlantState.h"

namespace plant {

// Five system tests of three hours each, then twelve pre-heating hours.
inline constexpr int kPretestSteps = 5;
inline constexpr int kPretestHoursPerStep = 3;
inline constexpr int kPreheatHours = 12;

// Its start: the score bonus (500 under automatic control, else 1000, replaced by the next
// hour's score) and the value of power 0.01 up.
void BeginPretest(PlantState& p);

// One pretest hour: the clock (the day turns after hour 23) and the exposure (0.01) move
// on, and one hour of running costs is booked.
void PretestHour(PlantState& p);

// One pre-heating hour: 3 degrees of core and 1 of exchanger, then a pretest hour.
void PreheatHour(PlantState& p);

// The whole pretest, for a run without a screen.
void CarryOutPretest(PlantState& p);

}  // namespace plant
