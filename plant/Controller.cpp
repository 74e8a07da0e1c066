#include "plant/Controller.h"

#include <cmath>

#include "common/PlantLimits.h"
#include "plant/Economy.h"
#include "plant/FieldStore.h"

namespace plant {

using common::Int;

void ShutdownActions(PlantState& p, PlantEvents& events) {
    events.SuspendKeys();
    p.rodPosition = 0;
    p.pcpRate = 79;
    p.scpRate = 89;
    p.prcpOn = false;
    p.srcpOn = false;
    if (p.soundOn) events.Siren();
}

void ActivateAuxPump(PlantState& p) {
    p.auxPumpAuto = true;
    p.auxPumpAutoStarted = true;
    p.acpRate = 10;
    if (p.rodPosition > 0) p.rodPosition = common::AddSaturating(p.rodPosition, -1);
}

namespace {

// The pump rate for the demand: full (79 or 89) at a demand of full or more, else lowered
// by the missing demand, falling at most 2 points an hour.
int16_t DemandedPumpRate(int16_t saved, int16_t full, float targetOutput) {
    if (!(full > targetOutput)) return full;
    int16_t rate = W16(std::fabs(full - Int(82.0 - targetOutput)));
    if (saved - rate > 2) rate = W16(saved - 2.0);
    return rate;
}

void StepRods(PlantState& p) {
    const double out = p.outputPct;
    const double tgt = p.targetOutput;
    const double core = p.coreTemp;
    const double prev = p.prevCoreTemp;
    const double used = 100.0 - p.fuelLevel;  // percent of the fuel burned
    int16_t& rods = p.rodPosition;

    if (p.rampUp || out >= tgt - 8 || core > 650) {
        if (!p.rampUp) {
            p.rampUp = true;
            rods = 17;
            if (used > 20) rods = I16(used * tgt * 0.81 / 100 - Int(used / 7));
        } else if (core > prev) {
            if (out >= tgt || (core > 696 && tgt < 101) || (core > prev + 2 && rods > 0)) {
                rods = common::AddSaturating(rods, -1);
            }
        } else if (core < prev) {
            if (rods < 100 && ((out <= tgt && core < 696) || (out < tgt && core < 698))) {
                rods = common::AddSaturating(rods, 1);
            }
        } else {
            if (out > tgt || (core > 697 && tgt < 101 && rods > 0)) rods = common::AddSaturating(rods, -1);
            if ((out < tgt && core < 698) || (core < 696 && tgt == 100 && rods < 100)) {
                rods = common::AddSaturating(rods, 1);
            }
        }
        return;
    }
    // Start-up mode: the rods are set in one jump from the fuel used.
    if (core >= 550) {
        rods = 25;
        if (used > 20) rods = I16(used * 0.9);
    } else {
        rods = 35;
        if (used > 20) rods = I16(used * 1.5);
        if (!p.towerPumpOn && p.condenserTemp > 96) p.towerPumpOn = true;
    }
}

void AutomaticControl(PlantState& p, PlantEvents& events) {
    if (!p.autoStarted && p.autoStartPending) {
        p.autoStarted = true;
        events.SuspendKeys();
        events.RunPretest();
        events.ArmKeys();
        p.autoStartPending = false;
    }
    if (p.outputPct < p.targetOutput - 12 && p.coreTemp < 635) p.rampUp = false;

    p.savedPcpRate = p.pcpRate;
    p.pcpRate = DemandedPumpRate(p.savedPcpRate, 79, p.targetOutput);
    p.savedScpRate = p.scpRate;
    p.scpRate = DemandedPumpRate(p.savedScpRate, 89, p.targetOutput);
    if (p.pcpRate < 0 || p.pcsLevel < 1) p.pcpRate = 0;
    if (p.scpRate < 0 || p.scsLevel < 1) p.scpRate = 0;

    if (p.scram) return;  // pumps are set, rods and triggers wait for the scram

    StepRods(p);
    // The controller's only part in a failure: a failed pump puts the emergency power on; a
    // loss of pump power waits for the operator's EMERGENCY POWER.
    if (p.failureKind == FailureKind::OnePump) p.emergencyPowerOn = true;

    const float out = p.outputPct;
    const float tgt = p.targetOutput;
    if ((out > tgt && p.coreTemp >= p.prevCoreTemp) || (out > tgt + 27 && out > 70)) {
        ActivateAuxPump(p);
    }
    if (p.rodPosition < 0) p.rodPosition = 0;

    if (p.fuelLevel <= 10 || (p.totalDamage >= 25 && p.fuelLevel >= 25) || p.turbineTrip || p.pcsLevel < 105 ||
        p.pcsLeak > 5 || p.scsLeak > 5) {
        p.autoShutdown = true;
        ShutdownActions(p, events);
    }
}

}  // namespace

HourEnd RunController(PlantState& p, PlantEvents& events, bool keysArmed) {
    ComputeScore(p);

    if (p.autoShutdown || p.reactorOff) {
        // Completion of the shutdown once the plant is cold; until then it cools under the
        // shutdown settings and nothing else of the automatic control runs.
        if (p.coreTemp <= common::kColdCore && p.exchangerTemp <= common::kColdCore) {
            events.SuspendKeys();
            if (p.reactorOff) {
                events.EndRun();
                return HourEnd::RunEnded;
            }
            p.shutdownWork = WorkFor(p.totalDamage > 0, p.fuelLevel <= 20);
            events.StartOutage();
            return HourEnd::OutageStarted;
        }
    } else if (p.autoControl && keysArmed) {
        AutomaticControl(p, events);
    }

    // A core that stays cold with the rods out (a spent core) gets an outage with repairs
    // and refuelling, under manual control too.
    if (p.coreTemp <= common::kColdCore && p.rodPosition > 0 && p.daysSinceMaintenance >= 5) {
        events.SuspendKeys();
        p.rodPosition = 0;
        p.prcpOn = false;
        p.srcpOn = false;
        p.autoShutdown = true;
        p.shutdownWork = ShutdownWork::RepairsAndRefuelling;
        events.StartOutage();
        return HourEnd::OutageStarted;
    }

    if (p.rodPosition > 100) p.rodPosition = 100;
    if (p.rodPosition == 0 && p.coreTemp > common::kColdCore) p.autoStarted = true;  // a hot plant needs no start-up
    return HourEnd::Continue;
}

void RunProtectiveActions(PlantState& p, PlantEvents& events) {
    if (p.rcsLevel > 20 && p.coreTemp > 700) {
        ActivateAuxPump(p);
        const double rise = static_cast<double>(p.coreTemp) - p.prevCoreTemp;
        if (rise > 10) p.acpRate = I16(p.acpRate + rise);
    }
    if (p.coreTemp >= 750) p.pprvOpen = true;
    if (p.rcsLevel > 50) {
        if (p.pcsLevel < 180) p.prcpOn = true;
        if (p.scsLevel < 180) p.srcpOn = true;
    }
    if (p.alertLevel == AlertLevel::Alarm && !p.shieldOn) {
        p.shieldOn = true;
        events.StatusLineChanged();
    }
    if (p.radiationLevel < 0.3 && p.shieldOn) {
        p.shieldOn = false;
        events.StatusLineChanged();
    }
}

bool StartDemonstration(PlantState& p, bool automaticStart) {
    p.autoControl = true;
    p.demandChanges = true;
    p.delay = 0;
    p.speed = 1;
    p.autoDamageControl = true;
    const bool startUp = automaticStart && p.coreTemp < 69;
    if (startUp) p.autoStartPending = true;
    p.coreTemp = common::HoldFinite(static_cast<double>(p.coreTemp) + 1);
    p.clockRunning = true;
    return startUp;
}

}  // namespace plant
