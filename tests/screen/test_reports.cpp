// The damage, performance and financial reports on the test grid: exact texts, columns and
// colours of each kind of line, on a colour and on a monochrome display.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/TestPlatform.h"
#include "screen/ColourScheme.h"
#include "screen/Reports.h"

namespace {

using platform::MakeAttr;

// Gives each test a fresh platform and simulator. tp is declared before sim because sim is
// constructed from it.
struct ReportTest : ::testing::Test {
    platform::TestPlatform tp;
    screen::Simulator sim{tp};

    void SetUp() override {
        screen::ChooseColourScheme(sim, true);
        // The reports show completed days, so day 1 prints as 0. Tests that need elapsed days set
        // a later day, such as 11 for 10.
        sim.plant.day = 1;
        sim.plant.runLength = 1000;
    }

    // Returns a reference to the live screen. A test that needs a before picture must copy it into
    // a TextScreen value.
    platform::TextScreen& grid() { return sim.Grid(); }
    std::string Text(int row, int col, int len) { return grid().Text(row, col, len); }
    uint8_t Attr(int row, int col) { return grid().AttrAt(row, col); }
};

// Label in textColour on 0 over [col, col + label), value in 15 on 0 right after it.
void ExpectLabelledValue(ReportTest& t, int row, int col, const std::string& label, const std::string& value,
                         int labelColour = 11) {
    // "TOTAL DAMAGE: " has 14 characters, so a label at column 4 puts its value at column 18.
    int valueCol = col + static_cast<int>(label.size());
    // Label and value are read as one run, so a gap or overlap between them fails. Trailing blanks
    // in value are checked too; they are what wipes the end of a longer earlier value.
    EXPECT_EQ(t.Text(row, col, static_cast<int>(label.size() + value.size())), label + value) << "row " << row;
    EXPECT_EQ(t.Attr(row, col), MakeAttr(labelColour, 0)) << "row " << row;
    // Checking the last label cell and the first value cell pins the colour change to exactly that
    // column.
    EXPECT_EQ(t.Attr(row, valueCol - 1), MakeAttr(labelColour, 0)) << "row " << row;
    EXPECT_EQ(t.Attr(row, valueCol), MakeAttr(15, 0)) << "row " << row;
}

// Fractions are dropped, not rounded: 99.9 shows as 99, 25.7 as 25 and 0.4 as 0. The detail labels
// are 26 characters wide from column 9, so their values line up at column 35.
TEST_F(ReportTest, DamageAssessmentFields) {
    plant::PlantState& p = sim.plant;
    p.totalDamage = 12;
    p.daysToRepair = 3;
    p.coreDamage = 99.9f;
    // As text with its leading blank the number is " 12345"; five characters of that are " 1234",
    // which leaves "1234".
    p.pcsDamage = 12345;  // cut to five characters before the leading blank goes
    p.pcsLeak = 25.7f;
    p.exchangerDamage = 0.4f;
    p.turbineDamage = 100;
    screen::DrawDamageReport(sim);

    EXPECT_EQ(Text(8, 18, 19), " Damage Assessment ");
    EXPECT_EQ(Attr(8, 18), MakeAttr(15, 1));
    ExpectLabelledValue(*this, 10, 4, "TOTAL DAMAGE: ", "12%  ");
    ExpectLabelledValue(*this, 10, 28, "Days to Repair: ", "3  ");
    ExpectLabelledValue(*this, 12, 9, "     Reactor Core Damage: ", "99%  ");
    ExpectLabelledValue(*this, 13, 9, "              PCS Damage: ", "1234  ");
    ExpectLabelledValue(*this, 14, 9, "             PCS Leakage: ", "25 (Gal/Min)  ");
    ExpectLabelledValue(*this, 15, 9, "   Heat Exchanger Damage: ", "0%  ");
    // A leak of zero shows no unit. The 14 blanks after the digit cover the place where a unit
    // text may still stand from an earlier drawing.
    ExpectLabelledValue(*this, 17, 9, "             SCS Leakage: ", "0" + std::string(14, ' '));
    ExpectLabelledValue(*this, 18, 9, "   Condenser Coil Damage: ", "0%  ");
    ExpectLabelledValue(*this, 19, 9, "              RCP Damage: ", "0%  ");
    ExpectLabelledValue(*this, 20, 9, "              ACP Damage: ", "0%  ");
    ExpectLabelledValue(*this, 21, 9, "Turbine/Generator Damage: ", "100%  ");
}

// Draws three times on the same screen without clearing it, so each text has to remove what the
// previous one left behind.
TEST_F(ReportTest, StoppedLeakWipesTheUnitText) {
    sim.plant.pcsLeak = 999.5f;
    screen::DrawDamageReport(sim);
    EXPECT_EQ(Text(14, 35, 16), "999 (Gal/Min)   ");
    sim.plant.pcsLeak = 0;
    screen::DrawDamageReport(sim);
    EXPECT_EQ(Text(14, 35, 16), "0" + std::string(15, ' '));
    // A leak text longer than the field keeps its first 14 characters.
    sim.plant.pcsLeak = 1234.9f;
    // The cut costs the closing bracket: 13 characters remain visible, and the cells after them
    // must be blank again.
    screen::DrawDamageReport(sim);
    EXPECT_EQ(Text(14, 35, 16), "1234 (Gal/Min   ");
}

// On day 1 no day is complete, so the shares of elapsed days have a zero divisor. They must come
// out as 0%.
TEST_F(ReportTest, PerformanceRecordsOnTheFirstDay) {
    plant::PlantState& p = sim.plant;
    p.clockRunning = true;
    // 3725 seconds are 3600 + 120 + 5, which the report shows as 01:02:05.
    sim.display.runStartClock = tp.TimeOfDay() - 3725;  // 1 h 2 min 5 s ago
    p.hour = 7;
    p.maintenanceCount = 2;
    p.refuelCount = 0;
    p.score = 1234.6f;
    screen::DrawPerformanceReport(sim);

    EXPECT_EQ(Text(8, 3, 10), "01:02:05  ");
    EXPECT_EQ(Attr(8, 3), MakeAttr(15, 0));
    EXPECT_EQ(Text(8, 17, 21), " Performance Records ");
    EXPECT_EQ(Attr(8, 17), MakeAttr(15, 1));
    ExpectLabelledValue(*this, 10, 3, " Days Simulated: ", "0 (0%)   ");
    // The hour keeps its leading blank here, unlike the other numbers, so one digit takes two
    // columns.
    ExpectLabelledValue(*this, 10, 32, "  Hours: ", " 7  ");
    ExpectLabelledValue(*this, 11, 3, "       Days At Target Output: ", "0 (0%)   ");
    // The share is padded to eight characters before the count in brackets. "0 (0%)" gets two
    // blanks and "3 (30%)" gets one, so the count starts in the same column.
    ExpectLabelledValue(*this, 12, 3, "   Days Down For Maintenance: ", "0 (0%)  (2)  ");
    ExpectLabelledValue(*this, 13, 3, "     Days Down For Refueling: ", "0 (0%)  (0)  ");
    ExpectLabelledValue(*this, 14, 3, "  Days Simulated With Profit: ", "0  ");
    // The score is rounded, unlike the day counts: 1234.6 gives 1,235.
    ExpectLabelledValue(*this, 19, 3, "                       Score: ", "1,235 Points   ");
}

// Day 11 means 10 completed days, which is the divisor for the shares of target, maintenance and
// refueling days.
TEST_F(ReportTest, PerformanceRecordsLaterInTheRun) {
    plant::PlantState& p = sim.plant;
    p.day = 11;
    p.daysAtTarget = 5.9f;
    p.daysDownMaintenance = 3;
    p.maintenanceCount = 1;
    p.daysDownRefuel = 2;
    p.refuelCount = 1;
    p.profitDaysInt = 8;
    p.daysSinceMaintenance = 9;
    p.currentDaysAtTarget = 4.5f;
    p.bestDaysAtTarget = 12;
    p.radiationExposure = 12.5f;
    p.totalPower = 1234567;
    p.score = -1500;
    p.nrcEmergencies = 2;
    p.nrcEvents = 123;
    screen::DrawPerformanceReport(sim);

    ExpectLabelledValue(*this, 10, 3, " Days Simulated: ", "10 (1%)  ");
    // The fraction goes before the share is worked out: 5.9 becomes 5, and 5 of 10 is 50%. Using
    // 5.9 directly would give 59%.
    ExpectLabelledValue(*this, 11, 3, "       Days At Target Output: ", "5 (50%)  ");
    ExpectLabelledValue(*this, 12, 3, "   Days Down For Maintenance: ", "3 (30%) (1)  ");
    ExpectLabelledValue(*this, 13, 3, "     Days Down For Refueling: ", "2 (20%) (1)  ");
    ExpectLabelledValue(*this, 14, 3, "  Days Simulated With Profit: ", "8  ");
    ExpectLabelledValue(*this, 15, 3, " Days Since Last Maintenance: ", "9  ");
    // This label is one character longer than its neighbours and starts one column earlier, so its
    // value still falls in column 33. 4.5 is cut to 4, and the best run stands in brackets.
    ExpectLabelledValue(*this, 16, 2, "Current Days At Target Output: ", "4 (12)  ");
    ExpectLabelledValue(*this, 17, 3, "    Total Radiation Exposure: ", "12.5 RADS   ");
    ExpectLabelledValue(*this, 18, 3, "       Total Power Generated: ", "1,234,567 MW  ");
    ExpectLabelledValue(*this, 19, 3, "                       Score: ", "-1,500 Points   ");
    ExpectLabelledValue(*this, 20, 3, "             NRC Emergencies: ", "2  ");
    ExpectLabelledValue(*this, 21, 3, "                  NRC Events: ", "123  ");
}

// The count shows completed days but the percentage uses the current day. Day 29 of 100 therefore
// reads 28 days and 29%, and day 118 of 200 reads 117 days and 59%.
TEST_F(ReportTest, DaysSimulatedPercentageIsTodayAgainstTheRunLength) {
    struct Case {
        int16_t day, runLength;
        const char* text;
    };
    // Day 21 of 20 gives 105%, so the share is not capped at 100. Day 29 is sensitive to the
    // arithmetic: in double, 0.29 * 100 falls just below 29, and cutting that would show 28.
    const std::vector<Case> cases = {
        {2, 1000, "1 (0%)"},     {11, 1000, "10 (1%)"},   {29, 100, "28 (29%)"},
        {53, 100, "52 (53%)"},   {118, 200, "117 (59%)"}, {21, 20, "20 (105%)"},
        {100, 100, "99 (100%)"}, {5, 0, "4 (0%)"},  // a run length of 0 never reaches here; it must not divide
    };
    for (const Case& c : cases) {
        sim.plant.day = c.day;
        sim.plant.runLength = c.runLength;
        screen::DrawPerformanceReport(sim);
        // The two extra characters must be blank, so the end of a longer text from the previous
        // case cannot stay next to the new one.
        EXPECT_EQ(Text(10, 20, static_cast<int>(std::string(c.text).size()) + 2), std::string(c.text) + "  ")
            << "day " << c.day << " of " << c.runLength;
    }
}

struct MoneyCase {
    float amount;
    const char* shown;
};

// The five cost lines share one format, so each amount is written to all five fields and checked
// on all five rows.
TEST_F(ReportTest, FinancialMoneyLinesShortenToThousandsMillionsAndBillions) {
    plant::PlantState& p = sim.plant;
    // Each entry pairs a pointer to a member with the row that shows it, which lets the loops
    // below set and check the fields through p.*field.
    const std::vector<std::pair<float plant::PlantState::*, int>> rows = {
        {&plant::PlantState::leaseCost, 11},         {&plant::PlantState::overheadCost, 12},
        {&plant::PlantState::laborCost, 13},         {&plant::PlantState::repairCost, 14},
        {&plant::PlantState::damageControlCost, 15},
    };
    // Amounts up to -45,678 are written out, while -250,000 already appears in thousands.
    // Shortening cuts instead of rounding: -999,999 stays "-999 K" and does not become a million.
    const std::vector<MoneyCase> cases = {
        {-999, "-999"},      {-1000, "-1,000"},    {-45678, "-45,678"},  {-250000, "-250 K"},
        {-999999, "-999 K"}, {-1250000, "-1.2 M"}, {-3500000, "-3.5 M"}, {0, "0"},
    };
    for (const MoneyCase& c : cases) {
        for (auto [field, row] : rows) p.*field = c.amount;
        screen::DrawFinancialReport(sim);
        std::string expected = std::string("$ ") + c.shown;
        // Pads to the 16 columns that are compared, so the rest of the field must be blank. An
        // expected text longer than 16 would make the unsigned subtraction wrap; the longest here,
        // "$ -45,678", has 9.
        expected += std::string(16 - expected.size(), ' ');
        for (auto [field, row] : rows) EXPECT_EQ(Text(row, 32, 16), expected) << "row " << row << " " << c.amount;
    }
    // Power generated has its own two lines. A whole billion shows no decimals, and 1234567890
    // keeps four that are cut, not rounded: 1.2345, where rounding would give 1.2346.
    p.powerCost = -1000000000.0;
    p.powerValue = 1234567890.0f;
    screen::DrawFinancialReport(sim);
    EXPECT_EQ(Text(16, 5, 43), "  Cost of Power Generated: $ -1 B          ");
    EXPECT_EQ(Text(18, 5, 43), " Value of Power Generated: $ 1.2345 B      ");
}

TEST_F(ReportTest, FinancialColours) {
    plant::PlantState& p = sim.plant;
    p.day = 3;
    p.hour = 5;
    p.leaseCost = -5000;
    p.hourlyProfit = 1234;
    p.netProfit = -12345;
    screen::DrawFinancialReport(sim);

    EXPECT_EQ(Text(8, 18, 19), " Financial Records ");
    EXPECT_EQ(Attr(8, 18), MakeAttr(15, 1));
    // Day 3 gives 2 completed days. The text starts at column 17, so "Days" begins at 20, the hour
    // digit stands at 27 and "Hours" begins at 29, the columns whose colours are checked next.
    const std::string clock = " 2 Days   5 Hours    ";
    EXPECT_EQ(Text(10, 17, static_cast<int>(clock.size())), clock);
    EXPECT_EQ(Attr(10, 17), MakeAttr(15, 0));
    EXPECT_EQ(Attr(10, 20), MakeAttr(11, 0));
    EXPECT_EQ(Attr(10, 27), MakeAttr(15, 0));
    EXPECT_EQ(Attr(10, 29), MakeAttr(11, 0));

    // The label colour does not depend on the amount: rows 12 to 15 hold zero here and are still 4
    // on 0.
    for (int row = 11; row <= 15; ++row) {
        EXPECT_EQ(Attr(row, 5), MakeAttr(4, 0)) << row;
        EXPECT_EQ(Attr(row, 31), MakeAttr(4, 0)) << row;
        EXPECT_EQ(Attr(row, 32), MakeAttr(15, 0)) << row;
        EXPECT_EQ(Attr(row, 47), MakeAttr(15, 0)) << row;
    }
    // These two rows are solid bands, 4 behind the cost and 2 behind the value. Column 47 is
    // checked to show that the band runs on past the end of the amount.
    for (auto [row, band] : std::vector<std::pair<int, int>>{{16, 4}, {18, 2}}) {
        EXPECT_EQ(Attr(row, 5), MakeAttr(15, band)) << row;
        EXPECT_EQ(Attr(row, 34), MakeAttr(15, band)) << row;
        EXPECT_EQ(Attr(row, 47), MakeAttr(15, band)) << row;
    }

    const std::string profit = std::string(15, ' ') + "Hourly Profit: $ 1,234   ";
    EXPECT_EQ(Text(19, 2, static_cast<int>(profit.size())), profit);
    EXPECT_EQ(Attr(19, 17), MakeAttr(2, 0));
    EXPECT_EQ(Attr(19, 32), MakeAttr(15, 0));
    // "  Net Loss: " is padded to the 12 characters of "Net Profit: ", so the dollar sign stays at
    // column 32 whichever word is shown. It also means "Net" starts at 22 for a loss and 20 for a
    // profit.
    const std::string loss = std::string(18, ' ') + "  Net Loss: $ -12,345   ";
    EXPECT_EQ(Text(20, 2, static_cast<int>(loss.size())), loss);
    EXPECT_EQ(Attr(20, 22), MakeAttr(4, 0));
    EXPECT_EQ(Attr(20, 34), MakeAttr(15, 0));
}

// Zero counts as a profit, and only a negative amount changes the word to Loss. The two lines
// choose their words separately, as the second case shows, and 2,000,000 is written in full, not
// shortened to millions as on the cost lines.
TEST_F(ReportTest, ProfitLinesAtZeroAndBelow) {
    struct Case {
        int32_t hourly, net;
        std::string row19, row20;
    };
    const std::vector<Case> cases = {
        {0, 0, std::string(15, ' ') + "Hourly Profit: $ 0   ", std::string(18, ' ') + "Net Profit: $ 0   "},
        {-12345, 2000000, std::string(15, ' ') + "  Hourly Loss: $ -12,345   ",
         std::string(18, ' ') + "Net Profit: $ 2,000,000   "},
    };
    for (const Case& c : cases) {
        sim.plant.hourlyProfit = c.hourly;
        sim.plant.netProfit = c.net;
        screen::DrawFinancialReport(sim);
        EXPECT_EQ(Text(19, 2, static_cast<int>(c.row19.size())), c.row19);
        EXPECT_EQ(Text(20, 2, static_cast<int>(c.row20.size())), c.row20);
    }
}

TEST_F(ReportTest, FinancialScoreLineShowsTheBestScore) {
    sim.plant.score = 1234.6f;
    // The leading blanks are dropped before the text goes into the brackets.
    sim.display.bestScoreText = "  9,876";
    screen::DrawFinancialReport(sim);
    ExpectLabelledValue(*this, 21, 2, "     Current Score = ", "1,235 Points  (9,876)  ");
}

TEST_F(ReportTest, MonochromeReports) {
    // Replaces the colour scheme chosen in SetUp, so it has to come before any drawing.
    screen::ChooseColourScheme(sim, false);
    sim.plant.leaseCost = -5000;
    sim.plant.powerCost = -70000;
    sim.plant.powerValue = 90000;
    sim.plant.hourlyProfit = 10;
    sim.plant.netProfit = -10;
    screen::DrawFinancialReport(sim);
    EXPECT_EQ(Attr(8, 18), MakeAttr(0, 7));
    EXPECT_EQ(Attr(11, 5), MakeAttr(7, 0));
    EXPECT_EQ(Attr(11, 32), MakeAttr(15, 0));
    // There are no bands on monochrome: the label is 7 on 0 and the amount 15 on 0, where colour
    // uses one attribute for the whole row.
    for (int row : {16, 18}) {
        EXPECT_EQ(Attr(row, 5), MakeAttr(7, 0)) << row;
        EXPECT_EQ(Attr(row, 34), MakeAttr(15, 0)) << row;
    }
    // Profit and loss share one grey here, so only the word and the minus sign tell them apart.
    EXPECT_EQ(Attr(19, 17), MakeAttr(7, 0));
    EXPECT_EQ(Attr(20, 22), MakeAttr(7, 0));

    screen::DrawDamageReport(sim);
    EXPECT_EQ(Attr(8, 18), MakeAttr(0, 7));
    ExpectLabelledValue(*this, 10, 4, "TOTAL DAMAGE: ", "0%  ", 7);
}

TEST_F(ReportTest, SelectedReportFollowsTheView) {
    struct Case {
        int16_t view;
        int16_t phase;
        const char* title;
        int col;
    };
    const std::vector<Case> cases = {
        {2, 4, " Damage Assessment ", 18}, {3, 5, " Performance Records ", 17}, {4, 6, " Financial Records ", 18}};
    for (const Case& c : cases) {
        // Without this, a title left from the previous view could satisfy the check.
        grid().Clear();
        sim.display.viewSelect = static_cast<screen::View>(c.view);
        screen::DrawSelectedReport(sim);
        EXPECT_EQ(Text(8, c.col, static_cast<int>(std::string(c.title).size())), c.title);
    }
    // Views 1 and 5, on either side of the three reports, must leave the text on the screen as it
    // was.
    for (int16_t view : {1, 5}) {
        grid().Clear();
        platform::TextScreen before = grid();
        sim.display.viewSelect = static_cast<screen::View>(view);
        screen::DrawSelectedReport(sim);
        for (int row = 1; row <= 25; ++row) EXPECT_EQ(grid().Text(row), before.Text(row)) << row;
    }
}

// The widest values the plant produces: totals near the 32-bit limit, a score of six digits.
TEST_F(ReportTest, ReportsStayInsideTheViewPanel) {
    // Twice the run length set in SetUp, so the percentage runs to three digits as well.
    sim.plant.day = 2000;
    sim.plant.totalPower = 2000000000;
    sim.plant.score = 999999;
    sim.display.bestScoreText = " 999,999";
    sim.plant.netProfit = -2000000000;
    // The leak text has to be cut to its field at this size, or it would run on towards the
    // panel's edge.
    sim.plant.pcsLeak = 1e9f;
    for (int16_t view : {2, 3, 4}) {
        grid().Clear();
        platform::TextScreen before = grid();
        sim.display.viewSelect = static_cast<screen::View>(view);
        screen::DrawSelectedReport(sim);
        for (int row = 1; row <= 25; ++row)
            for (int col = 1; col <= 80; ++col) {
                // Allows rows 7 to 22 and columns up to 50. Only characters are compared outside
                // that area, not colours.
                if (row >= 7 && row <= 22 && col <= 50) continue;
                EXPECT_EQ(grid().At(row, col).ch, before.At(row, col).ch) << view << ": " << row << "," << col;
            }
    }
}

}  // namespace
