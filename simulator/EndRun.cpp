#include "simulator/EndRun.h"

#include "plant/RunRecord.h"
#include "platform/Files.h"
#include "screen/Screen.h"

namespace simulator {
namespace {

const char* FileErrorText(platform::FileError e) {
    switch (e) {
        case platform::FileError::None: return "no error";
        case platform::FileError::NotFound: return "file not found";
        case platform::FileError::PathNotFound: return "path not found";
        case platform::FileError::AccessDenied: return "access denied";
        case platform::FileError::WriteProtected: return "write protected";
        case platform::FileError::DiskFull: return "disk full";
        case platform::FileError::DeviceIO: return "device error";
        case platform::FileError::NotRegular: return "not a regular file";
        case platform::FileError::Other: break;
    }
    return "input/output error";
}

}  // namespace

std::string RunFileFailure(platform::FileError e) {
    return std::string("TALVERN.001: the run file ") + common::kRunFile + " could not be written (" + FileErrorText(e) +
           "); the run is not evaluated.";
}

std::string EndRun(screen::Simulator& sim) {
    plant::PlantState& p = sim.plant;
    plant::FinishRun(p);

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
    const platform::FileError e = common::WriteRunFile(plant::MakeRunRecord(p, sim.screen.elapsedSeconds));
    if (e == platform::FileError::None) sim.io.ReplaceWith("TALVERN.002", sim.programOptions);
    return RunFileFailure(e);
}

}  // namespace simulator
