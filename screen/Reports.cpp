#include "screen/Reports.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "common/Arithmetic.h"
#include "common/NumberText.h"
#include "screen/Screen.h"

namespace screen {
namespace {

bool Mono(const Simulator& sim) { return sim.screen.monoDisplay != 0; }

void LabelColour(Simulator& sim) { sim.Screen().SetColour(sim.screen.textColour, 0); }

void Label(Simulator& sim, std::string_view label) { sim.Screen().Print(label); }

// A labelled whole-number value: INT(value) + suffix cut to `width`, in bright white.
void FieldLine(Simulator& sim, int row, int column, std::string_view label, float value, float width,
               std::string_view suffix = "") {
    std::string field = common::PlaceField(sim.Screen(), row, column, width, common::NumberText(value), suffix);
    Label(sim, label);
    common::PrintFieldValue(sim.Screen(), field, sim.screen.textColour);
}

// A labelled text in bright white followed by two blanks.
void TextLine(Simulator& sim, int row, int column, std::string_view label, std::string_view text) {
    sim.Screen().Locate(row, column);
    Label(sim, label);
    common::PrintFieldValue(sim.Screen(), text, sim.screen.textColour);
}

// A leak in gallons a minute: "25 (Gal/Min)" while leaking; "0" and blanks that wipe an
// earlier unit text otherwise.
void LeakLine(Simulator& sim, int row, std::string_view label, float leak) {
    std::string number = common::NumberText(static_cast<float>(common::Int(leak)));
    std::string text = leak > 0 ? number + " (Gal/Min)" : number + std::string(12, ' ');
    std::string field = text.size() >= 14 ? text.substr(0, 14) : std::string(14 - text.size(), ' ') + text;
    sim.Screen().Locate(row, 9);
    Label(sim, label);
    common::PrintFieldValue(sim.Screen(), field, sim.screen.textColour);
}

int16_t IntDays(float days) { return common::Store<int16_t>(common::Int(days)); }

std::string ScoreText(const Simulator& sim) {
    return common::FormatThousands(common::Store<int32_t>(static_cast<double>(sim.plant.score)));
}

// Whole days simulated and today's day against the run length.
std::string DaysSimulatedText(const plant::PlantState& p) {
    if (p.day < 2) return "0 (0%) ";
    // Exact like the other day percentages (a run length of 0 gives 0): in single precision
    // day 53 of 100 would read 52 %.
    return common::NumberText(static_cast<int16_t>(p.day - 1)) + " (" +
           common::Unsigned(common::NumberText(common::WholePercent(p.day, p.runLength))) + "%)";
}

std::string DaysDownText(const plant::PlantState& p, int16_t days, int16_t count) {
    return common::RatioText(p.day, days, days) + " (" + common::Unsigned(common::NumberText(count)) + ")";
}

void MoneyLine(Simulator& sim, int row, std::string_view label, std::string amountText) {
    common::PrintMoneyLine(sim.Screen(), row, 5, label, amountText);
}

// A cost item: red label on a colour display, the plain label colour on monochrome.
void CostLine(Simulator& sim, int row, std::string_view label, float amount) {
    LossColour(sim);
    MoneyLine(sim, row, label, common::NumberText(amount));
}

// Cost and value of power: white on a coloured band, grey on monochrome.
void PowerLine(Simulator& sim, int row, std::string_view label, int band, std::string amountText) {
    if (Mono(sim))
        sim.Screen().SetForeground(7);
    else
        sim.Screen().SetColour(15, band);
    MoneyLine(sim, row, label, std::move(amountText));
    LabelColour(sim);
}

void ProfitLine(Simulator& sim, int row, int32_t amount, int blanks, std::string_view profitLabel,
                std::string_view lossLabel) {
    if (amount >= 0)
        ProfitColour(sim);
    else
        LossColour(sim);
    sim.Screen().Locate(row, 2);
    sim.Screen().Print(std::string(static_cast<size_t>(blanks), ' '));
    sim.Screen().Print(amount >= 0 ? profitLabel : lossLabel);
    sim.Screen().SetForeground(15);
    sim.Screen().PrintLine("$ " + common::FormatThousands(amount) + "   ");
}

}  // namespace

void ProfitColour(Simulator& sim) {
    if (Mono(sim))
        sim.Screen().SetForeground(sim.screen.textColour);
    else
        sim.Screen().SetColour(2, 0);
}

void LossColour(Simulator& sim) {
    if (Mono(sim))
        sim.Screen().SetForeground(sim.screen.textColour);
    else
        sim.Screen().SetColour(4, 0);
}

void DrawDamageReport(Simulator& sim) {
    plant::PlantState& p = sim.plant;
    p.cyclePhase = 4;
    DrawViewTitle(sim, 18, " Damage Assessment ");
    LabelColour(sim);
    FieldLine(sim, 10, 4, "TOTAL DAMAGE: ", p.totalDamage, 5, "%");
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
    platform::TextScreen& s = sim.Screen();
    p.cyclePhase = 5;
    UpdateElapsedClock(sim);
    TextLine(sim, 8, 3, "", sim.screen.elapsedTimeText);
    DrawViewTitle(sim, 17, " Performance Records ");
    LabelColour(sim);

    TextLine(sim, 10, 3, " Days Simulated: ", DaysSimulatedText(p));
    s.Locate(10, 32);
    Label(sim, "  Hours: ");
    s.SetForeground(15);
    s.Print(common::NumberText(p.hour) + "  ");
    s.SetForeground(sim.screen.textColour);

    int16_t atTarget = IntDays(p.daysAtTarget);
    TextLine(sim, 11, 3, "       Days At Target Output: ", common::RatioText(p.day, atTarget, atTarget));
    TextLine(sim, 12, 3, "   Days Down For Maintenance: ",
             DaysDownText(p, p.daysDownMaintenance, p.maintenanceCount));
    TextLine(sim, 13, 3, "     Days Down For Refueling: ", DaysDownText(p, p.daysDownRefuel, p.refuelCount));
    TextLine(sim, 14, 3, "  Days Simulated With Profit: ", p.profitDaysText);
    FieldLine(sim, 15, 3, " Days Since Last Maintenance: ", p.daysSinceMaintenance, 5);

    // Both counts are cut to five characters like any field; the best one is prepared
    // first, then the current one at the label's own position.
    std::string best = common::PlaceField(s, 16, 3, 5, common::NumberText(p.bestDaysAtTarget), "");
    std::string current = common::PlaceField(s, 16, 2, 5, common::NumberText(p.currentDaysAtTarget), "");
    Label(sim, "Current Days At Target Output: ");
    s.SetColour(15, 0);
    s.PrintLine(common::TrimLeft(current) + " (" + common::TrimLeft(best) + ")  ");
    s.SetForeground(sim.screen.textColour);

    TextLine(sim, 17, 3, "    Total Radiation Exposure: ", common::NumberText(p.radiationExposure) + " RADS ");
    TextLine(sim, 18, 3, "       Total Power Generated: ", common::FormatThousands(p.totalPower) + " MW");
    s.Locate(19, 3);
    Label(sim, "                       Score: ");
    s.SetForeground(15);
    s.PrintLine(ScoreText(sim) + " Points   ");
    s.SetForeground(sim.screen.textColour);
    FieldLine(sim, 20, 3, "             NRC Emergencies: ", p.nrcEmergencies, 9);
    FieldLine(sim, 21, 3, "                  NRC Events: ", p.nrcEvents, 9);
}

void DrawFinancialReport(Simulator& sim) {
    plant::PlantState& p = sim.plant;
    platform::TextScreen& s = sim.Screen();
    const int text = sim.screen.textColour;
    p.cyclePhase = 6;
    DrawViewTitle(sim, 18, " Financial Records ");
    LabelColour(sim);

    s.Locate(10, 17);
    s.SetColour(15, 0);
    s.Print(common::NumberText(static_cast<int16_t>(p.day - 1)));
    s.SetForeground(text);
    s.Print(" Days  ");
    s.SetForeground(15);
    s.Print(common::NumberText(p.hour));
    s.SetForeground(text);
    s.Print(" Hours    ");

    CostLine(sim, 11, "     Lease/Materials Cost: ", p.leaseCost);
    CostLine(sim, 12, "            Overhead Cost: ", p.overheadCost);
    CostLine(sim, 13, "               Labor Cost: ", p.laborCost);
    CostLine(sim, 14, "              Repair Cost: ", p.repairCost);
    CostLine(sim, 15, "      Damage Control Cost: ", p.damageControlCost);
    PowerLine(sim, 16, "  Cost of Power Generated: ", 4, common::NumberText(p.powerCost));
    PowerLine(sim, 18, " Value of Power Generated: ", 2, common::NumberText(p.powerValue));

    ProfitLine(sim, 19, p.hourlyProfit, 15, "Hourly Profit: ", "  Hourly Loss: ");
    ProfitLine(sim, 20, p.netProfit, 18, "Net Profit: ", "  Net Loss: ");

    s.SetForeground(text);
    s.Locate(21, 2);
    Label(sim, "     Current Score = ");
    s.SetForeground(15);
    s.PrintLine(ScoreText(sim) + " Points  (" + common::TrimLeft(sim.screen.bestScoreText) + ")  ");
    s.SetForeground(text);
}

void DrawSelectedReport(Simulator& sim) {
    switch (sim.plant.viewSelect) {
        case 2: DrawDamageReport(sim); break;
        case 3: DrawPerformanceReport(sim); break;
        case 4: DrawFinancialReport(sim); break;
        default: break;
    }
}

}  // namespace screen
