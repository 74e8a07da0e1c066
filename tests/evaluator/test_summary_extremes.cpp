// The summary with figures far outside any run: every row keeps to its own line of the
// screen, ends at column 80 at the latest, and shows a figure too large for it in exponent
// form; drawn twice, the second drawing leaves nothing of the first.

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <string>

#include "EvaluatorRun.h"
#include "common/NumberText.h"
#include "evaluator/Summary.h"
#include "support/ExtremeValues.h"

namespace {

using evaluator_testing::EvaluatorRun;

// The labels of rows 9 to 22 and where they start.
struct RowLabel {
    int column;
    const char* label;
};
// Entry i belongs to row 9 + i. The Net Loss label fits only runs without a profit, which holds
// here because Extreme sets netProfit to its minimum.
const RowLabel kLabels[] = {
    {14, " Time Elapsed Since Starting: "}, {14, "              Days Simulated:"},
    {14, "          Days At Full Power: "}, {14, "  Days Down For Maintenanace: "},
    {14, "     Days Down For Refueling: "}, {14, "Days Simulated With A Profit: "},
    {14, "    Total Radiation Exposure: "}, {14, "       Total Power Generated: "},
    {14, "             NRC Emergencies: "}, {14, "                  NRC Events: "},
    {17, "  Total Income From Power: "},    {17, " Cost of Plant Operations: "},
    {17, "                 Net Loss: "},    {17, "              Final Score:"},
};

// Integers get their minimum, whose text is the longest they can have, such as -32768 for 16 bits.
// The power cost is a separate parameter because it is a double and can go far beyond what the
// float fields hold.
common::RunRecord Extreme(float real, double powerCost) {
    common::RunRecord r;
    r.meltdownCode = r.day = r.runLength = r.daysDownMaintenance = r.daysToRepair = INT16_MIN;
    r.profitDaysInt = r.maintenanceCount = r.refuelCount = r.daysDownRefuel = INT16_MIN;
    r.nrcEvents = r.nrcEmergencies = INT16_MIN;
    r.totalPower = r.netProfit = INT32_MIN;
    r.mwOutput = r.score = r.coreTemp = r.daysAtTarget = r.averageOutput = r.powerValue = real;
    r.laborCost = r.leaseCost = r.overheadCost = r.radiationExposure = r.elapsedSeconds = real;
    r.powerCost = powerCost;
    return r;
}

TEST(SummaryExtremes, ARunFileOfTheLargestFiguresKeepsEveryRowOnItsLine) {
    // The first case is the largest float held in a double. The second cost, -DBL_MAX, has no
    // finite float value, so its expected text shows that the cost stays a double from the run
    // file to the screen.
    const struct {
        float real;
        double powerCost;
        const char* cost;  // row 20 from column 44
    } cases[] = {
        {FLT_MAX, FLT_MAX, "$ 3.402823E+38"},
        {-FLT_MAX, -DBL_MAX, "$ -1.797693E+308"},
    };
    for (const auto& c : cases) {
        EvaluatorRun run;
        run.WriteRun(Extreme(c.real, c.powerCost));
        run.AnyKeys(3);  // any record screens; the exit prompt ignores the rest
        // Running out of keys means the program was still waiting for one, so the screen read
        // below is the one it was waiting at.
        ASSERT_TRUE(run.Run().outOfKeys);

        for (int i = 0; i < 14; ++i) {
            const int row = 9 + i;
            const RowLabel& l = kLabels[i];
            // Nothing ran over from the row above, and the label is where it belongs.
            EXPECT_EQ(run.Row(row, 1, l.column - 1), std::string(static_cast<size_t>(l.column - 1), ' '))
                << "row " << row;
            EXPECT_EQ(run.Row(row, l.column, static_cast<int>(std::string(l.label).size())), l.label) << "row " << row;
        }
        // Row 22 is the last summary row, and the loop has no later label to catch text running
        // over from it, so the row below is checked here.
        EXPECT_EQ(run.Row(23), std::string(80, ' '));
        // Columns 44 to 80 are 37 cells; the blanks after the figure show that nothing else is
        // drawn behind it.
        EXPECT_EQ(run.Row(20, 44, 37), c.cost + std::string(37 - std::string(c.cost).size(), ' '));
        EXPECT_EQ(run.Row(24, 7, 11), "Press <ESC>");
    }
}

TEST(SummaryExtremes, DrawnTwiceNothingOutsideTheRowsChangesAndNothingOfTheFirstSurvives) {
    testing_values::Extremes x(1221);
    // Captures the generator by reference, so each call moves it on and returns a different run.
    auto randomRun = [&x] {
        evaluator::Evaluation ev;
        common::RunRecord& r = ev.run;
        for (int16_t* i : {&r.day, &r.runLength, &r.daysDownMaintenance, &r.maintenanceCount, &r.daysDownRefuel,
                           &r.refuelCount, &r.nrcEvents, &r.nrcEmergencies, &r.profitDaysInt})
            x.Set(*i);
        for (float* f : {&r.daysAtTarget, &r.radiationExposure, &r.powerValue, &r.score, &r.elapsedSeconds}) x.Set(*f);
        x.Set(r.totalPower);
        x.Set(r.netProfit);
        float cost = 0;
        x.Set(cost);
        // Multiplied as a double, so a cost near the top of the float range goes beyond it: 5 *
        // 3.4e38 is about 1.7e39.
        r.powerCost = 5.0 * cost;
        int32_t best = 0;
        x.Set(best);
        ev.elapsedText = evaluator::ElapsedText(r.elapsedSeconds);
        ev.profitDaysText = common::NumberText(r.profitDaysInt);
        ev.highScoreText = common::FormatThousands(best);
        return ev;
    };
    // Fills each cell with a mark and an attribute, so that a blank written by the drawing can be
    // told from a cell it left alone.
    auto sentinel = [] {
        platform::TextScreen screen;
        for (int r = 1; r <= platform::kRows; ++r)
            for (int c = 1; c <= platform::kColumns; ++c) screen.Put(r, c, '#', 0x5A);
        return screen;
    };
    const platform::TextScreen blank = sentinel();
    for (int round = 0; round < 500; ++round) {
        platform::TextScreen twice = sentinel(), once = sentinel();
        evaluator::DrawSummary(twice, randomRun());
        // Kept in a variable because both screens need the same run; a second call to randomRun
        // would give another one.
        const evaluator::Evaluation second = randomRun();
        evaluator::DrawSummary(twice, second);
        // This screen gets only the second run. A character or colour left over from the first run
        // on the other screen therefore appears as a difference.
        evaluator::DrawSummary(once, second);
        for (int r = 1; r <= platform::kRows; ++r) {
            ASSERT_EQ(twice.Text(r), once.Text(r)) << "round " << round << " row " << r;
            for (int c = 1; c <= platform::kColumns; ++c) {
                ASSERT_EQ(twice.AttrAt(r, c), once.AttrAt(r, c))
                    << "round " << round << " row " << r << " column " << c;
                // Rows 9 to 18 start at column 14 and rows 19 to 22 at column 17, the same columns
                // as in kLabels.
                const bool inside = r >= 9 && r <= 22 && c >= (r <= 18 ? 14 : 17);
                if (!inside) {
                    // Outside the rows only the character is held against the untouched screen;
                    // colours are compared between the two drawings alone.
                    ASSERT_EQ(twice.At(r, c).ch, blank.At(r, c).ch)
                        << "round " << round << " row " << r << " column " << c;
                }
            }
        }
    }
}

}  // namespace
