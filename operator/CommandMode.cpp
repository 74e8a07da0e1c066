#include "operator/CommandMode.h"

#include "alarms/DisplayPass.h"
#include "operator/EditLine.h"
#include "operator/Keys.h"
#include "screen/ColourScheme.h"
#include "screen/Schematic.h"
#include "screen/MessageLine.h"
#include "screen/StatusLine.h"

namespace op {

Then ExecuteCommand(screen::Simulator& sim) {
    const CommandRow* row = FindCommand(sim);
    if (row == nullptr) {
        sim.display.messageText = sim.desk.commandText + " <-- ??? INVALID COMMAND ???";
        sim.display.messagePause = 5;
        return Then::Prompt;
    }
    sim.display.messagePause = row->pause;
    row->run(sim);
    if (row->then != Then::PromptOrRebuild) return row->then;
    const bool rebuild = sim.desk.shieldRebuild != 0;
    sim.desk.shieldRebuild = 0;
    return rebuild ? Then::Rebuild : Then::Prompt;
}

void AnswerStep(screen::Simulator& sim) {
    screen::ShowMessage(sim);
    screen::DrawStatusLine(sim);
    screen::UpdateSchematicControls(sim);
    if (sim.cycle.cyclePhase == 3) alarms::RedrawForAction(sim);
}

void RunCommandMode(screen::Simulator& sim) {
    DeskState& k = sim.desk;
    platform::TextScreen& s = sim.Grid();
    for (;;) {
        BeginKeyAction(sim);
        screen::ClearCommandArea(sim);
        s.SetForeground(screen::PaletteOf(sim.display).commandPrompt);
        s.Locate(23, 6);
        k.entryText = "Enter Simulator Command: ";
        k.entryMaxLength = 18;
        EditLine(sim);
        k.commandText = k.entryText;  // EditLine hands back upper case, trimmed
        screen::ClearCommandArea(sim);
        sim.display.messagePause = 1;
        sim.display.lastKeyTime = sim.io.TimeOfDay();
        if (IsMark(k.commandText)) {
            sim.display.messagePause = 0;
            break;
        }
        switch (ExecuteCommand(sim)) {
            case Then::Prompt: AnswerStep(sim); continue;
            case Then::Rebuild: ContinueWithRebuild(sim);
            case Then::Resume:
            case Then::Gone:
            case Then::PromptOrRebuild: break;
        }
        break;
    }
    // The sequences of the Gone rows do not come back here; should one return, the cycle
    // goes on like after any other command.
    ResumeCycle(sim);
}

}  // namespace op
