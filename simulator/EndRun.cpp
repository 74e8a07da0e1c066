#include "simulator/EndRun.h"

#include "common/RunFile.h"
#include "common/RunLogColumns.h"
#include "plant/RunRecord.h"
#include "platform/Files.h"
#include "screen/MessageLine.h"
#include "screen/StatusLine.h"

namespace simulator {

using platform::Colour;

namespace {

// The run file's own words for the two refusals of a new run file.
const char* RunFileErrorText(platform::FileError e) {
    switch (e) {
        case platform::FileError::NotOurs: return "far too large to be a run file";
        case platform::FileError::AlreadyExists: return "an unjudged run waiting there is kept";
        default: return platform::FileErrorText(e);
    }
}

}  // namespace

std::string RunFileFailure(platform::FileError e) {
    return std::string("TALVERN.001: the run file ") + common::kRunFile + " could not be written (" +
           RunFileErrorText(e) + "); the run is not evaluated.";
}

std::string EndRun(screen::Simulator& sim) {
    plant::PlantState& p = sim.plant;
    plant::FinishRun(p);

    sim.display.messageText = p.evacuating ? "Plant Evacuation Complete - End Simulation" : "End Simulation";
    screen::ShowMessage(sim);

    platform::TextScreen& s = sim.Grid();
    s.SetColour(Colour::Grey, Colour::Black);
    s.Clear();
    s.cursorVisible = false;
    s.Locate(12, 24);
    s.SetColour(platform::Blinking{Colour::White}, Colour::Black);
    s.Print("STANDBY");
    s.SetColour(Colour::White, Colour::Black);
    s.Print("...Calculating Final Score");
    s.SetForeground(sim.display.textColour);
    sim.io.Present();

    screen::UpdateElapsedClock(sim);
    // Never over a run still waiting for its evaluation (start-up hands such a run over first).
    const platform::FileError e = common::WriteNewRunFile(plant::MakeRunRecord(p, sim.display.elapsedSeconds));
    if (e == platform::FileError::None) {
        std::vector<std::string> handOver = sim.programOptions;
        if (!sim.runLogName.empty()) {
            handOver.emplace_back(common::kWrittenLogArgument);
            handOver.push_back(sim.runLogName);
        }
        sim.io.ReplaceWith("TALVERN.002", handOver);
    }
    return RunFileFailure(e);
}

}  // namespace simulator
