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

namespace {

// The screen as the operating system's own: grey on black, empty.
void ClearToSystem(screen::Simulator& sim) {
    sim.Screen().SetColour(7, 0);
    sim.Screen().Clear();
}

}  // namespace

void ShellCommand(screen::Simulator& sim) {
    ClearToSystem(sim);
    sim.io.Present();
    const int status = sim.io.RunChild({sim.io.ShellProgram()});
    ClearToSystem(sim);
    if (status == -1) ShowNotice(sim, " THE SHELL PROGRAM ", " CANNOT BE STARTED ");
    // One that stopped itself again as soon as it was continued has been ended.
    if (status == platform::kChildStopped) ShowNotice(sim, " THE SHELL PROGRAM ", " STOPPED AND ENDED ");
}

// The program starts afresh with the options it was started with.
void RestartProgram(screen::Simulator& sim) { sim.io.Restart(sim.programOptions); }

void ExitProgram(screen::Simulator& sim) {
    ClearToSystem(sim);
    sim.io.Present();
    sim.io.Exit(0);
}

}  // namespace op
