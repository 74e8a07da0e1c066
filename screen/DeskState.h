#pragma once
// State of the operator's keys and entries: the menu page, the cursor saved by a key action,
// the line editor's buffer and memory, the set-point entry's value before the question, and
// the command interpreter's and the pretest's flags, the damage control screen's choice and
// the outage's repair bill.
// It lives beside the simulator context that holds it, below the layers that use it.

#include <cstdint>
#include <string>

namespace op {

// EditLine never hands back an empty entry: Enter on an empty field gives the Enter mark,
// Esc the Esc mark. No typed text can hold these characters (the editor refuses them).
inline const std::string kEnterMark = "\r";
inline const std::string kEscMark = "\x1B";
inline bool IsMark(const std::string& entry) { return entry == kEnterMark || entry == kEscMark; }

struct DeskState {
    int16_t menuPage = 0;  // 0: F1 to F5 and F10; 1: F6 to F10
    int16_t savedCursorRow = 1;
    int16_t savedCursorColumn = 1;
    // The keyboard's number of the key that started the running action (0: the action was
    // not started by a key); the keys typed after it belong to the action.
    uint64_t actionKey = 0;

    std::string entryText;       // in: the prompt; out: the entry or a mark
    int16_t entryMaxLength = 18;  // 18 for commands, 3 for numbers
    int16_t digitsOnly = 0;      // the next EditLine accepts number characters only
    std::string lastEntry;       // the previous EditLine result, recalled by F1 to F3

    int16_t setPointBefore = 0;  // the setting as it was when the question was first asked

    std::string commandText;      // the command line being carried out, upper case, trimmed
    int16_t shieldRebuild = 0;    // the shield went on: command mode ends with a rebuild
    int16_t demoMode = 0;         // set by DEMO, never cleared
    int16_t alarmStepPending = 0;  // the pretest's next test step plays the alarm test

    float selectedComponent = 0;  // k of the component last chosen on the damage control screen
    float repairBill = 0;         // dollars charged by the repair phase of the running outage
};

}  // namespace op
