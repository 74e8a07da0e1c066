/*
 * Draws the damage, performance and financial reports in the view panel from the plant record.
 * DrawSelectedReport picks the report by viewSelect; each one draws its title, sets the label
 * colour and then writes its rows through small helpers that place a label, format a value and
 * keep it inside its field. The helpers share the grid's cursor and current colours, so a label
 * appears wherever the step before it left the cursor, and a helper that changes the background
 * has to put it back. Labels are padded with blanks so that the values below each other line up.
 */
#include "screen/Reports.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/Arithmetic.h"
#include "common/NumberText.h"
#include "screen/StatusLine.h"
#include "screen/ViewPanel.h"

namespace screen {

using platform::Colour;

namespace {

using common::Figure;
using common::Literal;
using common::Piece;

// Every report line ends left of the view panel's frame at column 50; a value owns the
// columns from its start to there, or to the next label on its row.
constexpr int kLineEnd = 49;

bool Mono(const Simulator& sim) { return sim.display.monoDisplay; }

// Sets the background to black as well, which is what ends the coloured band of a power line.
void LabelColour(Simulator& sim) { sim.Grid().SetColour(sim.display.textColour, Colour::Black); }

void Label(Simulator& sim, std::string_view label) { sim.Grid().Print(label); }

// A labelled whole-number value: INT(value) + suffix cut to `width`, in bright white.
void FieldLine(Simulator& sim, int row, int column, std::string_view label, float value, float width,
               std::string_view suffix = "", int lastColumn = kLineEnd) {
    // PlaceField comes before the label because it also puts the cursor at (row, column); the cut
    // value it returns is printed only after the label.
    std::string field = common::PlaceField(sim.Grid(), row, column, width, common::NumberText(value), suffix);
    Label(sim, label);
    common::PrintFieldValue(sim.Grid(), field, sim.display.textColour, lastColumn);
}

// A labelled text in bright white, blanked to the end of its field; its figures take their
// oversized form when the text is too wide for the field.
void TextLine(Simulator& sim, int row, int column, std::string_view label, std::vector<Piece> text,
              int lastColumn = kLineEnd) {
    sim.Grid().Locate(row, column);
    Label(sim, label);
    common::PrintFittedValue(sim.Grid(), std::move(text), sim.display.textColour, lastColumn);
}

// A leak in gallons a minute: "25 (Gal/Min)" while leaking; "0" and blanks that wipe an
// earlier unit text otherwise.
void LeakLine(Simulator& sim, int row, std::string_view label, float leak) {
    std::string number = common::NumberText(static_cast<float>(common::Int(leak)));
    // The test is on the leak before it is cut to a whole number, so a leak of 0.4 shows "0" with
    // its unit. The label ends at column 34, so 14 characters fill columns 35 to 48, just inside
    // kLineEnd.
    std::string text = leak > 0 ? number + " (Gal/Min)" : number + std::string(12, ' ');
    std::string field = common::RightAlign(text, 14);
    sim.Grid().Locate(row, 9);
    Label(sim, label);
    common::PrintFieldValue(sim.Grid(), field, sim.display.textColour, kLineEnd);
}

int16_t IntDays(float days) { return common::StoreWhole<int16_t>(common::Int(days)); }

// Shared by the performance and financial reports, so both show the score rounded and grouped in
// the same way.
std::string ScoreText(const Simulator& sim) {
    return common::FormatThousands(common::Store<int32_t>(static_cast<double>(sim.plant.score)));
}

// Whole days simulated and today's day against the run length.
std::vector<Piece> DaysSimulatedText(const plant::PlantState& p) {
    // On day 1 no day is complete yet. From day 2 the count is of finished days but the percentage
    // is of the current day: day 53 of 100 gives "52 (53%)".
    if (p.day < 2) return {Literal("0 (0%) ")};
    // Exact like the other day percentages (a run length of 0 gives 0): in single precision
    // day 53 of 100 would read 52 %.
    return {Figure(common::NumberText(static_cast<int16_t>(p.day - 1))), Literal(" ("),
            Figure(common::Unsigned(common::NumberText(common::WholePercent(p.day, p.runLength)))), Literal("%)")};
}

// The whole-day figure goes to RatioPieces with the current day, and the number of outages follows
// in brackets.
std::vector<Piece> DaysDownText(const plant::PlantState& p, int16_t days, int16_t count) {
    std::vector<Piece> text = common::RatioPieces(p.day, days, days);
    text.insert(text.end(), {Literal(" ("), Figure(common::Unsigned(common::NumberText(count))), Literal(")")});
    return text;
}

// The fixed column 5 keeps the cost and power rows aligned with each other.
void MoneyLine(Simulator& sim, int row, std::string_view label, std::string amountText) {
    common::PrintMoneyLine(sim.Grid(), row, 5, label, amountText);
}

// A cost item: red label on a colour display, the plain label colour on monochrome.
void CostLine(Simulator& sim, int row, std::string_view label, float amount) {
    // Set again for each row, so a cost line does not depend on the colours the row before it
    // left.
    LossColour(sim);
    MoneyLine(sim, row, label, common::NumberText(amount));
}

// Cost and value of power: white on a coloured band, grey on monochrome.
void PowerLine(Simulator& sim, int row, std::string_view label, Colour band, std::string amountText) {
    if (Mono(sim))
        sim.Grid().SetForeground(Colour::Grey);
    else
        sim.Grid().SetColour(Colour::White, band);
    MoneyLine(sim, row, label, std::move(amountText));
    // Without this the red or green band would stay the background for whatever is printed next.
    LabelColour(sim);
}

void ProfitLine(Simulator& sim, int row, int32_t amount, int blanks, std::string_view profitLabel,
                std::string_view lossLabel) {
    // Zero counts as a profit. Blanks and label together are 30 characters in both uses (15 + 15
    // and 18 + 12), and the loss labels are padded to the length of the profit ones, so the amount
    // starts at column 32 either way.
    if (amount >= 0)
        ProfitColour(sim);
    else
        LossColour(sim);
    sim.Grid().Locate(row, 2);
    sim.Grid().Print(std::string(static_cast<size_t>(blanks), ' '));
    sim.Grid().Print(amount >= 0 ? profitLabel : lossLabel);
    sim.Grid().SetForeground(Colour::White);
    common::PrintInField(sim.Grid(), "$ " + common::FormatThousands(amount), kLineEnd);
    sim.Grid().PrintLine("");
}

}  // namespace

// On monochrome this and LossColour set the same foreground, so there the wording of the label
// alone tells a profit from a loss.
void ProfitColour(Simulator& sim) {
    if (Mono(sim))
        sim.Grid().SetForeground(sim.display.textColour);
    else
        sim.Grid().SetColour(Colour::Green, Colour::Black);
}

void LossColour(Simulator& sim) {
    if (Mono(sim))
        sim.Grid().SetForeground(sim.display.textColour);
    else
        sim.Grid().SetColour(Colour::Red, Colour::Black);
}

void DrawDamageReport(Simulator& sim) {
    plant::PlantState& p = sim.plant;
    DrawViewTitle(sim, 18, " Damage Assessment ");
    LabelColour(sim);
    // Row 10 holds two fields: the first must stop at column 27, or blanking its remainder would
    // reach the second label at column 28.
    FieldLine(sim, 10, 4, "TOTAL DAMAGE: ", p.totalDamage, 5, "%", 27);
    FieldLine(sim, 10, 28, "Days to Repair: ", p.daysToRepair, 5);
    FieldLine(sim, 12, 9, "     Reactor Core Damage: ", p.coreDamage, 5, "%");
    FieldLine(sim, 13, 9, "              PCS Damage: ", p.pcsDamage, 5, "%");
    LeakLine(sim, 14, "             PCS Leakage: ", p.pcsLeak);
    FieldLine(sim, 15, 9, "   Heat Exchanger Damage: ", p.exchangerDamage, 5, "%");
    FieldLine(sim, 16, 9, "              SCS Damage: ", p.scsDamage, 5, "%");
    LeakLine(sim, 17, "             SCS Leakage: ", p.scsLeak);
    FieldLine(sim, 18, 9, "   Condenser Coil Damage: ", p.condenserDamage, 5, "%");
    FieldLine(sim, 19, 9, "              RCP Damage: ", p.rcpDamage, 5, "%");
    FieldLine(sim, 20, 9, "              ACP Damage: ", p.acpDamage, 5, "%");
    FieldLine(sim, 21, 9, "Turbine/Generator Damage: ", p.turbineDamage, 5, "%");
}

void DrawPerformanceReport(Simulator& sim) {
    plant::PlantState& p = sim.plant;
    platform::TextScreen& s = sim.Grid();
    // The clock is brought up to date before elapsedTimeText is read on the next line. That field
    // ends at column 16, one short of the title's 17.
    UpdateElapsedClock(sim);
    TextLine(sim, 8, 3, "", {Literal(sim.display.elapsedTimeText)}, 16);
    DrawViewTitle(sim, 17, " Performance Records ");
    LabelColour(sim);

    // The label fills columns 3 to 19 and the value owns 20 to 31, leaving the hours label at
    // column 32 untouched.
    TextLine(sim, 10, 3, " Days Simulated: ", DaysSimulatedText(p), 31);
    s.Locate(10, 32);
    Label(sim, "  Hours: ");
    s.SetForeground(Colour::White);
    common::PrintInField(s, common::NumberText(p.hour), kLineEnd);
    s.SetForeground(sim.display.textColour);

    // Cut to whole days once, so that both uses in RatioPieces work from the same figure.
    int16_t atTarget = IntDays(p.daysAtTarget);
    TextLine(sim, 11, 3, "       Days At Target Output: ", common::RatioPieces(p.day, atTarget, atTarget));
    TextLine(sim, 12, 3, "   Days Down For Maintenance: ", DaysDownText(p, p.daysDownMaintenance, p.maintenanceCount));
    TextLine(sim, 13, 3, "     Days Down For Refueling: ", DaysDownText(p, p.daysDownRefuel, p.refuelCount));
    TextLine(sim, 14, 3, "  Days Simulated With Profit: ", {Figure(common::NumberText(p.profitDaysInt))});
    FieldLine(sim, 15, 3, " Days Since Last Maintenance: ", p.daysSinceMaintenance, 5);

    // Both counts are cut to five characters like any field; the best one is prepared
    // first, then the current one at the label's own position.
    std::string best = common::PlaceField(s, 16, 3, 5, common::NumberText(p.bestDaysAtTarget), "");
    std::string current = common::PlaceField(s, 16, 2, 5, common::NumberText(p.currentDaysAtTarget), "");
    // This label has 31 characters against 30 for its neighbours, so it starts at column 2 instead
    // of 3 and its value still begins at column 33. Swapping the two PlaceField calls above would
    // leave the cursor at column 3 and shift the row.
    Label(sim, "Current Days At Target Output: ");
    common::PrintFieldValue(s, common::TrimLeft(current) + " (" + common::TrimLeft(best) + ")", sim.display.textColour,
                            kLineEnd);

    TextLine(sim, 17, 3,
             "    Total Radiation Exposure: ", {Figure(common::NumberText(p.radiationExposure)), Literal(" RADS")});
    TextLine(sim, 18, 3,
             "       Total Power Generated: ", {Figure(common::FormatThousands(p.totalPower)), Literal(" MW")});
    TextLine(sim, 19, 3, "                       Score: ", {Figure(ScoreText(sim)), Literal(" Points")});
    FieldLine(sim, 20, 3, "             NRC Emergencies: ", p.nrcEmergencies, 9);
    FieldLine(sim, 21, 3, "                  NRC Events: ", p.nrcEvents, 9);
}

void DrawFinancialReport(Simulator& sim) {
    plant::PlantState& p = sim.plant;
    platform::TextScreen& s = sim.Grid();
    const Colour text = sim.display.textColour;
    DrawViewTitle(sim, 18, " Financial Records ");
    LabelColour(sim);

    // The pieces of this row follow one another from the cursor, so their columns move with the
    // number of digits; only the last piece is given the field's end. The days are finished ones,
    // day - 1, with the current hour beside them.
    s.Locate(10, 17);
    s.SetColour(Colour::White, Colour::Black);
    s.Print(common::NumberText(static_cast<int16_t>(p.day - 1)));
    s.SetForeground(text);
    s.Print(" Days  ");
    s.SetForeground(Colour::White);
    s.Print(common::NumberText(p.hour));
    s.SetForeground(text);
    common::PrintInField(s, " Hours", kLineEnd);

    CostLine(sim, 11, "     Lease/Materials Cost: ", p.leaseCost);
    CostLine(sim, 12, "            Overhead Cost: ", p.overheadCost);
    CostLine(sim, 13, "               Labor Cost: ", p.laborCost);
    CostLine(sim, 14, "              Repair Cost: ", p.repairCost);
    CostLine(sim, 15, "      Damage Control Cost: ", p.damageControlCost);
    PowerLine(sim, 16, "  Cost of Power Generated: ", Colour::Red, common::NumberText(p.powerCost));
    PowerLine(sim, 18, " Value of Power Generated: ", Colour::Green, common::NumberText(p.powerValue));

    ProfitLine(sim, 19, p.hourlyProfit, 15, "Hourly Profit: ", "  Hourly Loss: ");
    ProfitLine(sim, 20, p.netProfit, 18, "Net Profit: ", "  Net Loss: ");

    // ProfitLine leaves the foreground white, so the label colour has to be restored before the
    // score's label is printed.
    s.SetForeground(text);
    TextLine(sim, 21, 2, "     Current Score = ",
             {Figure(ScoreText(sim)), Literal(" Points  ("), Figure(common::TrimLeft(sim.display.bestScoreText)),
              Literal(")")});
}

void DrawSelectedReport(Simulator& sim) {
    switch (sim.display.viewSelect) {
        case View::DamageAssessment: DrawDamageReport(sim); break;
        case View::PerformanceReport: DrawPerformanceReport(sim); break;
        case View::FinancialReport: DrawFinancialReport(sim); break;
        // The gauges and the radiation detectors are not drawn from here; for them the call does
        // nothing.
        default: break;
    }
}

}  // namespace screen
