#include "operator/Pretest.h"

#include "alarms/Annunciator.h"
#include "alarms/DisplayPass.h"
#include "common/Arithmetic.h"
#include "plant/Economy.h"
#include "screen/KeyTrap.h"
#include "screen/Screen.h"

namespace op {
namespace {

constexpr const char* kTestSteps[] = {
    "TESTING CORE SYSTEMS",      "TESTING COOLANT SYSTEMS", "TESTING GENERATING SYSTEMS",
    "TESTING EMERGENCY SYSTEMS", "TESTING ALARM SYSTEMS",
};
constexpr int kPreheatHours = 12;
constexpr int kHoursPerStep = 3;

float F32(double x) { return common::HoldFinite(x); }

}  // namespace

void PretestHour(screen::Simulator& sim) {
    plant::PlantState& p = sim.plant;
    p.hour = common::StoreSum(p.hour, 1);
    p.radiationExposure = F32(static_cast<double>(p.radiationExposure) + 0.01);
    if (p.hour >= 24) {
        p.hour = 0;
        p.day = common::StoreSum(p.day, 1);
        p.daysSinceMaintenance = common::StoreSum(p.daysSinceMaintenance, 1);
    }
    plant::BookHourlyCosts(p);
    alarms::RedrawForAction(sim);
    screen::WaitSeconds(sim, 1);
}

void PretestStep(screen::Simulator& sim) {
    screen::ShowMessage(sim);
    if (sim.plant.soundOn == 1 && sim.keys.alarmStepPending == 1) {
        alarms::AlarmTest(sim);
        sim.keys.alarmStepPending = 0;
    }
    for (int i = 0; i < kHoursPerStep; ++i) PretestHour(sim);
    screen::ClearCommandArea(sim);
}

void RunPretest(screen::Simulator& sim) {
    plant::PlantState& p = sim.plant;
    sim.screen.messagePause = 0;
    p.score = F32(static_cast<double>(p.score) + (p.autoControl == 1 ? 500 : 1000));
    p.powerPrice = F32(static_cast<double>(p.powerPrice) + 0.01);
    for (const char* step : kTestSteps) {
        sim.screen.messageText = step;
        if (step == kTestSteps[4]) sim.keys.alarmStepPending = 1;
        PretestStep(sim);
    }
    sim.screen.messageText = "PRE-HEATING REACTOR CORE";
    screen::ShowMessage(sim);
    for (int i = 0; i < kPreheatHours; ++i) {
        p.coreTemp = F32(static_cast<double>(p.coreTemp) + 3);
        p.exchangerTemp = F32(static_cast<double>(p.exchangerTemp) + 1);
        PretestHour(sim);
    }
    sim.screen.messageText = "ALL SYSTEMS READY FOR OPERATION";
    screen::ShowMessage(sim);
    screen::WaitSeconds(sim, 1);
    p.lastKeyTime = sim.io.TimeOfDay();
}

}  // namespace op
