/*
 * Checks that clearing the view panel blanks its interior, replaces its edge with an invisible
 * frame and leaves the cells just outside untouched.
 */
#include <gtest/gtest.h>

#include "platform/testing/TestPlatform.h"
#include "screen/ViewPanel.h"

namespace {

TEST(ClearViewPanel, BlanksRowsSevenToTwentyTwoColumnsOneToFifty) {
    platform::TestPlatform io;
    screen::Simulator sim(io);
    // Filling the whole screen with 'z' in another colour makes both a missed cell and a write
    // outside the panel visible.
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
