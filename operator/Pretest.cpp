/*
 * Leads a cold plant through its system tests and pre-heating while the operator watches.
 * RunPretest sets each message and calls PretestStep, which shows it and advances the plant hour
 * by hour; each hour changes the plant first and then redraws it for a second. Pre-heating uses
 * the same display with a different plant step.
 */
#include "operator/Pretest.h"

#include <iterator>

#include "alarms/Annunciator.h"
#include "alarms/DisplayPass.h"
#include "plant/Pretest.h"
#include "screen/KeyTrap.h"
#include "screen/MessageLine.h"

namespace op {
namespace {

constexpr const char* kTestSteps[] = {
    "TESTING CORE SYSTEMS",      "TESTING COOLANT SYSTEMS", "TESTING GENERATING SYSTEMS",
    "TESTING EMERGENCY SYSTEMS", "TESTING ALARM SYSTEMS",
};
// Stops the build if a message is added or removed without changing the plant's step count.
static_assert(std::size(kTestSteps) == plant::kPretestSteps);

// The tiles and the view redrawn for the hour that has passed, and its second.
void ShowPretestHour(screen::Simulator& sim) {
    alarms::RedrawForAction(sim);
    screen::WaitSeconds(sim, 1);
}

}  // namespace

void PretestHour(screen::Simulator& sim) {
    plant::PretestHour(sim.plant);
    ShowPretestHour(sim);
}

void PretestStep(screen::Simulator& sim) {
    screen::ShowMessage(sim);
    if (sim.plant.soundOn && sim.desk.alarmStepPending) {
        alarms::AlarmTest(sim);
        sim.desk.alarmStepPending = false;
    }
    for (int i = 0; i < plant::kPretestHoursPerStep; ++i) PretestHour(sim);
    screen::ClearCommandArea(sim);
}

void RunPretest(screen::Simulator& sim) {
    plant::PlantState& p = sim.plant;
    sim.display.messagePause = 0;
    plant::BeginPretest(p);
    for (const char* step : kTestSteps) {
        sim.display.messageText = step;
        // Compares pointers, not text, which works because step is copied from this same array.
        // The flag must be set before PretestStep reads it.
        if (step == kTestSteps[4]) sim.desk.alarmStepPending = true;
        PretestStep(sim);
    }
    sim.display.messageText = "PRE-HEATING REACTOR CORE";
    screen::ShowMessage(sim);
    for (int i = 0; i < plant::kPreheatHours; ++i) {
        plant::PreheatHour(p);
        ShowPretestHour(sim);
    }
    sim.display.messageText = "ALL SYSTEMS READY FOR OPERATION";
    screen::ShowMessage(sim);
    screen::WaitSeconds(sim, 1);
    // Restarts the idle clock, so the seconds spent here do not count as time without a key.
    sim.display.lastKeyTime = sim.io.TimeOfDay();
}

}  // namespace op
