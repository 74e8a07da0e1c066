/*
 * Draws the closing report of a run: its results on rows 9 to 22, then the key prompt on row 24.
 * DrawSummary turns the figures of an Evaluation into text or lists of pieces and hands each row
 * to one of three helpers, which print the label in the text colour and the value after it. The
 * rows share the screen's cursor and colours, so a helper sets what it needs before it prints.
 * Labels are padded on the left so that their colons line up.
 */
#include "evaluator/Summary.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/Arithmetic.h"
#include "common/NumberText.h"

namespace evaluator {

using platform::Colour;

namespace {

using common::Figure;
using common::Literal;
using common::Piece;

// Labels of these rows are padded so that the colon is their 29th character: 14 + 28 = column 42.
// A new label needs the same padding.
constexpr int kFieldColumn = 14;  // rows 9 to 18
// Here the colon is the label's 26th character, 17 + 25 = column 42, right under the colons of
// rows 9 to 18.
constexpr int kMoneyColumn = 17;  // rows 19 to 22
// Every row's value owns the rest of its row and stops at the screen's edge; a figure too
// large for it takes its oversized form.
constexpr int kRowEnd = platform::kColumns;

void FieldRow(platform::TextScreen& screen, int row, std::string_view label, std::vector<Piece> value,
              platform::Colour textColour) {
    screen.Locate(row, kFieldColumn);
    screen.SetForeground(textColour);
    screen.Print(label);
    common::PrintFittedValue(screen, std::move(value), textColour, kRowEnd);
}

// A count in a 9-character report field, as the NRC rows show it.
void CountRow(platform::TextScreen& screen, int row, std::string_view label, int16_t count,
              platform::Colour textColour) {
    // There is no Locate in this helper: the row and column go to PlaceField, so it has to run
    // before the label is printed.
    std::string field = common::PlaceField(screen, row, kFieldColumn, 9, common::NumberText(count), "");
    screen.SetForeground(textColour);
    screen.Print(label);
    common::PrintFieldValue(screen, field, textColour, kRowEnd);
}

void MoneyRow(platform::TextScreen& screen, int row, std::string_view label, const std::vector<Piece>& value,
              platform::Colour textColour) {
    screen.Locate(row, kMoneyColumn);
    screen.SetForeground(textColour);
    screen.Print(label);
    screen.SetColour(Colour::White, Colour::Black);
    common::PrintFitted(screen, value, kRowEnd);
    // Back to the text colour, so that the white of the value does not carry over to what is
    // printed next.
    screen.SetForeground(textColour);
}

std::vector<Piece> Dollars(std::string amount) { return {Literal("$ "), Figure(std::move(amount))}; }

// The count becomes a Figure of its own between two literals, so the row is still fitted piece by
// piece after the ratio is extended.
std::vector<Piece> WithCount(std::vector<Piece> ratio, int16_t count) {
    ratio.insert(ratio.end(), {Literal(" ("), Figure(common::Unsigned(common::NumberText(count))), Literal(")")});
    return ratio;
}

}  // namespace

void DrawSummary(platform::TextScreen& screen, const Evaluation& ev) {
    const common::RunRecord& r = ev.run;
    const platform::Colour colour = ev.textColour;
    // Made a whole 16-bit number once, so that both arguments RatioPieces gets for row 11 are the
    // same value.
    const int16_t daysAtTarget = common::StoreWhole<int16_t>(common::Int(r.daysAtTarget));

    FieldRow(screen, 9, " Time Elapsed Since Starting: ", {Literal(ev.elapsedText)}, colour);
    FieldRow(screen, 10, "              Days Simulated:",
             {Figure(common::NumberText(r.day)), Literal(" ("),
              Figure(common::Unsigned(common::NumberText(common::WholePercent(r.day, r.runLength)))), Literal("%)")},
             colour);
    FieldRow(screen, 11, "          Days At Full Power: ", common::RatioPieces(r.day, daysAtTarget, daysAtTarget),
             colour);
    FieldRow(screen, 12, "  Days Down For Maintenanace: ",
             WithCount(common::RatioPieces(r.day, r.daysDownMaintenance, r.daysDownMaintenance), r.maintenanceCount),
             colour);
    FieldRow(screen, 13, "     Days Down For Refueling: ",
             WithCount(common::RatioPieces(r.day, r.daysDownRefuel, r.daysDownRefuel), r.refuelCount), colour);
    FieldRow(screen, 14, "Days Simulated With A Profit: ", {Figure(ev.profitDaysText)}, colour);
    FieldRow(screen, 15,
             "    Total Radiation Exposure: ", {Figure(common::NumberText(r.radiationExposure)), Literal(" RADS")},
             colour);
    FieldRow(screen, 16,
             "       Total Power Generated: ", {Figure(common::FormatThousands(r.totalPower)), Literal(" MW")}, colour);
    CountRow(screen, 17, "             NRC Emergencies: ", r.nrcEmergencies, colour);
    CountRow(screen, 18, "                  NRC Events: ", r.nrcEvents, colour);

    MoneyRow(screen, 19, "  Total Income From Power: ", Dollars(common::FormatThousandsReal(r.powerValue)), colour);
    MoneyRow(screen, 20, " Cost of Plant Operations: ", Dollars(common::FormatThousandsReal(r.powerCost)), colour);
    // The test is strictly greater, so a net of exactly 0 is labelled a loss. The two labels have
    // the same length, which keeps the amount in place.
    MoneyRow(screen, 21, r.netProfit > 0 ? "               Net Profit: " : "                 Net Loss: ",
             Dollars(common::FormatThousands(r.netProfit)), colour);
    MoneyRow(screen, 22, "              Final Score:",
             {Literal(" "), Figure(common::FormatThousandsReal(r.score)), Literal(" Points  (High = "),
              Figure(ev.highScoreText), Literal(")")},
             colour);
}

void DrawExitPrompt(platform::TextScreen& screen, platform::Colour textColour) {
    // The prompt is cut where its colour changes, so the two key names stand out in white.
    // Together the parts are 65 characters, which from column 7 fill columns 7 to 71.
    const struct {
        const char* text;
        bool bright;
    } parts[] = {
        {"Press <", false},
        {"ESC", true},
        {"> to Return to DOS , or Press <", false},
        {"R", true},
        {"> to Restart Simulation", false},
    };
    screen.Locate(24, 7);
    for (const auto& part : parts) {
        screen.SetColour(part.bright ? Colour::White : textColour, Colour::Black);
        screen.Print(part.text);
    }
    screen.SetForeground(textColour);
}

}  // namespace evaluator
