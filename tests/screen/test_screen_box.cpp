/*
 * Checks box drawing cell by cell on an in-memory text screen: border characters per style, fill,
 * corner order, one-row and one-column boxes, and what a draw must leave alone. Screens start
 * blank, so a blank neighbour cell shows that nothing spilled over the edge. The last test goes
 * through a Simulator bound to a test platform and clears the view panel, whose frame shows the
 * style 0 case in use. Rows and columns count from 1.
 */
#include <gtest/gtest.h>

#include "platform/testing/TestPlatform.h"
#include "screen/Screen.h"

namespace {

// Compares characters and attributes but not the cursor or the current colour. The loop runs to
// the size of the first screen and indexes the second with it, so both must have the same number
// of cells.
bool SameCells(const platform::TextScreen& a, const platform::TextScreen& b) {
    for (size_t i = 0; i < a.cells.size(); ++i)
        if (a.cells[i].ch != b.cells[i].ch || a.cells[i].attr != b.cells[i].attr) return false;
    return true;
}

struct StyleCase {
    int16_t style;
    uint8_t topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};

class BoxStyles : public ::testing::TestWithParam<StyleCase> {};

TEST_P(BoxStyles, BorderCharactersInBorderColour) {
    const StyleCase c = GetParam();
    platform::TextScreen s;
    // The arguments are fill attribute, style, border attribute, page, then two opposite corners
    // as row and column. Rows 3 to 6 and columns 10 to 15 leave rows 4 to 5 and columns 11 to 14
    // as the interior.
    screen::DrawBox(s, 0x17, c.style, 0x4E, 0, 3, 10, 6, 15);
    EXPECT_EQ(s.At(3, 10).ch, c.topLeft);
    EXPECT_EQ(s.At(3, 15).ch, c.topRight);
    EXPECT_EQ(s.At(6, 10).ch, c.bottomLeft);
    EXPECT_EQ(s.At(6, 15).ch, c.bottomRight);
    for (int col = 11; col <= 14; ++col) {
        EXPECT_EQ(s.At(3, col).ch, c.horizontal);
        EXPECT_EQ(s.At(6, col).ch, c.horizontal);
    }
    for (int row = 4; row <= 5; ++row) {
        EXPECT_EQ(s.At(row, 10).ch, c.vertical);
        EXPECT_EQ(s.At(row, 15).ch, c.vertical);
        for (int col = 11; col <= 14; ++col) {
            EXPECT_EQ(s.At(row, col).ch, ' ');
            EXPECT_EQ(s.AttrAt(row, col), 0x17);
        }
    }
    for (int col = 10; col <= 15; ++col) {
        EXPECT_EQ(s.AttrAt(3, col), 0x4E);
        EXPECT_EQ(s.AttrAt(6, col), 0x4E);
    }
    // Nothing outside the rectangle.
    EXPECT_EQ(s.At(2, 10).ch, ' ');
    EXPECT_EQ(s.At(3, 9).ch, ' ');
    EXPECT_EQ(s.At(7, 15).ch, ' ');
    EXPECT_EQ(s.At(6, 16).ch, ' ');
}

// The last two cases pin the rule for a style outside 1 to 4: its number becomes the character in
// every border position, so style 42 draws the whole border with character 42.
INSTANTIATE_TEST_SUITE_P(AllStyles, BoxStyles,
                         ::testing::Values(StyleCase{1, 218, 191, 192, 217, 196, 179},
                                           StyleCase{2, 201, 187, 200, 188, 205, 186},
                                           StyleCase{3, 213, 184, 212, 190, 205, 179},
                                           StyleCase{4, 214, 183, 211, 189, 196, 186},
                                           StyleCase{0, 0, 0, 0, 0, 0, 0},
                                           StyleCase{42, 42, 42, 42, 42, 42, 42}));

TEST(DrawBox, SwappedCornersDrawTheSameBox) {
    platform::TextScreen straight, swapped, swappedRows;
    screen::DrawBox(straight, 0x70, 2, 0x0F, 0, 4, 20, 9, 30);
    screen::DrawBox(swapped, 0x70, 2, 0x0F, 0, 9, 30, 4, 20);
    screen::DrawBox(swappedRows, 0x70, 2, 0x0F, 0, 9, 20, 4, 30);
    EXPECT_TRUE(SameCells(straight, swapped));
    EXPECT_TRUE(SameCells(straight, swappedRows));
}

TEST(DrawBox, FillColourZeroLeavesTheInterior) {
    platform::TextScreen s;
    for (int row = 1; row <= 25; ++row)
        for (int col = 1; col <= 80; ++col) s.Put(row, col, 'q', 0x25);
    // A fill of 0 means that the interior is skipped, not painted black on black, so rows 6 to 7
    // and columns 6 to 11 must keep the pattern.
    screen::DrawBox(s, 0, 1, 0x0F, 0, 5, 5, 8, 12);
    EXPECT_EQ(s.At(5, 5).ch, 218);
    EXPECT_EQ(s.At(8, 12).ch, 217);
    for (int row = 6; row <= 7; ++row)
        for (int col = 6; col <= 11; ++col) {
            EXPECT_EQ(s.At(row, col).ch, 'q');
            EXPECT_EQ(s.AttrAt(row, col), 0x25);
        }
}

TEST(DrawBox, OneRowBoxIsItsTopRowOnly) {
    platform::TextScreen s;
    screen::DrawBox(s, 7, 1, 0x0F, 0, 10, 5, 10, 9);
    // Five columns in one row give a corner (218), three horizontals (196) and a corner (191). The
    // bottom corners would land on the same cells, so they must not overwrite the top ones.
    EXPECT_EQ(s.Text(10, 5, 5), "\xDA\xC4\xC4\xC4\xBF");
    EXPECT_EQ(s.Text(11, 5, 5), "     ");
    EXPECT_EQ(s.Text(9, 5, 5), "     ");
}

TEST(DrawBox, OneColumnBoxIsItsLeftCharactersOnly) {
    platform::TextScreen s;
    // Left and right edge coincide at column 40. The left corners 201 and 200 must win over the
    // right corners 187 and 188.
    screen::DrawBox(s, 7, 2, 0x0F, 0, 3, 40, 6, 40);
    EXPECT_EQ(s.At(3, 40).ch, 201);
    EXPECT_EQ(s.At(4, 40).ch, 186);
    EXPECT_EQ(s.At(5, 40).ch, 186);
    EXPECT_EQ(s.At(6, 40).ch, 200);
    EXPECT_EQ(s.At(3, 41).ch, ' ');
    EXPECT_EQ(s.At(7, 40).ch, ' ');
}

TEST(DrawBox, CursorAndCurrentColourStay) {
    platform::TextScreen s;
    s.Locate(17, 33);
    s.SetColour(14, 1);
    screen::DrawBox(s, 7, 1, 0x0F, 0, 1, 1, 25, 80);
    EXPECT_EQ(s.row, 17);
    EXPECT_EQ(s.column, 33);
    EXPECT_EQ(s.attr, platform::MakeAttr(14, 1));
    EXPECT_EQ(s.At(25, 80).ch, 217);
}

TEST(DrawBox, OtherPagesAreNotTheScreen) {
    platform::TextScreen s, untouched;
    // The page argument is 1 here; a draw to a page other than 0 must change no cell of the
    // visible screen.
    screen::DrawBox(s, 7, 1, 0x0F, 1, 3, 3, 9, 9);
    EXPECT_TRUE(SameCells(s, untouched));
}

TEST(ClearViewPanel, BlanksRowsSevenToTwentyTwoColumnsOneToFifty) {
    platform::TestPlatform io;
    screen::Simulator sim(io);
    for (int row = 1; row <= 25; ++row)
        for (int col = 1; col <= 80; ++col) io.screen.Put(row, col, 'z', 0x1F);
    screen::ClearViewPanel(sim);
    for (int row = 8; row <= 21; ++row)
        for (int col = 2; col <= 49; ++col) {
            ASSERT_EQ(io.screen.At(row, col).ch, ' ');
            ASSERT_EQ(io.screen.AttrAt(row, col), 0x07);
        }
    // The frame of style 0 is character 0 in black on black: nothing shows.
    EXPECT_EQ(io.screen.At(7, 1).ch, 0);
    EXPECT_EQ(io.screen.AttrAt(22, 50), 0);
    EXPECT_EQ(io.screen.At(6, 1).ch, 'z');
    EXPECT_EQ(io.screen.At(23, 1).ch, 'z');
    EXPECT_EQ(io.screen.At(7, 51).ch, 'z');
}

}  // namespace
