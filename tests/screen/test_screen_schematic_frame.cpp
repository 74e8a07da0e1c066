/*
 * Checks the fixed outline of the plant schematic against a table of expected rows, then the two
 * long side walls and the colour left behind. Border characters are compared as code page 437
 * bytes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/TestPlatform.h"
#include "screen/ColourScheme.h"
#include "screen/SchematicFrame.h"

namespace {

std::string Repeat(int n, char c) { return std::string(static_cast<size_t>(n), c); }

struct FrameRun {
    int row, column;
    std::string text;
};

TEST(SchematicFrame, ContainmentVesselAndCoreBarrel) {
    platform::TestPlatform io;
    screen::Simulator sim(io);
    screen::ChooseColourScheme(sim, true);
    screen::DrawSchematicFrame(sim);

    const std::string dv = "\xBA";
    // An entry holds a row, a starting column and the text expected there. Row 16 has 1 + 19 + 1 +
    // 5 + 1 + 3 = 30 characters, so it spans columns 51 to 80 with gaps at columns 71 and 77.
    const std::vector<FrameRun> runs = {
        {6, 51, "\xC9" + Repeat(28, '\xCD') + "\xBB"},
        {16, 51, "\xC8" + Repeat(19, '\xCD') + " " + Repeat(5, '\xCD') + " " + "\xCD\xCD\xBC"},
        {9, 53, "\xC9\xCD\xCD" + Repeat(5, '\xD8') + "\xCD\xCD\xBB"},
        {10, 53, dv + " \xC9" + Repeat(5, '\xD8') + "\xBB " + dv},
        {11, 53, dv + " " + dv + "     " + dv + " " + dv},
        {12, 53, dv + " " + dv + "     " + dv + " " + dv},
        {13, 53, dv + " \xC8" + Repeat(5, '\xCD') + "\xBC " + dv},
        {14, 53, dv + "         " + dv},
        {15, 53, "\xC8" + Repeat(9, '\xCD') + "\xBC"},
    };
    for (const FrameRun& r : runs) {
        EXPECT_EQ(io.screen.Text(r.row, r.column, static_cast<int>(r.text.size())), r.text) << "row " << r.row;
        // Blanks are left out of the colour check, so their attribute is not fixed here.
        for (int i = 0; i < static_cast<int>(r.text.size()); ++i)
            if (r.text[static_cast<size_t>(i)] != ' ') {
                EXPECT_EQ(io.screen.AttrAt(r.row, r.column + i), platform::MakeAttr(15, 0));
            }
    }
    for (int row = 7; row <= 15; ++row) {
        EXPECT_EQ(io.screen.At(row, 51).ch, 186) << row;
        EXPECT_EQ(io.screen.At(row, 80).ch, 186) << row;
    }
    EXPECT_EQ(io.screen.At(17, 51).ch, ' ');
    // The outline is drawn in 15, but the current foreground must end as the scheme's text colour,
    // 11.
    EXPECT_EQ(io.screen.Foreground(), 11);
}

}  // namespace
