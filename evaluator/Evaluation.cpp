#include "evaluator/Evaluation.h"

#include <cctype>
#include <cmath>
#include <new>
#include <stdexcept>

#include "common/NumberText.h"
#include "common/TimeOfDay.h"
#include "evaluator/ErrorScreen.h"
#include "evaluator/AllTimeBests.h"
#include "evaluator/CriteriaScreen.h"
#include "evaluator/ExerciseGrade.h"
#include "evaluator/ReportCommand.h"
#include "evaluator/SessionStore.h"
#include "evaluator/Summary.h"
#include "evaluator/Verdict.h"

namespace evaluator {

using platform::Colour;

namespace {

void ChooseColours(platform::Platform& io, Evaluation& ev) {
    const bool colour = io.ColourDisplay();
    ev.textColour = colour ? Colour::LightCyan : Colour::Grey;
    ev.boxColour = colour ? Colour::LightRed : Colour::Grey;
}

// The flow after loading: the record screens, the verdict and summary, the exit choice.
[[noreturn]] void Evaluate(platform::Platform& io, Evaluation& ev, const std::vector<std::string>& simulatorOptions) {
    platform::TextScreen& screen = io.screen;
    LoadEvaluation(io, ev);
    screen.SetColour(Colour::Grey, Colour::Black);
    screen.Clear();
    screen.SetColour(ev.boxColour, Colour::Black);
    ev.highScoreText = common::FormatThousands(ev.best.bestScore);
    if (!ev.exercise) CheckAllTimeBests(io, ev);

    screen.Clear();
    screen.SetColour(Colour::White, Colour::Black);
    DrawVerdict(screen, ChooseVerdict(ev.run), ev.textColour);
    DrawSummary(screen, ev);
    if (!ev.sessionProblem.empty()) {
        // Below the screens' own rows, without hiding the verdict.
        screen.SetColour(Colour::Yellow, Colour::Black);
        screen.Locate(25, 1);
        screen.Print(ev.sessionProblem.substr(0, 79));
    }
    // The run report beside the simulator's log, while the verdict is on the screen and
    // before the prompt asks for a key. It is an extra: whether or not it can be written,
    // the screens and records stay as they are.
    io.Present();
    // An exercise with criteria was graded from the same log; the grade heads the report.
    const std::optional<ExerciseGrade>& grade = ev.grade;
    WriteEvaluationReport(ev, simulatorOptions, grade ? &*grade : nullptr);
    DrawExitPrompt(screen, ev.textColour);

    io.FlushKeyboard();
    // An exercise's grade has a screen of its own after the summary, which stays as it is:
    // the summary's Esc or R brings the grade, whose own Esc or R then leaves or restarts.
    bool gradeShown = !grade;
    for (;;) {
        std::optional<platform::Key> key = io.WaitKey(-1);
        if (!key || key->Extended()) continue;
        const int c = std::toupper(key->code);
        if (!gradeShown && (c == platform::kEsc || c == 'R')) {
            gradeShown = true;
            DrawCriteriaScreen(screen, *grade, ev.textColour, ev.boxColour, io.ColourDisplay());
            DrawExitPrompt(screen, ev.textColour);
            io.FlushKeyboard();
            continue;
        }
        if (c == platform::kEsc) {
            screen.SetColour(Colour::Grey, Colour::Black);
            screen.Clear();
            screen.cursorVisible = true;
            io.Exit(0);
        }
        if (c == 'R') {
            screen.Clear();
            io.ReplaceWith("TALVERN.001", WithoutWrittenLog(simulatorOptions));
        }
    }
}

}  // namespace

std::string ElapsedText(float e) { return common::ClockTextInFloat(e); }

bool IsExercise(const std::vector<std::string>& simulatorOptions) {
    for (const std::string& a : simulatorOptions) {
        if (a == "--resume" || a.starts_with("--resume=") || a == "--scenario" || a.starts_with("--scenario=") ||
            a.starts_with(common::kExerciseStartOption))
            return true;
    }
    return false;
}

std::vector<std::string> OptionsForTheSimulator(const std::vector<std::string>& handedOver) {
    std::vector<std::string> options;
    for (const std::string& a : handedOver) {
        if (!a.starts_with(common::kExerciseStartOption) && !a.starts_with(common::kExerciseTitleOption))
            options.push_back(a);
    }
    return options;
}

void LoadEvaluation(platform::Platform& io, Evaluation& ev) {
    io.screen.cursorVisible = false;
    CheckFile(common::ReadRunFile(ev.run), kAtReadRunFile);
    if (ev.exerciseStart) ev.run = common::ExercisePart(ev.run, *ev.exerciseStart);
    io.FileStep();
    ev.best = common::HighScores{};
    CheckFile(common::ReadHighScores(ev.best), kAtReadHighScores);
    io.FileStep();
    // Every record the run breaks is saved before the run file goes, and the run file goes
    // before the first record screen: ended at any moment, the program leaves either the run
    // file to be judged again or all its records saved. An exercise's are none.
    if (!ev.exercise) SaveAllTimeBests(io, ev);
    // So is the trainee's record; a record that cannot be stored keeps the run file, and
    // the next start judges and stores the session again under the same run id. An
    // exercise is graded once, from the options handed back to the simulator: the record
    // keeps the grade the screens show.
    ev.grade = GradeExercise(OptionsForTheSimulator(ev.simulatorOptions));
    if (ev.storeSession) {
        ev.sessionProblem = StoreSession(ev, ev.simulatorOptions, ev.grade ? &*ev.grade : nullptr);
        io.FileStep();
    }
    if (ev.sessionProblem.empty()) {
        CheckFile(common::DeleteRunFile(), kAtDeleteRunFile);
        if (ev.storeSession) ForgetPendingSession();
    }
    io.FileStep();
    ev.profitDaysText = common::NumberText(ev.run.profitDaysInt);
    ev.elapsedText = ElapsedText(ev.run.elapsedSeconds);
    ChooseColours(io, ev);
}

void RunEvaluation(platform::Platform& io, const std::vector<std::string>& simulatorOptions) {
    Evaluation ev;
    ev.storeSession = true;
    ev.simulatorOptions = simulatorOptions;
    ev.trainee = TraineeOf(simulatorOptions);
    ev.exercise = IsExercise(simulatorOptions);
    for (const std::string& a : simulatorOptions) {
        if (std::optional<common::RunRecord> start = common::ReadExerciseStart(a)) ev.exerciseStart = start;
        if (std::optional<std::string> title = common::ReadExerciseTitle(a)) ev.exerciseTitle = *title;
    }
    try {
        Evaluate(io, ev, OptionsForTheSimulator(simulatorOptions));
    } catch (const EvaluationError& e) {
        ShowErrorScreen(io, e.code, e.location);
    } catch (const std::bad_alloc&) {
        ShowErrorScreen(io, kOutOfMemory, 0);
    } catch (const std::logic_error&) {
        ShowErrorScreen(io, kInternalError, 0);
    }
}

}  // namespace evaluator
