/*
 * Checks the two box routines by drawing on an empty text screen and reading back characters,
 * colours and the cursor. DrawBox takes its colours as arguments and must leave the cursor and the
 * current colour alone, while PrintBox prints in the current colour, places lines of text inside
 * and moves the cursor. A Box lists top row, left column, bottom row and right column, with all
 * four edges belonging to the box.
 */
#include <gtest/gtest.h>

#include "common/Box.h"

namespace {

// Compares characters and colours only; the cursor and the current colour of the two screens may
// differ.
bool SameCells(const platform::TextScreen& a, const platform::TextScreen& b) {
    for (size_t i = 0; i < a.cells.size(); ++i)
        if (a.cells[i].ch != b.cells[i].ch || a.cells[i].attr != b.cells[i].attr) return false;
    return true;
}

using common::Box;
using common::Frame;

struct StyleCase {
    Frame frame;
    uint8_t topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};

class BoxStyles : public ::testing::TestWithParam<StyleCase> {};

TEST_P(BoxStyles, BorderCharactersInBorderColour) {
    // The box is four rows by six columns, so it has corners, edges and an interior of two rows by
    // four columns to check apart. Border and interior get different colours, 0x4E and 0x17, so
    // that a mix-up shows.
    const StyleCase c = GetParam();
    platform::TextScreen s;
    common::DrawBox(s, Box{3, 10, 6, 15}, c.frame, 0x4E, 0x17);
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

// The border characters are given as code page numbers. The hidden frame writes character 0 around
// the edge, but its cells still take the border colour, as the common checks require.
INSTANTIATE_TEST_SUITE_P(AllStyles, BoxStyles,
                         ::testing::Values(StyleCase{Frame::Single, 218, 191, 192, 217, 196, 179},
                                           StyleCase{Frame::Double, 201, 187, 200, 188, 205, 186},
                                           StyleCase{Frame::DoubleHorizontal, 213, 184, 212, 190, 205, 179},
                                           StyleCase{Frame::DoubleVertical, 214, 183, 211, 189, 196, 186},
                                           StyleCase{Frame::Hidden, 0, 0, 0, 0, 0, 0}));

TEST(DrawBox, SwappedCornersDrawTheSameBox) {
    platform::TextScreen straight, swapped, swappedRows;
    common::DrawBox(straight, Box{4, 20, 9, 30}, Frame::Double, 0x0F, 0x70);
    common::DrawBox(swapped, Box{9, 30, 4, 20}, Frame::Double, 0x0F, 0x70);
    // Here only the rows are exchanged and the columns are in order, so the routine has to sort
    // the two directions separately; swapping the corners as pairs would not be enough.
    common::DrawBox(swappedRows, Box{9, 20, 4, 30}, Frame::Double, 0x0F, 0x70);
    EXPECT_TRUE(SameCells(straight, swapped));
    EXPECT_TRUE(SameCells(straight, swappedRows));
}

TEST(DrawBox, NoInteriorColourLeavesTheInterior) {
    platform::TextScreen s;
    // Filling the screen first makes an untouched interior visible. On an empty screen, blanks
    // written by mistake would look the same as cells left alone.
    for (int row = 1; row <= 25; ++row)
        for (int col = 1; col <= 80; ++col) s.Put(row, col, 'q', 0x25);
    common::DrawBox(s, Box{5, 5, 8, 12}, Frame::Single, 0x0F, std::nullopt);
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
    common::DrawBox(s, Box{10, 5, 10, 9}, Frame::Single, 0x0F, 7);
    // With top and bottom on the same row the top edge wins: the corners are 0xDA and 0xBF, not
    // the bottom pair.
    EXPECT_EQ(s.Text(10, 5, 5), "\xDA\xC4\xC4\xC4\xBF");
    EXPECT_EQ(s.Text(11, 5, 5), "     ");
    EXPECT_EQ(s.Text(9, 5, 5), "     ");
}

// When left and right share a column, the left corners 201 and 200 remain and the right ones must
// not overwrite them.
TEST(DrawBox, OneColumnBoxIsItsLeftCharactersOnly) {
    platform::TextScreen s;
    common::DrawBox(s, Box{3, 40, 6, 40}, Frame::Double, 0x0F, 7);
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
    // The box covers the full screen down to row 25, column 80, the cell where ordinary printing
    // might move the cursor or scroll. The corner is checked at the end to show that it was really
    // drawn.
    common::DrawBox(s, Box{1, 1, 25, 80}, Frame::Single, 0x0F, 7);
    EXPECT_EQ(s.row, 17);
    EXPECT_EQ(s.column, 33);
    EXPECT_EQ(s.attr, platform::MakeAttr(14, 1));
    EXPECT_EQ(s.At(25, 80).ch, 217);
}

// Printed in the current colour, the lines inside, the cursor after the bottom edge: the
// notices of the control room and the evaluation's screens.
TEST(PrintBox, CurrentColourLinesInsideCursorAfterTheBottomEdge) {
    platform::TextScreen s;
    s.SetColour(15, 1);
    // The interior is six columns wide. The first line fills it exactly, and the second has three
    // characters and is padded with three blanks up to the right border.
    common::PrintBox(s, Box{11, 31, 14, 38}, Frame::Double, {"  AB  ", " CD"});
    EXPECT_EQ(s.Text(11, 31, 8), "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xBB");
    EXPECT_EQ(s.Text(12, 31, 8), "\xBA  AB  \xBA");
    EXPECT_EQ(s.Text(13, 31, 8), "\xBA CD   \xBA");
    EXPECT_EQ(s.Text(14, 31, 8), "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xBC");
    for (int row = 11; row <= 14; ++row)
        for (int col = 31; col <= 38; ++col) ASSERT_EQ(s.AttrAt(row, col), platform::MakeAttr(15, 1));
    // The cursor ends in column 39, one past the right edge at 38, and stays on the bottom row.
    EXPECT_EQ(s.row, 14);
    EXPECT_EQ(s.column, 39);
}

}  // namespace
