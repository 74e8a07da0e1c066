#include "plant/Economy.h"

#include <cmath>
#include <limits>

#include "plant/FieldStore.h"

namespace plant {

using common::Int;

namespace {
bool AtLimit(int32_t total) {
    return total == std::numeric_limits<int32_t>::min() || total == std::numeric_limits<int32_t>::max();
}
}  // namespace

double BookHourlyCosts(PlantState& p) {
    const double lease = std::pow(1.4, static_cast<double>(p.radiationLevel)) + 27985;
    const double overhead = Int(p.outputPct * 199.0) + 1000;
    const double labor = p.radiationLevel + 14000.0;
    p.leaseCost = F32(p.leaseCost - lease);
    p.overheadCost = F32(p.overheadCost - overhead);
    p.laborCost = F32(p.laborCost - labor);
    p.powerCost = common::HoldFiniteDouble(static_cast<double>(p.laborCost) + p.leaseCost + p.overheadCost +
                                           p.repairCost + p.damageControlCost);
    return lease + overhead + labor;
}

void UpdateEconomy(PlantState& p) {
    p.elapsedDays = F32((p.day - 1) + p.hour / 24.0);
    p.outputSum = F32(static_cast<double>(p.outputSum) + p.outputPct);
    if (p.elapsedDays > 0) p.averageOutput = F32(static_cast<double>(p.outputSum) / p.elapsedDays);

    if (p.outputPct == p.targetOutput) {
        p.daysAtTarget = F32(static_cast<double>(p.daysAtTarget) + kHourOfDay);
        p.currentDaysAtTarget = F32(static_cast<double>(p.currentDaysAtTarget) + kHourOfDay);
    } else {
        p.currentDaysAtTarget = 0;
    }
    if (Int(p.currentDaysAtTarget) > p.bestDaysAtTarget) {
        p.bestDaysAtTarget = W16(Int(p.currentDaysAtTarget));
    }

    // The second term pays for following a lowered demand; it is 0 at a demand of 100.
    const double belowFull = 100.0 - p.targetOutput;
    p.hourlyValue =
        F32(Int(static_cast<double>(p.mwOutput) * p.powerPrice +
                belowFull * (belowFull - 9 * std::fabs(static_cast<double>(p.outputPct) - p.targetOutput) + 395)));
    p.powerValue = F32(static_cast<double>(p.powerValue) + p.hourlyValue);

    const double charged = !p.scram && p.fuelLevel < 100 ? BookHourlyCosts(p) : 0.0;

    p.prevNetProfit = p.netProfit;
    p.netProfit = I32(p.powerValue + p.powerCost);
    p.hourlyProfit = W32(static_cast<double>(p.netProfit) - p.prevNetProfit);
    // A net profit held at the 32-bit limit no longer moves with the money, so the difference
    // would read 0 (a profit) while the plant loses millions an hour: the hour's result is
    // then its income less its running costs.
    if (AtLimit(p.netProfit) || AtLimit(p.prevNetProfit)) p.hourlyProfit = I32(p.hourlyValue - charged);
    if (p.netProfit > 0) p.profitDays = F32(static_cast<double>(p.profitDays) + kHourOfDay);

    p.profitDaysInt = W16(Int(p.profitDays));
}

void UpdateScore(PlantState& p) {
    if (!(p.outputPct >= 1 && p.outputPct <= 100 && p.totalDamage <= 25 && p.radiationLevel <= 20 && !p.shieldOn)) {
        return;
    }
    const bool atTarget = p.outputPct == p.targetOutput;
    const int holding = (p.targetOutput < 100 && atTarget && p.demandChanges) + (p.pcsLevel > 185 && p.scsLevel > 185) +
                        (p.netProfit > 0) + (p.profitDays > 699) + (p.totalDamage < 10) + atTarget +
                        (p.mwOutput >= p.targetOutput * 30.0 && p.outputPct == 100) + (p.runLength >= 1000) +
                        (p.runLength >= 1500) + (p.runLength == 2000) + (p.day >= 500);
    // One addition per condition that holds, each rounded to the field.
    float points = p.scorePoints;
    for (int i = 0; i < holding; ++i) points = F32(points + 0.47);
    p.scorePoints = points;
}

void ComputeScore(PlantState& p) {
    // runLength is 1..2000 in a run; a zero length (a record never set up) scores 0
    // instead of dividing by zero.
    p.score = p.runLength == 0 ? 0.0f : F32(Int(static_cast<double>(p.scorePoints) / p.runLength * 1000));
}

void CountNrcEvent(PlantState& p) {
    if (p.coreTemp < 100) return;
    if (p.outputPct > 100 || p.pcsLevel < 185 || p.coreTemp > 700 || p.pprvOpen) {
        p.nrcEvents = common::AddSaturating(p.nrcEvents, 1);  // held at 32767 in a very long run
    }
}

void CountNrcEmergency(PlantState& p) { p.nrcEmergencies = common::AddSaturating(p.nrcEmergencies, 1); }

}  // namespace plant
