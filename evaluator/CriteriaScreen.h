#pragma once
// The screen of an exercise's grade, after the verdict and the summary: each criterion with
// its result, score and hour in a frame, the total against the pass mark and PASSED or NOT
// PASSED, or why the exercise could not be graded.
//
//   row 2        the title
//   rows 4..21   the frame; row 5 the column names, rows 6..20 one criterion each (past 15,
//                the last row says how many more there are)
//   row 22       the total, the pass mark and the verdict
//   row 24       the exit prompt (drawn by the flow)

#include "evaluator/ExerciseGrade.h"
#include "platform/TextScreen.h"

namespace evaluator {

inline constexpr int kCriteriaFirstRow = 6;
inline constexpr int kCriteriaRows = 15;
inline constexpr int kCriteriaTitleColumn = 4;
inline constexpr int kCriteriaTitleWidth = 34;
inline constexpr int kCriteriaResultColumn = 39;
inline constexpr int kCriteriaScoreColumn = 59;
inline constexpr int kCriteriaHourColumn = 65;
inline constexpr int kCriteriaTotalRow = 22;

// Draws the whole screen (cleared first); `colour` tells a colour display from a monochrome one.
void DrawCriteriaScreen(platform::TextScreen& screen, const ExerciseGrade& g, platform::Colour textColour,
                        platform::Colour boxColour, bool colour);

}  // namespace evaluator
