/*
 * Checks the message line on row 23, the command area on rows 23 and 24, and the texts that go
 * there. A caller puts text and pause into the display state, and ShowMessage prints the text,
 * remembers it as the shown message, empties the request and waits out the pause. The remembered
 * message decides whether the next one clears the rows first. Time is virtual, so pauses and key
 * arrivals can be checked exactly. The centred banner and the centred text use the full 80 columns
 * instead.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/testing/TestPlatform.h"
#include "screen/ColourScheme.h"
#include "screen/MessageLine.h"
#include "screen/ViewPanel.h"

namespace {

using platform::MakeAttr;

struct MessageFixture : ::testing::Test {
    platform::TestPlatform io;
    screen::Simulator sim{io};
    // The scheme must be chosen before a message is shown, as it supplies the colours that the
    // tests expect.
    void SetUp() override { screen::ChooseColourScheme(sim, true); }
    void Show(const std::string& text, int16_t pause = 0) {
        sim.display.messageText = text;
        sim.display.messagePause = pause;
        screen::ShowMessage(sim);
    }
};

struct CentreCase {
    size_t length;
    int column;
};

// The parameter comes through WithParamInterface because MessageFixture already derives from Test;
// TestWithParam would add a second Test base.
class MessageCentring : public MessageFixture, public ::testing::WithParamInterface<CentreCase> {};

TEST_P(MessageCentring, StartsAtIntOfFiftySixLessLengthHalved) {
    const CentreCase c = GetParam();
    std::string text(c.length, 'M');
    Show(text);
    EXPECT_EQ(io.screen.Text(23, c.column, static_cast<int>(c.length)), text);
    // At column 1 there is no cell to the left to look at.
    if (c.column > 1) {
        EXPECT_EQ(io.screen.At(23, c.column - 1).ch, ' ');
    }
    EXPECT_EQ(io.screen.AttrAt(23, c.column), MakeAttr(14, 0));
    EXPECT_EQ(sim.display.shownMessage, text);
    EXPECT_TRUE(sim.display.messageText.empty());
}

// The column is the whole part of (56 - length) / 2, but at least 1. Length 11 gives 22.5, so 22;
// length 60 gives -2, so 1.
INSTANTIATE_TEST_SUITE_P(Lengths, MessageCentring,
                         ::testing::Values(CentreCase{10, 23}, CentreCase{11, 22}, CentreCase{1, 27}, CentreCase{54, 1},
                                           CentreCase{55, 1}, CentreCase{56, 1}, CentreCase{60, 1}));

TEST_F(MessageFixture, MonochromeMessageIsBrightWhite) {
    screen::ChooseColourScheme(sim, false);
    Show("Core Temp Normal");
    EXPECT_EQ(io.screen.AttrAt(23, 20), MakeAttr(15, 0));
}

TEST_F(MessageFixture, DifferentLengthClearsBothCommandRowsFirst) {
    Show("0123456789");
    io.screen.Locate(24, 1);
    io.screen.Print(std::string(60, 'p'));
    // Going from 10 to 11 characters is what triggers the clearing; a shorter or longer text could
    // otherwise leave remains of the old one.
    Show("abcdefghijk");
    EXPECT_EQ(io.screen.Text(24, 1, 54), std::string(54, ' '));
    EXPECT_EQ(io.screen.Text(24, 55, 6), "pppppp");  // beyond the command area
    // An 11-character text starts at column 22, so 21 blanks precede it and 24 follow within the
    // 56 columns read.
    EXPECT_EQ(io.screen.Text(23, 1, 56), std::string(21, ' ') + "abcdefghijk" + std::string(24, ' '));
    EXPECT_EQ(io.screen.AttrAt(24, 1), MakeAttr(11, 0));
}

TEST_F(MessageFixture, SameLengthOverwritesInPlace) {
    Show("0123456789");
    io.screen.Locate(24, 1);
    io.screen.Print("prompt");
    // Ten characters again, at the same column, cover the old text completely, so the prompt on
    // row 24 can stay.
    Show("ABCDEFGHIJ");
    EXPECT_EQ(io.screen.Text(24, 1, 6), "prompt");
    EXPECT_EQ(io.screen.Text(23, 23, 10), "ABCDEFGHIJ");
}

TEST_F(MessageFixture, PauseRunsItsSecondsWithoutAKey) {
    Show("Primary System: GOOD", 5);
    EXPECT_DOUBLE_EQ(io.Now(), 5.0);
    EXPECT_EQ(sim.display.messagePause, 0);
    // The first call reset the pause to 0, and this one asks for none, so the clock must not move.
    Show("Primary System: FAIR");
    EXPECT_DOUBLE_EQ(io.Now(), 5.0);
}

TEST_F(MessageFixture, KeyEndsThePauseAndIsUsedUp) {
    // The first key falls inside the 5-second pause and the second after it. The wait must end at
    // 2.0, consume 'x' and leave 'y' in the queue.
    io.PushKey(platform::CharKey('x'), 2.0);
    io.PushKey(platform::CharKey('y'), 9.0);
    Show("Run Until Day 900", 5);
    EXPECT_DOUBLE_EQ(io.Now(), 2.0);
    ASSERT_EQ(io.PendingKeys(), 1u);
    EXPECT_EQ(io.ReadKey(), std::nullopt);  // 'y' is not due yet
    EXPECT_EQ(sim.display.messagePause, 0);
}

TEST_F(MessageFixture, NegativePauseDoesNotWait) {
    Show("odd", -3);
    EXPECT_DOUBLE_EQ(io.Now(), 0.0);
    EXPECT_EQ(sim.display.messagePause, 0);
}

TEST_F(MessageFixture, ClearCommandAreaForgetsTheShownMessage) {
    Show("Sound On");
    // A current colour unlike the scheme's shows that the clearing picks its own colour, 11 on 0,
    // instead of using whatever is set.
    io.screen.SetColour(14, 1);
    screen::ClearCommandArea(sim);
    EXPECT_TRUE(sim.display.shownMessage.empty());
    EXPECT_EQ(io.screen.Text(23, 1, 54), std::string(54, ' '));
    EXPECT_EQ(io.screen.AttrAt(23, 54), MakeAttr(11, 0));
    EXPECT_EQ(io.screen.AttrAt(23, 55), 0x07);  // untouched
}

TEST_F(MessageFixture, PlantSummaryText) {
    sim.plant.outputPct = 87;
    sim.plant.coreTemp = 512.5f;
    sim.plant.exchangerTemp = 300;
    sim.plant.condenserTemp = 95;
    sim.plant.towerTemp = 0;
    sim.plant.fuelLevel = 62.9f;
    screen::ComposePlantSummary(sim);
    // The fuel level is cut, not rounded: 62.9 reads 62%. The core temperature keeps its fraction.
    // Byte F8 is the degree sign in code page 437.
    EXPECT_EQ(sim.display.messageText, " 87%   512.5\xF8   300\xF8   95\xF8   0\xF8   62%     ");
}

TEST_F(MessageFixture, SystemConditionTextAndPause) {
    sim.plant.primaryQuality = 1;
    sim.plant.secondaryQuality = 3;
    screen::ComposeSystemCondition(sim);
    // Quality 1 reads GOOD, 2 reads FAIR and 3 reads POOR. Composing also requests a 5-second
    // pause but does not show anything itself.
    EXPECT_EQ(sim.display.messageText, "Primary System: GOOD     Secondary System: POOR");
    EXPECT_EQ(sim.display.messagePause, 5);
    sim.plant.primaryQuality = 2;
    screen::ComposeSystemCondition(sim);
    EXPECT_EQ(sim.display.messageText.substr(0, 20), "Primary System: FAIR");
}

struct BannerCase {
    int16_t work;
    std::string text;
};

class CentreBanner : public MessageFixture, public ::testing::WithParamInterface<BannerCase> {};

TEST_P(CentreBanner, CentredOnRowTenInWhiteOnBlue) {
    const BannerCase c = GetParam();
    sim.plant.shutdownWork = static_cast<plant::ShutdownWork>(c.work);
    screen::ShowCentreBanner(sim);
    // The surrounding blanks count towards the width and carry the blue background. For the 9
    // characters of the repairs banner this is 71 / 2 = 35.
    const int column = (80 - static_cast<int>(c.text.size())) / 2;
    EXPECT_EQ(io.screen.Text(10, column, static_cast<int>(c.text.size())), c.text);
    EXPECT_EQ(io.screen.At(10, column - 1).ch, ' ');
    EXPECT_EQ(io.screen.AttrAt(10, column), MakeAttr(15, 1));
    EXPECT_EQ(io.screen.AttrAt(10, column + static_cast<int>(c.text.size()) - 1), MakeAttr(15, 1));
    EXPECT_EQ(io.screen.attr, MakeAttr(15, 0));
    EXPECT_EQ(io.screen.row, 11);
    EXPECT_EQ(io.screen.column, 1);
}

// Work 0 falls back to the repairs banner.
INSTANTIATE_TEST_SUITE_P(Work, CentreBanner,
                         ::testing::Values(BannerCase{1, " REPAIRS "}, BannerCase{2, " REFUELING "},
                                           BannerCase{3, " REPAIRS/REFUELING "}, BannerCase{0, " REPAIRS "}));

TEST_F(MessageFixture, CentreTextUsesTheCursorRow) {
    io.screen.Locate(4, 70);
    screen::CentreText(sim, "ODD");  // INT(77 / 2) = 38
    EXPECT_EQ(io.screen.Text(4, 38, 3), "ODD");
    io.screen.Locate(5, 1);
    // A full-width text gives (80 - 80) / 2 = 0, which must be raised to column 1.
    screen::CentreText(sim, std::string(80, 'w'));
    EXPECT_EQ(io.screen.Text(5, 1, 80), std::string(80, 'w'));
}

}  // namespace
