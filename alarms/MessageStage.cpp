#include "alarms/MessageStage.h"

#include <string>

#include "alarms/ControlRoomEvents.h"
#include "alarms/Sounds.h"
#include "common/Arithmetic.h"
#include "common/NumberText.h"
#include "plant/Controller.h"
#include "plant/Economy.h"
#include "plant/PlantEvents.h"
#include "screen/Gauges.h"
#include "screen/KeyTrap.h"
#include "screen/Schematic.h"
#include "screen/Screen.h"

namespace alarms {

namespace {

constexpr int kAcpGauge = 9;
constexpr float kLethalDose = 600;
constexpr int16_t kEvacuationLength = 12;

// Row 10 of the chain: the controller switched the auxiliary pump on. While the core is
// still hot the activation is reported (and the pump, once reported, is taken off again);
// a cool core switches it off and the gauge shows the 0 at once.
void ReportAuxPump(screen::Simulator& sim) {
    plant::PlantState& p = sim.plant;
    std::string& text = sim.screen.messageText;
    if (p.coreTemp > 120) {
        text = "ATTENTION! - Auxillary Pump Activated ";
        if (p.acpRate > 0 && p.auxPumpAutoStarted != 0) {
            p.acpRate = 0;
            p.auxPumpAutoStarted = 0;
            p.auxPumpAuto = 0;
        }
        return;
    }
    p.auxPumpAuto = 0;
    p.acpRate = 0;
    text = "ATTENTION! - Auxillary Pump De-Activated ";
    screen::RedrawGauge(sim, kAcpGauge);
}

// Reaching the last day of the run: the plant is shut down for good.
void StartFinalShutdown(screen::Simulator& sim) {
    sim.plant.reactorOff = 1;
    ControlRoomEvents events(sim);
    plant::ShutdownActions(sim.plant, events);
}

}  // namespace

MessageChoice ChooseStatusMessage(screen::Simulator& sim) {
    plant::PlantState& p = sim.plant;
    std::string& text = sim.screen.messageText;

    if (p.evacuating != 0) {
        text = ">>> Plant Evacuation Underway <<<";
        p.evacuationHours = common::StoreSum(p.evacuationHours, 1);
    } else if (p.coreTemp > 1500) {
        text = ">>>>> EVACUATE! - Reactor Core Meltdown <<<<<";
        return MessageChoice::Meltdown;
    } else if (p.scram != 0) {
        text = ">>>>>>>>>> REACTOR SCRAM! <<<<<<<<<<";
    } else if (p.coreTemp > 1200 || p.pcsLevel <= 15) {
        text = ">>>> EXTREME DANGER! - Reactor Critical! <<<<";
        p.criticalWarning = 1;
    } else if (p.pcsLevel < 100 || p.scsLevel < 70) {
        text = ">>> DANGER! - Coolant Extremely Low! <<<";
    } else if (p.pcsLevel < 165 && p.pcsLeak > 100) {
        text = ">>>>> Catastrophic Loss-Of-Coolant Accident! <<<<<";
    } else if (p.pcsLeak > 9 || p.scsLeak > 9) {
        text = "WARNING! - Serious Coolant Leak Detected!";
    } else if (p.reactorOff != 0 || p.autoShutdown != 0) {
        text = "Initiating Auto-Shutdown Procedures";
    } else if (p.failureKind == 1 && p.emergencyPowerOn == 1 && p.emergencyPowerHours <= 0) {
        text = "WARNING! - Emergency Power Failure!";
    } else if (p.failureKind == 1 && p.emergencyPowerOn == 1) {
        text = "Emergency Power Activated, " + common::NumberText(p.emergencyPowerHours) + "Hours Remain";
    } else if (p.failureKind == 2 && p.failedPump == 1) {
        text = "WARNING! - Primary Coolant Pump Failure!";
    } else if (p.failureKind == 2 && p.failedPump == 2) {
        text = "WARNING! - Secondary Coolant Pump Failure!";
    } else if (p.failureKind == 1) {
        text = "WARNING! - Primary and Secondary Coolant Pump Failure!";
    } else if (p.fuelLevel < 11) {
        text = ">>>>>>>> Fuel Level Critical <<<<<<<<";
    } else if (p.auxPumpAuto != 0) {
        ReportAuxPump(sim);
    } else if (p.pprvOpen != 0 || p.sprvOpen != 0) {
        text = "Pressure Release Valve(s) Open";
    } else if (p.outputPct > 100) {
        text = "Reduce Power Output!";
    } else if (p.towerPumpOn == 0 && p.condenserTemp > 175) {
        text = "WARNING! - Cooling Tower Pump NOT Activated";
    } else if (p.shieldOn != 0) {
        text = p.radiationLevel >= 10 ? "Neutron Shield OVERLOADED" : "Neutron Shield Activated";
    } else if (p.prcpOn != 0 || p.srcpOn != 0) {
        text = "Reserve Coolant Pump(s) Activated";
    } else if (p.totalDamage > 20) {
        text = "EMERGENCY! - Shut Down for Plant Repairs!";
    } else if (p.pcsLevel < 190 || p.scsLevel < 190) {
        text = "Low Coolant Warning!";
    } else if (p.fuelLevel < 14) {
        text = "Low Fuel Warning!";
    } else if (p.containmentLeak != 0) {
        text = "WARNING! - Radiation Leak In Containment Building!";
    } else if (p.day >= p.runLength - 20) {
        text = common::NumberText(int32_t{p.runLength} - int32_t{p.day}) + " Days Until Simulation Run is Complete";
    } else if (p.radiationExposure >= 200) {
        text = "Severe Radiation Sickness Detected!";
    } else if (p.radiationLevel >= 10) {
        text = "High Background Radiation Levels Detected!";
    } else if (p.radiationExposure >= 50) {
        text = "Mild Radiation Sickness Detected!";
    } else if (p.coreTemp == 65 && p.exchangerTemp == 62 && p.rodPosition == 0) {
        text = ">>> Reactor Off-Line <<<";
    } else if (p.viewSelect > 1) {
        screen::ComposePlantSummary(sim);
    } else {
        text = std::string(42, ' ');
    }
    return MessageChoice::Chosen;
}

void MeltdownSequence(screen::Simulator& sim) {
    plant::PlantState& p = sim.plant;
    sim.screen.messagePause = 0;
    screen::ShowMessage(sim);
    p.meltdownCode = p.accidentCode != 0 ? 2 : 1;
    if (p.soundOn != 0) {
        for (int i = 0; i < 10; ++i) Siren(sim);
    } else {
        sim.io.WaitKey(3.0);
    }
    plant::CountNrcEmergency(p);
    throw screen::CycleJump{screen::CycleEntry::EndRun};
}

void SoundAlarms(screen::Simulator& sim) {
    plant::PlantState& p = sim.plant;
    if (p.coreTemp != p.prevCoreTemp || p.exchangerTemp != p.prevExchangerTemp) {
        ClickTone(sim);
        AlarmPause(sim);
    }

    // The first due alarm of each list sounds; a latched one does not hide those below it.
    auto first = [](std::initializer_list<std::pair<bool, int16_t*>> alarms) -> int16_t* {
        for (auto [due, latch] : alarms) {
            if (due && *latch == 0) return latch;
        }
        return nullptr;
    };
    if (int16_t* latch = first({{p.containmentLeak == 1, &p.leakAlarmDone},
                                {p.totalDamage > 20, &p.damageAlarmDone},
                                {p.pcsLevel < 160 || p.scsLevel < 160, &p.coolantAlarmDone},
                                {p.fuelLevel < 14, &p.lowFuelAlarmDone}})) {
        *latch = 1;
        RisingAlarm(sim);
    }
    if (int16_t* latch = first({{p.totalDamage >= 24, &p.heavyDamageAlarmDone},
                                {p.fuelLevel <= 11, &p.criticalFuelAlarmDone}})) {
        *latch = 1;
        FallingAlarm(sim);
    }
}

void RearmAlarms(plant::PlantState& p) {
    if (p.totalDamage < 20) p.damageAlarmDone = 0;
    if (p.pcsLevel > 180 && p.scsLevel > 180) p.coolantAlarmDone = 0;
    if (p.totalDamage < 24) p.heavyDamageAlarmDone = 0;
}

std::optional<screen::CycleEntry> RunMessageStage(screen::Simulator& sim) {
    plant::PlantState& p = sim.plant;
    if (p.returnAfterView != 0) {
        p.returnAfterView = 0;
        return std::nullopt;
    }

    p.cyclePhase = 9;
    screen::UpdateSchematic(sim);
    if (p.keysArmed == 0) {
        p.keysArmed = 1;
        screen::ArmKeys(sim);
    }
    if (p.fullRedraw != 0) return screen::CycleEntry::BeginHour;

    screen::SuspendKeys(sim);
    if (ChooseStatusMessage(sim) == MessageChoice::Meltdown) MeltdownSequence(sim);
    sim.Screen().SetColour(15, 0);
    sim.screen.messagePause = 0;
    // An unchanged message is not printed again unless something else has written over it.
    if (sim.screen.messageText != sim.screen.shownMessage || !screen::MessageShown(sim)) screen::ShowMessage(sim);
    if (p.evacuating != 0 && p.soundOn != 0) TripleBeep(sim);
    screen::ArmKeys(sim);
    if (p.delay > 0) screen::WaitSeconds(sim, p.delay);

    if (p.radiationExposure >= kLethalDose && p.accidentCode == 0) throw screen::CycleJump{screen::CycleEntry::EndRun};
    if (p.evacuationHours == kEvacuationLength) throw screen::CycleJump{screen::CycleEntry::EndRun};
    if (p.day >= p.runLength && p.reactorOff == 0) StartFinalShutdown(sim);
    if (p.soundOn != 0) SoundAlarms(sim);
    RearmAlarms(p);
    return screen::CycleEntry::CheckIdle;
}

}  // namespace alarms
