#include "operator/RunControl.h"

#include "common/Arithmetic.h"
#include "operator/Document.h"
#include "screen/Screen.h"

namespace op {

void StartDemo(screen::Simulator& sim) {
    plant::PlantState& p = sim.plant;
    p.autoControl = 1;
    p.demandChanges = 1;
    p.delay = 0;
    p.speed = 1;
    p.autoDamageControl = 1;
    if (sim.keys.demoMode == 1) {
        p.autoView = 1;
        if (p.coreTemp < 69) {
            p.autoStartPending = 1;
            p.cyclePhase = 2;
        }
    }
    p.coreTemp = common::HoldFinite(static_cast<double>(p.coreTemp) + 1);
    screen::DrawStatusLine(sim);
    p.clockRunning = 1;
}

void ShellCommand(screen::Simulator& sim) {
    platform::TextScreen& s = sim.Screen();
    s.SetColour(7, 0);
    s.Clear();
    sim.io.Present();
    const int status = sim.io.RunChild({sim.io.ShellProgram()});
    s.SetColour(7, 0);
    s.Clear();
    if (status == -1) ShowNotice(sim, " THE SHELL PROGRAM ", " CANNOT BE STARTED ");
}

void RestartProgram(screen::Simulator& sim) { sim.io.Restart(); }

void ExitProgram(screen::Simulator& sim) {
    platform::TextScreen& s = sim.Screen();
    s.SetColour(7, 0);
    s.Clear();
    sim.io.Present();
    sim.io.Exit(0);
}

}  // namespace op
