#pragma once
// The typed commands of command mode (F7), in the fixed order in which a line is tested
// against them. Each row names its word (and its one other spelling), how the line must
// match it, the condition under which the row is taken, what it does, the pause of its
// answer and how command mode goes on after it. The order matters where a word starts
// another ("DAMAGE" exactly before the prefix "DAMAGE CONTROL", "SHELL" before "SHIELD",
// "HELP" anywhere only after the fifteen rows above it). The instructor's words
// (BACKTRACK, FREEZE, SNAPSHOT) come last, so that they change no line another row takes;
// each has a row before it that refuses its line in exam mode.

#include <array>
#include <cstdint>
#include <string_view>

#include "screen/Simulator.h"

namespace op {

enum class Match {
    Exact,     // the line is the word (or its other spelling)
    Prefix,    // the line starts with the word; the rest is the argument
    Contains,  // the word occurs anywhere in the line
};

enum class Then {
    Prompt,           // the answer, then the prompt again
    Resume,           // the key action ends; the cycle goes on where it was interrupted
    Rebuild,          // the key action ends with the whole screen rebuilt
    Gone,             // the command never comes back (outage, end of run, restart, exit)
    PromptOrRebuild,  // the shield: a rebuild when it was switched on, else the prompt
};

struct CommandRow {
    const char* word;
    const char* otherWord = nullptr;  // the second spelling of an exact row
    Match match;
    bool (*condition)(const screen::Simulator&) = nullptr;  // nullptr: always taken
    void (*run)(screen::Simulator&, std::string_view word);  // given the row's word
    int16_t pause;  // messagePause the command starts with (it may change it itself)
    Then then;
};

extern const std::array<CommandRow, 50> CommandTable;

// Whether `line` matches the row's word in the row's form (the condition is not looked at).
bool Matches(const CommandRow& row, std::string_view line);

// The first row whose word matches keys.commandText and whose condition holds, or nullptr
// (the line is an invalid command).
const CommandRow* FindCommand(const screen::Simulator& sim);

}  // namespace op
