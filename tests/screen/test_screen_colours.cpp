/*
 * Checks how a temperature picks the current screen colour and how the colour scheme is chosen.
 * The scheme has to be set first, because in monochrome the temperature has no effect on the
 * colour. In colour, a band sets the foreground and in most cases leaves the background as it was.
 */
#include <gtest/gtest.h>

#include "platform/testing/TestPlatform.h"
#include "screen/ColourScheme.h"

namespace {

using platform::MakeAttr;

struct TempCase {
    float t;
    int fg;
    int bg;  // the background that results from a starting background of 5
};

class TemperatureColours : public ::testing::TestWithParam<TempCase> {};

TEST_P(TemperatureColours, FirstMatchingBandWins) {
    const TempCase c = GetParam();
    platform::TestPlatform io;
    screen::Simulator sim(io);
    screen::ChooseColourScheme(sim, true);
    // Background 5 is a marker: it survives if the band sets the foreground alone, and turns to 0
    // if the band sets both.
    io.screen.SetColour(1, 5);
    screen::TemperatureColour(sim, c.t);
    EXPECT_EQ(io.screen.attr, MakeAttr(c.fg, c.bg)) << c.t;
}

// Values come in pairs around the band edges. The edges at 1400 down to 300 belong to the upper
// band, but 212 does not: 212.5 gives colour 2 and 212 gives 11. Below 80 the background is forced
// to 0.
INSTANTIATE_TEST_SUITE_P(Bands, TemperatureColours,
                         ::testing::Values(TempCase{1400, 15, 5}, TempCase{1399, 7, 5}, TempCase{1100, 7, 5},
                                           TempCase{1099, 4, 5}, TempCase{700, 4, 5}, TempCase{699, 12, 5},
                                           TempCase{600, 12, 5}, TempCase{599, 13, 5}, TempCase{500, 13, 5},
                                           TempCase{499, 14, 5}, TempCase{400, 14, 5}, TempCase{399, 10, 5},
                                           TempCase{300, 10, 5}, TempCase{299, 2, 5}, TempCase{213, 2, 5},
                                           TempCase{212.5f, 2, 5}, TempCase{212, 11, 5}, TempCase{130, 11, 5},
                                           TempCase{129, 3, 5}, TempCase{80, 3, 5}, TempCase{79, 9, 0},
                                           TempCase{65, 9, 0}, TempCase{-20, 9, 0}));

TEST(TemperatureColour, MonochromeLeavesTheColour) {
    platform::TestPlatform io(false);
    screen::Simulator sim(io);
    screen::ChooseColourScheme(sim, false);
    io.screen.SetColour(7, 0);
    for (float t : {65.0f, 79.0f, 213.0f, 1500.0f}) {
        screen::TemperatureColour(sim, t);
        EXPECT_EQ(io.screen.attr, MakeAttr(7, 0)) << t;
    }
}

TEST(ColourScheme, ColourAndMonochrome) {
    platform::TestPlatform io;
    screen::Simulator sim(io);
    screen::ChooseColourScheme(sim, true);
    EXPECT_FALSE(sim.display.monoDisplay);
    EXPECT_EQ(sim.display.textColour, platform::Colour::LightCyan);
    // Choosing again on the same simulator must replace both the flag and the text colour.
    screen::ChooseColourScheme(sim, false);
    EXPECT_TRUE(sim.display.monoDisplay);
    EXPECT_EQ(sim.display.textColour, platform::Colour::Grey);
}

}  // namespace
