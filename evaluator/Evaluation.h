#pragma once
// The evaluation program TALVERN.002: it judges the run the simulator left in the run file,
// celebrates and saves every broken all-time record, shows the verdict and the summary, and
// then either returns to the shell (Esc) or starts the simulator afresh (R).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/HighScores.h"
#include "common/RunFile.h"
#include "evaluator/ExerciseGrade.h"
#include "platform/Platform.h"

namespace evaluator {

// Where a failure happened, the location number the error screen prints.
inline constexpr int32_t kAtReadRunFile = 31;
inline constexpr int32_t kAtReadHighScores = 32;
inline constexpr int32_t kAtDeleteRunFile = 33;
inline constexpr int32_t kAtWriteScoreBest = 81;
inline constexpr int32_t kAtWriteOutputBest = 82;
inline constexpr int32_t kAtWriteProfitBest = 83;

// Everything the program knows: the run, the all-time bests and the texts and colours made
// from them. Nothing of it outlives the program except what the high-score file keeps.
struct Evaluation {
    common::RunRecord run;
    common::HighScores best;
    std::string elapsedText;     // hh:mm:ss of the run's wall-clock seconds
    std::string profitDaysText;  // profitDaysInt with its sign position
    std::string highScoreText;   // the best score from before this run, with thousands commas
    platform::Colour textColour = platform::Colour::LightCyan;
    platform::Colour boxColour = platform::Colour::LightRed;
    // Whether each record's screen was shown: the run broke that all-time record.
    bool scoreBestShown = false;
    bool outputBestShown = false;
    bool profitBestShown = false;
    // The run was an exercise (the simulator handed over with --resume or --scenario): its
    // plant began with another run's history, so it never enters the all-time records.
    bool exercise = false;
    // Its start point, when the simulator handed it over (common::ExerciseStartArgument):
    // the run is then judged on what happened since (common::ExercisePart).
    std::optional<common::RunRecord> exerciseStart;
    // Its name for the run report (common::ExerciseTitleArgument); the screens never show it.
    std::string exerciseTitle;
    // The judged session goes to the trainee records as part of the hand-over (the whole
    // program; tests of the screens alone leave it off), with the simulator's options.
    bool storeSession = false;
    std::vector<std::string> simulatorOptions;
    std::string trainee;  // who was at the desk, for the report's title
    // Why the session could not be stored ("" when it was): the run file then stays.
    std::string sessionProblem;
    // An exercise's grade, made once from the simulator's options (GradeExercise) where the
    // session is stored: the record keeps it, the report and the grade screen show it.
    std::optional<ExerciseGrade> grade;
};

// The simulator's options as R hands them back: without the evaluation's own arguments.
std::vector<std::string> OptionsForTheSimulator(const std::vector<std::string>& handedOver);

// Whether the simulator's options name an exercise's start file.
bool IsExercise(const std::vector<std::string>& simulatorOptions);

// "hh:mm:ss": each part at least two digits; hours of three or more digits in full.
std::string ElapsedText(float elapsedSeconds);

// Reads the run file and the high-score file, saves the records the run breaks, deletes the
// run file and makes the texts and colours (the flow up to the first screen). ev.best keeps
// the bests as read; the record screens take the new ones. ev.grade is the exercise's grade.
void LoadEvaluation(platform::Platform& io, Evaluation& ev);

// The whole program, called by its main. Never returns: it ends with Esc, replaces itself
// with TALVERN.001 on R, or ends on the error screen after any failure. The simulator
// passes its options when it hands over; R starts it again with them.
[[noreturn]] void RunEvaluation(platform::Platform& io, const std::vector<std::string>& simulatorOptions = {});

}  // namespace evaluator
