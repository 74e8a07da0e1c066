/*
 * Compares a run's score, output and profit with the stored bests, writes the beaten ones to disk
 * and congratulates on each in turn. SaveAllTimeBests and CheckAllTimeBests both take their answer
 * from FindBeatenBests, so they agree as long as ev.run and ev.best are the same for both.
 * SaveAllTimeBests therefore has to come first: CheckAllTimeBests moves the bests in ev.best up to
 * the run's as it goes.
 */
#include "evaluator/AllTimeBests.h"

#include "common/Arithmetic.h"
#include "common/Box.h"
#include "common/NumberText.h"
#include "evaluator/ErrorScreen.h"

namespace evaluator {

using platform::Colour;

namespace {

struct BestTexts {
    const char* lines[3];  // rows 10 to 12
    int oldColumn;         // row 14; the new value stands at column 42
    const char* oldLabel;
    const char* newLabel;
    const char* unit;
};

// The tables are static, so the returned reference stays valid after the call.
const BestTexts& TextsOf(AllTimeBest record) {
    static const BestTexts kScore{
        {"Your SCORE is the new all time HIGH SCORE for this simulation.",
         "The simulator will save this SCORE and compare all future", "simulator runs to this it."},
        11,
        "Old HIGH SCORE = ",
        "New HIGH SCORE = ",
        ""};
    static const BestTexts kOutput{
        {"Your OUTPUT is the new all time HIGH OUTPUT for this simulation.",
         "The simulator will save this OUTPUT and compare all future", "simulator runs to it."},
        8,
        "Old HIGH OUTPUT = ",
        "New HIGH OUTPUT = ",
        " MW"};
    static const BestTexts kProfit{
        {"Your PROFIT is the new all time HIGH PROFIT for this simulation.",
         "The simulator will save this PROFIT and compare all future", "simulator runs to it."},
        8,
        "Old HIGH PROFIT = $ ",
        "New HIGH PROFIT = $ ",
        ""};
    switch (record) {
        case AllTimeBest::Score: return kScore;
        case AllTimeBest::Output: return kOutput;
        case AllTimeBest::Profit: break;
    }
    // Profit leaves the switch to end here, which gives the function a return on every path.
    return kProfit;
}

// Prints one value on row 14, white between a label and a unit in the text colour. Each part
// follows the cursor, so lengths matter: the old profit's label fills columns 8 to 27, leaving 14
// columns for the value before the new one's label at 42.
void LabelledValue(platform::TextScreen& screen, int column, const char* label, const std::string& value,
                   const char* unit, platform::Colour textColour) {
    screen.Locate(14, column);
    screen.SetForeground(textColour);
    screen.Print(label);
    screen.SetForeground(Colour::White);
    screen.Print(value);
    screen.SetForeground(textColour);
    screen.Print(unit);
}

// Shows the screen, keeps the new best and waits for a key. The new bests are already on
// disk (SaveAllTimeBests), so an interruption while the screen waits loses nothing.
void Celebrate(platform::Platform& io, Evaluation& ev, AllTimeBest record, const std::string& oldValue,
               const std::string& newValue, bool& shown) {
    io.screen.SetColour(ev.boxColour, Colour::Black);
    DrawAllTimeBestScreen(io.screen, ev, record, oldValue, newValue);
    // Set before the wait, so an interruption there already finds the screen marked as shown.
    shown = true;
    io.screen.Locate(18, 22);
    io.screen.SetForeground(ev.textColour);
    io.screen.Print("Press any key for final evaluation...");
    // Without this, a key pressed earlier could dismiss the screen before it is read.
    io.FlushKeyboard();
    io.WaitKey(-1);
}

}  // namespace

void DrawAllTimeBestScreen(platform::TextScreen& screen, const Evaluation& ev, AllTimeBest record, const std::string& oldValue,
                      const std::string& newValue) {
    const BestTexts& texts = TextsOf(record);
    common::PrintBox(screen, {4, 5, 21, 74}, common::Frame::Single);
    common::PrintBox(screen, {6, 30, 8, 48}, common::Frame::Double);
    screen.Locate(7, 32);
    screen.SetForeground(Colour::White);
    screen.Print("CONGRATULATIONS");
    screen.SetForeground(ev.textColour);
    for (int i = 0; i < 3; ++i) {
        screen.Locate(10 + i, 9);
        screen.Print(texts.lines[i]);
    }
    LabelledValue(screen, texts.oldColumn, texts.oldLabel, oldValue, texts.unit, ev.textColour);
    LabelledValue(screen, 42, texts.newLabel, newValue, texts.unit, ev.textColour);
}

// A result must exceed the old best; an equal one breaks nothing. `after` starts as a copy, so
// bests that stand are written back unchanged.
BeatenBests FindBeatenBests(const common::RunRecord& r, const common::HighScores& best) {
    BeatenBests broken;
    // In double both sides are exact. In float a best of 16777219 would round to 16777220, and a
    // score of 16777220 would no longer beat it.
    broken.score = static_cast<double>(r.score) > static_cast<double>(best.bestScore);
    broken.output = r.totalPower > best.bestOutput;
    broken.profit = r.netProfit > best.bestProfit;
    broken.after = best;
    if (broken.score) broken.after.bestScore = common::Store<int32_t>(r.score);
    if (broken.output) broken.after.bestOutput = r.totalPower;
    if (broken.profit) broken.after.bestProfit = r.netProfit;
    return broken;
}

void SaveAllTimeBests(platform::Platform& io, const Evaluation& ev) {
    const BeatenBests broken = FindBeatenBests(ev.run, ev.best);
    if (!broken.score && !broken.output && !broken.profit) return;
    // One write carries all three bests, so a failure is reported at one location, that of the
    // first beaten in the order score, output, profit. With output and profit beaten it is
    // kAtWriteOutputBest.
    const int32_t location = broken.score    ? kAtWriteScoreBest
                             : broken.output ? kAtWriteOutputBest
                                             : kAtWriteProfitBest;
    CheckFile(common::WriteHighScores(broken.after, [&io] { io.FileStep(); }), location);
}

void CheckAllTimeBests(platform::Platform& io, Evaluation& ev) {
    const common::RunRecord& r = ev.run;
    // Compared once, before ev.best changes below.
    const BeatenBests broken = FindBeatenBests(r, ev.best);
    if (broken.score) {
        // The old best's text is made before the next line overwrites the number. The screen shows
        // the run's real score, while the stored best is its int32_t form.
        const std::string old = common::FormatThousands(ev.best.bestScore);
        ev.best.bestScore = broken.after.bestScore;
        Celebrate(io, ev, AllTimeBest::Score, old, common::FormatThousandsReal(r.score), ev.scoreBestShown);
    }
    if (broken.output) {
        const std::string old = common::FormatThousands(ev.best.bestOutput);
        ev.best.bestOutput = broken.after.bestOutput;
        Celebrate(io, ev, AllTimeBest::Output, old, common::FormatThousands(r.totalPower), ev.outputBestShown);
    }
    if (broken.profit) {
        const std::string old = common::FormatThousands(ev.best.bestProfit);
        ev.best.bestProfit = broken.after.bestProfit;
        Celebrate(io, ev, AllTimeBest::Profit, old, common::FormatThousands(r.netProfit), ev.profitBestShown);
    }
}

}  // namespace evaluator
