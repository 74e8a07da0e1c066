#pragma once
// Failures, damage and repair: the random accident, the leaks, the hourly damage accrual
// with the pump wear, and the repair crews.

#include <cstdint>

#include "common/Random.h"
#include "plant/PlantEvents.h"
#include "plant/PlantState.h"
#include "plant/TrainingOptions.h"

namespace plant {

// The random accident of the operating period: strikes once, on accidentDay, with code 1
// or 2 and one NRC emergency. The hour's first step, before the leaks. With training
// failures it then draws its form, each a quarter of the time: the code alone, a total
// loss of pump power
// (FailureKind::PumpPowerLoss), one failed pump (FailureKind::OnePump, either pump alike)
// or a loss-of-coolant accident (AccidentCode::LossOfCoolant).
void CheckAccident(PlantState& p, common::Random& rng, const TrainingOptions& training = {});

// What CheckAccident does on the accident's day: RecordAccident, then with training
// failures the form drawn by DrawFailureForm and applied by ApplyFailure.
void StrikeAccident(PlantState& p, common::Random& rng, const TrainingOptions& training);

// The accident's record: accidentCode CodeOne or CodeTwo (one draw), a second draw whose
// value no rule reads, and one NRC emergency.
void RecordAccident(PlantState& p, common::Random& rng);

// The forms a training accident takes.
enum class FailureForm {
    CodeAlone,             // nothing beyond the accident's record
    PumpPowerLoss,         // both coolant pumps stop until emergency power
    PrimaryPumpFailure,    // FailureKind::OnePump, FailedPump::Primary
    SecondaryPumpFailure,  // FailureKind::OnePump, FailedPump::Secondary
    LossOfCoolant,         // AccidentCode::LossOfCoolant: the primary loop leaks more every hour
};

// One draw for the form, each a quarter of the time, and a second one for which pump fails.
FailureForm DrawFailureForm(common::Random& rng);

// Sets the failure selectors of `form` (a later failure replaces an earlier one's
// selectors); the plant rules that read them do the rest.
void ApplyFailure(PlantState& p, FailureForm form);

// Leak rates from the loop damage, the coolant they lose, the containment leak. Every hour
// after the accident's check and before the reactor model. After a loss-of-coolant
// accident (only with training failures) the primary loop's damage and leak grow every
// hour.
void UpdateLeaks(PlantState& p);

// A loop's condition class from two draws of rng: 1 GOOD, one class worse for a first draw
// above 0.58, one more for a second draw above 0.93. InitialiseRun draws both loops' classes;
// the pump wear draws again for a class out of 1..3.
int16_t DrawConditionClass(common::Random& rng);

// Wear of one pump and its loop component while the pump works hard: quality is the
// condition class (drawn again when out of 1..3), draw the hour's random number in [0, 1].
// A draw above 0.9 or below 0.1 reseeds rng from the time of day.
void PumpWear(int16_t& quality, float& damage, int16_t& pumpRate, float draw, common::Random& rng, PlantEvents& events);

// The hourly damage accrual after the controller: core, pump wear, turbine, pump limits
// from damage and leaks, reserve pumps, the component copy, totalDamage and daysToRepair.
void AccrueDamage(PlantState& p, common::Random& rng, PlantEvents& events);

// Automatic damage control spreads the repair force over the components that need it.
// Called each hour while autoDamageControl is set.
void AssignCrews(PlantState& p);

// One hour of crew work on every component with a crew; called while crewPool < 100.
void RepairByCrews(PlantState& p);

// One hour of crew work on one damage field: k is the component (crewAssigned index),
// partner the other reserve pump damage (read only; used for k = 6).
void RepairComponent(PlantState& p, int k, float& damage, float costFactor, float partner);

}  // namespace plant
