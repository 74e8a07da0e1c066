/*
 * Compares the run with the three stored bests and celebrates each one it beats. CheckRecords
 * updates the best in memory and calls Celebrate, which draws the screen, writes the high-score
 * file and waits for a key before the next comparison starts. The shared state is ev.best: every
 * write saves all three values as they stand at that moment, so a run that beats score and output
 * writes the new score with the old output first.
 */
#include "evaluator/Records.h"

#include "common/Arithmetic.h"
#include "common/NumberText.h"
#include "evaluator/ErrorScreen.h"
#include "evaluator/TextBox.h"

namespace evaluator {
namespace {

// The old value must end before column 42. For output, the label starts at column 8 and takes 18
// characters, so a value such as 2,147,483,647 fills columns 26 to 38 and " MW" ends at 41, just
// short of the new label. A longer label or unit needs this sum done again.
struct RecordTexts {
    const char* lines[3];  // rows 10 to 12
    int oldColumn;         // row 14; the new value stands at column 42
    const char* oldLabel;
    const char* newLabel;
    const char* unit;
};

const RecordTexts& TextsOf(Record record) {
    static const RecordTexts kScore{
        {"Your SCORE is the new all time HIGH SCORE for this simulation.",
         "The simulator will save this SCORE and compare all future", "simulator runs to this it."},
        11,
        "Old HIGH SCORE = ",
        "New HIGH SCORE = ",
        ""};
    static const RecordTexts kOutput{
        {"Your OUTPUT is the new all time HIGH OUTPUT for this simulation.",
         "The simulator will save this OUTPUT and compare all future", "simulator runs to it."},
        8,
        "Old HIGH OUTPUT = ",
        "New HIGH OUTPUT = ",
        " MW"};
    static const RecordTexts kProfit{
        {"Your PROFIT is the new all time HIGH PROFIT for this simulation.",
         "The simulator will save this PROFIT and compare all future", "simulator runs to it."},
        8,
        "Old HIGH PROFIT = $ ",
        "New HIGH PROFIT = $ ",
        ""};
    // Profit leaves the switch and is returned below it, so that every path returns a value.
    // Without a default case, a compiler can warn when a new record is not handled.
    switch (record) {
        case Record::Score: return kScore;
        case Record::Output: return kOutput;
        case Record::Profit: break;
    }
    return kProfit;
}

// The value stands out in its own colour between label and unit. The text colour is set again even
// for an empty unit, so it is in force on return.
void LabelledValue(platform::TextScreen& screen, int column, const char* label, const std::string& value,
                   const char* unit, int textColour) {
    screen.Locate(14, column);
    screen.SetForeground(textColour);
    screen.Print(label);
    screen.SetForeground(15);
    screen.Print(value);
    screen.SetForeground(textColour);
    screen.Print(unit);
}

// Shows the screen, keeps the new best, saves all three bests and waits for a key.
void Celebrate(platform::Platform& io, Evaluation& ev, Record record, const std::string& oldValue,
               const std::string& newValue, int16_t& shown, int32_t location) {
    // The box colour must be set before drawing, as DrawRecordScreen prints its boxes before it
    // sets any colour.
    io.screen.SetColour(ev.boxColour, 0);
    DrawRecordScreen(io.screen, ev, record, oldValue, newValue);
    // A failed write throws, so the record is not marked as shown and the key prompt does not
    // appear.
    CheckFile(common::WriteHighScores(ev.best), location);
    shown = 1;
    io.screen.Locate(18, 22);
    io.screen.SetForeground(ev.textColour);
    io.screen.Print("Press any key for final evaluation...");
    // Keys pressed before the prompt are discarded; otherwise one of them could dismiss the screen
    // unread.
    io.FlushKeyboard();
    io.WaitKey(-1);
}

}  // namespace

void DrawRecordScreen(platform::TextScreen& screen, const Evaluation& ev, Record record, const std::string& oldValue,
                      const std::string& newValue) {
    const RecordTexts& texts = TextsOf(record);
    PrintBox(screen, 4, 21, 5, 70, "\xDA\xBF\xC0\xD9", '\xC4', '\xB3');
    PrintBox(screen, 6, 8, 30, 19, "\xC9\xBB\xC8\xBC", '\xCD', '\xBA');
    screen.Locate(7, 32);
    screen.SetForeground(15);
    screen.Print("CONGRATULATIONS");
    screen.SetForeground(ev.textColour);
    for (int i = 0; i < 3; ++i) {
        screen.Locate(10 + i, 9);
        screen.Print(texts.lines[i]);
    }
    LabelledValue(screen, texts.oldColumn, texts.oldLabel, oldValue, texts.unit, ev.textColour);
    LabelledValue(screen, 42, texts.newLabel, newValue, texts.unit, ev.textColour);
}

void CheckRecords(platform::Platform& io, Evaluation& ev) {
    const common::RunRecord& r = ev.run;
    // A double holds every 32-bit integer exactly, so the comparison loses nothing of the stored
    // best. An equal score is no record.
    if (static_cast<double>(r.score) > static_cast<double>(ev.best.bestScore)) {
        // The old best is turned into text before the next line overwrites it. The output and
        // profit checks keep the same order.
        const std::string old = common::FormatThousands(ev.best.bestScore);
        ev.best.bestScore = common::Store<int32_t>(r.score);
        Celebrate(io, ev, Record::Score, old, common::FormatThousandsReal(r.score), ev.scoreRecordShown,
                  kAtWriteScoreRecord);
    }
    if (r.totalPower > ev.best.bestOutput) {
        const std::string old = common::FormatThousands(ev.best.bestOutput);
        ev.best.bestOutput = r.totalPower;
        Celebrate(io, ev, Record::Output, old, common::FormatThousands(r.totalPower), ev.outputRecordShown,
                  kAtWriteOutputRecord);
    }
    if (r.netProfit > ev.best.bestProfit) {
        const std::string old = common::FormatThousands(ev.best.bestProfit);
        ev.best.bestProfit = r.netProfit;
        Celebrate(io, ev, Record::Profit, old, common::FormatThousands(r.netProfit), ev.profitRecordShown,
                  kAtWriteProfitRecord);
    }
}

}  // namespace evaluator
