#include "operator/RunControl.h"

#include "operator/HelpAndManual.h"
#include "plant/Controller.h"
#include "screen/StatusLine.h"

namespace op {

using platform::Colour;

void StartDemo(screen::Simulator& sim) {
    const bool demo = sim.desk.demoMode;
    if (demo) sim.display.autoView = true;
    // The automatic start-up begins with the next display pass.
    if (plant::StartDemonstration(sim.plant, demo)) sim.cycle.cyclePhase = screen::CycleSection::Annunciator;
    screen::DrawStatusLine(sim);
}

namespace {

// The screen as the operating system's own: grey on black, empty.
void ClearToSystem(screen::Simulator& sim) {
    sim.Grid().SetColour(Colour::Grey, Colour::Black);
    sim.Grid().Clear();
}

}  // namespace

void ShellCommand(screen::Simulator& sim) {
    ClearToSystem(sim);
    sim.io.Present();
    const int status = sim.io.RunChild({sim.io.ShellProgram()});
    ClearToSystem(sim);
    ShowChildNotice(sim, " THE SHELL PROGRAM ", status);
}

// The program starts afresh with the options it was started with.
void RestartProgram(screen::Simulator& sim) {
    if (sim.finishHour) sim.finishHour();
    sim.io.Restart(sim.programOptions);
}

void ExitProgram(screen::Simulator& sim) {
    if (sim.finishHour) sim.finishHour();
    ClearToSystem(sim);
    sim.io.Present();
    sim.io.Exit(0);
}

}  // namespace op
