#pragma once
// The verdict on a finished run: a fixed chain of eighteen rules over the run's results
// (one table in Verdict.cpp, each rule's condition beside its title and text), the first
// that holds decides the title and up to four lines of text.

#include <string>
#include <vector>

#include "common/RunFile.h"
#include "platform/TextScreen.h"

namespace evaluator {

struct Verdict {
    int rule = 0;  // 1..18, the rule of the chain that decided
    std::string title;
    int titleColumn = 0;             // on row 2
    std::vector<std::string> lines;  // rows 4 onwards
};

// The number of the first rule that holds.
int VerdictRule(const common::RunRecord& run);
Verdict ChooseVerdict(const common::RunRecord& run);

// The title at row 2 in bright white, the lines from row 4 at column 7 in textColour.
void DrawVerdict(platform::TextScreen& screen, const Verdict& verdict, platform::Colour textColour);

}  // namespace evaluator
