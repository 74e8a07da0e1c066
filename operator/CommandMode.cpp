#include "operator/CommandMode.h"

#include "alarms/DisplayPass.h"
#include "operator/EditLine.h"
#include "operator/Keys.h"
#include "screen/Schematic.h"
#include "screen/Screen.h"

namespace op {

Then ExecuteCommand(screen::Simulator& sim) {
    const CommandRow* row = FindCommand(sim);
    if (row == nullptr) {
        sim.screen.messageText = sim.keys.commandText + " <-- ??? INVALID COMMAND ???";
        sim.screen.messagePause = 5;
        return Then::Prompt;
    }
    sim.screen.messagePause = row->pause;
    row->run(sim);
    if (row->then != Then::PromptOrRebuild) return row->then;
    const bool rebuild = sim.keys.shieldRebuild != 0;
    sim.keys.shieldRebuild = 0;
    return rebuild ? Then::Rebuild : Then::Prompt;
}

void AnswerStep(screen::Simulator& sim) {
    screen::ShowMessage(sim);
    screen::DrawStatusLine(sim);
    screen::UpdateSchematicControls(sim);
    if (sim.cycle.cyclePhase == 3) alarms::RedrawForAction(sim);
}

void RunCommandMode(screen::Simulator& sim) {
    OperatorState& k = sim.keys;
    platform::TextScreen& s = sim.Screen();
    for (;;) {
        BeginKeyAction(sim);
        screen::ClearCommandArea(sim);
        s.SetForeground(sim.screen.monoDisplay ? 7 : 4);
        s.Locate(23, 6);
        k.entryText = "Enter Simulator Command: ";
        k.entryMaxLength = 18;
        EditLine(sim);
        k.commandText = k.entryText;  // EditLine hands back upper case, trimmed
        screen::ClearCommandArea(sim);
        sim.screen.messagePause = 1;
        sim.screen.lastKeyTime = sim.io.TimeOfDay();
        if (IsMark(k.commandText)) {
            sim.screen.messagePause = 0;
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
