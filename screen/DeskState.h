#pragma once
// State of the operator's keys and entries: the menu page, the cursor saved by a key action,
// the line editor's memory, the set-point entry's value before the question, the command
// interpreter's and the pretest's flags and the outage's repair bill.
// It lives beside the simulator context that holds it, below the layers that use it.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "platform/Platform.h"

namespace op {

// How a line entry ended.
enum class EntryEnd : uint8_t {
    Text,   // with the text typed (or recalled)
    Empty,  // with Enter on an empty or all-blank field
    Esc,    // with Esc
};

// One line entry as the line editor hands it back and as F1 to F3 bring it back.
struct LineEntry {
    std::string text;  // with EntryEnd::Text: upper case, no blanks at either end; else empty
    EntryEnd end = EntryEnd::Text;
    bool operator==(const LineEntry&) const = default;
};

struct DeskState {
    int menuPage = 0;  // 0: F1 to F5 and F10; 1: F6 to F10
    int savedCursorRow = 1;
    int savedCursorColumn = 1;
    // The keyboard's number of the key that started the running action (0: the action was
    // not started by a key); the keys typed after it belong to the action.
    uint64_t actionKey = 0;
    // The keyboard's number of the view or menu key (F6, F9, F10, a cursor key) whose action
    // ended since the last message stage armed the keys (0: none). Those actions ask
    // nothing, so the keys typed after one are the operator's next action: arming the keys
    // keeps them, and the message stage clears the number once it has armed them.
    uint64_t keepKeysAfter = 0;
    // A key that ended one of the instructor's station's notices, with its keyboard number:
    // it acts at the next point the keys are taken, as it would have a moment later.
    std::optional<platform::Key> heldKey;
    uint64_t heldKeyNumber = 0;
    // The instructor's console's actions that came while the control room waited for the
    // trainee, in words with the number of their last key, in order: each acts at the next
    // point the keys are taken.
    struct HeldConsoleAction {
        std::string words;
        uint64_t lastKey = 0;
    };
    std::deque<HeldConsoleAction> heldConsoleActions;
    // The console's FREEZE holds the plant.
    bool consoleFrozen = false;

    // The previous line entry, recalled by F1 to F3; a fresh desk recalls an empty field.
    LineEntry lastEntry;

    int16_t setPointBefore = 0;  // the setting as it was when the question was first asked

    std::string commandText;        // the command line being carried out, upper case, trimmed
    bool shieldRebuild = false;     // the shield went on: command mode ends with a rebuild
    bool demoMode = false;          // set by DEMO, never cleared
    bool alarmStepPending = false;  // the pretest's next test step plays the alarm test

    float repairBill = 0;  // dollars charged by the repair phase of the running outage
};

}  // namespace op
