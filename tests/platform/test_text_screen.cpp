/*
 * Checks a grid of 25 rows by 80 columns, counted from 1, in which each cell holds a character and
 * an attribute. Print and PrintLine write at the cursor in the current colours and move it on,
 * whereas Put takes its own position and attribute and leaves the cursor alone. The grid never
 * scrolls, so text that reaches the end of row 25 stays there.
 */
#include <gtest/gtest.h>

#include "platform/TextScreen.h"

namespace platform {
namespace {

TEST(TextScreen, WritingTheLastCellNeverScrolls) {
    TextScreen s;
    s.Locate(1, 1);
    s.Print("TOP");
    s.Locate(25, 79);
    // X goes to column 79 and Y to column 80; with no cell beyond, Z then replaces Y. A scroll
    // would have taken TOP off row 1 and lifted this text into row 24.
    s.Print("XYZ");
    EXPECT_EQ(s.Text(1, 1, 3), "TOP");
    EXPECT_EQ(s.Text(25, 79, 2), "XZ");  // the last cell keeps the cursor and takes the overflow
    EXPECT_EQ(s.row, 25);
    EXPECT_EQ(s.column, 80);
    EXPECT_EQ(s.Text(24, 1, 80), std::string(80, ' '));
}

TEST(TextScreen, PrintWrapsToTheNextRow) {
    TextScreen s;
    s.Locate(3, 79);
    s.Print("abc");
    EXPECT_EQ(s.Text(3, 79, 2), "ab");
    EXPECT_EQ(s.Text(4, 1, 1), "c");
    EXPECT_EQ(s.row, 4);
    EXPECT_EQ(s.column, 2);
}

TEST(TextScreen, PrintLineOnTheLastRowStaysThere) {
    TextScreen s;
    s.Locate(24, 1);
    s.Print("ABOVE");
    s.Locate(25, 1);
    s.PrintLine("LAST");
    // Starts at column 1 of the same row, so its five letters cover the four of LAST.
    s.PrintLine("AGAIN");
    EXPECT_EQ(s.Text(24, 1, 5), "ABOVE");
    EXPECT_EQ(s.Text(25, 1, 5), "AGAIN");
    EXPECT_EQ(s.row, 25);
    EXPECT_EQ(s.column, 1);
}

TEST(TextScreen, PrintLineMovesToColumnOneOfTheNextRow) {
    TextScreen s;
    s.Locate(5, 10);
    s.PrintLine("x");
    EXPECT_EQ(s.row, 6);
    EXPECT_EQ(s.column, 1);
}

TEST(TextScreen, PrintUsesTheCurrentColours) {
    TextScreen s;
    s.SetColour(14, 1);
    s.Locate(2, 2);
    s.Print("A");
    // Foregrounds from 16 up are the colours 0 to 15 with blinking added, so this is a blinking 4.
    // The background stays 1.
    s.SetForeground(16 + 4);
    s.Print("B");
    EXPECT_EQ(s.AttrAt(2, 2), MakeAttr(14, 1));
    EXPECT_EQ(s.AttrAt(2, 3), MakeAttr(20, 1));
    EXPECT_TRUE(AttrBlink(s.AttrAt(2, 3)));
    EXPECT_EQ(s.Foreground(), 20);
    EXPECT_EQ(s.Background(), 1);
}

TEST(TextScreen, ClearFillsWithTheCurrentAttributeAndHomesTheCursor) {
    TextScreen s;
    s.Locate(10, 10);
    s.Print("junk");
    s.SetColour(15, 4);
    s.Clear();
    for (int r = 1; r <= kRows; ++r) {
        EXPECT_EQ(s.Text(r), std::string(80, ' ')) << "row " << r;
        EXPECT_EQ(s.AttrAt(r, 1), MakeAttr(15, 4));
        EXPECT_EQ(s.AttrAt(r, 80), MakeAttr(15, 4));
    }
    EXPECT_EQ(s.row, 1);
    EXPECT_EQ(s.column, 1);
}

TEST(TextScreen, PutOutsideTheGridIsIgnored) {
    TextScreen s;
    const TextScreen before = s;
    // Includes the nearest position past each side: rows 0 and 26, columns 0 and 81. The corner
    // cell 25, 80 below is the last one accepted.
    const int outside[][2] = {{0, 1}, {26, 1}, {1, 0}, {1, 81}, {-5, -5}, {100, 100}};
    for (const auto& rc : outside) s.Put(rc[0], rc[1], 'X', 0x4F);
    for (int r = 1; r <= kRows; ++r) EXPECT_EQ(s.Text(r), before.Text(r));
    s.Put(25, 80, 0xDB, 0x4F);
    EXPECT_EQ(s.At(25, 80).ch, 0xDB);
    EXPECT_EQ(s.AttrAt(25, 80), 0x4F);
    EXPECT_EQ(s.row, 1);  // direct writes leave the cursor alone
}

TEST(TextScreen, LocateClampsToTheGrid) {
    TextScreen s;
    s.Locate(0, 0);
    EXPECT_EQ(s.row, 1);
    EXPECT_EQ(s.column, 1);
    s.Locate(30, 99);
    EXPECT_EQ(s.row, 25);
    EXPECT_EQ(s.column, 80);
}

TEST(TextScreen, TextStopsAtTheRightEdge) {
    TextScreen s;
    s.Locate(1, 78);
    s.Print("abc");
    // Columns 78, 79 and 80 remain, so the result is shorter than asked and is not padded.
    EXPECT_EQ(s.Text(1, 78, 10), "abc");  // three cells are left on the row, not ten
}

}  // namespace
}  // namespace platform
