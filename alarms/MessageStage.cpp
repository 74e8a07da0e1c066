/*
 * Closes a displayed hour. RunMessageStage leaves early for a mere redraw or a screen rebuild;
 * otherwise it has the plant model choose a status row, turns the row into text, shows it, waits,
 * tests for the end of the run and sounds the alarms. The plant model decides conditions and
 * latches, while this code supplies wording, sound and key handling. Its return value tells the
 * cycle where to go on, and a meltdown leaves through MeltdownSequence before the delay and the
 * alarms.
 */
#include "alarms/MessageStage.h"

#include <string>

#include "alarms/AlarmSounds.h"
#include "alarms/ControlRoomEvents.h"
#include "common/NumberText.h"
#include "plant/EndOfHour.h"
#include "screen/Gauges.h"
#include "screen/KeyTrap.h"
#include "screen/MessageLine.h"
#include "screen/Schematic.h"

namespace alarms {

using platform::Colour;

namespace {

constexpr int kAcpGauge = 9;

// The text of a row of the chain, and what else the row shows: the auxiliary pump's gauge
// at 0 once the pump is off, and the plant summary of the reports with a report shown.
void SetStatusText(screen::Simulator& sim, plant::StatusRow row) {
    // Set ahead of the branch, so logMessage gets the row's own text even when the early return
    // below leaves the message line to the plant summary.
    sim.display.logMessage = StatusText(sim.plant, row);
    if (row == plant::StatusRow::NothingToReport && sim.display.viewSelect != screen::View::Gauges) {
        screen::ComposePlantSummary(sim);
        return;
    }
    sim.display.messageText = StatusText(sim.plant, row);
    if (row == plant::StatusRow::AuxPumpDeactivated) screen::RedrawGauge(sim, kAcpGauge);
}

}  // namespace

std::string StatusText(const plant::PlantState& p, plant::StatusRow row) {
    using R = plant::StatusRow;
    // The switch has no default: a row added to StatusRow without a case here would come back as
    // an empty string.
    std::string text;
    switch (row) {
        case R::EvacuationUnderway: text = ">>> Plant Evacuation Underway <<<"; break;
        case R::Meltdown: text = ">>>>> EVACUATE! - Reactor Core Meltdown <<<<<"; break;
        case R::Scram: text = ">>>>>>>>>> REACTOR SCRAM! <<<<<<<<<<"; break;
        case R::ReactorCritical: text = ">>>> EXTREME DANGER! - Reactor Critical! <<<<"; break;
        case R::CoolantExtremelyLow: text = ">>> DANGER! - Coolant Extremely Low! <<<"; break;
        case R::LossOfCoolantAccident: text = ">>>>> Catastrophic Loss-Of-Coolant Accident! <<<<<"; break;
        case R::SeriousCoolantLeak: text = "WARNING! - Serious Coolant Leak Detected!"; break;
        case R::AutoShutdown: text = "Initiating Auto-Shutdown Procedures"; break;
        case R::EmergencyPowerFailure: text = "WARNING! - Emergency Power Failure!"; break;
        case R::EmergencyPowerActivated:
            text = "Emergency Power Activated, " + common::NumberText(p.emergencyPowerHours) + "Hours Remain";
            break;
        case R::PrimaryPumpFailure: text = "WARNING! - Primary Coolant Pump Failure!"; break;
        case R::SecondaryPumpFailure: text = "WARNING! - Secondary Coolant Pump Failure!"; break;
        case R::BothPumpsFailure: text = "WARNING! - Primary and Secondary Coolant Pump Failure!"; break;
        case R::FuelCritical: text = ">>>>>>>> Fuel Level Critical <<<<<<<<"; break;
        case R::AuxPumpActivated: text = "ATTENTION! - Auxillary Pump Activated "; break;
        case R::AuxPumpDeactivated: text = "ATTENTION! - Auxillary Pump De-Activated "; break;
        case R::ReleaseValvesOpen: text = "Pressure Release Valve(s) Open"; break;
        case R::ReducePowerOutput: text = "Reduce Power Output!"; break;
        case R::TowerPumpOff: text = "WARNING! - Cooling Tower Pump NOT Activated"; break;
        case R::ShieldOverloaded: text = "Neutron Shield OVERLOADED"; break;
        case R::ShieldActivated: text = "Neutron Shield Activated"; break;
        case R::ReservePumpsActivated: text = "Reserve Coolant Pump(s) Activated"; break;
        case R::ShutDownForRepairs: text = "EMERGENCY! - Shut Down for Plant Repairs!"; break;
        case R::LowCoolant: text = "Low Coolant Warning!"; break;
        case R::LowFuel: text = "Low Fuel Warning!"; break;
        case R::ContainmentLeak: text = "WARNING! - Radiation Leak In Containment Building!"; break;
        case R::DaysUntilRunComplete:
            // With runLength 30 and day 28 the message counts 2 days.
            text = common::NumberText(int32_t{p.runLength} - int32_t{p.day}) + " Days Until Simulation Run is Complete";
            break;
        case R::SevereRadiationSickness: text = "Severe Radiation Sickness Detected!"; break;
        case R::HighBackgroundRadiation: text = "High Background Radiation Levels Detected!"; break;
        case R::MildRadiationSickness: text = "Mild Radiation Sickness Detected!"; break;
        case R::ReactorOffLine: text = ">>> Reactor Off-Line <<<"; break;
        case R::NothingToReport: text = std::string(42, ' '); break;
    }
    return text;
}

MessageChoice ChooseStatusMessage(screen::Simulator& sim) {
    // Called once and its row reused, because choosing also carries out the row's action on the
    // plant; a second call in the same hour could count an evacuation hour twice.
    const plant::StatusRow row = plant::ChooseStatus(sim.plant);
    SetStatusText(sim, row);
    return row == plant::StatusRow::Meltdown ? MessageChoice::Meltdown : MessageChoice::Chosen;
}

screen::CycleEntry MeltdownSequence(screen::Simulator& sim) {
    plant::PlantState& p = sim.plant;
    // Cleared before ShowMessage, so that a pause left from an earlier message does not hold up
    // this one.
    sim.display.messagePause = 0;
    screen::ShowMessage(sim);
    plant::RecordMeltdown(p);
    if (p.soundOn) {
        for (int i = 0; i < 10; ++i) Siren(sim);
    } else {
        screen::PauseForKey(sim, 3.0);
    }
    return screen::CycleEntry::EndRun;
}

void SoundAlarms(screen::Simulator& sim) {
    plant::PlantState& p = sim.plant;
    // Only these two temperatures click. A move of the condenser or tower temperature alone is
    // silent, though it does clear tempsUnchanged.
    if (p.coreTemp != p.prevCoreTemp || p.exchangerTemp != p.prevExchangerTemp) {
        ClickTone(sim);
        AlarmPause(sim);
    }
    // Taking an alarm also sets its latch, so this belongs only where the alarm is then sounded.
    // RunMessageStage does not come here with the sound off, and so takes no alarm that nobody
    // would hear.
    const plant::DueAlarms due = plant::TakeDueAlarms(p);
    if (due.rising) RisingAlarm(sim);
    if (due.falling) FallingAlarm(sim);
}

std::optional<screen::CycleEntry> RunMessageStage(screen::Simulator& sim) {
    plant::PlantState& p = sim.plant;
    // The flag serves one redraw and is cleared at once, so the next hour gets the whole stage.
    // Returning before cyclePhase is touched leaves the section set by the display pass in place.
    if (sim.cycle.returnAfterView) {
        sim.cycle.returnAfterView = false;
        return std::nullopt;
    }

    sim.cycle.cyclePhase = screen::CycleSection::MessageStage;
    if (!sim.display.unseen) screen::UpdateSchematic(sim);
    // Unarmed keys made RefreshAnnunciator draw the temperature and coolant tiles in this pass.
    // Arming comes before the rebuild return below, so a rebuild also leaves the keys armed and
    // the next pass can skip unchanged tiles.
    if (!sim.cycle.keysArmed) {
        sim.cycle.keysArmed = true;
        screen::ArmKeys(sim);
    }
    if (sim.cycle.fullRedraw) return screen::CycleEntry::BeginHour;

    // Keys stay out while the message is chosen and printed. The meltdown return on the next line
    // skips the ArmKeys further down, which is why they remain suspended to the end of the run.
    screen::SuspendKeys(sim);
    if (ChooseStatusMessage(sim) == MessageChoice::Meltdown) return MeltdownSequence(sim);
    sim.Grid().SetColour(Colour::White, Colour::Black);
    sim.display.messagePause = 0;
    // An unchanged message is not printed again unless something else has written over it.
    if (sim.display.messageText != sim.display.shownMessage || !screen::MessageShown(sim)) screen::ShowMessage(sim);
    if (p.evacuating && p.soundOn) TripleBeep(sim);
    // Armed again before the delay, so the operator's keys are not shut out while it runs.
    screen::ArmKeys(sim);
    // The keys kept after a view or menu key are waiting with the keys armed; from here on
    // they are taken like any other.
    sim.desk.keepKeysAfter = 0;
    if (p.delay > 0) screen::WaitSeconds(sim, p.delay);

    // Tested after the message and the delay, so the last message has been shown, but before the
    // final shutdown and the alarms, which an ended run no longer starts.
    if (plant::CheckRunEnding(p) != plant::RunEnding::None) return screen::CycleEntry::EndRun;
    {
        // The shutdown asks for the siren, the keys and the status line through this object, which
        // is needed only for the one call.
        ControlRoomEvents events(sim);
        plant::StartFinalShutdownWhenDue(p, events);
    }
    if (p.soundOn) SoundAlarms(sim);
    // Runs with the sound off too, and after SoundAlarms, so the latches are reviewed once this
    // hour's alarms have been taken.
    plant::RearmAlarms(p);
    return screen::CycleEntry::CheckIdle;
}

}  // namespace alarms
