// The three reports drawn with random extreme values, twice in a row: nothing is written
// outside the view panel's interior, and the second drawing leaves the screen exactly as if
// it had been the only one, so no character of the first values survives.

#include <gtest/gtest.h>

#include <cstdint>

#include "common/NumberText.h"
#include "platform/testing/TestPlatform.h"
#include "screen/ColourScheme.h"
#include "screen/Reports.h"
#include "screen/Simulator.h"
#include "screen/ViewPanel.h"
#include "support/ExtremeValues.h"

namespace {

using testing_values::Extremes;

// Fills the listed plant fields with values from x. The generator comes in by reference, so a
// second call continues its sequence instead of repeating it. Fields not listed keep the value
// they had.
void Randomise(screen::Simulator& sim, Extremes& x) {
    plant::PlantState& p = sim.plant;
    for (float* f : {&p.coreDamage,        &p.pcsDamage,  &p.exchangerDamage,   &p.scsDamage,
                     &p.condenserDamage,   &p.rcpDamage,  &p.acpDamage,         &p.turbineDamage,
                     &p.pcsLeak,           &p.scsLeak,    &p.daysAtTarget,      &p.currentDaysAtTarget,
                     &p.radiationExposure, &p.score,      &p.leaseCost,         &p.overheadCost,
                     &p.laborCost,         &p.repairCost, &p.damageControlCost, &p.powerValue})
        x.Set(*f);
    for (int16_t* i : {&p.totalDamage, &p.daysToRepair, &p.day, &p.runLength, &p.hour, &p.daysDownMaintenance,
                       &p.maintenanceCount, &p.daysDownRefuel, &p.refuelCount, &p.daysSinceMaintenance,
                       &p.bestDaysAtTarget, &p.nrcEmergencies, &p.nrcEvents, &p.profitDaysInt})
        x.Set(*i);
    for (int32_t* i : {&p.totalPower, &p.netProfit, &p.hourlyProfit, &p.bestScore}) x.Set(*i);
    float cost = 0;
    x.Set(cost);
    p.powerCost = 5.0 * cost;  // the sum of the five cost totals
    // The financial report prints this prepared text, not bestScore itself, so the two have to be
    // set together.
    sim.display.bestScoreText = common::FormatThousands(p.bestScore);
}

// One screen ready for a report. io has to stay declared before sim, because members are
// constructed in declaration order and sim is built on io.
struct Drawn {
    platform::TestPlatform io;
    screen::Simulator sim{io};

    explicit Drawn(int16_t view) {
        screen::ChooseColourScheme(sim, true);
        sim.display.viewSelect = static_cast<screen::View>(view);
        // With every cell holding '#' in attribute 0x5A, even a stray blank written outside the
        // panel shows up as a change.
        for (int r = 1; r <= platform::kRows; ++r)
            for (int c = 1; c <= platform::kColumns; ++c) io.screen.Put(r, c, '#', 0x5A);
        screen::ClearViewPanel(sim);
        // Taken after the clearing, so whatever ClearViewPanel itself changes is part of the
        // baseline and is not blamed on a report.
        cleared = io.screen;
    }
    platform::TextScreen cleared;
};

// Both ends are included: 14 rows by 48 columns.
bool InsideThePanel(int row, int column) { return row >= 8 && row <= 21 && column >= 2 && column <= 49; }

TEST(ReportExtremes, DrawnTwiceNothingOutsideThePanelChangesAndNothingOfTheFirstSurvives) {
    Extremes x(20261221);
    for (int16_t view : {2, 3, 4}) {
        for (int round = 0; round < 300; ++round) {
            // Both screens are new in each round, so a leftover can only come from the first
            // drawing on twice.
            Drawn twice(view), once(view);
            Randomise(twice.sim, x);
            screen::DrawSelectedReport(twice.sim);
            Randomise(twice.sim, x);
            // once gets the second set of values and skips the first. The copy must follow the
            // second Randomise, or the two screens would show different numbers.
            once.sim.plant = twice.sim.plant;
            once.sim.display.bestScoreText = twice.sim.display.bestScoreText;
            screen::DrawSelectedReport(twice.sim);
            screen::DrawSelectedReport(once.sim);

            for (int r = 1; r <= platform::kRows; ++r) {
                for (int c = 1; c <= platform::kColumns; ++c) {
                    const platform::Cell& got = twice.io.screen.At(r, c);
                    const platform::Cell& alone = once.io.screen.At(r, c);
                    // Colours are compared as well as characters, so a blank left in an old colour
                    // also fails. ASSERT ends the test at the first differing cell.
                    ASSERT_TRUE(got.ch == alone.ch && got.attr == alone.attr)
                        << "view " << view << " round " << round << " row " << r << " column " << c << ": "
                        << twice.io.screen.Text(r) << " / " << once.io.screen.Text(r);
                    if (!InsideThePanel(r, c)) {
                        const platform::Cell& before = twice.cleared.At(r, c);
                        ASSERT_TRUE(got.ch == before.ch && got.attr == before.attr)
                            << "view " << view << " round " << round << " row " << r << " column " << c << ": "
                            << twice.io.screen.Text(r);
                    }
                }
            }
        }
    }
}

}  // namespace
