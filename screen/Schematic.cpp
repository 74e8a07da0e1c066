#include "screen/Schematic.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "common/Arithmetic.h"
#include "platform/Glyphs.h"
#include "screen/ColourScheme.h"

namespace screen {

using platform::Colour;

namespace {

using namespace platform::glyph;

std::string Run(char ch, int count) { return std::string(static_cast<size_t>(count), ch); }

void PutText(Simulator& sim, int row, int column, std::string_view text) {
    sim.Grid().Locate(row, column);
    sim.Grid().Print(text);
}

void PutChar(Simulator& sim, int row, int column, char ch) { PutText(sim, row, column, std::string_view(&ch, 1)); }

void PutColumns(Simulator& sim, int row, std::initializer_list<int> columns, char ch) {
    for (int column : columns) PutChar(sim, row, column, ch);
}

bool Mono(const Simulator& sim) { return sim.display.monoDisplay; }

// Spinner of a turbine or the tower pump by phase 1..4.
char SpinnerChar(int16_t phase) {
    switch (phase) {
        case 1: return kSingleHorizontal;
        case 2: return '\\';
        case 3: return kSingleVertical;
        default: return '/';
    }
}

// Rod rows show one of six patterns by how far the rods are withdrawn; row 7 covers
// positions above 49, row 8 the lower half.
std::string RodPattern(int level) {
    const char v = kSingleVertical;
    switch (level) {
        case 5: return std::string{' ', v, v, v, v, v, ' '};
        case 4: return std::string{' ', v, v, ' ', v, v, ' '};
        case 3: return std::string{' ', v, ' ', v, ' ', v, ' '};
        case 2: return std::string{' ', ' ', v, ' ', v, ' ', ' '};
        case 1: return std::string{' ', ' ', ' ', v, ' ', ' ', ' '};
        default: return std::string(7, ' ');
    }
}

// The pattern shown for a rod position: the highest level whose threshold it exceeds.
int RodLevel(int16_t position, const int (&thresholds)[5]) {
    for (int level = 5; level >= 1; --level)
        if (position > thresholds[level - 1]) return level;
    return 0;
}

void DrawRods(Simulator& sim) {
    sim.Grid().SetColour(Colour::White, Colour::Black);
    static constexpr int kUpperRow[5] = {49, 59, 69, 79, 89};
    static constexpr int kLowerRow[5] = {0, 9, 19, 29, 39};
    PutText(sim, 7, 55, RodPattern(RodLevel(sim.plant.rodPosition, kUpperRow)));
    PutText(sim, 8, 55, RodPattern(RodLevel(sim.plant.rodPosition, kLowerRow)));
}

// Four cells from bottomRow upwards: full above 45 x i, lower half strictly between 38 x i
// and 45 x i, blank otherwise; the wall beside each cell in bright white.
void DrawLevelBar(Simulator& sim, int bottomRow, int column, float level) {
    for (int i = 1; i <= 4; ++i) {
        sim.Grid().SetForeground(PaletteOf(sim.display).levelBar);
        char cell = ' ';
        if (level > 45.0f * static_cast<float>(i))
            cell = kFullBlock;
        else if (level > 38.0f * static_cast<float>(i) && level < 45.0f * static_cast<float>(i))
            cell = kLowerHalf;
        int row = bottomRow - (i - 1);
        PutChar(sim, row, column, cell);
        sim.Grid().SetForeground(Colour::White);
        PutChar(sim, row, column + 1, kSingleLeftTee);
    }
}

// An open valve blinks green; a closed one is grey.
void DrawReleaseValve(Simulator& sim, int row, int column, bool open, char openChar, char closedChar) {
    if (open) {
        sim.Grid().SetColour(platform::Blinking{Colour::Green}, Colour::Black);
        PutChar(sim, row, column, openChar);
    } else {
        sim.Grid().SetColour(Colour::Grey, Colour::Black);
        PutChar(sim, row, column, closedChar);
    }
}

// The "R" lamp, the line below it, the switch (closed a vertical line or open "/") and the foot.
void DrawReservePump(Simulator& sim, int topRow, int column, bool running) {
    if (running)
        sim.Grid().SetColour(Colour::White, Colour::Red);
    else
        sim.Grid().SetColour(Colour::Black, Colour::Grey);
    PutChar(sim, topRow, column, 'R');
    sim.Grid().SetColour(Colour::Grey, Colour::Black);
    PutChar(sim, topRow + 1, column, kSingleVertical);
    PutChar(sim, topRow + 2, column, running ? kSingleVertical : '/');
    PutText(sim, topRow + 3, column, std::string{kSingleBottomLeft, kSingleHorizontal});
}

// A part of the plant in its temperature's colour; on a monochrome display in `mono` on black.
void PartColour(Simulator& sim, float temperature, Colour mono) {
    TemperatureColour(sim, temperature);
    if (Mono(sim)) sim.Grid().SetColour(mono, Colour::Black);
}

// Colour of a damaged machine: grey, yellow, red; the plain grey on a monochrome display.
void DamageColour(Simulator& sim, bool yellow, bool red) {
    sim.Grid().SetColour(Colour::Grey, Colour::Black);
    if (Mono(sim)) return;
    if (yellow) sim.Grid().SetForeground(Colour::Yellow);
    if (red) sim.Grid().SetForeground(Colour::Red);
}

void DrawCore(Simulator& sim) {
    PutText(sim, 11, 56, Run(kFullBlock, 5));
    PutText(sim, 12, 56, Run(kFullBlock, 5));
}

void DrawPrimaryLoop(Simulator& sim) {
    PutText(sim, 8, 70, Run(kLowerHalf, 9));
    PutColumns(sim, 9, {70, 74, 78}, kFullBlock);
    for (int row : {10, 12}) PutColumns(sim, row, {54, 62, 70, 72, 74, 76, 78}, kFullBlock);
    for (int row : {11, 13}) PutColumns(sim, row, {54, 62}, kFullBlock);
    PutColumns(sim, 11, {72, 74, 76, 78}, kFullBlock);
    PutText(sim, 11, 64, Run(kLowerHalf, 6) + kFullBlock);
    PutText(sim, 13, 64, Run(kLowerHalf, 2));
    PutText(sim, 13, 68, Run(kLowerHalf, 2) + kFullBlock);
    PutColumns(sim, 13, {72, 76, 78}, kFullBlock);
    PutText(sim, 14, 54, Run(kFullBlock, 9));
    PutChar(sim, 14, 70, kFullBlock);
    PutText(sim, 14, 72, Run(kFullBlock, 5));
    PutChar(sim, 14, 78, kFullBlock);
}

void DrawHeatExchanger(Simulator& sim) {
    PutText(sim, 9, 71, Run(kFullBlock, 3));
    PutText(sim, 9, 75, Run(kFullBlock, 3));
    for (int row = 10; row <= 13; ++row) PutColumns(sim, row, {71, 73, 75, 77}, kFullBlock);
    PutText(sim, 13, 73, Run(kFullBlock, 3));
    for (int row = 14; row <= 16; ++row) PutChar(sim, row, 77, kFullBlock);
    PutChar(sim, 14, 71, kFullBlock);
    for (int row : {17, 18, 20, 22}) PutChar(sim, row, 77, kFullBlock);
    PutText(sim, 23, 75, Run(kUpperHalf, 3));
}

void DrawCondenserLoop(Simulator& sim) {
    PutText(sim, 17, 64, Run(kLowerHalf, 2));
    PutText(sim, 17, 68, Run(kLowerHalf, 3) + kFullBlock);
    for (int row : {18, 19, 20}) PutChar(sim, row, 64, kFullBlock);
    PutText(sim, 21, 58, Run(kLowerHalf, 6) + kFullBlock);
    PutChar(sim, 22, 58, kFullBlock);
    PutChar(sim, 15, 71, kFullBlock);
    PutChar(sim, 16, 71, kFullBlock);
}

void DrawCoolingTower(Simulator& sim) {
    const std::string top = kRightHalf + Run(kFullBlock, 5) + kLeftHalf;
    PutText(sim, 17, 51, top);
    PutText(sim, 18, 51, top);
    for (int row : {19, 20, 21}) PutText(sim, row, 52, Run(kFullBlock, 5));
}

void DrawCondenser(Simulator& sim) {
    PutText(sim, 22, 59, std::string(" ") + kDoubleTopLeft + Run(kDoubleDownTee, 11) + kDoubleTopRight + "  ");
    PutText(sim, 23, 58, Run(kMediumShade, 17));
    PutText(sim, 24, 58, std::string("  ") + kDoubleBottomLeft + Run(kDoubleUpTee, 11) + kDoubleBottomRight + "  ");
}

// One flow symbol step for a pump running at `rate`: arrows, "==", triple bars in turn;
// below 25 % the arrows stay, below 65 % the triple bars are left out. A stopped pump
// shows no flow: its two cells are blanked and its phase is kept for the restart.
void AnimateFlow(Simulator& sim, int row, char arrow, int16_t& phase, int16_t rate) {
    if (rate <= 0) {
        PutText(sim, row, 66, "  ");
        return;
    }
    phase = static_cast<int16_t>(phase + 1);
    if (phase > 3) phase = 1;
    if (phase == 1) {
        PutText(sim, row, 66, std::string(2, arrow));
        if (rate < 25) phase = 3;
    } else if (phase == 2) {
        PutText(sim, row, 66, "==");
        if (rate < 65) phase = 3;
    } else {
        PutText(sim, row, 66, std::string(2, kTripleBar));
    }
}

// Each turbine writes only its own row: "TRIP" while tripped, its spinner while it makes
// power with its bypass valve shut, a standing dot otherwise.
void AnimateTurbine(Simulator& sim, int row, bool valveOpen, int16_t& phase) {
    const plant::PlantState& p = sim.plant;
    if (p.turbineTrip) {
        sim.Grid().SetForeground(platform::Blinking{Colour::Red});
        PutText(sim, row, 69, "TRIP");
        sim.Grid().SetForeground(sim.display.textColour);
    } else if (p.mwOutput > 0 && !valveOpen) {
        phase = static_cast<int16_t>(phase + 1);
        if (phase > 4) phase = 1;
        PutChar(sim, row, 72, SpinnerChar(phase));
    } else {
        PutChar(sim, row, 72, kSmallDot);
    }
}

void AnimateTowerPump(Simulator& sim) {
    SchematicState& a = sim.schematic;
    a.towerPumpPhase = static_cast<int16_t>(a.towerPumpPhase + 1);
    if (a.towerPumpPhase > 4) a.towerPumpPhase = 1;
    for (int column : {54, 56}) {
        if (!sim.plant.towerPumpOn) {
            PutChar(sim, 22, column, kSmallDot);
            a.towerPumpPhase = 0;
        } else {
            PutChar(sim, 22, column, SpinnerChar(a.towerPumpPhase));
        }
    }
}

}  // namespace

void UpdateSchematicControls(Simulator& sim) {
    const plant::PlantState& p = sim.plant;
    DrawRods(sim);
    DrawLevelBar(sim, 10, 65, p.pcsLevel);
    DrawLevelBar(sim, 20, 59, p.scsLevel);
    DrawReleaseValve(sim, 12, 65, p.pprvOpen, kDoubleUpTee, kUpTeeDoubleV);
    DrawReservePump(sim, 7, 68, p.prcpOn);
    // The bypass line and its two valves stay in the colour the secondary release valve
    // left: they blink with it while it is open.
    DrawReleaseValve(sim, 15, 76, p.sprvOpen, kDoubleTopLeft, kTopLeftDoubleH);
    PutText(sim, 18, 78, std::string{kSingleHorizontal, kSingleHorizontal, kSingleTopRight});
    PutText(sim, 20, 78, std::string{kSingleHorizontal, kSingleHorizontal, kSingleLeftTee});
    PutText(sim, 22, 78, std::string{kSingleHorizontal, kSingleHorizontal, kSingleBottomRight});
    PutChar(sim, 19, 80, p.steamValve1Open ? kSingleVertical : '/');
    PutChar(sim, 21, 80, p.steamValve2Open ? kSingleVertical : '/');
    DrawReservePump(sim, 17, 62, p.srcpOn);
}

void DrawPlantPiping(Simulator& sim) {
    const plant::PlantState& p = sim.plant;
    platform::TextScreen& s = sim.Grid();

    DrawPrimaryLoop(sim);
    PartColour(sim, p.exchangerTemp, Colour::Grey);
    DrawHeatExchanger(sim);
    PartColour(sim, p.condenserTemp, Colour::White);
    DrawCondenserLoop(sim);
    PartColour(sim, p.towerTemp, Colour::White);
    DrawCoolingTower(sim);

    DamageColour(sim, p.pcsDamage > 7, p.pcsDamage >= 15);
    for (int row : {13, 14}) PutText(sim, row, 66, Run(kDarkShade, 2));
    DamageColour(sim, p.scsDamage >= 7, p.scsDamage >= 15);
    for (int row : {17, 18}) PutText(sim, row, 66, Run(kDarkShade, 2));
    DamageColour(sim, p.turbineDamage >= 7, p.turbineDamage >= 15);
    for (int row : {19, 21}) PutText(sim, row, 73, Run(kLightShade, 6));
    s.SetColour(Colour::Grey, Colour::Black);
    PutChar(sim, 22, 55, kDarkShade);
    PutText(sim, 23, 55, std::string{kDoubleBottomLeft, kDoubleHorizontal, kDoubleHorizontal});
    DamageColour(sim, p.condenserDamage >= 7, p.condenserDamage >= 15);
    DrawCondenser(sim);
}

void AnimateFlows(Simulator& sim) {
    plant::PlantState& p = sim.plant;
    SchematicState& a = sim.schematic;
    sim.Grid().SetColour(Colour::Grey, Colour::Black);
    AnimateFlow(sim, 15, kArrowLeft, a.pcpFlowPhase, p.pcpRate);
    AnimateFlow(sim, 19, kArrowRight, a.scpFlowPhase, p.scpRate);
    AnimateTurbine(sim, 19, p.steamValve1Open, a.turbine1Phase);
    AnimateTurbine(sim, 21, p.steamValve2Open, a.turbine2Phase);
    AnimateTowerPump(sim);
}

void UpdateSchematic(Simulator& sim) {
    const plant::PlantState& p = sim.plant;
    platform::TextScreen& s = sim.Grid();
    s.SetForeground(Colour::Grey);
    UpdateSchematicControls(sim);
    if (!sim.display.tempsUnchanged) {
        PartColour(sim, p.coreTemp, Colour::Grey);
        DrawCore(sim);
        // The loop is coloured by the mean of core and exchanger, scaled by how full the
        // loop is, and never colder than the exchanger.
        int32_t sum = common::Store<int32_t>(static_cast<double>(p.coreTemp) + static_cast<double>(p.exchangerTemp));
        float loop = static_cast<float>(sum / 2) * p.pcsLevel / 200.0f;
        if (loop < p.exchangerTemp) loop = p.exchangerTemp;
        sim.schematic.primaryLoopTemp = loop;
        PartColour(sim, loop, Colour::White);
        DrawPlantPiping(sim);
    }
    AnimateFlows(sim);
}

}  // namespace screen
