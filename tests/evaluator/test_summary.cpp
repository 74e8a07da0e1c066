// The summary rows under the verdict, character for character, and the exit prompt.

#include <gtest/gtest.h>

#include <string>

#include "evaluator/Evaluation.h"
#include "evaluator/Summary.h"

namespace {

using platform::MakeAttr;

// Gives a full 80-column row to compare with Text(row): column - 1 blanks, the text, then blanks
// to the edge, so column 14 means 13 blanks in front. The text must end by column 80, because 80 -
// line.size() is unsigned and would wrap to a huge count.
std::string Line(int column, const std::string& text) {
    std::string line = std::string(static_cast<size_t>(column - 1), ' ') + text;
    return line + std::string(80 - line.size(), ' ');
}

// The three texts are filled in here because DrawSummary is handed a finished Evaluation. The
// figures differ from row to row, so a value drawn in the wrong row shows up.
evaluator::Evaluation KnownRun() {
    evaluator::Evaluation ev;
    common::RunRecord& r = ev.run;
    r.day = 500;
    r.runLength = 1000;
    // The fraction is there to be dropped: the row shows 321, and 321.75 of 500 days is 64.35%,
    // shown as 64%.
    r.daysAtTarget = 321.75f;
    r.daysDownMaintenance = 12;
    r.maintenanceCount = 4;
    r.daysDownRefuel = 30;
    r.refuelCount = 2;
    r.radiationExposure = 9.875f;
    r.totalPower = 123456789;
    r.nrcEmergencies = 3;
    r.nrcEvents = 7;
    r.powerValue = 1.5e8f;
    // Expected as -123,456,790, which is this figure rounded to eight significant digits;
    // totalPower, an integer, keeps all nine of its digits.
    r.powerCost = -123456789.125;
    // A negative result selects the Net Loss label, and the minus sign stays in front of the
    // figure.
    r.netProfit = -7654321;
    r.score = 98765.5f;
    ev.elapsedText = evaluator::ElapsedText(3725.5f);
    ev.profitDaysText = " 321";
    ev.highScoreText = "1,234,567";
    ev.textColour = platform::Colour::LightCyan;
    return ev;
}

TEST(Summary, KnownRunRowByRow) {
    platform::TextScreen screen;
    evaluator::DrawSummary(screen, KnownRun());
    // Days Simulated is a share of the run length, 500 / 1000 = 50%. The down times are shares of
    // the days simulated: 12 / 500 = 2.4%, shown as 2%, and 30 / 500 = 6%. The last bracket on
    // those rows is the number of outages.
    const std::string expected[] = {
        Line(14, " Time Elapsed Since Starting: 01:02:05  "),
        Line(14, "              Days Simulated:500 (50%)    "),
        Line(14, "          Days At Full Power: 321 (64%)  "),
        Line(14, "  Days Down For Maintenanace: 12 (2%) (4)  "),
        Line(14, "     Days Down For Refueling: 30 (6%) (2)  "),
        Line(14, "Days Simulated With A Profit: 321  "),
        Line(14, "    Total Radiation Exposure: 9.875 RADS  "),
        Line(14, "       Total Power Generated: 123,456,789 MW  "),
        Line(14, "             NRC Emergencies: 3  "),
        Line(14, "                  NRC Events: 7  "),
        Line(17, "  Total Income From Power: $ 150,000,000"),
        Line(17, " Cost of Plant Operations: $ -123,456,790"),
        Line(17, "                 Net Loss: $ -7,654,321"),
        Line(17, "              Final Score: 98,765 Points  (High = 1,234,567)"),
    };
    for (int i = 0; i < 14; ++i) EXPECT_EQ(screen.Text(9 + i), expected[i]) << "row " << 9 + i;

    // Labels in the text colour, values in bright white.
    const struct {
        // valueColumn is where the value starts, so the column before it must still have the
        // label's colour. Row 10 has no blank after its colon: column 14 plus 29 characters puts
        // the value at 43, not 44.
        int row, labelColumn, valueColumn;
    } colours[] = {{9, 14, 44}, {10, 14, 43}, {17, 14, 44}, {19, 17, 44}, {22, 17, 43}};
    for (const auto& c : colours) {
        EXPECT_EQ(screen.AttrAt(c.row, c.labelColumn), MakeAttr(11, 0)) << "row " << c.row;
        EXPECT_EQ(screen.AttrAt(c.row, c.valueColumn - 1), MakeAttr(11, 0)) << "row " << c.row;
        EXPECT_EQ(screen.AttrAt(c.row, c.valueColumn), MakeAttr(15, 0)) << "row " << c.row;
    }
}

TEST(Summary, ProfitAndDayOneForms) {
    evaluator::Evaluation ev = KnownRun();
    // One day of 1000 is 0.1%, shown as 0%.
    ev.run.day = 1;
    ev.run.netProfit = 2500;
    ev.run.score = 0.0f;
    platform::TextScreen screen;
    evaluator::DrawSummary(screen, ev);
    EXPECT_EQ(screen.Text(10), Line(14, "              Days Simulated:1 (0%)    "));
    // The record still holds 321.75 days at target and 12 days of maintenance, yet on day 1 both
    // rows show 0 (0%). The maintenance count of 4 is still drawn.
    EXPECT_EQ(screen.Text(11), Line(14, "          Days At Full Power: 0 (0%)   "));
    EXPECT_EQ(screen.Text(12), Line(14, "  Days Down For Maintenanace: 0 (0%)  (4)  "));
    EXPECT_EQ(screen.Text(21), Line(17, "               Net Profit: $ 2,500"));
    EXPECT_EQ(screen.Text(22), Line(17, "              Final Score: 0 Points  (High = 1,234,567)"));
}

TEST(Summary, AllZeroRunShowsZerosWithoutDividingByTheRunLength) {
    // Day and run length are both zero here, so a plain division for the percentages would be 0 /
    // 0.
    evaluator::Evaluation ev;
    ev.elapsedText = evaluator::ElapsedText(0.0f);
    ev.profitDaysText = " 0";
    ev.highScoreText = "0";
    platform::TextScreen screen;
    evaluator::DrawSummary(screen, ev);
    EXPECT_EQ(screen.Text(9), Line(14, " Time Elapsed Since Starting: 00:00:00  "));
    EXPECT_EQ(screen.Text(10), Line(14, "              Days Simulated:0 (0%)    "));
    EXPECT_EQ(screen.Text(15), Line(14, "    Total Radiation Exposure: 0 RADS  "));
    EXPECT_EQ(screen.Text(16), Line(14, "       Total Power Generated: 0 MW  "));
    EXPECT_EQ(screen.Text(19), Line(17, "  Total Income From Power: $ 0"));
    // A result of exactly zero takes the Net Loss label; Net Profit needs a figure above zero.
    EXPECT_EQ(screen.Text(21), Line(17, "                 Net Loss: $ 0"));
    EXPECT_EQ(screen.Text(22), Line(17, "              Final Score: 0 Points  (High = 0)"));
}

TEST(Summary, ElapsedTimeAsHoursMinutesSeconds) {
    // Part seconds are cut, not rounded: 59.9 stays at 59 and does not become a minute. Hours run
    // on past a day and may take three digits, as 360000 / 3600 = 100 shows.
    const struct {
        float seconds;
        const char* text;
    } cases[] = {
        {0.0f, "00:00:00"},     {59.9f, "00:00:59"},  {60.0f, "00:01:00"},      {3725.5f, "01:02:05"},
        {86399.0f, "23:59:59"}, {120.0f, "00:02:00"}, {360000.0f, "100:00:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(evaluator::ElapsedText(c.seconds), c.text) << c.seconds;
}

TEST(Summary, ExitPromptColours) {
    platform::TextScreen screen;
    evaluator::DrawExitPrompt(screen, platform::Colour::Grey);
    const std::string prompt = "Press <ESC> to Return to DOS , or Press <R> to Restart Simulation";
    EXPECT_EQ(screen.Text(24, 7, static_cast<int>(prompt.size())), prompt);
    EXPECT_EQ(screen.AttrAt(24, 7), MakeAttr(7, 0));
    // The prompt starts at column 7 and "Press <" takes seven columns, so ESC fills 14 to 16 and
    // the bracket at 17 is back in the prompt colour.
    for (int col = 14; col <= 16; ++col) EXPECT_EQ(screen.AttrAt(24, col), MakeAttr(15, 0));  // ESC
    EXPECT_EQ(screen.AttrAt(24, 17), MakeAttr(7, 0));
    // find gives the zero-based place of the bracket, 40; adding the start column 7 and one more
    // for the bracket itself puts R at column 48.
    const int r = 7 + static_cast<int>(prompt.find("<R>")) + 1;
    EXPECT_EQ(screen.Text(24, r, 1), "R");
    EXPECT_EQ(screen.AttrAt(24, r), MakeAttr(15, 0));
    EXPECT_EQ(screen.AttrAt(24, r + 1), MakeAttr(7, 0));
}

}  // namespace
