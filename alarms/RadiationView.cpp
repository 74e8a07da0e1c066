/*
 * Draws the readings of a constant detector table as horizontal bars above one shared scale.
 * DrawRadiationView prints the title, passes each table row to DrawDetectorBar, then adds the
 * scale in two colours and the danger label. Bars and scale are built separately and line up only
 * because their widths and starting columns agree, so a change to one needs the same change in the
 * other.
 */
#include "alarms/RadiationView.h"

#include <algorithm>
#include <string>

#include "platform/Glyphs.h"
#include "screen/ColourScheme.h"
#include "screen/ViewPanel.h"

namespace alarms {

using platform::Colour;

namespace {

constexpr int kScalePositions = 41;
constexpr int kFirstCaution = 21;
constexpr int kFirstDanger = 28;
constexpr char kParenBar = ')';
constexpr char kDotBar = platform::glyph::kSmallDot;

// The reading is a pointer to a member, so the table can be constant and still yield the current
// value of the plant it is applied to.
struct Detector {
    int16_t row;
    const char* label;
    int16_t plant::PlantState::*reading;
    char bar;
};

constexpr Detector kDetectors[] = {
    {10, "CORE", &plant::PlantState::detectorCore, kParenBar},
    {12, " PCS", &plant::PlantState::detectorPcs, kParenBar},
    {14, "XCHG", &plant::PlantState::detectorExchanger, kParenBar},
    {16, " SCS", &plant::PlantState::detectorScs, kParenBar},
    {18, " BIO", &plant::PlantState::detectorBio, kDotBar},
    {20, "SFSF", &plant::PlantState::spentFuelStore, kDotBar},
};

// The scale under the bars: a yellow part of 27 characters and a red part of 14 with tick
// marks every four positions.
std::string ScaleNormalAndCaution() {
    using namespace platform::glyph;
    // One corner, six groups of four and two dashes give 1 + 24 + 2 = 27 characters, which is
    // kFirstDanger - 1. The red part therefore begins exactly under the first danger position.
    std::string s(1, kSingleBottomLeft);
    for (int group = 0; group < 6; ++group)
        s += {kSingleHorizontal, kSingleHorizontal, kSingleHorizontal, kSingleUpTee};
    s += {kSingleHorizontal, kSingleHorizontal};
    return s;
}
std::string ScaleDanger() {
    using namespace platform::glyph;
    // The cross stands second in each group so that the ticks, at positions 5 to 25 in the yellow
    // part, carry on at 29, 33 and 37. The closing piece falls on 41.
    std::string s;
    for (int group = 0; group < 3; ++group)
        s += {kSingleHorizontal, kSingleCross, kSingleHorizontal, kSingleHorizontal};
    s += {kSingleHorizontal, kSingleLeftTee};
    return s;
}

}  // namespace

void DrawDetectorBar(screen::Simulator& sim, int16_t row, int16_t column, int16_t reading, std::string_view label,
                     char barCharacter) {
    platform::TextScreen& s = sim.Grid();
    const screen::Palette& palette = screen::PaletteOf(sim.display);
    // A reading above the scale fills all 41 positions and no more; zero or a negative reading
    // leaves them all blank.
    const int v = std::min<int>(reading, kScalePositions);
    s.Locate(row, column);
    s.SetForeground(Colour::White);
    s.Print(label);
    s.SetForeground(Colour::Grey);
    s.Print(":");
    for (int i = 1; i <= kScalePositions; ++i) {
        // The later test wins, so each position has its zone's colour whatever the reading. A
        // reading of 23 gives 20 bars in the text colour, 3 in the caution colour and 18 blanks.
        Colour colour = sim.display.textColour;
        if (i >= kFirstCaution) colour = palette.cautionBar;
        if (i >= kFirstDanger) colour = palette.dangerBar;
        s.SetForeground(colour);
        // The last position is blanked like the others, so a bar that falls from the top of
        // the scale leaves nothing behind.
        s.Print(v >= i ? std::string(1, barCharacter) : std::string(" "));
    }
}

void DrawRadiationView(screen::Simulator& sim) {
    platform::TextScreen& s = sim.Grid();
    const screen::Palette& palette = screen::PaletteOf(sim.display);

    screen::DrawViewTitle(sim, 17, " Radiation Detectors ");

    s.SetColour(sim.display.textColour, Colour::Black);
    for (const Detector& d : kDetectors) DrawDetectorBar(sim, d.row, 2, sim.plant.*d.reading, d.label, d.bar);

    // The bars start in column 2 + 4 for the label + 1 for the colon = 7, and the scale must start
    // there too.
    s.Locate(21, 7);
    s.SetForeground(palette.cautionScale);
    s.Print(ScaleNormalAndCaution());
    s.SetForeground(palette.dangerScale);
    s.Print(ScaleDanger());

    s.SetForeground(palette.dangerLabel);
    s.Locate(22, 37);
    s.Print(" DANGER! ");
}

}  // namespace alarms
