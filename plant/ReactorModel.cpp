#include "plant/ReactorModel.h"

#include <algorithm>
#include <cmath>

#include "common/PlantLimits.h"
#include "plant/FieldStore.h"

namespace plant {

using common::Fix;
using common::Flag;
using common::Int;

namespace {

void ReservePumpsAndValves(PlantState& p) {
    if (p.prcpOn) {
        p.pcsLevel = F32(p.pcsLevel + 1.0);
        p.rcsLevel = F32(p.rcsLevel - 2.0);
        if (p.pcsLevel >= 200 || p.rcsLevel <= 1) p.prcpOn = false;
    }
    if (p.srcpOn) {
        p.scsLevel = F32(p.scsLevel + 1.0);
        p.rcsLevel = F32(p.rcsLevel - 3.0);
        if (p.scsLevel >= 200 || p.rcsLevel <= 1) p.srcpOn = false;
    }
    if (p.pprvOpen) {
        p.coreTemp = F32(p.coreTemp - p.pcsLevel * 0.0175);
        p.pcsLevel = F32(p.pcsLevel - 1.35);
        if (p.coreTemp <= 499) p.pprvOpen = false;
    }
    if (p.sprvOpen) {
        // The exchanger is computed afresh below; this raise only decides the closing and
        // becomes the exchanger's previous-hour value.
        p.exchangerTemp = F32(p.exchangerTemp + p.scsLevel * 0.0085);
        p.scsLevel = F32(p.scsLevel - 1.1);
        if (p.exchangerTemp <= 350) p.sprvOpen = false;
    }
}

float ClampLoopLevel(float level) {
    if (level <= 0) return 0;
    if (level > 200) return 200;
    return level;
}

// A power failure on emergency power uses up one of its hours and stops no pump; without
// it (or once it is used up) a power failure stops both pumps and a pump failure its pump.
// The stops of a negative rate or an empty loop apply in every case: a rate below 0 would
// make the heat the loops carry negative.
void FailedPumps(PlantState& p) {
    if (p.failureKind == FailureKind::PumpPowerLoss && p.emergencyPowerOn && p.emergencyPowerHours > 0) {
        p.emergencyPowerHours = common::AddSaturating(p.emergencyPowerHours, -1);
        return;
    }
    const bool powerLost = p.failureKind == FailureKind::PumpPowerLoss;
    const bool onePump = p.failureKind == FailureKind::OnePump;
    if (powerLost || (onePump && p.failedPump == FailedPump::Primary)) p.pcpRate = 0;
    if (powerLost || (onePump && p.failedPump == FailedPump::Secondary)) p.scpRate = 0;
}

void LevelsAndPumps(PlantState& p) {
    p.pcsLevel = ClampLoopLevel(p.pcsLevel);
    p.scsLevel = ClampLoopLevel(p.scsLevel);
    if (p.pcpRate < 0 || p.pcsLevel < 1) p.pcpRate = 0;
    if (p.scpRate < 0 || p.scsLevel < 1) p.scpRate = 0;
    if (p.failureKind != FailureKind::None) FailedPumps(p);
    // INT(level * 100 / 200 + 0.4): with the level clamped to 0..200 the value lies in
    // 0.4..100.4, where truncation is the floor; level * 100 / 200 is exactly level / 2.
    p.pcsLevelPct = W16(Fix(p.pcsLevel * 0.5 + 0.4));
    p.scsLevelPct = W16(Fix(p.scsLevel * 0.5 + 0.4));
    if (p.acpRate > 0) p.rcsLevel = F32(p.rcsLevel - p.acpRate / 1.89);
    p.rcsLevel = F32(p.rcsLevel + 0.0572);  // slow make-up; no lower clamp
    if (p.rcsLevel > 300) p.rcsLevel = 300;
    // Above 0 the reserve level is at most 300 here, so the value lies in 0.4..100.4; the
    // quotient level * 100 / 300 is the correctly rounded level / 3.
    p.rcsLevelPct = p.rcsLevel > 0 ? W16(Fix(p.rcsLevel / 3.0 + 0.4)) : int16_t{0};
}

void ScramOrFuel(PlantState& p, PlantEvents& events) {
    if (p.rodPosition > 0 && p.scram) {
        p.rodPosition = common::AddSaturating(p.rodPosition, -5);
        if (p.rodPosition <= 0) {
            p.rodPosition = 0;
            p.scram = false;
            if (p.soundOn) events.Siren();
        }
        return;
    }
    // heatGeneration is still the previous hour's here.
    p.fuelBurned = F32(p.fuelBurned + p.heatGeneration / static_cast<double>(p.fuelLife));
    p.fuelLevel = F32(100 - p.fuelBurned * 1.05);
    p.fuelRate = F32(p.heatGeneration / static_cast<double>(p.fuelLife) * 25.2);
    if (p.fuelLevel <= 7) p.coreDamage = F32(p.coreDamage + (8 - p.fuelLevel) / 10.0);
}

void Heat(PlantState& p) {
    p.thermalOutput = W16(Int((p.fuelLife - 850.0) * 4) + 2500);
    p.heatGeneration =
        F32(30.0 * p.rodPosition * (100 - p.fuelBurned) / p.thermalOutput + (400 - 2.0 * p.pcsLevel) / 25);
    p.pcsHeatRemoval = F32((p.pcpRate + 1.0) * std::min(p.pcsLevel, 100.0f) * p.pcsLevelPct / 35000);
    p.acpHeatRemoval = F32(p.acpRate * (p.coreTemp - 25.0) * p.pcsLevelPct / 22000);
}

void Temperatures(PlantState& p) {
    p.prevCoreTemp = p.coreTemp;
    p.coreTemp = F32(Int((p.heatGeneration - static_cast<double>(p.pcsHeatRemoval) - p.acpHeatRemoval -
                          5 * Flag(p.coreTemp > 100) + p.coreTemp) *
                         1.019));
    if (p.coreTemp < common::kColdCore) p.coreTemp = common::kColdCore;

    // Mixes the core and the previous hour's condenser by the two pump rates.
    p.prevExchangerTemp = p.exchangerTemp;
    p.exchangerTemp = F32(Int(((p.coreTemp - 25.0) * (p.pcpRate + 1) + (p.condenserTemp - 25.0) * (p.scpRate + 1)) /
                                  (p.pcpRate + p.scpRate + 1.0) * 0.9893 +
                              24.7325));
    if (p.exchangerTemp > p.coreTemp) p.exchangerTemp = F32(p.coreTemp - 3.0);
    if (p.exchangerTemp < common::kColdExchanger) p.exchangerTemp = common::kColdExchanger;

    p.scsHeatTransfer = F32((p.scpRate + 1.0) * std::min(p.scsLevel, 100.0f) *
                            (static_cast<double>(p.exchangerTemp) - p.condenserTemp) * p.scsLevelPct / 35000);

    p.prevTurbineOutput = p.turbineOutput;
    p.turbineOutput = F32(Int((static_cast<double>(p.exchangerTemp) - p.condenserTemp) * Flag(p.exchangerTemp > 221) *
                              p.scsHeatTransfer / p.exchangerTemp * 0.6947) *
                          1.097);
    if (p.turbineOutput > 4300) p.turbineOutput = 4300;

    p.prevCondenserTemp = p.condenserTemp;
    // A heat transfer of exactly -1 would divide by zero; the quotient is taken as 0 then,
    // which leaves the condenser at its lowest temperature.
    const double transferPlusOne = p.scsHeatTransfer + 1.0;
    const double condenserHeat =
        0.666 * (p.exchangerTemp - 24.0) * (p.scsHeatTransfer - p.turbineOutput * Flag(p.towerPumpOn));
    p.condenserTemp = F32(Int(22.5 + (transferPlusOne == 0 ? 0.0 : condenserHeat / transferPlusOne)));
    if (p.condenserTemp < 96) {
        p.towerPumpOn = false;  // the tower pump stops itself
        if (p.condenserTemp < 62) p.condenserTemp = 62;
    }

    p.prevTowerTemp = p.towerTemp;
    const double k = p.exchangerTemp > 300 ? 0.22 : p.exchangerTemp > 125 ? 0.11 : 0.04;
    p.towerTemp = F32(Int(62 + Flag(p.towerPumpOn) * p.condenserTemp * k));
    if (p.towerTemp > p.condenserTemp) p.towerTemp = p.condenserTemp;
}

void ElectricalOutput(PlantState& p) {
    p.mwOutput = F32((1.0 - p.scram) * p.turbineOutput);
    // A tripped turbine opens both bypass valves again every hour until the next reset.
    if (p.scsLevel < 100 || p.mwOutput > 3500 || p.turbineTrip) TripTurbine(p);
    if ((p.steamValve1Open || p.steamValve2Open) && p.mwOutput > 0) {
        p.mwOutput = F32(p.mwOutput / 2.0);
        p.condenserTemp = F32(p.condenserTemp + Int((p.exchangerTemp - 62.0) / 65));
    }
    if (p.steamValve1Open && p.steamValve2Open) {
        p.mwOutput = 0;
        p.condenserTemp = F32(p.condenserTemp + Int((p.exchangerTemp - 62.0) / 5));
    }
    p.outputPct = F32(Int(p.mwOutput / 30.0 + 0.4));  // mwOutput * 100 / 3000, same rounding
    p.totalPower = W32(Fix(static_cast<double>(p.totalPower) + p.mwOutput));
}

void Radiation(PlantState& p, common::Random& rng, bool keysArmed) {
    p.detectorCore = W16(Int(4.0 * rng.Next() + p.outputPct / 10.0 + p.fuelLevel / 20.0 + p.coreDamage * 1.5));
    p.detectorPcs = W16(Int(3.0 * rng.Next() + p.outputPct / 14.29 + p.fuelLevel / 25.0 + p.pcsDamage * 1.1));
    if (p.pcpRate > 10) {
        p.detectorExchanger = W16(Int(2.0 * rng.Next() + p.exchangerDamage + p.detectorPcs * 0.2));
    } else {
        p.detectorExchanger = 0;
    }
    p.detectorScs =
        W16(Int(rng.Next() + 0.0001 + p.scsDamage * 0.2 + p.detectorExchanger * Flag(p.exchangerDamage > 4) * 0.15));
    p.detectorBio = W16(Fix(common::RoundEven(p.radiationExposure) / 8));

    // totalDamage is still the previous hour's here.
    p.damageSum = F32(static_cast<double>(p.coreDamage) + p.pcsDamage + p.exchangerDamage + p.totalDamage / 10);
    const double base = 2.7 + Flag(p.coreDamage >= 5) + Flag(p.pcsDamage >= 5) + Flag(p.exchangerDamage >= 5) / 2 +
                        Flag(p.scsDamage >= 5) / 2;
    // No damage is the usual case; any base to the power 0 is exactly 1.
    const double grown = p.damageSum == 0 ? 1.0 : std::pow(base, static_cast<double>(p.damageSum));
    p.radiationBase = F32(grown / 1000);
    const int tenths = static_cast<int>(10.0 * rng.Next());  // INT(10 r), 0..9
    p.radiationOutput = F32((tenths / 1000.0 + 0.01) * p.outputPct / 4.75);
    const double shield = p.shieldOn ? 0.4 : 1.0;
    p.radiationLevel =
        F32(Int((static_cast<double>(p.radiationBase) + p.radiationOutput) * shield * 1000) / 1000 + 0.01);

    if (keysArmed) {
        p.radiationExposure = F32(Int((p.radiationLevel / 1000.0 + p.radiationExposure) * 100000) / 100000);
    }

    if (p.radiationLevel > common::kRadiationAlarm) {
        p.alertLevel = AlertLevel::Alarm;
    } else if (p.radiationLevel > common::kRadiationWarning || p.containmentLeak) {
        p.alertLevel = AlertLevel::Warning;
    } else if (p.radiationLevel > common::kRadiationCaution) {
        p.alertLevel = AlertLevel::Caution;
    } else {
        p.alertLevel = AlertLevel::Normal;
    }
}

}  // namespace

void SimulatePlant(PlantState& p, common::Random& rng, PlantEvents& events, bool keysArmed) {
    ReservePumpsAndValves(p);
    LevelsAndPumps(p);
    ScramOrFuel(p, events);
    Heat(p);
    Temperatures(p);
    ElectricalOutput(p);
    Radiation(p, rng, keysArmed);
}

void TripTurbine(PlantState& p) {
    p.turbineTrip = true;
    p.steamValve1Open = true;
    p.steamValve2Open = true;
}

}  // namespace plant
