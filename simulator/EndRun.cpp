#include "simulator/EndRun.h"

#include "common/RunFile.h"
#include "common/RunLogColumns.h"
#include "plant/RunRecord.h"
#include "platform/Files.h"
#include "screen/MessageLine.h"
#include "screen/StatusLine.h"
#include "journal/JournalPlatform.h"

namespace simulator {

using platform::Colour;

namespace {

// The run file's own words for the two refusals of a new run file.
const char* RunFileErrorText(platform::FileError e) {
    // Errors other than these two keep the platform's general wording.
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
    // A replay without a screen ends here, and its own program writes the run file where it
    // is asked to (ReplaceWith ends the replay).
    std::vector<std::string> handedOver = sim.programOptions;
    handedOver.insert(handedOver.end(), sim.evaluationOptions.begin(), sim.evaluationOptions.end());
    if (!sim.runLogName.empty()) {
        handedOver.emplace_back(common::kWrittenLogArgument);
        handedOver.push_back(sim.runLogName);
    }
    if (const auto* replay = dynamic_cast<const ReplayingPlatform*>(&sim.io); replay && replay->Headless())
        sim.io.ReplaceWith("TALVERN.002", handedOver);
    // Never over a run still waiting for its evaluation (start-up hands such a run over first).
    const platform::FileError e = common::WriteNewRunFile(plant::MakeRunRecord(p, sim.display.elapsedSeconds));
    if (e == platform::FileError::None) sim.io.ReplaceWith("TALVERN.002", handedOver);
    return RunFileFailure(e);
}

}  // namespace simulator
