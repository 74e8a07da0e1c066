/*
 * Runs the prompt loop of command mode. Each line from EditLine goes into desk.commandText,
 * ExecuteCommand finds its table row and runs it, and the row's Then value decides whether to
 * answer and prompt again, rebuild or leave. Commands that throw or end the program skip the rest
 * of the loop.
 */
#include "operator/CommandMode.h"

#include "alarms/DisplayPass.h"
#include "common/RunLogColumns.h"
#include "operator/EditLine.h"
#include "operator/Keys.h"
#include "screen/ColourScheme.h"
#include "screen/MessageLine.h"
#include "screen/Schematic.h"
#include "screen/StatusLine.h"

namespace op {
namespace {

constexpr size_t kCommandLength = 18;  // "DAMAGE CONTROL OFF"

}  // namespace

Then ExecuteCommand(screen::Simulator& sim) {
    const CommandRow* row = FindCommand(sim);
    if (row == nullptr) {
        sim.display.messageText = sim.desk.commandText + " <-- ??? INVALID COMMAND ???";
        sim.display.messagePause = 5;
        return Then::Prompt;
    }
    // Set before the row runs, so a pause that the command sets itself stands.
    sim.display.messagePause = row->pause;
    // The instructor's commands name themselves in the log with what they did.
    const std::string_view word = row->word;
    // Logged before the command runs, since some rows do not return: QUIT throws out of here.
    if (word != "SNAPSHOT" && word != "BACKTRACK" && word != "FREEZE")
        sim.display.logEvents.push_back(common::LogEntry(common::LogSource::Operator, sim.desk.commandText));
    row->run(sim, row->word);
    if (row->then != Then::PromptOrRebuild) return row->then;
    const bool rebuild = sim.desk.shieldRebuild;
    // Cleared as it is read, so one request causes one rebuild.
    sim.desk.shieldRebuild = false;
    return rebuild ? Then::Rebuild : Then::Prompt;
}

void AnswerStep(screen::Simulator& sim) {
    screen::ShowMessage(sim);
    screen::DrawStatusLine(sim);
    screen::UpdateSchematicControls(sim);
    if (sim.cycle.cyclePhase == screen::CycleSection::GaugeView) alarms::RedrawForAction(sim);
}

void RunCommandMode(screen::Simulator& sim) {
    DeskState& k = sim.desk;
    platform::TextScreen& s = sim.Grid();
    for (;;) {
        BeginKeyAction(sim);
        screen::ClearCommandArea(sim);
        s.SetForeground(screen::PaletteOf(sim.display).commandPrompt);
        s.Locate(23, 6);
        const LineEntry entry = EditLine(sim, "Enter Simulator Command: ", kCommandLength, EntryMode::AnyText);
        k.commandText = entry.text;  // EditLine hands back upper case, trimmed
        screen::ClearCommandArea(sim);
        sim.display.messagePause = 1;
        sim.display.lastKeyTime = sim.io.TimeOfDay();
        if (entry.end != EntryEnd::Text) {
            // An empty line or Esc leaves no answer to hold on the screen, so the pause of 1 set
            // above is taken back.
            sim.display.messagePause = 0;
            break;
        }
        const Then then = ExecuteCommand(sim);
        if (then == Then::Prompt) {
            AnswerStep(sim);
            continue;
        }
        // Both ways out of the loop by break go on to ResumeCycle, the rebuild only if its call
        // returns.
        if (then == Then::Rebuild) ContinueWithRebuild(sim);
        break;  // Resume: a Gone row's command does not come back here
    }
    ResumeCycle(sim);
}

}  // namespace op
