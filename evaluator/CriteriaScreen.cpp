/*
 * Draws the grade of an exercise as a full text screen: title, frame, a row for each criterion and
 * a total line, or the reason there is no grade. Printing uses the colour set last, so the drawing
 * alternates between setting a colour and placing a text, and reordering the calls changes the
 * colours.
 */
#include "evaluator/CriteriaScreen.h"

#include <cstdio>
#include <string>

#include "common/Box.h"
#include "platform/PrintableText.h"

namespace evaluator {

using platform::Colour;

namespace {

constexpr const char* kTitle = "Exercise Graded Against Its Criteria";

void PrintAt(platform::TextScreen& screen, int row, int column, const std::string& text) {
    screen.Locate(row, column);
    screen.Print(text);
}

// Without colour, only brightness can set results apart: a met criterion keeps the text colour and
// the others turn white. FailedExercise leaves the switch for the red at the end, which also
// covers a value outside the enumeration.
Colour OutcomeColour(grading::Outcome outcome, bool colour, Colour textColour) {
    if (!colour) return outcome == grading::Outcome::Met ? textColour : Colour::White;
    switch (outcome) {
        case grading::Outcome::Met: return Colour::LightGreen;
        case grading::Outcome::NotMet: return Colour::Yellow;
        case grading::Outcome::FailedExercise: break;
    }
    return Colour::LightRed;
}

// Two decimals make "100.00" fill exactly the six columns from the score column, 59, up to the
// hour column, 65.
std::string ScoreText(double score) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", score);
    return text;
}

}  // namespace

void DrawCriteriaScreen(platform::TextScreen& screen, const ExerciseGrade& g, Colour textColour, Colour boxColour,
                        bool colour) {
    screen.SetColour(Colour::Grey, Colour::Black);
    screen.Clear();
    screen.SetColour(Colour::White, Colour::Black);
    PrintAt(screen, 2, (platform::kColumns - static_cast<int>(std::string(kTitle).size())) / 2 + 1, kTitle);
    screen.SetColour(boxColour, Colour::Black);
    common::PrintBox(screen, {4, 2, 21, 79}, common::Frame::Double);
    screen.SetForeground(textColour);
    if (!g.grade) {
        // Why there is no grade, on as many rows as it takes.
        const std::string why = platform::PrintableText(g.ungraded, platform::AsciiLine(4 * 74));
        // The text is cut every 74 characters, whether or not a word ends there: 100 characters
        // give 74 on row 6 and 26 on row 7. Columns 4 to 77 stay inside the frame, and the row
        // limit keeps the text off its bottom edge.
        for (size_t at = 0, row = kCriteriaFirstRow; at < why.size() && row < 20; at += 74, ++row) {
            PrintAt(screen, static_cast<int>(row), kCriteriaTitleColumn, why.substr(at, 74));
        }
        return;
    }
    PrintAt(screen, 5, kCriteriaTitleColumn, "Criterion");
    PrintAt(screen, 5, kCriteriaResultColumn, "Result");
    PrintAt(screen, 5, kCriteriaScoreColumn, "Score");
    PrintAt(screen, 5, kCriteriaHourColumn, "Hour");
    const size_t count = g.criteria.criteria.size();
    // When there are too many criteria, the last row is given up for the count of the rest: 15 are
    // all shown, but of 16 only 14 are, followed by "... and 2 more criteria".
    const size_t shown = count <= kCriteriaRows ? count : kCriteriaRows - 1;
    for (size_t i = 0; i < shown; ++i) {
        const grading::Criterion& c = g.criteria.criteria[i];
        // Results are matched to criteria by position, so the grade must hold one for each
        // criterion, in the same order.
        const grading::CriterionResult& r = g.grade->results[i];
        const int row = kCriteriaFirstRow + static_cast<int>(i);
        screen.SetForeground(textColour);
        // Cut to 34 characters, a title ends at column 37 and leaves one blank before the result.
        PrintAt(screen, row, kCriteriaTitleColumn, c.title.substr(0, kCriteriaTitleWidth));
        screen.SetForeground(OutcomeColour(r.outcome, colour, textColour));
        PrintAt(screen, row, kCriteriaResultColumn, std::string(grading::OutcomeText(r.outcome)));
        screen.SetForeground(Colour::White);
        PrintAt(screen, row, kCriteriaScoreColumn, ScoreText(r.score));
        // The hour stays blank when the result has no moment.
        if (r.at) PrintAt(screen, row, kCriteriaHourColumn, grading::MomentText(*r.at));
    }
    if (shown < count) {
        screen.SetForeground(textColour);
        PrintAt(screen, kCriteriaFirstRow + kCriteriaRows - 1, kCriteriaTitleColumn,
                "... and " + std::to_string(count - shown) + " more criteria");
    }
    screen.SetForeground(textColour);
    // Only the first text of this line is placed; the others follow from the cursor, so their
    // order and their blanks make up the layout.
    PrintAt(screen, kCriteriaTotalRow, kCriteriaTitleColumn, "Total: ");
    screen.SetForeground(Colour::White);
    screen.Print(grading::TotalText(g.grade->total));
    screen.SetForeground(textColour);
    screen.Print(" of 100     Pass Mark: ");
    screen.SetForeground(Colour::White);
    screen.Print(grading::TotalText(g.criteria.passMark));
    screen.SetForeground(textColour);
    screen.Print("     ");
    screen.SetForeground(colour ? (g.grade->passed ? Colour::LightGreen : Colour::LightRed) : Colour::White);
    screen.Print(grading::VerdictText(*g.grade));
    screen.SetForeground(textColour);
}

}  // namespace evaluator
