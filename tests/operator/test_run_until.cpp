/*
 * Checks that the RUN UNTIL command moves the last day of the run only to a later day that is no
 * greater than 2000, and otherwise leaves the day in force alone. Each table row puts its command
 * text on the desk, calls op::SetRunUntil directly and reads the run length and the message back.
 */
#include <gtest/gtest.h>

#include <string>

#include "OperatorFixture.h"
#include "operator/RunUntil.h"

namespace {

struct RunUntilCase {
    const char* command;
    int16_t runLength;  // on day 5, with 1000 in force before
};

class RunUntil : public OperatorFixture, public ::testing::WithParamInterface<RunUntilCase> {};

TEST_P(RunUntil, MovesTheLastDayOnlyToADayAheadWithinTwoThousandAndSaysWhichDayHolds) {
    const RunUntilCase& c = GetParam();
    // Day 5 sets the lower edge: 6 is taken, 5 is refused.
    sim.plant.day = 5;
    sim.plant.runLength = 1000;
    sim.desk.commandText = c.command;
    op::SetRunUntil(sim, "RUN UNTIL");
    EXPECT_EQ(sim.plant.runLength, c.runLength);
    // A refused command shows 1000, the day still in force.
    EXPECT_EQ(sim.display.messageText, "Run Until Day " + std::to_string(c.runLength));
    EXPECT_EQ(sim.display.messagePause, 5);
}

INSTANTIATE_TEST_SUITE_P(Table, RunUntil,
                         ::testing::Values(RunUntilCase{"RUN UNTIL 2000", 2000}, RunUntilCase{"RUN UNTIL 6", 6},
                                           RunUntilCase{"RUN UNTIL 6.9", 6}, RunUntilCase{"RUN UNTIL40", 40},
                                           RunUntilCase{"RUN UNTIL 2001", 1000}, RunUntilCase{"RUN UNTIL 0", 1000},
                                           RunUntilCase{"RUN UNTIL 5", 1000}, RunUntilCase{"RUN UNTIL", 1000},
                                           RunUntilCase{"RUN UNTIL DAY 9", 1000}, RunUntilCase{"RUN UNTIL -7", 1000},
                                           // 65536 + 100 would wrap to 100 in a 16-bit field.
                                           RunUntilCase{"RUN UNTIL 65636", 1000}));

}  // namespace
