#include "plant/RunRecord.h"

namespace plant {

void FinishRun(PlantState& p) {
    if (p.meltdownCode != MeltdownCode::None) p.score = 0;
}

common::RunRecord MakeRunRecord(const PlantState& p, float elapsedSeconds) {
    common::RunRecord r;
    r.meltdownCode = static_cast<int16_t>(p.meltdownCode);
    r.totalPower = p.totalPower;
    r.day = p.day;
    r.runLength = p.runLength;
    r.mwOutput = p.mwOutput;
    r.score = p.score;
    r.coreTemp = p.coreTemp;
    r.daysDownMaintenance = p.daysDownMaintenance;
    r.daysToRepair = p.daysToRepair;
    r.daysAtTarget = p.daysAtTarget;
    r.averageOutput = p.averageOutput;
    r.powerValue = p.powerValue;
    r.laborCost = p.laborCost;
    r.leaseCost = p.leaseCost;
    r.overheadCost = p.overheadCost;
    r.powerCost = p.powerCost;
    r.netProfit = p.netProfit;
    r.radiationExposure = p.radiationExposure;
    r.elapsedSeconds = elapsedSeconds;
    r.profitDaysInt = p.profitDaysInt;
    r.maintenanceCount = p.maintenanceCount;
    r.refuelCount = p.refuelCount;
    r.daysDownRefuel = p.daysDownRefuel;
    r.nrcEvents = p.nrcEvents;
    r.nrcEmergencies = p.nrcEmergencies;
    return r;
}

}  // namespace plant
