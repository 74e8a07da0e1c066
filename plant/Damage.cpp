/*
 * Makes the plant fail, wear and heal, one hour per call, with PlantState carrying everything
 * between the steps. An accident sets selectors and codes, UpdateLeaks turns loop damage into lost
 * coolant, and AccrueDamage adds wear and then refreshes the componentDamage copies and totals.
 * AssignCrews reads those copies, while RepairByCrews works on the damage fields themselves, so
 * repairs reach the copies only at the next accrual. The random steps share one generator, so
 * adding, dropping or reordering a draw changes the results of later ones.
 */
#include "plant/Damage.h"

#include "plant/Economy.h"
#include "plant/FieldStore.h"

namespace plant {

using common::Fix;
using common::Flag;
using common::Int;

// A draw of 0.6 gives Int(2.4) = 2, a pump failure, and only that case draws again. The default
// takes 0, and also 4 should a draw reach 1.
FailureForm DrawFailureForm(common::Random& rng) {
    switch (static_cast<int>(Int(4.0 * rng.Next()))) {
        case 1: return FailureForm::PumpPowerLoss;
        case 2: return Int(2.0 * rng.Next()) == 0 ? FailureForm::PrimaryPumpFailure : FailureForm::SecondaryPumpFailure;
        case 3: return FailureForm::LossOfCoolant;
        default: return FailureForm::CodeAlone;
    }
}

void ApplyFailure(PlantState& p, FailureForm form) {
    switch (form) {
        case FailureForm::CodeAlone: break;
        case FailureForm::PumpPowerLoss: p.failureKind = FailureKind::PumpPowerLoss; break;
        case FailureForm::PrimaryPumpFailure:
            p.failureKind = FailureKind::OnePump;
            p.failedPump = FailedPump::Primary;
            break;
        case FailureForm::SecondaryPumpFailure:
            p.failureKind = FailureKind::OnePump;
            p.failedPump = FailedPump::Secondary;
            break;
        // Replaces the code RecordAccident has just stored, so the form must be applied after the
        // record.
        case FailureForm::LossOfCoolant: p.accidentCode = AccidentCode::LossOfCoolant; break;
    }
}

void RecordAccident(PlantState& p, common::Random& rng) {
    p.accidentCode = Int(2.0 * rng.Next()) == 0 ? AccidentCode::CodeOne : AccidentCode::CodeTwo;
    rng.Next();  // the accident's second draw, whose value no rule reads
    CountNrcEmergency(p);
}

void StrikeAccident(PlantState& p, common::Random& rng, const TrainingOptions& training) {
    RecordAccident(p, rng);
    if (training.failures) ApplyFailure(p, DrawFailureForm(rng));
}

void CheckAccident(PlantState& p, common::Random& rng, const TrainingOptions& training) {
    // The code stays set after the strike, which keeps the remaining hours of the same day from
    // striking again.
    if (p.accidentCode != AccidentCode::None || p.accidentDay != p.day) return;
    StrikeAccident(p, rng, training);
}

void UpdateLeaks(PlantState& p) {
    // Each term starts at its own damage threshold and both can apply. Primary damage 8 with
    // exchanger damage 4 leaks 1.6 + 0.4 = 2; with exchanger damage 10 it leaks 2.6 + 2.8 = 5.4.
    p.pcsLeak = F32((p.pcsDamage * 0.2 + p.exchangerDamage * 0.1) * Flag(p.pcsDamage >= 7) +
                    (p.exchangerDamage * 0.2 + p.pcsDamage * 0.1) * Flag(p.exchangerDamage >= 10));
    p.scsLeak = F32((p.scsDamage * 0.2 + p.condenserDamage * 0.1) * Flag(p.scsDamage >= 7) +
                    (p.condenserDamage * 0.2 + p.scsDamage * 0.1) * Flag(p.condenserDamage >= 10));
    // The leak was computed afresh above, so the factor of 35 does not compound from hour to hour.
    // With no other leak the rate is 10, which costs the loop 0.5 of its level an hour.
    if (p.accidentCode == AccidentCode::LossOfCoolant) {
        p.pcsDamage = F32(p.pcsDamage + 0.28);
        p.pcsLeak = F32(p.pcsLeak * 35.0 + 10);
    }
    if (p.pcsLeak > 0) p.pcsLevel = F32(p.pcsLevel - 0.05 * p.pcsLeak);
    if (p.scsLeak > 0) p.scsLevel = F32(p.scsLevel - 0.05 * p.scsLeak);
    if (p.pcsLeak > 0 || p.pprvOpen) p.containmentLeak = true;  // until an outage repairs it
}

int16_t DrawConditionClass(common::Random& rng) {
    const double a = rng.Next();
    const double b = rng.Next();
    // Either draw alone gives class 2; class 3 needs both, about 3 runs in 100.
    return W16(1 + Flag(a > 0.58) + Flag(b > 0.93));
}

namespace {

struct WearPair {
    int rate;
    double draw;
};

// The two (pump rate above, draw above) pairs of each condition class 1 GOOD, 2 FAIR,
// 3 POOR.
constexpr WearPair kWearPairs[3][2] = {
    {{78, 0.99952}, {89, 0.995}},
    {{72, 0.9995}, {83, 0.995}},
    {{64, 0.9994}, {75, 0.995}},
};
// No pair wears a pump with a draw at or below this.
constexpr double kLowestWearDraw = 0.995;
// WearPump skips the table for draws up to kLowestWearDraw, so a pair with a lower threshold would
// silently lose part of its range. This stops the build instead.
static_assert([] {
    for (const auto& pairs : kWearPairs) {
        for (const WearPair& pair : pairs) {
            if (pair.draw < kLowestWearDraw) return false;
        }
    }
    return true;
}());

}  // namespace

namespace {

// The body of PumpWear, inlined into the four wear steps of the hour.
inline void WearPump(int16_t& quality, float& damage, int16_t& pumpRate, float draw, common::Random& rng,
                     PlantEvents& events) {
    // The draw in hand is kept; reseeding affects only the draws that follow, including a new
    // condition class just below.
    if (draw > 0.9 || draw < 0.1) rng.SeedFromTime(events.TimeOfDay());
    if (quality < 1 || quality > 3) quality = DrawConditionClass(rng);
    if (draw > kLowestWearDraw) {  // rare: most hours wear nothing
        // Both pairs can match in one hour: in class 1 a rate of 90 with a draw of 0.9996 adds
        // about 1 twice.
        for (const WearPair& pair : kWearPairs[quality - 1]) {
            if (pumpRate > pair.rate && draw > pair.draw) damage = F32(damage + 1.0 / draw);
        }
    }
    if (damage < 0) damage = 0;
    // The cut repeats on every call while the damage lasts: damage 12.4 rounds to 12 and takes 2
    // points each time.
    if (damage >= 5) {
        // round(damage) \ 5; a worn pump loses at least one point of rate.
        pumpRate = W16(pumpRate - Fix(common::RoundEven(damage) / 5));
    }
}

}  // namespace

void PumpWear(int16_t& quality, float& damage, int16_t& pumpRate, float draw, common::Random& rng,
              PlantEvents& events) {
    WearPump(quality, damage, pumpRate, draw, rng, events);
}

namespace {

void PrimarySide(PlantState& p, common::Random& rng, PlantEvents& events) {
    // A cool primary side returns before drawing, so the number of draws in an hour depends on the
    // temperatures.
    if (p.coreTemp < 320) return;
    // Fix drops the fraction, so a core at 1065 degrees adds 1 and one at 1064 adds nothing. The
    // terms can also be negative, hence the clamp below.
    p.coreDamage = F32(p.coreDamage + Fix((201.0 - p.pcsLevel) / 121) + Fix((p.coreTemp - 700.0) / 365));
    if (p.coreDamage < 0) p.coreDamage = 0;
    // Exchanger and loop wear both act on pcpRate, so the second call sees a rate the first may
    // have cut.
    WearPump(p.primaryQuality, p.exchangerDamage, p.pcpRate, 1.0f - rng.Next(), rng, events);
    WearPump(p.primaryQuality, p.pcsDamage, p.pcpRate, rng.Next(), rng, events);
}

void SecondarySide(PlantState& p, common::Random& rng, PlantEvents& events) {
    if (p.exchangerTemp < 220) return;
    WearPump(p.secondaryQuality, p.scsDamage, p.scpRate, 1.0f - rng.Next(), rng, events);
    WearPump(p.secondaryQuality, p.condenserDamage, p.scpRate, rng.Next(), rng, events);
    if (p.outputPct >= 40) {
        const float d = rng.Next();
        if (d < 0.002) p.turbineDamage = F32(static_cast<double>(p.turbineDamage) + d);
    }
    // Running above full output wears the turbine steadily: 110 percent adds 0.005 an hour.
    if (p.outputPct > 100) p.turbineDamage = F32(p.turbineDamage + (p.outputPct - 100.0) * 0.0005);
}

void PumpLimits(PlantState& p) {
    if (p.pcsLevel < 100 && p.pcsLeak > 0) {
        p.pcpRate = I16(p.pcpRate - (100.0 - p.pcsLevel));
        if (p.pcpRate < 0 || p.pcsLeak < 1) p.pcpRate = 0;
    }
    if (p.pcsDamage >= 15 && p.pcpRate > 100 - 3.0 * p.pcsDamage) {
        p.pcpRate = W16(100 - Int(p.pcsDamage * 1.05));
        if (p.pcpRate < 0 || p.pcsLevel < 1) p.pcpRate = 0;
    }
    if (p.scsDamage >= 15 && p.scpRate > 100 - 3.0 * p.scsDamage) {
        p.scpRate = W16(100 - Int(p.scsDamage * 0.75));
        if (p.scpRate < 0 || p.scsLevel < 1) p.scpRate = 0;
    }
    // The economy of this hour has used mwOutput already; the cut shows on the screen.
    if (p.turbineDamage >= 7 && p.mwOutput > 1000) {
        p.mwOutput = F32(p.mwOutput - p.turbineDamage * 0.55);
        if (p.mwOutput < 0) p.mwOutput = 0;
    }
}

void ReservePumpWear(PlantState& p, common::Random& rng) {
    const float d = rng.Next();
    if ((p.pcsLevel < 200 || p.scsLevel < 200 || p.prcpOn || p.srcpOn) && d < 0.0015) {
        p.rcpDamage = F32(p.rcpDamage + 3.0 * d);
    }
    // One draw serves both checks from opposite ends of its range, so the two pumps cannot wear in
    // the same hour.
    const float e = 1.0f - d;
    if ((p.acpRate > 0 || p.rcsLevel < 50) && e < 0.0015) p.acpDamage = F32(p.acpDamage + 2.0 * e);
}

// Each damage is floored before it is summed, so seven components at 0.9 still total 0. A total of
// 10 gives a repair factor of 6 and 60 days, or 240 at alert level 3.
void DamageTotals(PlantState& p) {
    p.rcsDamage = F32(static_cast<double>(p.rcpDamage) + p.acpDamage);
    p.componentDamage[kCore] = p.coreDamage;
    p.componentDamage[kPrimarySystem] = p.pcsDamage;
    p.componentDamage[kExchanger] = p.exchangerDamage;
    p.componentDamage[kSecondarySystem] = p.scsDamage;
    p.componentDamage[kCondenser] = p.condenserDamage;
    p.componentDamage[kReservePumps] = p.rcsDamage;
    p.componentDamage[kTurbine] = p.turbineDamage;
    // INT(sum + 0.4) of a sum of whole numbers is the sum itself.
    p.totalDamage = W16(Int(p.coreDamage) + Int(p.pcsDamage) + Int(p.exchangerDamage) + Int(p.scsDamage) +
                        Int(p.turbineDamage) + Int(p.condenserDamage) + Int(p.rcsDamage));
    if (p.totalDamage < 0) p.totalDamage = 0;
    p.repairFactor = F32(p.totalDamage / 5.0 + 4);
    p.daysToRepair = W16(Int(p.totalDamage * static_cast<double>(p.repairFactor)) *
                         (static_cast<int>(p.alertLevel) + 1));  // the alert level as its number
}

}  // namespace

// DamageTotals must stay last, because it copies and sums the fields the earlier steps change.
void AccrueDamage(PlantState& p, common::Random& rng, PlantEvents& events) {
    PrimarySide(p, rng, events);
    SecondarySide(p, rng, events);
    PumpLimits(p);
    ReservePumpWear(p, rng);
    DamageTotals(p);
}

void AssignCrews(PlantState& p) {
    p.crewTargets = 0;
    p.crewPool = 100;
    for (int k = 1; k <= 7; ++k) {
        const float damage = p.componentDamage[k];
        // A crew is sent above 6 but stays down to 5, so a component near the limit does not gain
        // and lose its crew by turns.
        const bool picked =
            damage > 6 || (damage >= 5 && (p.fuelLevel < 12 || p.totalDamage >= 20 || p.crewAssigned[k] > 0));
        if (picked) {
            // Only a mark for now; the second loop replaces it with the share once the number of
            // targets is known.
            p.crewAssigned[k] = 1;
            p.crewTargets = common::AddSaturating(p.crewTargets, 1);
        } else {
            p.crewAssigned[k] = 0;
        }
    }
    if (p.crewTargets > 0) {
        for (int k = 1; k <= 7; ++k) {
            if (p.crewAssigned[k] > 0) {
                // Whole-number division: three targets get 33 each and 1 stays in the pool.
                p.crewAssigned[k] = static_cast<float>(100 / p.crewTargets);
                p.crewPool = F32(static_cast<double>(p.crewPool) - p.crewAssigned[k]);
            }
        }
    }
    p.crewPoolShown = p.crewPool;
}

void RepairComponent(PlantState& p, int k, float& damage, float costFactor, float partner) {
    const float crew = p.crewAssigned[k];
    if (!(crew > 0)) return;
    // The reserve pumps are judged as a pair: damages 3 and 2.5 are each below 5 but together
    // reach 5.5, so both are worked on.
    const bool pairNeedsWork = k == kReservePumps && static_cast<double>(damage) + partner >= 5 && damage > 2;
    if (damage >= 5 || pairNeedsWork) {
        // A crew of 50 takes off 0.05 an hour. The charge below uses the damage already lowered,
        // and costs are kept as negative amounts.
        damage = F32(damage - crew / 1000.0);
        p.damageControlCost = F32(p.damageControlCost - static_cast<double>(crew) * damage * costFactor / 50);
        return;
    }
    // Returns the crew to the pool once the work is done. For the reserve pumps this clears the
    // shared assignment, so the other pump's call then returns at once.
    if (k != kReservePumps || static_cast<double>(damage) + partner < 5) {
        p.crewPool = F32(static_cast<double>(p.crewPool) + crew);
        p.crewAssigned[k] = 0;
        if (p.crewPool < 0) p.crewPool = 0;
        if (p.crewPool > 100) p.crewPool = 100;
        p.crewPoolShown = p.crewPool;
    }
    // A reserve pump with 2 or less while the pair needs work keeps its crew idle.
}

void RepairByCrews(PlantState& p) {
    RepairComponent(p, kCore, p.coreDamage, 485, 0);
    RepairComponent(p, kPrimarySystem, p.pcsDamage, 386, 0);
    RepairComponent(p, kExchanger, p.exchangerDamage, 298, 0);
    RepairComponent(p, kSecondarySystem, p.scsDamage, 243, 0);
    RepairComponent(p, kCondenser, p.condenserDamage, 212, 0);
    // Both calls use the same crew entry at full strength, and the second sees the partner's
    // damage as the first left it.
    RepairComponent(p, kReservePumps, p.rcpDamage, 173, p.acpDamage);
    RepairComponent(p, kReservePumps, p.acpDamage, 173, p.rcpDamage);
    RepairComponent(p, kTurbine, p.turbineDamage, 229, 0);
}

}  // namespace plant
