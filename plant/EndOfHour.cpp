#include "plant/EndOfHour.h"

#include <initializer_list>
#include <utility>

#include "common/Arithmetic.h"
#include "plant/Controller.h"
#include "plant/Economy.h"

namespace plant {
namespace {

// The controller switched the auxiliary pump on. While the core is still hot the activation
// is reported (and the pump, once reported, is taken off again); a cool core switches it off.
StatusRow AuxPumpReport(PlantState& p) {
    if (p.coreTemp > 120) {
        if (p.acpRate > 0 && p.auxPumpAutoStarted != 0) {
            p.acpRate = 0;
            p.auxPumpAutoStarted = 0;
            p.auxPumpAuto = 0;
        }
        return StatusRow::AuxPumpActivated;
    }
    p.auxPumpAuto = 0;
    p.acpRate = 0;
    return StatusRow::AuxPumpDeactivated;
}

}  // namespace

StatusRow ChooseStatus(PlantState& p) {
    using R = StatusRow;
    if (p.evacuating != 0) {
        p.evacuationHours = common::StoreSum(p.evacuationHours, 1);
        return R::EvacuationUnderway;
    }
    if (p.coreTemp > 1500) return R::Meltdown;
    if (p.scram != 0) return R::Scram;
    if (p.coreTemp > 1200 || p.pcsLevel <= 15) {
        p.criticalWarning = 1;
        return R::ReactorCritical;
    }
    if (p.pcsLevel < 100 || p.scsLevel < 70) return R::CoolantExtremelyLow;
    if (p.pcsLevel < 165 && p.pcsLeak > 100) return R::LossOfCoolantAccident;
    if (p.pcsLeak > 9 || p.scsLeak > 9) return R::SeriousCoolantLeak;
    if (p.reactorOff != 0 || p.autoShutdown != 0) return R::AutoShutdown;
    if (p.failureKind == 1 && p.emergencyPowerOn == 1 && p.emergencyPowerHours <= 0) return R::EmergencyPowerFailure;
    if (p.failureKind == 1 && p.emergencyPowerOn == 1) return R::EmergencyPowerActivated;
    if (p.failureKind == 2 && p.failedPump == 1) return R::PrimaryPumpFailure;
    if (p.failureKind == 2 && p.failedPump == 2) return R::SecondaryPumpFailure;
    if (p.failureKind == 1) return R::BothPumpsFailure;
    if (p.fuelLevel < 11) return R::FuelCritical;
    if (p.auxPumpAuto != 0) return AuxPumpReport(p);
    if (p.pprvOpen != 0 || p.sprvOpen != 0) return R::ReleaseValvesOpen;
    if (p.outputPct > 100) return R::ReducePowerOutput;
    if (p.towerPumpOn == 0 && p.condenserTemp > 175) return R::TowerPumpOff;
    if (p.shieldOn != 0) return p.radiationLevel >= 10 ? R::ShieldOverloaded : R::ShieldActivated;
    if (p.prcpOn != 0 || p.srcpOn != 0) return R::ReservePumpsActivated;
    if (p.totalDamage > 20) return R::ShutDownForRepairs;
    if (p.pcsLevel < 190 || p.scsLevel < 190) return R::LowCoolant;
    if (p.fuelLevel < 14) return R::LowFuel;
    if (p.containmentLeak != 0) return R::ContainmentLeak;
    if (p.day >= p.runLength - 20) return R::DaysUntilRunComplete;
    if (p.radiationExposure >= 200) return R::SevereRadiationSickness;
    if (p.radiationLevel >= 10) return R::HighBackgroundRadiation;
    if (p.radiationExposure >= 50) return R::MildRadiationSickness;
    if (p.coreTemp == 65 && p.exchangerTemp == 62 && p.rodPosition == 0) return R::ReactorOffLine;
    return R::NothingToReport;
}

void RecordMeltdown(PlantState& p) {
    p.meltdownCode = p.accidentCode != 0 ? 2 : 1;
    CountNrcEmergency(p);
}

RunEnding CheckRunEnding(const PlantState& p) {
    if (p.radiationExposure >= common::kLethalDose && p.accidentCode == 0) return RunEnding::LethalDose;
    if (p.evacuationHours == kEvacuationHours) return RunEnding::EvacuationComplete;
    return RunEnding::None;
}

bool StartFinalShutdownWhenDue(PlantState& p, PlantEvents& events) {
    if (p.day < p.runLength || p.reactorOff != 0) return false;
    p.reactorOff = 1;
    ShutdownActions(p, events);
    return true;
}

DueAlarms TakeDueAlarms(PlantState& p) {
    // The first due alarm of each list; a latched one does not hide those below it.
    auto take = [](std::initializer_list<std::pair<bool, int16_t*>> alarms) {
        for (auto [due, latch] : alarms) {
            if (due && *latch == 0) {
                *latch = 1;
                return true;
            }
        }
        return false;
    };
    DueAlarms due;
    due.rising = take({{p.containmentLeak == 1, &p.leakAlarmDone},
                       {p.totalDamage > 20, &p.damageAlarmDone},
                       {p.pcsLevel < 160 || p.scsLevel < 160, &p.coolantAlarmDone},
                       {p.fuelLevel < 14, &p.lowFuelAlarmDone}});
    due.falling = take({{p.totalDamage >= 24, &p.heavyDamageAlarmDone}, {p.fuelLevel <= 11, &p.criticalFuelAlarmDone}});
    return due;
}

void RearmAlarms(PlantState& p) {
    if (p.totalDamage < 20) p.damageAlarmDone = 0;
    if (p.pcsLevel > 180 && p.scsLevel > 180) p.coolantAlarmDone = 0;
    if (p.totalDamage < 24) p.heavyDamageAlarmDone = 0;
}

}  // namespace plant
