/*
 * Checks the elapsed-time clock, which turns a start time and the present time of day, both in
 * seconds, into a text and a number of seconds. While the plant clock is stopped the start follows
 * the present time, and once it runs the start stays put and the difference grows.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/testing/TestPlatform.h"
#include "screen/StatusLine.h"

namespace {

struct ClockCase {
    float start;
    float now;
    std::string text;
    float seconds;
};

class ElapsedClock : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ElapsedClock, TextAndSecondsOnceTheClockRuns) {
    const ClockCase c = GetParam();
    platform::TestPlatform io(true, c.now);
    screen::Simulator sim(io);
    sim.plant.clockRunning = true;
    sim.display.runStartClock = c.start;
    screen::UpdateElapsedClock(sim);
    EXPECT_EQ(sim.display.elapsedTimeText, c.text);
    EXPECT_FLOAT_EQ(sim.display.elapsedSeconds, c.seconds);
    EXPECT_FLOAT_EQ(sim.display.runStartClock, c.start);
}

// A start later than the present time means midnight has passed: from 86390 to 20 is 10 + 20 = 30
// seconds. The text drops fractions, so 3725.5 seconds reads 01:02:05 while the number keeps the
// half.
INSTANTIATE_TEST_SUITE_P(Cases, ElapsedClock,
                         ::testing::Values(ClockCase{86390, 20, "00:00:30", 30}, ClockCase{86340, 60, "00:02:00", 120},
                                           ClockCase{1000, 1000, "00:00:00", 0},
                                           ClockCase{1000, 4725.5f, "01:02:05", 3725.5f},
                                           ClockCase{0, 86399, "23:59:59", 86399},
                                           ClockCase{36000, 72000, "10:00:00", 36000}));

TEST(ElapsedClock, StartMovesToNowUntilTheFirstHourIsCounted) {
    platform::TestPlatform io(true, 50000);
    screen::Simulator sim(io);
    sim.plant.clockRunning = false;
    sim.display.runStartClock = 40000;
    screen::UpdateElapsedClock(sim);
    EXPECT_FLOAT_EQ(sim.display.runStartClock, 50000);
    EXPECT_EQ(sim.display.elapsedTimeText, "00:00:00");
    EXPECT_FLOAT_EQ(sim.display.elapsedSeconds, 0);

    sim.plant.clockRunning = true;
    // The stopped update moved the start to 50000, so the count is 75 seconds and not 10075.
    io.Advance(75);
    screen::UpdateElapsedClock(sim);
    EXPECT_EQ(sim.display.elapsedTimeText, "00:01:15");
}

}  // namespace
