/*
 * Drives the operator's keys through the fixture and checks three things: what the action changed,
 * whether a tone sounded, and where the simulation cycle goes on. An action hands control back by
 * throwing a CycleJump, whose destination is read from Press or caught directly. The later tests
 * install op::PollKeys as the simulator's key check and call StepBoundary, so a key is picked up
 * in the middle of the cycle. They depend on the order of SuspendKeys, PushKey and ArmKeys,
 * because that order decides whether a waiting key is kept or dropped.
 */
#include <gtest/gtest.h>

#include "OperatorFixture.h"
#include "screen/KeyTrap.h"
#include "screen/ViewPanel.h"

namespace {

using platform::ExtendedKey;
using platform::FunctionKey;
using screen::CycleEntry;
namespace scan = platform::scan;

struct ViewCase {
    int16_t from;
    platform::Key key;
    bool shield;
    int16_t to;
    bool buzz;
};

class ViewKeys : public OperatorFixture, public ::testing::WithParamInterface<ViewCase> {};

// The cycle is placed in the plant-hour section first, so the two outcomes differ: a refused key
// resumes at SimulateHour, while an accepted one moves the phase to the new view's section and
// resumes at ViewPass.
TEST_P(ViewKeys, ChangeTheViewOrBuzzAndResumeAtTheView) {
    const ViewCase& c = GetParam();
    sim.display.viewSelect = static_cast<screen::View>(c.from);
    sim.plant.shieldOn = c.shield;
    sim.cycle.cyclePhase = screen::CycleSection::PlantHour;
    screen::ResetViewPanel(sim);

    std::optional<CycleEntry> next = Press(c.key);

    EXPECT_EQ(sim.display.viewSelect, static_cast<screen::View>(c.to));
    EXPECT_EQ(!io.tones.empty(), c.buzz);
    if (c.buzz) {
        EXPECT_EQ(sim.cycle.cyclePhase, screen::CycleSection::PlantHour);  // nothing changed: the hour's computation runs again
        EXPECT_EQ(next, CycleEntry::SimulateHour);
    } else {
        // A view's section number is its own number plus two: view 1 is section 3 and view 5 is
        // section 7.
        EXPECT_EQ(screen::SectionNumber(sim.cycle.cyclePhase), c.to == 1 ? 3 : c.to + 2);
        EXPECT_EQ(next, CycleEntry::ViewPass);
    }
    EXPECT_FALSE(sim.cycle.keysArmed);
}

// Next (F9, Right, Down) and previous (Up, Left) run round views 2 to 5, so next from 5 gives 2
// and previous from 2 gives 5. View 1 is outside that ring: next enters it at 2, previous at 5,
// and F6 returns to 1 but buzzes when already there.
INSTANTIATE_TEST_SUITE_P(
    Table, ViewKeys,
    ::testing::Values(ViewCase{1, FunctionKey(9), 0, 2, false}, ViewCase{5, FunctionKey(9), 0, 2, false},
                      ViewCase{3, ExtendedKey(scan::Right), 0, 4, false},
                      ViewCase{4, ExtendedKey(scan::Down), 0, 5, false},
                      ViewCase{2, ExtendedKey(scan::Up), 0, 5, false},
                      ViewCase{2, ExtendedKey(scan::Left), 0, 5, false},
                      ViewCase{1, ExtendedKey(scan::Up), 0, 5, false}, ViewCase{4, FunctionKey(6), 0, 1, false},
                      ViewCase{1, FunctionKey(6), 0, 1, true},
                      // The shield refuses the next-view keys only.
                      ViewCase{2, FunctionKey(9), 1, 2, true}, ViewCase{2, ExtendedKey(scan::Right), 1, 2, true},
                      ViewCase{2, ExtendedKey(scan::Down), 1, 2, true}, ViewCase{3, ExtendedKey(scan::Up), 1, 2, false},
                      ViewCase{3, ExtendedKey(scan::Left), 1, 2, false}));

TEST_F(OperatorFixture, RefusalsAreSilentWithTheSoundOff) {
    sim.plant.soundOn = false;
    Press(FunctionKey(6));
    EXPECT_TRUE(io.tones.empty());
    EXPECT_EQ(sim.display.viewSelect, screen::View::Gauges);
}

TEST_F(OperatorFixture, AChangeToAReportPlaysTheOpeningWindowBeforeTheCycleGoesOn) {
    Press(FunctionKey(9));
    // The last box of the effect frames the whole view panel in bright white.
    EXPECT_EQ(sim.Grid().At(7, 1).ch, 218);
    EXPECT_EQ(sim.Grid().At(22, 50).ch, 217);
    EXPECT_FALSE(sim.display.viewChanged);
}

// The sections of different views share the one ViewPass entry. Phases 0 and 8 have no entry, so
// ResumeCycle returns without throwing and `got` stays empty.
TEST_F(OperatorFixture, ResumeContinuesAtTheStartOfTheInterruptedSection) {
    const std::pair<int16_t, std::optional<CycleEntry>> table[] = {
        {1, CycleEntry::SimulateHour},
        {2, CycleEntry::DisplayPass},
        {3, CycleEntry::ViewPass},
        {5, CycleEntry::ViewPass},
        {7, CycleEntry::ViewPass},
        {9, CycleEntry::MessageStage},
        {0, std::nullopt},
        {8, std::nullopt},
    };
    for (const auto& [phase, entry] : table) {
        SCOPED_TRACE(phase);
        sim.cycle.cyclePhase = static_cast<screen::CycleSection>(phase);
        std::optional<CycleEntry> got;
        try {
            op::ResumeCycle(sim);
        } catch (const screen::CycleJump& j) {
            got = j.to;
        }
        EXPECT_EQ(got, entry);
    }
}

TEST_F(OperatorFixture, ResumePutsTheCursorBackAndNotesTheTimeOfTheAction) {
    sim.Grid().Locate(7, 33);
    io.Advance(100);
    Press(FunctionKey(10));
    EXPECT_EQ(sim.Grid().row, 7);
    EXPECT_EQ(sim.Grid().column, 33);
    EXPECT_FLOAT_EQ(sim.display.lastKeyTime, io.TimeOfDay());
}

TEST_F(OperatorFixture, EveryOneOfTheFourteenKeysHasItsActionAndNoOtherKeyHasOne) {
    for (const op::KeyBinding& b : op::KeyActionTable) EXPECT_NE(b.action, nullptr) << b.number;
    EXPECT_EQ(op::BoundAction(platform::CharKey('a')), nullptr);
}

// The letters wait in front of F2, and the answer 35 must reach the rod setting without them.
TEST_F(OperatorFixture, LettersTypedWhileTheCycleRunsNeverReachTheNextEntry) {
    sim.checkKeys = &op::PollKeys;
    TypeNow("xy");
    io.PushKey(FunctionKey(2));
    Type("35\r");
    try {
        screen::StepBoundary(sim);
        FAIL() << "the key action did not resume the cycle";
    } catch (const screen::CycleJump& j) {
        EXPECT_EQ(j.to, CycleEntry::MessageStage);
    }
    EXPECT_EQ(sim.plant.rodPosition, 35);
    EXPECT_EQ(io.PendingKeys(), 0u);
}

TEST_F(OperatorFixture, SuspendedKeysStayInTheBufferAtAStepBoundary) {
    sim.checkKeys = &op::PollKeys;
    screen::SuspendKeys(sim);
    io.PushKey(FunctionKey(9));
    screen::StepBoundary(sim);
    EXPECT_EQ(io.PendingKeys(), 1u);
    EXPECT_EQ(sim.display.viewSelect, screen::View::Gauges);
}

// Arming after a suspension drops what was pressed meanwhile, here F9. F10 is stamped 0.001 s
// ahead, so the first boundary finds no key; after the clock has moved 0.01 s it has arrived and
// is acted on.
TEST_F(OperatorFixture, AKeyPressedWhileSuspendedNeverStartsItsActionLater) {
    sim.checkKeys = &op::PollKeys;
    screen::SuspendKeys(sim);
    io.PushKey(FunctionKey(9));
    screen::ArmKeys(sim);
    io.PushKey(FunctionKey(10), io.Now() + 0.001);  // pressed once the keys are armed
    screen::StepBoundary(sim);
    EXPECT_EQ(sim.display.viewSelect, screen::View::Gauges);
    EXPECT_EQ(sim.desk.menuPage, 0);

    // Arming keys that are already armed keeps what is waiting: F10 now starts its action.
    io.Advance(0.01);
    screen::ArmKeys(sim);
    EXPECT_THROW(screen::StepBoundary(sim), screen::CycleJump);
    EXPECT_EQ(sim.desk.menuPage, 1);
    EXPECT_EQ(sim.display.viewSelect, screen::View::Gauges);
}

// Seconds become whole ticks with the fraction cut: at 18.2 ticks a second, 4 seconds are 72.8 and
// wait 72.
TEST_F(OperatorFixture, WaitSecondsCountsTicksAndIgnoresKeys) {
    const std::pair<int16_t, double> table[] = {{1, 18}, {4, 72}, {5, 91}, {10, 182}, {0, 0}};
    for (const auto& [n, ticks] : table) {
        SCOPED_TRACE(n);
        io.PushKey(platform::CharKey('k'));
        const double before = io.Now();
        screen::WaitSeconds(sim, n);
        EXPECT_NEAR((io.Now() - before) * platform::kTicksPerSecond, ticks, 1e-9);
        EXPECT_EQ(io.PendingKeys(), 1u);
        // The ignored key is still waiting, so it is removed to let the next row count one pending
        // key again.
        io.FlushKeyboard();
    }
}

}  // namespace
