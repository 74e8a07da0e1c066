/*
 * Checks the row of indicators on row 6: their text, their columns and the colour that tells on
 * from off. The same six flags are switched together, while the speed and delay fields stay in the
 * on colour. A second test fills the row beforehand to show that the gaps between indicators are
 * not written.
 */
#include <gtest/gtest.h>

#include "platform/testing/TestPlatform.h"
#include "screen/ColourScheme.h"
#include "screen/StatusLine.h"

namespace {

using platform::MakeAttr;

struct StatusCase {
    bool colour;
    bool flags;  // autoControl, soundOn, autoView, autoDamageControl, demandChanges, shieldOn all set or all clear
    int on, off;
};

class StatusLine : public ::testing::TestWithParam<StatusCase> {};

TEST_P(StatusLine, IndicatorsSitAtTheirColumnsInTheirColours) {
    const StatusCase c = GetParam();
    platform::TestPlatform io(c.colour);
    screen::Simulator sim(io);
    screen::ChooseColourScheme(sim, c.colour);
    sim.plant.speed = 3;
    sim.plant.delay = 5;
    sim.plant.autoControl = c.flags;
    sim.plant.soundOn = c.flags;
    sim.display.autoView = c.flags;
    sim.plant.autoDamageControl = c.flags;
    sim.plant.demandChanges = c.flags;
    sim.plant.shieldOn = c.flags;

    screen::DrawStatusLine(sim);

    const platform::TextScreen& s = io.screen;
    // The text does not depend on the flags: an indicator that is off is dimmed, not removed. The
    // gaps are blank because the screen started blank.
    EXPECT_EQ(s.Text(6, 1, 50), "   AUTO S=3  D=5  SOUND VIEW DMGCTL DEMAND SHIELD ");
    const int flagColour = c.flags ? c.on : c.off;
    struct Field {
        int column, length;
        bool alwaysOn;
    };
    // Column and length of the eight fields. The two with alwaysOn set show the speed and delay
    // values, which have no off state.
    for (Field f : {Field{4, 4, false}, Field{9, 3, true}, Field{14, 3, true}, Field{19, 5, false}, Field{25, 4, false},
                    Field{30, 6, false}, Field{37, 6, false}, Field{44, 6, false}}) {
        for (int col = f.column; col < f.column + f.length; ++col)
            EXPECT_EQ(s.AttrAt(6, col), MakeAttr(f.alwaysOn ? c.on : flagColour, 0)) << "column " << col;
    }
}

// With colour, on is 12 and off is 8; in monochrome, where hue cannot tell them apart, the pair is
// 15 and 7.
INSTANTIATE_TEST_SUITE_P(Schemes, StatusLine,
                         ::testing::Values(StatusCase{true, 1, 12, 8}, StatusCase{true, 0, 12, 8},
                                           StatusCase{false, 1, 15, 7}, StatusCase{false, 0, 15, 7}));

TEST(StatusLineRedraw, OnlyTheIndicatorColumnsAreWritten) {
    platform::TestPlatform io;
    screen::Simulator sim(io);
    screen::ChooseColourScheme(sim, true);
    for (int col = 1; col <= 80; ++col) io.screen.Put(6, col, 'x', 0x1E);
    screen::DrawStatusLine(sim);
    // These are the columns between and around the fields: 12 and 13, for example, lie between S=3
    // at 9 to 11 and D=5 at 14 to 16.
    for (int col : {1, 2, 3, 8, 12, 13, 17, 18, 24, 29, 36, 43, 50, 51, 80}) {
        EXPECT_EQ(io.screen.At(6, col).ch, 'x') << "column " << col;
        EXPECT_EQ(io.screen.AttrAt(6, col), 0x1E) << "column " << col;
    }
}

}  // namespace
