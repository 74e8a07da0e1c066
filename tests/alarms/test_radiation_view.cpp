/*
 * Draws the radiation view on the simulated screen and checks its six bars, their labels, the
 * colour zones and the scale beneath them, cell by cell. Position n of a bar lies in screen column
 * 6 + n, so the 41 positions fill columns 7 to 47 and column 48 must stay blank. Tests use Draw()
 * for a first drawing on a cleared panel and call DrawRadiationView directly when a new drawing
 * has to correct an old one without that clearing.
 */
#include <gtest/gtest.h>

#include <string>

#include "alarms/AlarmsFixture.h"
#include "alarms/RadiationView.h"
#include "screen/ViewPanel.h"

namespace {

using alarms_test::AlarmsFixture;
using platform::MakeAttr;

struct RadiationFixture : AlarmsFixture {
    void Draw() {
        screen::ClearViewPanel(sim);
        alarms::DrawRadiationView(sim);
    }
    std::string Bar(int row) const { return io.screen.Text(row, 7, 41); }
};

// A reading is also the number of filled positions, held between 0 and 41: -3 fills none, 40 fills
// 40 and 100 fills 41.
struct BarCase {
    const char* name;
    int16_t reading;
    int filled;  // positions showing the bar character
};

class CoreBar : public RadiationFixture, public ::testing::WithParamInterface<BarCase> {};

TEST_P(CoreBar, FillsUpToTheReadingAtMost41) {
    const BarCase& c = GetParam();
    p.detectorCore = c.reading;
    Draw();
    // The expected text is padded to all 41 positions, so a bar that is too long fails as well as
    // one that is too short.
    EXPECT_EQ(Bar(10),
              std::string(static_cast<size_t>(c.filled), ')') + std::string(static_cast<size_t>(41 - c.filled), ' '));
    EXPECT_EQ(io.screen.At(10, 48).ch, ' ');
}

INSTANTIATE_TEST_SUITE_P(Readings, CoreBar,
                         ::testing::Values(BarCase{"Negative", -3, 0}, BarCase{"Zero", 0, 0}, BarCase{"Twenty", 20, 20},
                                           BarCase{"TwentyOne", 21, 21}, BarCase{"Forty", 40, 40},
                                           BarCase{"FortyOne", 41, 41}, BarCase{"Hundred", 100, 41}),
                         alarms_test::ByName());

TEST_F(RadiationFixture, TwentyFillsTheNormalZoneAndTwentyOneAddsOneCautionCharacter) {
    p.detectorCore = 20;
    Draw();
    EXPECT_EQ(io.screen.At(10, 26).ch, ')');
    EXPECT_EQ(io.screen.AttrAt(10, 26), MakeAttr(11, 0));
    EXPECT_EQ(io.screen.At(10, 27).ch, ' ');

    // Redrawn over the bar of 20 without clearing. The one added character lands in column 27, the
    // first position of the caution zone, while column 26 was the last in the normal colour.
    p.detectorCore = 21;
    alarms::DrawRadiationView(sim);
    EXPECT_EQ(io.screen.At(10, 27).ch, ')');
    EXPECT_EQ(io.screen.AttrAt(10, 27), MakeAttr(14, 0));
    EXPECT_EQ(io.screen.At(10, 28).ch, ' ');
}

struct ZoneCase {
    bool colour;
    uint8_t normal, caution, danger;
};

class BarZones : public RadiationFixture, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(BarZones, HundredDrawsFortyOneCharactersTheLastFourteenInTheDangerColour) {
    const ZoneCase& z = GetParam();
    UseScheme(z.colour);
    p.detectorPcs = 100;
    Draw();
    for (int i = 1; i <= 41; ++i) {
        const int col = 6 + i;
        // Positions 1 to 20 are normal, 21 to 27 caution and 28 to 41 danger, which makes the last
        // zone 14 characters long. A character takes the colour of its own position and not that
        // of the reading, so a bar of 100 shows all three zones.
        const uint8_t want = i >= 28 ? z.danger : i >= 21 ? z.caution : z.normal;
        ASSERT_EQ(io.screen.At(12, col).ch, ')') << "position " << i;
        ASSERT_EQ(io.screen.AttrAt(12, col), want) << "position " << i;
    }
}

// In the scheme without colour the normal and danger zones share one attribute, and only the
// caution zone between them is brighter.
INSTANTIATE_TEST_SUITE_P(Schemes, BarZones,
                         ::testing::Values(ZoneCase{true, MakeAttr(11, 0), MakeAttr(14, 0), MakeAttr(4, 0)},
                                           ZoneCase{false, MakeAttr(7, 0), MakeAttr(15, 0), MakeAttr(7, 0)}));

TEST_F(RadiationFixture, SixDetectorsWithTheirLabelsAndBarCharacters) {
    // Six different readings, so that a detector drawn on another one's row gives the wrong
    // length. The last two rows also use a different bar character.
    p.detectorCore = 1;
    p.detectorPcs = 2;
    p.detectorExchanger = 3;
    p.detectorScs = 4;
    p.detectorBio = 5;
    p.spentFuelStore = 6;
    Draw();
    const struct {
        int row;
        const char* label;
        char bar;
        int reading;
    } lines[] = {{10, "CORE", ')', 1}, {12, " PCS", ')', 2},    {14, "XCHG", ')', 3},
                 {16, " SCS", ')', 4}, {18, " BIO", '\xF9', 5}, {20, "SFSF", '\xF9', 6}};
    for (const auto& l : lines) {
        EXPECT_EQ(io.screen.Text(l.row, 2, 5), std::string(l.label) + ":") << l.label;
        EXPECT_EQ(io.screen.AttrAt(l.row, 2), MakeAttr(15, 0)) << l.label;
        EXPECT_EQ(io.screen.AttrAt(l.row, 6), MakeAttr(7, 0)) << l.label;
        EXPECT_EQ(Bar(l.row), std::string(static_cast<size_t>(l.reading), l.bar) +
                                  std::string(static_cast<size_t>(41 - l.reading), ' '))
            << l.label;
    }
}

TEST_F(RadiationFixture, ABarFallingFromTheTopOfTheScaleLeavesNothingBehind) {
    // A reading of 45 fills the bar to its end. The drop to 30 then has to blank the remaining 11
    // positions, since the panel is not cleared in between.
    p.detectorScs = 45;
    Draw();
    p.detectorScs = 30;
    alarms::DrawRadiationView(sim);
    EXPECT_EQ(Bar(16), std::string(30, ')') + std::string(11, ' '));
    EXPECT_EQ(io.screen.At(16, 47).ch, ' ');
}

struct FrameCase {
    bool colour;
    uint8_t title, scaleLow, scaleHigh, danger;
};

class RadiationFrame : public RadiationFixture, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(RadiationFrame, TitleScaleAndDangerMark) {
    const FrameCase& f = GetParam();
    UseScheme(f.colour);
    Draw();
    EXPECT_EQ(io.screen.Text(8, 17, 21), " Radiation Detectors ");
    EXPECT_EQ(io.screen.AttrAt(8, 17), f.title);
    EXPECT_EQ(io.screen.AttrAt(8, 37), f.title);

    const std::string scale =
        "\xC0\xC4\xC4\xC4\xC1\xC4\xC4\xC4\xC1\xC4\xC4\xC4\xC1\xC4\xC4\xC4\xC1\xC4\xC4\xC4\xC1\xC4\xC4\xC4\xC1\xC4\xC4"
        "\xC4\xC5\xC4\xC4\xC4\xC5\xC4\xC4\xC4\xC5\xC4\xC4\xC4\xB4";
    // The scale is written in escapes that are hard to count by eye; a wrong length would make the
    // comparison below check the wrong columns.
    ASSERT_EQ(scale.size(), 41u);
    EXPECT_EQ(io.screen.Text(21, 7, 41), scale);
    EXPECT_EQ(io.screen.At(21, 48).ch, ' ');
    EXPECT_EQ(io.screen.AttrAt(21, 7), f.scaleLow);
    // The scale changes colour between columns 33 and 34, which are positions 27 and 28 of the
    // bars, so it turns exactly where their danger zone begins.
    EXPECT_EQ(io.screen.AttrAt(21, 33), f.scaleLow);
    EXPECT_EQ(io.screen.AttrAt(21, 34), f.scaleHigh);
    EXPECT_EQ(io.screen.AttrAt(21, 47), f.scaleHigh);

    EXPECT_EQ(io.screen.Text(22, 37, 9), " DANGER! ");
    EXPECT_EQ(io.screen.AttrAt(22, 37), f.danger);
}

INSTANTIATE_TEST_SUITE_P(
    Schemes, RadiationFrame,
    ::testing::Values(FrameCase{true, MakeAttr(15, 1), MakeAttr(14, 0), MakeAttr(4, 0), MakeAttr(12, 0)},
                      FrameCase{false, MakeAttr(0, 7), MakeAttr(7, 0), MakeAttr(15, 0), MakeAttr(15, 0)}));

}  // namespace
