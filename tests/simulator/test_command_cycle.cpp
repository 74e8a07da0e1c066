#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CycleFixture.h"
#include "screen/ColourScheme.h"
#include "screen/DeskState.h"

namespace {

using platform::FunctionKey;
using screen::CycleEntry;

struct CommandCycleTest : CycleFixture {
    struct Seen {
        CycleEntry entry;
        double at;
        float score;
        int16_t day, hour;
    };
    std::vector<Seen> seen;

    // F7 at `at` seconds with `line` typed into it (at lineAt, when given), Esc at `escAt`;
    // then the cycle from the hour's computation until `sections` sections have been entered.
    void CommandThenRun(double at, const std::string& line, double escAt, size_t sections, double lineAt = -1) {
        if (lineAt < 0) {
            KeyAndLine(7, at, line);
        } else {
            io.PushKey(FunctionKey(7), at);
            for (char c : line) io.PushKey(platform::CharKey(static_cast<uint8_t>(c)), lineAt);
        }
        io.PushKey(platform::CharKey(platform::kEsc), escAt);
        Run(CycleEntry::SimulateHour, [&](CycleEntry next) {
            const plant::PlantState& p = sim.plant;
            seen.push_back({next, io.Now(), p.score, p.day, p.hour});
            return seen.size() > sections;
        });
    }
    std::vector<double> DisplayPassTimesAfter(double t) const {
        std::vector<double> times;
        for (const Seen& s : seen) {
            if (s.entry == CycleEntry::DisplayPass && s.at > t) times.push_back(s.at);
        }
        return times;
    }
};

TEST_F(CommandCycleTest, PretestFromTheColdStartHoldsItsScoreBonusUntilTheNextHour) {
    Start();
    sim.plant.soundOn = false;
    ArmedAndRunning();
    CommandThenRun(0.01, "PRETEST\r", 60.0, 12);

    // The key action ended with the resume at the gauges, where the pretest left cyclePhase.
    const Seen* resumed = nullptr;
    for (const Seen& s : seen) {
        if (s.at >= 60.0) {
            resumed = &s;
            break;
        }
    }
    ASSERT_NE(resumed, nullptr);
    EXPECT_EQ(resumed->entry, CycleEntry::ViewPass);
    EXPECT_EQ(resumed->day, 2);
    EXPECT_EQ(resumed->hour, 3);
    EXPECT_EQ(resumed->score, 1000);
    // The next hour's score computation replaced the bonus.
    EXPECT_EQ(seen.back().day, 2);
    EXPECT_LT(seen.back().score, 1000);
}

TEST_F(CommandCycleTest, DemoOnAColdPlantIsFollowedByThePretestAtOnce) {
    Start();
    sim.plant.soundOn = false;
    ArmedAndRunning();
    CommandThenRun(0.01, "D\r", 0.5, 14);
    const plant::PlantState& p = sim.plant;
    EXPECT_TRUE(p.autoStarted);
    EXPECT_FALSE(p.autoStartPending);
    EXPECT_EQ(p.day, 2);
    EXPECT_GE(p.hour, 3);
    EXPECT_GT(p.coreTemp, 100);
    // The status line shows the demonstration's settings: AUTO, VIEW, DMGCTL and DEMAND lit.
    EXPECT_EQ(io.screen.Text(6, 9, 8), "S=1  D=0");
    for (int column : {4, 25, 30, 37}) {
        EXPECT_EQ(platform::AttrForeground(io.screen.AttrAt(6, column)),
                  platform::Ink(screen::PaletteOf(sim.display).indicatorOn))
            << column;
    }
}

TEST_F(CommandCycleTest, DemoOnAHotPlantStartsNoPretest) {
    Start();
    HotPlant(sim.plant);
    sim.plant.soundOn = false;
    ArmedAndRunning();
    CommandThenRun(0.01, "D\r", 0.5, 12);
    EXPECT_TRUE(sim.plant.autoControl);
    EXPECT_TRUE(sim.display.autoView);
    EXPECT_EQ(sim.plant.day, 1);
    EXPECT_LT(io.Now(), 5.0);
}

TEST_F(CommandCycleTest, DelayThreeHoldsEveryDisplayedHourThreeSecondsAndDelayZeroRemovesThePause) {
    struct Case {
        int16_t before;
        const char* line;
        double hourSeconds;
    };
    // The line is typed after the first hour's delay, when the F7 action has begun.
    for (const Case c : {Case{0, "DELAY 3\r", 54 / platform::kTicksPerSecond}, Case{3, "DELAY 0\r", 0.1}}) {
        SCOPED_TRACE(c.line);
        Start();
        HotPlant(sim.plant);
        sim.plant.soundOn = false;
        sim.plant.delay = c.before;
        ArmedAndRunning();
        const double start = io.Now();
        seen.clear();
        CommandThenRun(start + 0.01, c.line, start + 6.0, 30, start + 3.5);
        EXPECT_EQ(sim.plant.delay, 3 - c.before);
        const std::vector<double> times = DisplayPassTimesAfter(start + 6.0);
        ASSERT_GE(times.size(), 3u);
        for (size_t i = 1; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], c.hourSeconds, 1e-6);
    }
}

}  // namespace
