#include "simulator/EndRun.h"

#include "platform/Files.h"
#include "screen/Screen.h"

namespace simulator {

common::RunRecord MakeRunRecord(const plant::PlantState& p) {
    common::RunRecord r;
    r.meltdownCode = p.meltdownCode;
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
    r.elapsedSeconds = p.elapsedSeconds;
    r.profitDaysInt = p.profitDaysInt;
    r.maintenanceCount = p.maintenanceCount;
    r.refuelCount = p.refuelCount;
    r.daysDownRefuel = p.daysDownRefuel;
    r.nrcEvents = p.nrcEvents;
    r.nrcEmergencies = p.nrcEmergencies;
    return r;
}

std::string EndRun(screen::Simulator& sim) {
    plant::PlantState& p = sim.plant;
    if (p.meltdownCode > 0) p.score = 0;

    sim.screen.messageText = p.evacuating ? "Plant Evacuation Complete - End Simulation" : "End Simulation";
    screen::ShowMessage(sim);

    platform::TextScreen& s = sim.Screen();
    s.SetColour(7, 0);
    s.Clear();
    s.cursorVisible = false;
    s.Locate(12, 24);
    s.SetColour(31, 0);
    s.Print("STANDBY");
    s.SetColour(15, 0);
    s.Print("...Calculating Final Score");
    s.SetForeground(sim.screen.textColour);
    sim.io.Present();

    screen::UpdateElapsedClock(sim);
    const platform::FileError e = common::WriteRunFile(MakeRunRecord(p));
    if (e == platform::FileError::None) sim.io.ReplaceWith("TALVERN.002", sim.programOptions);
    return std::string("TALVERN.001: the run file ") + common::kRunFile + " could not be written (" +
           platform::FileErrorText(e) + "); the run is not evaluated.";
}

}  // namespace simulator
