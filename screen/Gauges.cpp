/*
 * Paints twenty numeric cells from one table that holds their places, labels and suffixes. The
 * frame is drawn first, as coloured blanks with labels below, and the values are then written into
 * it as often as needed. A value passes from the plant record through SourceText as a number text
 * to ShowGaugeValue, which fits it into five characters. Table position ties the steps together,
 * as the same index picks both the cell and the quantity.
 */
#include "screen/Gauges.h"

#include <array>
#include <cmath>

#include "common/Arithmetic.h"
#include "common/NumberText.h"
#include "platform/Glyphs.h"
#include "screen/ColourScheme.h"

namespace screen {

using platform::Colour;

namespace {

constexpr char kPercent = '%';

struct Gauge {
    int16_t row;     // value row; the label is on the row below
    int16_t column;  // first column of the cell; the value starts one to the right
    const char* label;
    char suffix;
};

// The order is fixed by the cases of SourceText and by the 1-based numbers that RedrawGauge takes;
// moving an entry alone would put a value over the wrong label.
constexpr std::array<Gauge, 20> kGaugeTable{{
    {8, 6, "CORE TP", platform::glyph::kDegree},
    {8, 15, "XCHG TP", platform::glyph::kDegree},
    {8, 24, "CDSR TP", platform::glyph::kDegree},
    {8, 33, "TOWR TP", platform::glyph::kDegree},
    {8, 42, " MWATT ", 0},
    {12, 6, "ROD OUT", kPercent},
    {12, 15, "PCP OUT", kPercent},
    {12, 24, "SCP OUT", kPercent},
    {12, 33, "ACP OUT", kPercent},
    {12, 42, "RM FUEL", kPercent},
    {16, 6, "PCS LVL", kPercent},
    {16, 15, "SCS LVL", kPercent},
    {16, 24, "RCS LVL", kPercent},
    {16, 33, "  DAY  ", 0},
    {16, 42, " HOURS ", 0},
    {20, 6, " % OUT ", kPercent},
    {20, 15, " % DMD ", kPercent},
    {20, 24, "mRAD/Hr", 0},
    {20, 33, "% DAMGE", kPercent},
    {20, 42, " SCORE ", 0},
}};

std::string Real(float v) { return common::NumberText(v); }
std::string Whole(int16_t v) { return common::NumberText(v); }
std::string IntOf(float v) { return common::NumberText(static_cast<float>(std::floor(v))); }

// The number text of gauge `index` (0-based, table order).
std::string SourceText(const plant::PlantState& p, int index) {
    switch (index) {
        case 0: return Real(p.coreTemp);
        case 1: return Real(p.exchangerTemp);
        case 2: return Real(p.condenserTemp);
        case 3: return Real(p.towerTemp);
        case 4: return IntOf(p.mwOutput);
        case 5: return Whole(p.rodPosition);
        case 6: return Whole(p.pcpRate);
        case 7: return Whole(p.scpRate);
        case 8: return Whole(p.acpRate);
        case 9: return IntOf(p.fuelLevel);
        case 10: return Whole(p.pcsLevelPct);
        case 11: return Whole(p.scsLevelPct);
        case 12: return Whole(p.rcsLevelPct);
        case 13: return Whole(p.day);
        case 14: return Whole(p.hour);
        case 15: return Real(p.outputPct);
        // While the clock is not running this gauge reads 0, whatever targetOutput holds.
        case 16: return Real(p.clockRunning ? p.targetOutput : 0.0f);
        case 17: return Real(p.radiationLevel);
        case 18: return Whole(p.totalDamage);
        default: return Real(p.score);
    }
}

Colour ValueBackground(const Simulator& sim) { return PaletteOf(sim.display).gaugePaper; }

void ShowGauge(Simulator& sim, int index) {
    const Gauge& g = kGaugeTable[static_cast<size_t>(index)];
    ShowGaugeValue(sim, g.row, static_cast<int16_t>(g.column + 1), SourceText(sim.plant, index), g.suffix);
}

}  // namespace

void DrawGaugeFrame(Simulator& sim) {
    platform::TextScreen& s = sim.Grid();
    s.SetColour(Colour::Black, ValueBackground(sim));
    for (const Gauge& g : kGaugeTable) {
        s.Locate(g.row, g.column);
        // Seven blanks cover the cell; in the first cell these are columns 6 to 12, and the value
        // later takes 7 to 11, leaving a column of paper on each side.
        s.Print("       ");
    }
    s.SetColour(Colour::Grey, Colour::Black);
    for (const Gauge& g : kGaugeTable) {
        s.Locate(g.row + 1, g.column);
        s.Print(g.label);
    }
}

void DrawGaugeValues(Simulator& sim) {
    for (int i = 0; i < static_cast<int>(kGaugeTable.size()); ++i) ShowGauge(sim, i);
}

void RedrawGauge(Simulator& sim, int number) {
    if (sim.display.viewSelect != View::Gauges) return;
    // Numbers outside the table are ignored; without this check number - 1 would index past its
    // ends.
    if (number < 1 || number > static_cast<int>(kGaugeTable.size())) return;
    ShowGauge(sim, number - 1);
}

std::string ShowGaugeValue(Simulator& sim, int16_t row, int16_t column, std::string_view sourceText, char suffix) {
    // A number text of more than six characters loses its fraction.
    float v = static_cast<float>(common::Val(sourceText));
    if (sourceText.size() > 6) v = std::trunc(v);

    std::string t;
    if (suffix != 0) {
        t = common::TrimLeft(common::TrimRight(common::NumberText(v) + suffix));
    } else if (v > 99999) {
        // Integer division drops the remainder, so 123456 becomes 123K.
        int32_t thousands = common::Store<int32_t>(v) / 1000;
        t = std::to_string(thousands) + "K";
    } else {
        t = common::Unsigned(common::NumberText(v));
    }

    // Centred in six columns, then forced into five.
    double lead = std::floor((6.0 - static_cast<double>(t.size())) / 2.0 + 0.499);
    // A three-character text such as 55% gets one blank in front, from floor(1.5 + 0.499), and one
    // behind. Six characters or more get none and lose everything after the fifth.
    if (lead > 0) t.insert(0, static_cast<size_t>(lead), ' ');
    if (t.size() < 5) t.append(5 - t.size(), ' ');
    if (t.size() > 5) t.resize(5);

    platform::TextScreen& s = sim.Grid();
    s.SetColour(Colour::White, ValueBackground(sim));
    s.Locate(row, column);
    s.Print(t);
    // Later text must not inherit the gauge's white ink and its paper.
    s.SetColour(sim.display.textColour, Colour::Black);
    return t;
}

}  // namespace screen
