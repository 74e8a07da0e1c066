// The live plant schematic on the test grid: rods, level bars, switches, temperature and
// damage colours, and the animation over successive refreshes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/TestPlatform.h"
#include "screen/ColourScheme.h"
#include "screen/Schematic.h"

namespace {

using platform::MakeAttr;

constexpr char kV = '\xB3';  // 179, the rod and switch line

// Test strings use '|' for the vertical line 179.
std::string Lines(std::string text) {
    // text is a copy, so replacing its characters leaves the caller's string alone.
    for (char& c : text)
        if (c == '|') c = kV;
    return text;
}

// Starts each test on a new platform with the colour scheme. tp comes before sim because sim is
// constructed from it.
struct SchematicTest : ::testing::Test {
    platform::TestPlatform tp;
    screen::Simulator sim{tp};

    void SetUp() override { UseColour(true); }
    // Can be called again inside a test to change the scheme; what is drawn afterwards uses the
    // new one.
    void UseColour(bool colour) { screen::ChooseColourScheme(sim, colour); }

    platform::TextScreen& grid() { return sim.Grid(); }
    std::string Text(int row, int col, int len) { return grid().Text(row, col, len); }
    // Unsigned, so codes above 127 compare equal to literals such as 0xDB. A plain char may be
    // signed and would then be negative.
    uint8_t Ch(int row, int col) { return grid().At(row, col).ch; }
    uint8_t Attr(int row, int col) { return grid().AttrAt(row, col); }
};

// A rod position with the seven cells, columns 55 to 61, expected on each of the two rod rows.
struct RodCase {
    int16_t position;
    const char* row7;
    const char* row8;
};

// The lower row fills first, from 1 to 49, and is full from 40 on; the upper row then repeats the
// pattern from 50. Each step of ten adds a rod symmetrically about column 58: 10 shows two, 20
// three, 30 four, 40 five. So 75 gives a full lower row and three rods above.
TEST_F(SchematicTest, RodsFollowTheRodPosition) {
    const std::vector<RodCase> cases = {
        {0, "       ", "       "},  {1, "       ", "   |   "},   {10, "       ", "  | |  "}, {20, "       ", " | | | "},
        {30, "       ", " || || "}, {40, "       ", " ||||| "},  {45, "       ", " ||||| "}, {49, "       ", " ||||| "},
        {50, "   |   ", " ||||| "}, {60, "  | |  ", " ||||| "},  {75, " | | | ", " ||||| "}, {89, " || || ", " ||||| "},
        {90, " ||||| ", " ||||| "}, {100, " ||||| ", " ||||| "},
    };
    for (const RodCase& c : cases) {
        sim.plant.rodPosition = c.position;
        screen::UpdateSchematicControls(sim);
        EXPECT_EQ(Text(7, 55, 7), Lines(c.row7)) << "rods at " << c.position;
        EXPECT_EQ(Text(8, 55, 7), Lines(c.row8)) << "rods at " << c.position;
    }
    EXPECT_EQ(Attr(7, 58), MakeAttr(15, 0));
    EXPECT_EQ(Attr(8, 56), MakeAttr(15, 0));
}

// Going from 55 to 45 crosses 50, so the upper row must be actively blanked. Drawing only the rods
// that are in would leave the middle one standing.
TEST_F(SchematicTest, InsertingTheRodsBlanksTheUpperRow) {
    sim.plant.rodPosition = 55;
    screen::UpdateSchematicControls(sim);
    EXPECT_EQ(Text(7, 55, 7), Lines("   |   "));
    sim.plant.rodPosition = 45;
    screen::UpdateSchematicControls(sim);
    EXPECT_EQ(Text(7, 55, 7), "       ");
}

struct LevelCase {
    float level;
    const char* cells;  // bottom to top: F full block, L lower half, b blank
};

// Any code other than F or L, including b, means a blank cell.
uint8_t LevelChar(char code) { return code == 'F' ? 0xDB : code == 'L' ? 0xDC : ' '; }

// Four cells cover a level of 0 to 200, 50 for each cell. The half block is not a plain rounding
// step: 40 shows it, 45 is blank again and 46 fills the cell. The higher cells repeat this, as 80
// and 90 or 170 and 180 show.
TEST_F(SchematicTest, LevelBarsFollowTheInventories) {
    const std::vector<LevelCase> cases = {
        {0, "bbbb"},   {40, "Lbbb"},  {45, "bbbb"},  {46, "Fbbb"},  {80, "FLbb"},  {90, "Fbbb"},
        {100, "FFbb"}, {120, "FFLb"}, {150, "FFFb"}, {170, "FFFL"}, {180, "FFFb"}, {200, "FFFF"},
    };
    for (const LevelCase& c : cases) {
        sim.plant.pcsLevel = c.level;
        sim.plant.scsLevel = c.level;
        screen::UpdateSchematicControls(sim);
        // Cell 0 is the bottom one, so the row number falls as i rises: rows 10 to 7 for the
        // primary bar and 20 to 17 for the secondary.
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(Ch(10 - i, 65), LevelChar(c.cells[i])) << "primary level " << c.level << " cell " << i + 1;
            EXPECT_EQ(Ch(20 - i, 59), LevelChar(c.cells[i])) << "secondary level " << c.level << " cell " << i + 1;
            // The mark to the right of each cell stays the same at every level, so drawing the bar
            // must not overwrite it.
            EXPECT_EQ(Ch(10 - i, 66), 0xB4);
            EXPECT_EQ(Ch(20 - i, 60), 0xB4);
        }
    }
    EXPECT_EQ(Attr(10, 65), MakeAttr(1, 0));
    EXPECT_EQ(Attr(10, 66), MakeAttr(15, 0));
    EXPECT_EQ(Attr(17, 59), MakeAttr(1, 0));
}

// Only the bar changes from 1 to 7 on monochrome; the marks beside it stay 15 in both schemes.
TEST_F(SchematicTest, LevelBarsAreGreyOnMonochrome) {
    UseColour(false);
    sim.plant.pcsLevel = 200;
    sim.plant.scsLevel = 200;
    screen::UpdateSchematicControls(sim);
    EXPECT_EQ(Attr(7, 65), MakeAttr(7, 0));
    EXPECT_EQ(Attr(20, 59), MakeAttr(7, 0));
    EXPECT_EQ(Attr(7, 66), MakeAttr(15, 0));
}

TEST_F(SchematicTest, ReleaseValvesReservePumpsAndBypassFollowTheirFlags) {
    plant::PlantState& p = sim.plant;

    // All flags are set explicitly, so the first half does not depend on the defaults of
    // PlantState.
    p.pprvOpen = p.sprvOpen = p.prcpOn = p.srcpOn = false;
    p.steamValve1Open = p.steamValve2Open = false;
    screen::UpdateSchematicControls(sim);
    EXPECT_EQ(Ch(12, 65), 0xD0);
    EXPECT_EQ(Attr(12, 65), MakeAttr(7, 0));
    EXPECT_EQ(Ch(15, 76), 0xD5);
    EXPECT_EQ(Attr(15, 76), MakeAttr(7, 0));
    // The two reserve pump switches have the same shape: the primary one starts at row 7, column
    // 68, the secondary at row 17, column 62. Off shows a slanted '/' two rows below the R.
    for (int top : {7, 17}) {
        int col = top == 7 ? 68 : 62;
        EXPECT_EQ(Ch(top, col), 'R');
        EXPECT_EQ(Attr(top, col), MakeAttr(0, 7));
        EXPECT_EQ(Ch(top + 1, col), 0xB3);
        EXPECT_EQ(Ch(top + 2, col), '/');
        EXPECT_EQ(Text(top + 3, col, 2), "\xC0\xC4");
        EXPECT_EQ(Attr(top + 2, col), MakeAttr(7, 0));
    }
    EXPECT_EQ(Text(18, 78, 3), "\xC4\xC4\xBF");
    EXPECT_EQ(Text(20, 78, 3), "\xC4\xC4\xB4");
    EXPECT_EQ(Text(22, 78, 3), "\xC4\xC4\xD9");
    EXPECT_EQ(Attr(20, 80), MakeAttr(7, 0));
    // Each bypass valve has its own cell in column 80, valve 1 at row 19 and valve 2 at row 21,
    // between the three pieces of pipe.
    EXPECT_EQ(Ch(19, 80), '/');
    EXPECT_EQ(Ch(21, 80), '/');

    p.pprvOpen = p.sprvOpen = p.prcpOn = p.srcpOn = true;
    // Valve 2 stays closed, so the checks below also show that each valve cell follows its own
    // flag.
    p.steamValve1Open = true;
    screen::UpdateSchematicControls(sim);
    EXPECT_EQ(Ch(12, 65), 0xCA);
    // Foreground numbers above 15 mean blinking: 18 is 16 + 2, a blinking green.
    EXPECT_EQ(Attr(12, 65), MakeAttr(18, 0));
    EXPECT_EQ(Ch(15, 76), 0xC9);
    EXPECT_EQ(Attr(15, 76), MakeAttr(18, 0));
    for (int top : {7, 17}) {
        int col = top == 7 ? 68 : 62;
        EXPECT_EQ(Attr(top, col), MakeAttr(15, 4));
        EXPECT_EQ(Ch(top + 2, col), 0xB3);
    }
    // The bypass line blinks with the open secondary release valve.
    EXPECT_EQ(Attr(18, 78), MakeAttr(18, 0));
    EXPECT_EQ(Attr(22, 80), MakeAttr(18, 0));
    EXPECT_EQ(Ch(19, 80), 0xB3);
    EXPECT_EQ(Ch(21, 80), '/');
}

// Temperatures chosen so that each group gets its own colour.
void SetDistinctTemperatures(plant::PlantState& p) {
    p.coreTemp = 1500;      // 15
    p.exchangerTemp = 450;  // 14
    p.condenserTemp = 250;  // 2
    p.towerTemp = 70;       // 9
    // At 200 the mean is not scaled down, so the loop takes it as it is. A lower level would cool
    // the loop and could change its colour.
    p.pcsLevel = 200;       // loop: (1950 \ 2) = 975 -> 4
}

// Checks a sample of cells from each of the five groups. As each group has a different colour
// here, a cell drawn with the wrong group's temperature fails.
TEST_F(SchematicTest, PipingTakesTheColourOfEachGroupsTemperature) {
    SetDistinctTemperatures(sim.plant);
    screen::UpdateSchematic(sim);

    struct Cell {
        int row, col;
        uint8_t ch;
        int fg;
    };
    // Besides the full block 0xDB, the piping uses half blocks: 0xDC lower, 0xDF upper, 0xDE right
    // and 0xDD left. The character is checked with the colour because the uncovered half shows the
    // background.
    const std::vector<Cell> cells = {
        {11, 56, 0xDB, 15}, {12, 60, 0xDB, 15},                     // core
        {8, 70, 0xDC, 4},   {11, 64, 0xDC, 4},  {11, 70, 0xDB, 4},  // primary loop
        {13, 68, 0xDC, 4},  {14, 54, 0xDB, 4},  {14, 78, 0xDB, 4},
        {9, 71, 0xDB, 14},  {13, 74, 0xDB, 14}, {16, 77, 0xDB, 14},  // heat exchanger
        {22, 77, 0xDB, 14}, {23, 75, 0xDF, 14}, {23, 77, 0xDF, 14},
        {17, 64, 0xDC, 2},  {17, 71, 0xDB, 2},  {21, 63, 0xDC, 2},  // condenser loop
        {21, 64, 0xDB, 2},  {22, 58, 0xDB, 2},  {16, 71, 0xDB, 2},
        {17, 51, 0xDE, 9},  {17, 52, 0xDB, 9},  {18, 57, 0xDD, 9},  // cooling tower
        {21, 56, 0xDB, 9},
    };
    for (const Cell& c : cells) {
        EXPECT_EQ(Ch(c.row, c.col), c.ch) << c.row << "," << c.col;
        EXPECT_EQ(Attr(c.row, c.col), MakeAttr(c.fg, 0)) << c.row << "," << c.col;
    }
    EXPECT_FLOAT_EQ(sim.schematic.primaryLoopTemp, 975.0f);
}

TEST_F(SchematicTest, PrimaryLoopTemperatureIsTheScaledMeanButNotBelowTheExchanger) {
    struct Case {
        float core, exchanger, level, loop;
    };
    // With 1500 and 450 the mean is 975. A level of 150 scales it by 150/200 to 731.25; a level of
    // 50 gives 243.75, which is below the exchanger's 450 and so is raised to it. The last two
    // cases use an exchanger at 1, so that limit has no effect on the rounding.
    const std::vector<Case> cases = {
        {1500, 450, 200, 975},                            // full loop: the mean
        {1500, 450, 150, 731.25f}, {1500, 450, 50, 450},  // nearly empty loop: held at the exchanger temperature
        {100.5f, 1, 200, 51},                             // 101.5 rounds to the even 102 before halving
        {100.25f, 1, 200, 50},                            // 101.25 rounds to 101, halved dropping the remainder
    };
    for (const Case& c : cases) {
        sim.plant.coreTemp = c.core;
        sim.plant.exchangerTemp = c.exchanger;
        sim.plant.pcsLevel = c.level;
        screen::UpdateSchematic(sim);
        EXPECT_FLOAT_EQ(sim.schematic.primaryLoopTemp, c.loop) << c.core << " " << c.exchanger << " " << c.level;
    }
}

// tempsUnchanged skips the piping and also the damage colours of the machines, while rods and flow
// symbols are still refreshed.
TEST_F(SchematicTest, UnchangedTemperaturesLeaveThePipingButMoveTheControls) {
    SetDistinctTemperatures(sim.plant);
    screen::UpdateSchematic(sim);

    sim.plant.coreTemp = 100;
    sim.plant.exchangerTemp = 100;
    sim.plant.pcsDamage = 20;
    sim.plant.rodPosition = 100;
    sim.plant.pcpRate = 10;
    sim.display.tempsUnchanged = true;
    screen::UpdateSchematic(sim);
    // These are the colours of the first drawing. The core is now at 100 and pcsDamage at 20, but
    // neither shows until the flag is cleared.
    EXPECT_EQ(Attr(11, 56), MakeAttr(15, 0));
    EXPECT_EQ(Attr(8, 70), MakeAttr(4, 0));
    EXPECT_EQ(Attr(9, 71), MakeAttr(14, 0));
    EXPECT_EQ(Attr(13, 66), MakeAttr(7, 0));
    EXPECT_EQ(Text(7, 55, 7), Lines(" ||||| "));
    EXPECT_EQ(Text(15, 66, 2), "\x1B\x1B");

    // The next refresh draws from the current plant state, so changes made while the flag was set
    // appear now: 3 for the core and 4 for the pump.
    sim.display.tempsUnchanged = false;
    screen::UpdateSchematic(sim);
    EXPECT_EQ(Attr(11, 56), MakeAttr(3, 0));
    EXPECT_EQ(Attr(13, 66), MakeAttr(4, 0));
}

TEST_F(SchematicTest, MachinesTakeTheirDamageColours) {
    struct Case {
        float plant::PlantState::*damage;
        int row, col;
        float value;
        int fg;
    };
    using P = plant::PlantState;
    // Damage turns a machine from 7 to 14 and then to 4, the last from 15 on. The first limit
    // differs: the primary pump is still grey at exactly 7 and changes above it, while the other
    // three change at 7.
    const std::vector<Case> cases = {
        {&P::pcsDamage, 13, 66, 6.9f, 7},       {&P::pcsDamage, 14, 67, 7, 7},
        {&P::pcsDamage, 13, 67, 7.1f, 14},      {&P::pcsDamage, 14, 66, 14.9f, 14},
        {&P::pcsDamage, 13, 66, 15, 4},         {&P::scsDamage, 17, 66, 6.9f, 7},
        {&P::scsDamage, 18, 67, 7, 14},         {&P::scsDamage, 17, 67, 14.9f, 14},
        {&P::scsDamage, 18, 66, 15, 4},         {&P::turbineDamage, 19, 73, 6.9f, 7},
        {&P::turbineDamage, 21, 78, 7, 14},     {&P::turbineDamage, 19, 78, 15, 4},
        {&P::condenserDamage, 23, 58, 6.9f, 7}, {&P::condenserDamage, 22, 60, 7, 14},
        {&P::condenserDamage, 24, 74, 15, 4},
    };
    for (const Case& c : cases) {
        // Resets the plant so that only the damage under test is above its default, and an earlier
        // case cannot colour the cells.
        sim.plant = plant::PlantState{};
        sim.plant.*c.damage = c.value;
        screen::UpdateSchematic(sim);
        EXPECT_EQ(Attr(c.row, c.col), MakeAttr(c.fg, 0)) << c.row << "," << c.col << " at " << c.value;
    }
    // The tower pump body is grey however damaged the plant is.
    EXPECT_EQ(Attr(22, 55), MakeAttr(7, 0));
    EXPECT_EQ(Text(23, 55, 3), "\xC8\xCD\xCD");
}

// The texts include the blanks around the condenser. Its upper corner 0xC9 falls at 59 + 1 = 60
// and its lower corner 0xC8 at 58 + 2 = 60, so changing one start column without the other would
// skew the box.
TEST_F(SchematicTest, MachineAndCondenserCharacters) {
    screen::UpdateSchematic(sim);
    EXPECT_EQ(Text(13, 66, 2), "\xB2\xB2");
    EXPECT_EQ(Text(18, 66, 2), "\xB2\xB2");
    EXPECT_EQ(Text(19, 73, 6), std::string(6, '\xB0'));
    EXPECT_EQ(Text(21, 73, 6), std::string(6, '\xB0'));
    EXPECT_EQ(Ch(22, 55), 0xB2);
    EXPECT_EQ(Text(22, 59, 16), " \xC9" + std::string(11, '\xCB') + "\xBB  ");
    EXPECT_EQ(Text(23, 58, 17), std::string(17, '\xB1'));
    EXPECT_EQ(Text(24, 58, 17), "  \xC8" + std::string(11, '\xCA') + "\xBC  ");
}

// On monochrome neither temperature nor damage alters the attributes. Both loops and the tower are
// white; the core, the exchanger and the machines are grey. Damage of 50 would give 4 in colour.
TEST_F(SchematicTest, MonochromeUsesFixedGreyAndWhiteAndNoDamageColours) {
    UseColour(false);
    SetDistinctTemperatures(sim.plant);
    sim.plant.pcsDamage = sim.plant.scsDamage = sim.plant.turbineDamage = sim.plant.condenserDamage = 50;
    screen::UpdateSchematic(sim);
    const uint8_t grey = MakeAttr(7, 0), white = MakeAttr(15, 0);
    EXPECT_EQ(Attr(11, 56), grey);   // core
    EXPECT_EQ(Attr(8, 70), white);   // primary loop
    EXPECT_EQ(Attr(9, 71), grey);    // heat exchanger
    EXPECT_EQ(Attr(17, 64), white);  // condenser loop
    EXPECT_EQ(Attr(17, 51), white);  // cooling tower
    for (auto [row, col] : std::vector<std::pair<int, int>>{{13, 66}, {17, 66}, {19, 73}, {23, 60}})
        EXPECT_EQ(Attr(row, col), grey) << row << "," << col;
}

struct FlowCase {
    int16_t rate;
    std::vector<std::string> shown;  // primary flow cells on successive refreshes
};

// The pump rate decides how many symbols take part, not how fast they change: up to 24 the arrow
// stands still, from 25 to 64 it alternates with "==", and from 65 the bars join as a third. Each
// call to AnimateFlows moves on by one symbol.
TEST_F(SchematicTest, FlowSymbolsCycleByPumpRate) {
    const std::string arrows = "\x1B\x1B", bars = "\xF0\xF0";
    const std::vector<FlowCase> cases = {
        {20, {arrows, arrows, arrows, arrows}},   {24, {arrows, arrows, arrows}},
        {25, {arrows, "==", arrows, "=="}},       {64, {arrows, "==", arrows}},
        {65, {arrows, "==", bars, arrows, "=="}}, {100, {arrows, "==", bars, arrows}},
    };
    for (const FlowCase& c : cases) {
        // Resets the phase, so each rate starts at the arrow and not where the previous case
        // stopped.
        sim.schematic = screen::SchematicState{};
        sim.plant.pcpRate = c.rate;
        for (size_t i = 0; i < c.shown.size(); ++i) {
            screen::AnimateFlows(sim);
            EXPECT_EQ(Text(15, 66, 2), c.shown[i]) << "rate " << c.rate << " refresh " << i + 1;
        }
    }
    EXPECT_EQ(Attr(15, 66), MakeAttr(7, 0));
}

// The secondary flow has the same cycle as the primary; only the arrow differs, 0x1A instead of
// 0x1B.
TEST_F(SchematicTest, SecondaryFlowPointsRight) {
    sim.plant.scpRate = 70;
    const std::vector<std::string> shown = {"\x1A\x1A", "==", "\xF0\xF0", "\x1A\x1A"};
    for (const std::string& s : shown) {
        screen::AnimateFlows(sim);
        EXPECT_EQ(Text(19, 66, 2), s);
    }
}

TEST_F(SchematicTest, StoppedPumpShowsNoFlowAndRestartsWhereItStopped) {
    sim.plant.pcpRate = 70;
    screen::AnimateFlows(sim);
    screen::AnimateFlows(sim);
    EXPECT_EQ(Text(15, 66, 2), "==");
    sim.plant.pcpRate = 0;
    screen::AnimateFlows(sim);
    EXPECT_EQ(Text(15, 66, 2), "  ");
    // The phase survives the stop: two refreshes brought it to 2, so the restart shows the third
    // symbol and not the arrow.
    EXPECT_EQ(sim.schematic.pcpFlowPhase, 2);
    sim.plant.pcpRate = 70;
    screen::AnimateFlows(sim);
    EXPECT_EQ(Text(15, 66, 2), "\xF0\xF0");
}

// The spinner has four frames, and the fifth refresh shows the first one again. Both turbines
// start at the same phase and so turn together.
TEST_F(SchematicTest, TurbineSpinnersTurnWhileMakingPower) {
    sim.plant.mwOutput = 900;
    const std::string spin = "\xC4\\\xB3/\xC4";
    for (char expected : spin) {
        screen::AnimateFlows(sim);
        // The cast is needed because a plain char may be signed, and 0xC4 would then not equal the
        // unsigned value from Ch.
        EXPECT_EQ(Ch(19, 72), static_cast<uint8_t>(expected));
        EXPECT_EQ(Ch(21, 72), static_cast<uint8_t>(expected));
    }
    EXPECT_EQ(Attr(19, 72), MakeAttr(7, 0));
}

TEST_F(SchematicTest, TurbineWithoutPowerOrWithOpenBypassShowsADot) {
    sim.plant.mwOutput = 0;
    screen::AnimateFlows(sim);
    EXPECT_EQ(Ch(19, 72), 0xF9);
    EXPECT_EQ(Ch(21, 72), 0xF9);

    // Turbine 2 standing still leaves turbine 1's spinner alone.
    sim.plant.mwOutput = 400;
    sim.plant.steamValve2Open = true;
    screen::AnimateFlows(sim);
    // The first frame appears here although a refresh has already taken place, so standing still
    // does not advance the phase.
    EXPECT_EQ(Ch(19, 72), 0xC4);
    EXPECT_EQ(Ch(21, 72), 0xF9);
    EXPECT_EQ(sim.schematic.turbine2Phase, 0);
}

// TRIP takes columns 69 to 72 and so covers the spinner cell at 72. The spinner must not be drawn
// over it, even at an output of 1000, and its phase does not move while tripped.
TEST_F(SchematicTest, TrippedTurbinesShowTripOnBothRowsWhateverTheOutput) {
    sim.plant.turbineTrip = true;
    for (float output : {0.0f, 1000.0f}) {
        sim.plant.mwOutput = output;
        screen::AnimateFlows(sim);
        for (int row : {19, 21}) {
            EXPECT_EQ(Text(row, 69, 4), "TRIP");
            // 20 is 16 + 4, a blinking red.
            EXPECT_EQ(Attr(row, 69), MakeAttr(20, 0));
            EXPECT_TRUE(platform::AttrBlink(Attr(row, 72)));
        }
    }
    EXPECT_EQ(sim.schematic.turbine1Phase, 0);
}

// Unlike the flow symbols, the tower pump loses its phase when switched off. After six frames the
// next would be 0xB3, so the 0xC4 at the end shows that it began again.
TEST_F(SchematicTest, TowerPumpSpinsFromPhaseOneWhenSwitchedOn) {
    screen::AnimateFlows(sim);
    EXPECT_EQ(Ch(22, 54), 0xF9);
    EXPECT_EQ(Ch(22, 56), 0xF9);
    EXPECT_EQ(sim.schematic.towerPumpPhase, 0);

    sim.plant.towerPumpOn = true;
    const std::string spin = "\xC4\\\xB3/\xC4\\";
    for (char expected : spin) {
        screen::AnimateFlows(sim);
        EXPECT_EQ(Ch(22, 54), static_cast<uint8_t>(expected));
        EXPECT_EQ(Ch(22, 56), static_cast<uint8_t>(expected));
    }
    sim.plant.towerPumpOn = false;
    screen::AnimateFlows(sim);
    EXPECT_EQ(Ch(22, 54), 0xF9);
    sim.plant.towerPumpOn = true;
    screen::AnimateFlows(sim);
    EXPECT_EQ(Ch(22, 56), 0xC4);
}

TEST_F(SchematicTest, RefreshStaysInsideTheSchematicRegion) {
    SetDistinctTemperatures(sim.plant);
    // Adds the TRIP text and both full rod rows, so the check covers these drawings too.
    sim.plant.turbineTrip = true;
    sim.plant.rodPosition = 100;
    // A copy by value; a reference would change along with the screen and the comparison could not
    // fail.
    platform::TextScreen before = grid();
    screen::UpdateSchematic(sim);
    for (int row = 1; row <= 25; ++row)
        for (int col = 1; col <= 80; ++col) {
            // Row 6 to 24 and column 51 to the right edge may change. Everywhere else both
            // character and colour must stay.
            bool inside = row >= 6 && row <= 24 && col >= 51;
            if (!inside) {
                EXPECT_EQ(grid().At(row, col).ch, before.At(row, col).ch) << row << "," << col;
                EXPECT_EQ(grid().At(row, col).attr, before.At(row, col).attr) << row << "," << col;
            }
        }
}

}  // namespace
