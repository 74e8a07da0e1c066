/*
 * Draws the function-key bar with op::DrawMenuBar and compares row 25 column by column, text and
 * colours, for both menu pages. The later tests press F10 and F2 to show that menuPage picks what
 * the bar lists, not which keys work.
 */
#include <gtest/gtest.h>

#include <string>

#include "OperatorFixture.h"
#include "operator/MenuBar.h"

namespace {

using platform::AttrBackground;
using platform::AttrForeground;

struct PageCase {
    int16_t page;
    bool colour;
    const char* text;
    // Columns count from 1, and entry i belongs with keyLengths[i], so both lists need the same
    // length. In "  <F1>" the name starts at column 4, after two blanks and the bracket, and is 2
    // long; F10 is 3 long.
    std::vector<int> keyColumns;  // first column of each key name
    std::vector<int> keyLengths;
};

class MenuBarPages : public OperatorFixture, public ::testing::WithParamInterface<PageCase> {};

TEST_P(MenuBarPages, FillRowTwentyFiveExactlyWithTheKeyNamesInBrightWhite) {
    const PageCase& c = GetParam();
    screen::ChooseColourScheme(sim, c.colour);
    sim.desk.menuPage = c.page;
    sim.Grid().Locate(1, 1);
    // A marker on the top row: writing the last cell of row 25 could scroll the screen, and this
    // text would then be gone.
    sim.Grid().Print("top line");
    op::DrawMenuBar(sim);

    const platform::TextScreen& s = sim.Grid();
    // Checked first, because a miscounted literal would make the comparison below fail for the
    // wrong reason.
    ASSERT_EQ(std::string(c.text).size(), 80u);
    EXPECT_EQ(s.Text(25), c.text);
    EXPECT_EQ(s.Text(1, 1, 8), "top line");  // nothing scrolled on the last cell

    const int bar = c.colour ? 3 : 7;
    // 81 entries, so that columns 1 to 80 index it directly; entry 0 is unused.
    std::vector<bool> isKey(81, false);
    for (size_t i = 0; i < c.keyColumns.size(); ++i) {
        for (int col = c.keyColumns[i]; col < c.keyColumns[i] + c.keyLengths[i]; ++col) isKey[col] = true;
    }
    for (int col = 1; col <= 80; ++col) {
        SCOPED_TRACE(col);
        // Brackets and labels take the bar colour, cyan or grey; the key names stand out in bright
        // white under both schemes.
        EXPECT_EQ(AttrForeground(s.AttrAt(25, col)), isKey[col] ? 15 : bar);
        EXPECT_EQ(AttrBackground(s.AttrAt(25, col)), 0);
    }
    EXPECT_EQ(s.Foreground(), c.colour ? 11 : 7);  // textColour afterwards
}

INSTANTIATE_TEST_SUITE_P(
    BothPages, MenuBarPages,
    ::testing::Values(PageCase{0,
                               true,
                               "  <F1>=Help    <F2>=Control Rods   <F3>=PCP   <F4>=SCP   <F5>=ECP   <F10>=More  ",
                               {4, 17, 37, 48, 59, 70},
                               {2, 2, 2, 2, 2, 3}},
                      PageCase{1,
                               true,
                               "  <F6>=Ctl Panel   <F7>=Command   <F8>=Damage Control   <F9>=View   <F10>=Back  ",
                               {4, 21, 36, 58, 70},
                               {2, 2, 2, 2, 3}},
                      PageCase{0,
                               false,
                               "  <F1>=Help    <F2>=Control Rods   <F3>=PCP   <F4>=SCP   <F5>=ECP   <F10>=More  ",
                               {4, 17, 37, 48, 59, 70},
                               {2, 2, 2, 2, 2, 3}}));

TEST_F(OperatorFixture, FTenShowsTheOtherPageWhenItsActionEndsAndAgainBringsTheFirstBack) {
    EXPECT_EQ(Press(platform::FunctionKey(10)), screen::CycleEntry::MessageStage);
    EXPECT_EQ(sim.desk.menuPage, 1);
    EXPECT_EQ(sim.Grid().Text(25, 1, 10), "  <F6>=Ctl");
    EXPECT_FALSE(sim.cycle.keysArmed);
    EXPECT_FALSE(sim.keysEnabled);

    Press(platform::FunctionKey(10));
    EXPECT_EQ(sim.desk.menuPage, 0);
    EXPECT_EQ(sim.Grid().Text(25, 1, 10), "  <F1>=Hel");
}

TEST_F(OperatorFixture, FTwoAsksForTheRodsWhileTheSecondPageIsShown) {
    // F2 is not listed on this page, yet its action must still run.
    sim.desk.menuPage = 1;
    Type("40\r");
    Press(platform::FunctionKey(2));
    EXPECT_EQ(sim.plant.rodPosition, 40);
}

}  // namespace
