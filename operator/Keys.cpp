#include "operator/Keys.h"

#include "operator/CommandMode.h"
#include "operator/DamageControl.h"
#include "operator/HelpAndManual.h"
#include "operator/InstructorCommands.h"
#include "operator/MenuBar.h"
#include "operator/SetPoints.h"
#include "screen/ConsoleKeys.h"
#include "screen/CycleJump.h"
#include "screen/KeyTrap.h"
#include "screen/Rebuild.h"
#include "screen/ViewChange.h"
#include "screen/ViewPanel.h"

namespace op {

using platform::Colour;

using platform::ExtendedKey;
using platform::FunctionKey;
namespace scan = platform::scan;

const std::array<KeyBinding, 14> KeyActionTable = {{
    {1, FunctionKey(1), &HelpAction},
    {2, FunctionKey(2), &RodSetPointAction},
    {3, FunctionKey(3), &PrimaryPumpSetPointAction},
    {4, FunctionKey(4), &SecondaryPumpSetPointAction},
    {5, FunctionKey(5), &AuxiliaryPumpSetPointAction},
    {6, FunctionKey(6), &ReturnToGaugesAction},
    {7, FunctionKey(7), &RunCommandMode},
    {8, FunctionKey(8), &DamageControlScreen},
    {9, FunctionKey(9), &NextViewAction},
    {10, FunctionKey(10), &ToggleMenuPage},
    {11, ExtendedKey(scan::Up), &PreviousViewAction},
    {12, ExtendedKey(scan::Left), &PreviousViewAction},
    {13, ExtendedKey(scan::Right), &NextViewAction},
    {14, ExtendedKey(scan::Down), &NextViewAction},
}};

KeyAction BoundAction(platform::Key key) {
    // The first match wins, so a key listed twice would reach just its earlier action.
    for (const KeyBinding& b : KeyActionTable) {
        if (b.key == key) return b.action;
    }
    return nullptr;
}

namespace {

// A bound key's action, numbered `number` (desk.actionKey); any other key is dropped.
void StartBoundAction(screen::Simulator& sim, platform::Key key, uint64_t number) {
    if (KeyAction action = BoundAction(key)) {
        sim.desk.actionKey = number;
        action(sim);
    }
}

}  // namespace

void HandleKey(screen::Simulator& sim, platform::Key key) {
    // The console's action is numbered by its last key, which ConsoleKeyAction reads.
    if (screen::IsConsoleKey(key)) {
        ConsoleKeyAction(sim, key);
        return;
    }
    StartBoundAction(sim, key, sim.io.LastKeyTaken());
}

bool HandleHeldKey(screen::Simulator& sim) {
    if (!sim.desk.heldKey) return false;
    const platform::Key key = *sim.desk.heldKey;
    sim.desk.heldKey.reset();
    // Never the console's: a notice holds those as actions (screen::HoldConsoleKey).
    StartBoundAction(sim, key, sim.desk.heldKeyNumber);
    return true;
}

bool HandleHeldAction(screen::Simulator& sim) {
    if (HandleHeldKey(sim)) return true;
    if (sim.desk.heldConsoleActions.empty()) return false;
    const op::DeskState::HeldConsoleAction held = std::move(sim.desk.heldConsoleActions.front());
    sim.desk.heldConsoleActions.pop_front();
    sim.desk.actionKey = held.lastKey;
    ConsoleAction(sim, held.words);
    return true;
}

void PollKeys(screen::Simulator& sim) {
    while (HandleHeldAction(sim)) {
    }
    while (auto key = sim.io.ReadKey()) HandleKey(sim, *key);
}

platform::Key WaitForKey(screen::Simulator& sim) {
    // A negative wait blocks until a key arrives; the console's are held meanwhile.
    for (;;) {
        screen::EndIfAsked(sim);
        const std::optional<platform::Key> key = sim.io.WaitKey(-1);
        if (key && !screen::HoldConsoleKey(sim, *key)) return *key;
    }
}

void BeginKeyAction(screen::Simulator& sim) {
    platform::TextScreen& s = sim.Grid();
    sim.desk.savedCursorRow = s.row;
    sim.desk.savedCursorColumn = s.column;
    DiscardTypeAhead(sim);
    sim.desk.keepKeysAfter = 0;
    screen::SuspendKeys(sim);
}

void DiscardTypeAhead(screen::Simulator& sim) {
    // Zero means that no key started the action. ResumeCycle and ContinueWithRebuild reset it, so
    // an old key cannot limit a later flush.
    if (sim.desk.actionKey != 0) {
        sim.io.FlushKeyboardThrough(sim.desk.actionKey);
    } else {
        sim.io.FlushKeyboard();
    }
}

void ResumeCycle(screen::Simulator& sim) {
    DrawMenuBar(sim);
    sim.desk.actionKey = 0;
    sim.Grid().Locate(sim.desk.savedCursorRow, sim.desk.savedCursorColumn);
    sim.display.lastKeyTime = sim.io.TimeOfDay();
    if (sim.display.viewSelect != screen::View::Gauges && sim.display.viewChanged) {
        screen::OpenWindowAnimation(sim);
        sim.display.viewChanged = false;
    }
    sim.cycle.keysArmed = false;
    if (const auto entry = screen::ResumeEntry(sim.cycle.cyclePhase)) throw screen::CycleJump{*entry};
    // No section has started: the action was not started by the cycle, and it returns to
    // its caller.
}

void ContinueWithRebuild(screen::Simulator& sim) {
    // Unlike ResumeCycle, this ignores cyclePhase and the saved cursor, since the whole screen is
    // drawn anew.
    sim.desk.actionKey = 0;
    screen::RebuildScreen(sim);
    throw screen::CycleJump{screen::CycleEntry::DisplayPass};
}

namespace {

// A changed view: the cycle goes on with the view pass, which draws the new view.
void ResumeAtView(screen::Simulator& sim) { sim.cycle.cyclePhase = screen::ViewSection(sim.display.viewSelect); }

// The view and menu keys ask nothing: what was typed after the key is kept for the next
// action (the idle view cycling is started by no key and keeps nothing).
void KeepKeysTypedAfter(screen::Simulator& sim) { sim.desk.keepKeysAfter = sim.desk.actionKey; }

}  // namespace

void ToggleMenuPage(screen::Simulator& sim) {
    BeginKeyAction(sim);
    sim.desk.menuPage = 1 - sim.desk.menuPage;
    KeepKeysTypedAfter(sim);
    ResumeCycle(sim);
}

void ReturnToGaugesAction(screen::Simulator& sim) {
    sim.Grid().SetColour(Colour::White, Colour::Black);
    sim.display.lastKeyTime = sim.io.TimeOfDay();
    BeginKeyAction(sim);
    if (screen::ReturnToGauges(sim)) ResumeAtView(sim);
    KeepKeysTypedAfter(sim);
    ResumeCycle(sim);
}

void NextViewAction(screen::Simulator& sim) {
    sim.Grid().SetColour(Colour::White, Colour::Black);
    BeginKeyAction(sim);
    if (screen::NextView(sim)) ResumeAtView(sim);
    KeepKeysTypedAfter(sim);
    ResumeCycle(sim);
}

void PreviousViewAction(screen::Simulator& sim) {
    BeginKeyAction(sim);
    if (screen::PreviousView(sim)) ResumeAtView(sim);
    KeepKeysTypedAfter(sim);
    ResumeCycle(sim);
}

}  // namespace op
