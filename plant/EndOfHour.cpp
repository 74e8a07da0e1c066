/*
 * Turns the plant's state at the end of an hour into one status row, the alarms that are due and
 * the decision whether the run goes on. ChooseStatus comes before CheckRunEnding, because it
 * counts the evacuation hours that are compared there, and its Meltdown row is the cue for
 * RecordMeltdown. The functions share nothing but PlantState: latches and flags set in one hour
 * shape what the next hour reports. TakeDueAlarms sets the alarm latches and RearmAlarms clears
 * three of them, which keeps a lasting condition from sounding every hour.
 */
#include "plant/EndOfHour.h"

#include <initializer_list>
#include <utility>

#include "common/Arithmetic.h"
#include "common/PlantLimits.h"
#include "plant/Controller.h"
#include "plant/Economy.h"

namespace plant {
namespace {

// The controller switched the auxiliary pump on. While the core is still hot the activation
// is reported (and the pump, once reported, is taken off again); a cool core switches it off.
StatusRow AuxPumpReport(PlantState& p) {
    if (p.coreTemp > 120) {
        // Clearing auxPumpAuto lets the next hour's chain fall through to the rows below. When
        // this test fails the flag stays set, so the row can come up again next hour.
        if (p.acpRate > 0 && p.auxPumpAutoStarted) {
            p.acpRate = 0;
            p.auxPumpAutoStarted = false;
            p.auxPumpAuto = false;
        }
        return StatusRow::AuxPumpActivated;
    }
    p.auxPumpAuto = false;
    p.acpRate = 0;
    return StatusRow::AuxPumpDeactivated;
}

}  // namespace

StatusRow ChooseStatus(PlantState& p) {
    using R = StatusRow;
    // Tested first, so that an evacuation goes on counting its hours even when the core passes the
    // meltdown temperature.
    if (p.evacuating) {
        p.evacuationHours = common::AddSaturating(p.evacuationHours, 1);
        return R::EvacuationUnderway;
    }
    if (p.coreTemp > common::kMeltdownTemp) return R::Meltdown;
    if (p.scram) return R::Scram;
    if (p.coreTemp > 1200 || p.pcsLevel <= 15) {
        p.criticalWarning = 1;
        return R::ReactorCritical;
    }
    if (p.pcsLevel < common::kPrimaryExtremelyLow || p.scsLevel < 70) return R::CoolantExtremelyLow;
    if (p.pcsLevel < 165 && p.pcsLeak > 100) return R::LossOfCoolantAccident;
    if (p.pcsLeak > 9 || p.scsLeak > 9) return R::SeriousCoolantLeak;
    if (p.reactorOff || p.autoShutdown) return R::AutoShutdown;
    // Must precede the next test, which holds for the same outage while emergencyPowerOn is set
    // and would hide the used-up hours.
    if (p.failureKind == FailureKind::PumpPowerLoss && p.emergencyPowerOn && p.emergencyPowerHours <= 0)
        return R::EmergencyPowerFailure;
    if (p.failureKind == FailureKind::PumpPowerLoss && p.emergencyPowerOn) return R::EmergencyPowerActivated;
    if (p.failureKind == FailureKind::OnePump && p.failedPump == FailedPump::Primary) return R::PrimaryPumpFailure;
    if (p.failureKind == FailureKind::OnePump && p.failedPump == FailedPump::Secondary) return R::SecondaryPumpFailure;
    if (p.failureKind == FailureKind::PumpPowerLoss) return R::BothPumpsFailure;
    if (p.fuelLevel < 11) return R::FuelCritical;
    if (p.auxPumpAuto) return AuxPumpReport(p);
    if (p.pprvOpen || p.sprvOpen) return R::ReleaseValvesOpen;
    if (p.outputPct > 100) return R::ReducePowerOutput;
    if (!p.towerPumpOn && p.condenserTemp > 175) return R::TowerPumpOff;
    if (p.shieldOn) return p.radiationLevel >= 10 ? R::ShieldOverloaded : R::ShieldActivated;
    if (p.prcpOn || p.srcpOn) return R::ReservePumpsActivated;
    if (p.totalDamage > 20) return R::ShutDownForRepairs;
    if (p.pcsLevel < 190 || p.scsLevel < 190) return R::LowCoolant;
    if (p.fuelLevel < 14) return R::LowFuel;
    if (p.containmentLeak) return R::ContainmentLeak;
    // A run of 1000 days matches from day 980 on, which hides the radiation and sickness rows
    // below for its last days.
    if (p.day >= p.runLength - 20) return R::DaysUntilRunComplete;
    if (p.radiationExposure >= 200) return R::SevereRadiationSickness;
    if (p.radiationLevel >= 10) return R::HighBackgroundRadiation;
    if (p.radiationExposure >= 50) return R::MildRadiationSickness;
    if (p.coreTemp == common::kColdCore && p.exchangerTemp == common::kColdExchanger && p.rodPosition == 0)
        return R::ReactorOffLine;
    return R::NothingToReport;
}

void RecordMeltdown(PlantState& p) {
    p.meltdownCode =
        p.accidentCode != AccidentCode::None ? MeltdownCode::MeltdownAfterAccident : MeltdownCode::Meltdown;
    CountNrcEmergency(p);
}

RunEnding CheckRunEnding(const PlantState& p) {
    if (p.radiationExposure >= common::kLethalDose && p.accidentCode == AccidentCode::None)
        return RunEnding::LethalDose;
    // The test is for equality, so it has to run after each hour that ChooseStatus counts; a count
    // already past twelve would not match.
    if (p.evacuationHours == kEvacuationHours) return RunEnding::EvacuationComplete;
    return RunEnding::None;
}

bool StartFinalShutdownWhenDue(PlantState& p, PlantEvents& events) {
    if (p.day < p.runLength || p.reactorOff) return false;
    // The flag also makes this a single event: the next call finds reactorOff set and returns
    // false.
    p.reactorOff = true;
    ShutdownActions(p, events);
    return true;
}

DueAlarms TakeDueAlarms(PlantState& p) {
    // The first due alarm of each list; a latched one does not hide those below it.
    auto take = [](std::initializer_list<std::pair<bool, bool*>> alarms) {
        for (auto [due, latch] : alarms) {
            if (due && !*latch) {
                *latch = true;
                return true;
            }
        }
        return false;
    };
    DueAlarms due;
    // With a containment leak and damage of 25, both new, the leak alarm is taken this hour and
    // the damage alarm in the next. The falling list is separate, so heavy damage can sound in the
    // same hour as the leak.
    due.rising = take({{p.containmentLeak, &p.leakAlarmDone},
                       {p.totalDamage > 20, &p.damageAlarmDone},
                       {p.pcsLevel < 160 || p.scsLevel < 160, &p.coolantAlarmDone},
                       {p.fuelLevel < 14, &p.lowFuelAlarmDone}});
    due.falling = take({{p.totalDamage >= 24, &p.heavyDamageAlarmDone}, {p.fuelLevel <= 11, &p.criticalFuelAlarmDone}});
    return due;
}

void RearmAlarms(PlantState& p) {
    if (p.totalDamage < 20) p.damageAlarmDone = false;
    // The coolant alarm sounds below 160 but is rearmed only when both levels are above 180, so a
    // level hovering around 160 does not set it off again and again.
    if (p.pcsLevel > 180 && p.scsLevel > 180) p.coolantAlarmDone = false;
    if (p.totalDamage < 24) p.heavyDamageAlarmDone = false;
}

}  // namespace plant
