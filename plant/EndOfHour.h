#pragma once
// The plant's part of the message stage that ends every displayed hour: the priority chain
// of plant conditions that picks the status message (with the effects some of its rows
// have), the meltdown's record, the run-ending tests, the final shutdown once the last day
// is reached, and the latches of the audible alarms. The control room turns the chosen row
// into its text, sounds, waits and jumps; a run without a screen calls the same functions
// in the same order.

#include "common/PlantLimits.h"
#include "plant/PlantEvents.h"
#include "plant/PlantState.h"

namespace plant {

// The rows of the status message chain, highest priority first.
enum class StatusRow {
    EvacuationUnderway,
    Meltdown,
    Scram,
    ReactorCritical,
    CoolantExtremelyLow,
    LossOfCoolantAccident,
    SeriousCoolantLeak,
    AutoShutdown,
    EmergencyPowerFailure,
    EmergencyPowerActivated,
    PrimaryPumpFailure,
    SecondaryPumpFailure,
    BothPumpsFailure,
    FuelCritical,
    AuxPumpActivated,
    AuxPumpDeactivated,
    ReleaseValvesOpen,
    ReducePowerOutput,
    TowerPumpOff,
    ShieldOverloaded,
    ShieldActivated,
    ReservePumpsActivated,
    ShutDownForRepairs,
    LowCoolant,
    LowFuel,
    ContainmentLeak,
    DaysUntilRunComplete,
    SevereRadiationSickness,
    HighBackgroundRadiation,
    MildRadiationSickness,
    ReactorOffLine,
    NothingToReport,
};

// The first row whose condition holds, with that row's effect on the plant: an hour of the
// evacuation counted, the critical warning latched, the auxiliary pump's report (a reported
// pump is taken off again while the core is hot; a cool core switches it off). The meltdown
// row has no effect here: RecordMeltdown follows it.
StatusRow ChooseStatus(PlantState& p);

inline constexpr int16_t kEvacuationHours = 12;

// The core has melted: meltdownCode 2 when an accident is on record, else 1, and an NRC
// emergency. The run ends.
void RecordMeltdown(PlantState& p);

enum class RunEnding { None, LethalDose, EvacuationComplete };

// After the hour's delay: a lethal dose (unless an accident is on record) or twelve hours of
// evacuation end the run.
RunEnding CheckRunEnding(const PlantState& p);

// The last day of the run is reached while the reactor is still on: the plant is shut down
// for good (reactorOff and the shutdown actions). Returns whether it started now.
bool StartFinalShutdownWhenDue(PlantState& p, PlantEvents& events);

// The audible alarms due this hour: at most one rising and one falling alarm, each the first
// whose condition holds and whose latch is clear; its latch is set as it is taken.
struct DueAlarms {
    bool rising = false;
    bool falling = false;
};
DueAlarms TakeDueAlarms(PlantState& p);

// Clears the damage, coolant and heavy-damage latches whose conditions have cleared, so
// that they sound again; the other three stay set for the rest of the run.
void RearmAlarms(PlantState& p);

}  // namespace plant
