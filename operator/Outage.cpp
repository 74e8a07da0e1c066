/*
 * Carries out repairs and refuelling on the plant state and plays the result back as timed
 * progress screens. The plant functions do their work first and return lists of percentages, so
 * the screens only replay what is already done. RunOutage chains both phases, starts a new period
 * and returns the cycle's next entry, while RepairPhase and RefuelPhase run one phase and leave
 * the outage screen standing for their caller to replace.
 */
#include "operator/Outage.h"

#include <string>
#include <vector>

#include "operator/Keys.h"
#include "plant/Outage.h"
#include "screen/CycleJump.h"
#include "screen/KeyTrap.h"
#include "screen/Rebuild.h"
#include "screen/ViewPanel.h"

namespace op {

using platform::Colour;

using plant::PlantState;

namespace {

// A fresh outage screen: cleared, the banner on row 10, the text centred on row 12.
void OutageScreen(screen::Simulator& sim, const std::string& text) {
    platform::TextScreen& s = sim.Grid();
    s.SetColour(sim.display.textColour, Colour::Black);
    s.Clear();
    screen::ShowCentreBanner(sim);
    s.Locate(12, 1);
    screen::CentreText(sim, text);
}

void ShowPercent(screen::Simulator& sim, int percent) {
    // Values above 100 are capped, so a last step of 103 reads 100%.
    const std::string value = percent >= 100 ? "100" : std::to_string(percent);
    sim.Grid().Locate(14, 1);
    screen::CentreText(sim, "Percent Complete: " + value + "%");
}

// Two seconds under automatic control, else until a key is pressed. Keys typed during the
// progress are dropped first, so the notice is always seen.
void CompletionNotice(screen::Simulator& sim, const char* what) {
    // Read once, so the prompt and the kind of wait below always agree.
    const bool automatic = sim.plant.autoControl;
    OutageScreen(sim, std::string(what) + (automatic ? "" : "...Press Any Key To Continue"));
    if (automatic) {
        screen::WaitSeconds(sim, 2);
    } else {
        sim.io.FlushKeyboard();
        WaitForKey(sim);
    }
}

// A phase's progress, a step a second.
void ShowProgress(screen::Simulator& sim, const std::vector<int>& progress) {
    // An empty list shows no percentage and takes no time.
    for (int percent : progress) {
        ShowPercent(sim, percent);
        screen::WaitSeconds(sim, 1);
    }
}

void ShowRepairs(screen::Simulator& sim, const std::vector<int>& progress) {
    OutageScreen(sim, "Plant Repairs Underway...Please Standby");
    ShowProgress(sim, progress);
    CompletionNotice(sim, "Plant Repairs Complete");
}

void ShowRefuelling(screen::Simulator& sim, const std::vector<int>& progress) {
    OutageScreen(sim, "Plant Refueling Underway...Standby");
    ShowProgress(sim, progress);
}

}  // namespace

void RepairPhase(screen::Simulator& sim) {
    const plant::RepairWork work = plant::RepairAll(sim.plant);
    sim.desk.repairBill = work.bill;
    ShowRepairs(sim, work.progress);
}

void RefuelPhase(screen::Simulator& sim) { ShowRefuelling(sim, plant::Refuel(sim.plant)); }

screen::CycleEntry RunOutage(screen::Simulator& sim) {
    PlantState& p = sim.plant;
    screen::SuspendKeys(sim);
    // The plant is changed here, before the first screen; the report then decides which screens
    // follow.
    const plant::OutageReport report = plant::CarryOutOutage(p);
    sim.desk.repairBill = report.repairBill;
    ShowRepairs(sim, report.repairProgress);
    if (report.refuelled) ShowRefuelling(sim, report.refuelProgress);
    // The notice has its own flag, so it does not depend on refuelling progress having been shown.
    if (report.refuellingNotice) CompletionNotice(sim, "Plant Refueling Complete");

    sim.cycle.keysArmed = false;
    // Chosen before the rebuild and the display pass, so both find the gauges selected.
    sim.display.viewSelect = screen::View::Gauges;
    sim.cycle.returnAfterView = false;
    sim.display.lastKeyTime = sim.io.TimeOfDay();
    // The new period gets the same clock reading as lastKeyTime.
    plant::StartNewPeriod(p, sim.rng, sim.display.lastKeyTime);
    screen::RebuildScreen(sim);
    return screen::CycleEntry::DisplayPass;
}

}  // namespace op
