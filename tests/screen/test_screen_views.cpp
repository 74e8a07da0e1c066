/*
 * Drives the view changes and the screen rebuild on a Simulator bound to a TestPlatform, and reads
 * the outcome from the display state, the characters on the screen and the recorded tones. An
 * accepted step to a report changes the view, sets viewChanged and clears the gauge panel; a
 * return to the gauges draws their labels again and drops the message. A refused change returns
 * false, leaves the view and the cycle phase alone, and buzzes if the sound is on.
 */
#include <gtest/gtest.h>

#include "platform/testing/TestPlatform.h"
#include "screen/ColourScheme.h"
#include "screen/MessageLine.h"
#include "screen/Rebuild.h"
#include "screen/ViewChange.h"

namespace {

// io stands before sim because sim is built on a reference to it and must be destroyed first.
struct ViewFixture : ::testing::Test {
    platform::TestPlatform io;
    screen::Simulator sim{io};
    void SetUp() override {
        screen::ChooseColourScheme(sim, true);
        // With the sound on, an empty tone list shows that nothing buzzed, not that the buzz was
        // muted.
        sim.plant.soundOn = true;
        sim.display.viewSelect = screen::View::Gauges;
    }
    // One label, seven characters from row 9, column 6, serves as the sign that the gauge panel is
    // drawn.
    bool GaugeLabelsShown() const { return io.screen.Text(9, 6, 7) == "CORE TP"; }
};

// Views are given as plain numbers and cast to screen::View in the test.
struct StepCase {
    int16_t from;
    int16_t next;
    int16_t previous;
};

class ViewSteps : public ViewFixture, public ::testing::WithParamInterface<StepCase> {};

TEST_P(ViewSteps, NextAndPreviousRunThroughTheReportsOnly) {
    const StepCase c = GetParam();
    sim.display.viewSelect = static_cast<screen::View>(c.from);
    EXPECT_TRUE(screen::NextView(sim));
    EXPECT_EQ(sim.display.viewSelect, static_cast<screen::View>(c.next));
    EXPECT_TRUE(sim.display.viewChanged);

    sim.display.viewSelect = static_cast<screen::View>(c.from);
    // NextView has just set the flag, so it is cleared to show that PreviousView sets it too.
    sim.display.viewChanged = false;
    EXPECT_TRUE(screen::PreviousView(sim));
    EXPECT_EQ(sim.display.viewSelect, static_cast<screen::View>(c.previous));
    EXPECT_TRUE(sim.display.viewChanged);
    EXPECT_TRUE(io.tones.empty());
}

// Views 2 to 5 form a ring: next from 5 is 2, previous from 2 is 5. View 1 lies outside it: it
// leads to 2 or 5, but no step comes back to it.
INSTANTIATE_TEST_SUITE_P(Views, ViewSteps,
                         ::testing::Values(StepCase{1, 2, 5}, StepCase{2, 3, 5}, StepCase{3, 4, 2}, StepCase{4, 5, 3},
                                           StepCase{5, 2, 4}));

TEST_F(ViewFixture, NextViewClearsThePanelAndShowsThePlantSummary) {
    // The labels must be on the screen first, or their absence after the step would prove nothing.
    screen::RebuildScreen(sim);
    ASSERT_TRUE(GaugeLabelsShown());
    sim.plant.coreTemp = 65;
    screen::NextView(sim);
    EXPECT_FALSE(GaugeLabelsShown());
    EXPECT_EQ(io.screen.Text(9, 6, 7), std::string(7, ' '));
    // 0xF8 is the degree sign in code page 437, so the summary must show the core temperature set
    // above as 65 degrees.
    EXPECT_NE(sim.display.shownMessage.find(" 65\xF8"), std::string::npos);
    EXPECT_TRUE(sim.display.messageText.empty());
}

TEST_F(ViewFixture, PreviousViewShowsNoSummary) {
    sim.display.messageText = "";
    screen::PreviousView(sim);
    EXPECT_TRUE(sim.display.shownMessage.empty());
    EXPECT_EQ(io.screen.Text(23, 1, 56), std::string(56, ' '));
}

TEST_F(ViewFixture, ShieldRefusesNextViewWithTheBuzz) {
    sim.plant.shieldOn = true;
    sim.display.viewSelect = screen::View::PerformanceReport;
    sim.cycle.cyclePhase = screen::CycleSection::MessageStage;
    // A mark on the panel: it would vanish if a refused step cleared the screen.
    io.screen.Put(10, 10, 'k', 0x0B);
    EXPECT_FALSE(screen::NextView(sim));
    EXPECT_EQ(sim.display.viewSelect, screen::View::PerformanceReport);
    EXPECT_EQ(sim.cycle.cyclePhase, screen::CycleSection::MessageStage);
    EXPECT_FALSE(sim.display.viewChanged);
    EXPECT_EQ(io.screen.At(10, 10).ch, 'k');
    // The buzz is five rounds of three tones, 80, 1000 and 75 Hz, hence the step of 3 in the loop.
    ASSERT_EQ(io.tones.size(), 15u);
    for (size_t i = 0; i < io.tones.size(); i += 3) {
        EXPECT_DOUBLE_EQ(io.tones[i].hz, 80);
        EXPECT_DOUBLE_EQ(io.tones[i].ticks, 0.3);
        EXPECT_DOUBLE_EQ(io.tones[i + 1].hz, 1000);
        EXPECT_DOUBLE_EQ(io.tones[i + 1].ticks, 0.23);
        EXPECT_DOUBLE_EQ(io.tones[i + 2].hz, 75);
        EXPECT_DOUBLE_EQ(io.tones[i + 2].ticks, 0.3);
    }
    // The shield does not hold back the step to the previous view.
    screen::PreviousView(sim);
    EXPECT_EQ(sim.display.viewSelect, screen::View::DamageAssessment);
}

TEST_F(ViewFixture, RefusalsAreSilentWithTheSoundOff) {
    sim.plant.soundOn = false;
    sim.plant.shieldOn = true;
    screen::NextView(sim);
    // NextView was refused, so the view is still Gauges and this call is refused as well; both
    // kinds of refusal are covered.
    screen::ReturnToGauges(sim);
    EXPECT_EQ(sim.display.viewSelect, screen::View::Gauges);
    EXPECT_TRUE(io.tones.empty());
}

TEST_F(ViewFixture, ReturnToGaugesOnTheGaugesBuzzes) {
    sim.cycle.cyclePhase = screen::CycleSection::MessageStage;
    EXPECT_FALSE(screen::ReturnToGauges(sim));
    EXPECT_EQ(sim.display.viewSelect, screen::View::Gauges);
    EXPECT_EQ(sim.cycle.cyclePhase, screen::CycleSection::MessageStage);
    EXPECT_EQ(io.tones.size(), 15u);
}

TEST_F(ViewFixture, ReturnToGaugesFromAReport) {
    sim.display.viewSelect = screen::View::FinancialReport;
    // Set by hand, as a step to the report would have left it, to show that the return clears it.
    sim.display.viewChanged = true;
    sim.display.messageText = "Sound Off";
    // Puts the text on the message line first, so that the blank row 23 below is the work of
    // ReturnToGauges.
    screen::ShowMessage(sim);
    EXPECT_TRUE(screen::ReturnToGauges(sim));
    EXPECT_EQ(sim.display.viewSelect, screen::View::Gauges);
    EXPECT_FALSE(sim.display.viewChanged);
    EXPECT_TRUE(sim.display.shownMessage.empty());
    EXPECT_EQ(io.screen.Text(23, 1, 54), std::string(54, ' '));
    EXPECT_TRUE(GaugeLabelsShown());
    EXPECT_TRUE(io.tones.empty());
}

TEST_F(ViewFixture, RebuildScreenDrawsTheFixedPartsAndSetsFullRedraw) {
    // A foreign colour and leftover text: the rebuild must remove both, giving colour 11 on 0 in
    // the corner and blanks at row 3.
    io.screen.SetColour(14, 1);
    io.screen.Locate(3, 3);
    io.screen.Print("leftover");
    // Moves the clock on, so that lastKeyTime has to be taken at the rebuild and not left from the
    // start.
    io.Advance(12);
    sim.cycle.fullRedraw = false;
    screen::RebuildScreen(sim);
    EXPECT_TRUE(sim.cycle.fullRedraw);
    EXPECT_FLOAT_EQ(sim.display.lastKeyTime, io.TimeOfDay());
    EXPECT_EQ(io.screen.Text(3, 3, 8), std::string(8, ' '));
    EXPECT_EQ(io.screen.AttrAt(1, 1), platform::MakeAttr(11, 0));
    EXPECT_EQ(io.screen.Text(6, 4, 4), "AUTO");
    // 201 is the double-line top left corner in code page 437.
    EXPECT_EQ(io.screen.At(6, 51).ch, 201);
    EXPECT_TRUE(GaugeLabelsShown());
    // A report view keeps its panel empty: the display pass fills it.
    sim.display.viewSelect = screen::View::PerformanceReport;
    screen::RebuildScreen(sim);
    EXPECT_FALSE(GaugeLabelsShown());
}

}  // namespace
