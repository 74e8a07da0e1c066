/*
 * Moves clock, exposure, temperatures and hourly costs directly. The start adjustments come once,
 * before the hours, and each pre-heating hour wraps a plain one, so both kinds share the same
 * bookkeeping.
 */
#include "plant/Pretest.h"

#include "common/Arithmetic.h"
#include "plant/Economy.h"
#include "plant/FieldStore.h"

namespace plant {

void BeginPretest(PlantState& p) {
    p.score = F32(static_cast<double>(p.score) + (p.autoControl ? 500 : 1000));
    p.powerPrice = F32(static_cast<double>(p.powerPrice) + 0.01);
}

void PretestHour(PlantState& p) {
    // Unlike AdvanceClock, this counts on even with a scram set or fuelLevel at 100.
    p.hour = common::AddSaturating(p.hour, 1);
    p.radiationExposure = F32(static_cast<double>(p.radiationExposure) + 0.01);
    if (p.hour >= 24) {
        p.hour = 0;
        p.day = common::AddSaturating(p.day, 1);
        p.daysSinceMaintenance = common::AddSaturating(p.daysSinceMaintenance, 1);
    }
    BookHourlyCosts(p);
}

void PreheatHour(PlantState& p) {
    p.coreTemp = F32(static_cast<double>(p.coreTemp) + 3);
    p.exchangerTemp = F32(static_cast<double>(p.exchangerTemp) + 1);
    PretestHour(p);
}

void CarryOutPretest(PlantState& p) {
    BeginPretest(p);
    for (int i = 0; i < kPretestSteps * kPretestHoursPerStep; ++i) PretestHour(p);
    // Twelve passes add 36 degrees to the core and 12 to the exchanger.
    for (int i = 0; i < kPreheatHours; ++i) PreheatHour(p);
}

}  // namespace plant
