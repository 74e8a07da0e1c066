/*
 * Checks a panel of twenty gauges, four rows of five, by reading back the text and attributes on
 * the virtual screen. A value travels from the plant state through number text to ShowGaugeValue,
 * which fits it into five characters and prints it. The frame is drawn separately: seven-column
 * cells with a label in the row below, and the values go inside it, one column in. Colour scheme
 * and selected view are shared state in the simulator, so both have to be set before anything is
 * drawn.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/NumberText.h"
#include "platform/testing/TestPlatform.h"
#include "screen/ColourScheme.h"
#include "screen/Gauges.h"
#include "screen/ViewPanel.h"

namespace {

using platform::MakeAttr;

// The simulator is built with a reference to io, so io must be declared first. SetUp picks the
// colour scheme and the gauge view; RedrawGauge draws nothing in another view.
struct GaugeFixture : ::testing::Test {
    platform::TestPlatform io;
    screen::Simulator sim{io};
    void SetUp() override {
        screen::ChooseColourScheme(sim, true);
        sim.display.viewSelect = screen::View::Gauges;
    }
};

// One value and its expected look. The suffix is a character code, 248 for the degree sign in code
// page 437 and 37 for the percent sign; 0 means none.
struct FormatCase {
    std::string source;
    int suffix;
    std::string shown;
};

class GaugeFormat : public GaugeFixture, public ::testing::WithParamInterface<FormatCase> {};

// The returned text and the cells on the screen are checked separately, since callers can see
// either.
TEST_P(GaugeFormat, FiveCentredCharacters) {
    const FormatCase c = GetParam();
    std::string t = screen::ShowGaugeValue(sim, 8, 7, c.source, c.suffix);
    EXPECT_EQ(t, c.shown) << "source '" << c.source << "'";
    EXPECT_EQ(io.screen.Text(8, 7, 5), c.shown);
}

// Spare room is split around the text, the odd blank going left: "5%" has three to spare and
// becomes "  5% ". 523.4 fills all five places and loses its suffix, while 523.45 is too long,
// drops its fraction and so has room for the sign. From 100000 on, thousands with a K are shown;
// 12345678 gives 12345K, of which the first five characters remain. For 3.0e9 the held value
// 2147483647 gives 2147483 thousands, cut to 21474.
INSTANTIATE_TEST_SUITE_P(Values, GaugeFormat,
                         ::testing::Values(FormatCase{common::NumberText(65.0f), 248, " 65\xF8 "},
                                           FormatCase{common::NumberText(523.4f), 248, "523.4"},
                                           FormatCase{common::NumberText(523.45f), 248, " 523\xF8"},
                                           FormatCase{common::NumberText(1000.25f), 248, "1000\xF8"},
                                           FormatCase{common::NumberText(int16_t{100}), 37, " 100%"},
                                           FormatCase{common::NumberText(int16_t{5}), 37, "  5% "},
                                           FormatCase{common::NumberText(int16_t{0}), 37, "  0% "},
                                           FormatCase{common::NumberText(int16_t{1}), 0, "  1  "},
                                           FormatCase{common::NumberText(2850.0f), 0, " 2850"},
                                           FormatCase{common::NumberText(123456.0f), 0, " 123K"},
                                           FormatCase{common::NumberText(99999.0f), 0, "99999"},
                                           FormatCase{common::NumberText(100000.0f), 0, " 100K"},
                                           FormatCase{common::NumberText(0.35f), 0, " .35 "},
                                           FormatCase{common::NumberText(0.3456789f), 0, "  0  "},
                                           FormatCase{common::NumberText(-12.0f), 248, " -12\xF8"},
                                           FormatCase{common::NumberText(12345678.0f), 0, "12345"},
                                           // Beyond a 32-bit integer the thousands are held at its largest value.
                                           FormatCase{common::NumberText(3.0e9f), 0, "21474"}));

TEST_F(GaugeFixture, ValueColoursColourAndMonochrome) {
    io.screen.Locate(1, 1);
    screen::ShowGaugeValue(sim, 12, 7, " 50", 37);
    EXPECT_EQ(io.screen.AttrAt(12, 7), MakeAttr(15, 1));
    // Column 11 is the last of the five, so the whole field has the value colour, blanks included.
    EXPECT_EQ(io.screen.AttrAt(12, 11), MakeAttr(15, 1));
    // The current colour left behind is 11 on 0, not the gauge's 15 on 1, so later printing does
    // not take on the gauge colours.
    EXPECT_EQ(io.screen.attr, MakeAttr(11, 0));

    screen::ChooseColourScheme(sim, false);
    screen::ShowGaugeValue(sim, 12, 7, " 50", 37);
    EXPECT_EQ(io.screen.AttrAt(12, 7), MakeAttr(15, 0));
    EXPECT_EQ(io.screen.attr, MakeAttr(7, 0));
}

// Each label is seven characters, as wide as its cell. Read row by row, the order is also that of
// the gauge numbers, from 1 for CORE TP to 20 for SCORE.
const char* const kLabels[4][5] = {
    {"CORE TP", "XCHG TP", "CDSR TP", "TOWR TP", " MWATT "},
    {"ROD OUT", "PCP OUT", "SCP OUT", "ACP OUT", "RM FUEL"},
    {"PCS LVL", "SCS LVL", "RCS LVL", "  DAY  ", " HOURS "},
    {" % OUT ", " % DMD ", "mRAD/Hr", "% DAMGE", " SCORE "},
};

TEST_F(GaugeFixture, FrameCellsAndLabels) {
    for (bool colour : {true, false}) {
        screen::ChooseColourScheme(sim, colour);
        screen::DrawGaugeFrame(sim);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 5; ++c) {
                // Cells start nine columns apart and are seven wide, which leaves two columns
                // between them: the first covers 6 to 12 and the next starts at 15.
                const int row = 8 + 4 * r, column = 6 + 9 * c;
                SCOPED_TRACE(::testing::Message() << "row " << row << " column " << column);
                EXPECT_EQ(io.screen.Text(row, column, 7), std::string(7, ' '));
                EXPECT_EQ(io.screen.AttrAt(row, column), MakeAttr(0, colour ? 1 : 0));
                EXPECT_EQ(io.screen.AttrAt(row, column + 6), MakeAttr(0, colour ? 1 : 0));
                EXPECT_EQ(io.screen.Text(row + 1, column, 7), kLabels[r][c]);
                EXPECT_EQ(io.screen.AttrAt(row + 1, column), MakeAttr(7, 0));
            }
        // The gap between two cells is not part of either.
        EXPECT_EQ(io.screen.AttrAt(8, 13), 0x07);
    }
}

TEST_F(GaugeFixture, ValuesOfADisplayPass) {
    plant::PlantState& p = sim.plant;
    p.coreTemp = 65;
    p.exchangerTemp = 62;
    p.condenserTemp = 62;
    p.towerTemp = 0;
    // Fractions are cut, not rounded: this shows as 2850 and the fuel level of 99.6 below as 99.
    // The radiation level keeps its decimals and shows as .35.
    p.mwOutput = 2850.7f;
    p.rodPosition = 100;
    p.pcpRate = 5;
    p.scpRate = 0;
    p.acpRate = 20;
    p.fuelLevel = 99.6f;
    p.pcsLevelPct = 100;
    p.scsLevelPct = 95;
    p.rcsLevelPct = 100;
    p.day = 1;
    p.hour = 23;
    p.outputPct = 95;
    p.targetOutput = 70;
    // Until the clock runs the demand gauge shows 0%, although the target is already 70.
    p.clockRunning = false;
    p.radiationLevel = 0.35f;
    p.totalDamage = 12;
    p.score = 123456;
    screen::DrawGaugeFrame(sim);
    screen::DrawGaugeValues(sim);

    const char* const shown[4][5] = {
        {" 65\xF8 ", " 62\xF8 ", " 62\xF8 ", "  0\xF8 ", " 2850"},
        {" 100%", "  5% ", "  0% ", " 20% ", " 99% "},
        {" 100%", " 95% ", " 100%", "  1  ", "  23 "},
        {" 95% ", "  0% ", " .35 ", " 12% ", " 123K"},
    };
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 5; ++c) {
            const int row = 8 + 4 * r, column = 7 + 9 * c;
            SCOPED_TRACE(::testing::Message() << "row " << row << " column " << column);
            EXPECT_EQ(io.screen.Text(row, column, 5), shown[r][c]);
            EXPECT_EQ(io.screen.AttrAt(row, column), MakeAttr(15, 1));
            // The column left of a value belongs to the frame and keeps its colours, as values
            // write only the inner five columns.
            EXPECT_EQ(io.screen.AttrAt(row, column - 1), MakeAttr(0, 1));
        }

    // Once the first hour is counted the demand gauge shows the demand.
    p.clockRunning = true;
    screen::DrawGaugeValues(sim);
    // The demand gauge is the second in the last row: row 8 + 4 * 3 = 20, column 7 + 9 * 1 = 16.
    EXPECT_EQ(io.screen.Text(20, 16, 5), " 70% ");
}

TEST_F(GaugeFixture, RedrawGaugeOnlyWhileTheGaugesAreShown) {
    sim.plant.rodPosition = 45;
    // Gauge 6 is the first of the second row, ROD OUT, whose value starts at row 12, column 7.
    screen::RedrawGauge(sim, 6);
    EXPECT_EQ(io.screen.Text(12, 7, 5), " 45% ");
    sim.plant.rodPosition = 60;
    sim.display.viewSelect = screen::View::DamageAssessment;
    screen::RedrawGauge(sim, 6);
    // The plant already has 60, so the old 45% shows that nothing was drawn in the other view.
    EXPECT_EQ(io.screen.Text(12, 7, 5), " 45% ");
    sim.display.viewSelect = screen::View::Gauges;
    // The gauge view is back, so here it is the number that stops the drawing: valid gauges are 1
    // to 20, and 0 and 21 lie just outside.
    screen::RedrawGauge(sim, 0);
    screen::RedrawGauge(sim, 21);
    EXPECT_EQ(io.screen.Text(12, 7, 5), " 45% ");
}

TEST_F(GaugeFixture, ResetViewPanelDrawsTheFrameOnlyForTheGaugeView) {
    screen::ResetViewPanel(sim);
    // SCORE is the last gauge; its cell is at row 20, column 42, with the label one row lower.
    EXPECT_EQ(io.screen.Text(21, 42, 7), " SCORE ");
    sim.display.viewSelect = screen::View::RadiationDetectors;
    // The frame from the first reset is still on the screen, so this one has to erase it, colours
    // as well as text, and not just skip drawing a new one.
    screen::ResetViewPanel(sim);
    EXPECT_EQ(io.screen.Text(21, 42, 7), std::string(7, ' '));
    EXPECT_EQ(io.screen.AttrAt(20, 42), 0x07);
}

}  // namespace
