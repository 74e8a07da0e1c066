// An exercise's start point handed from the simulator to the evaluation, and the part of a
// run the evaluation judges an exercise on.
#include <gtest/gtest.h>

#include <string>

#include "common/RunFile.h"

namespace {

common::RunRecord Start() {
    common::RunRecord s;
    s.day = 31;
    s.runLength = 1000;
    s.totalPower = 1787000;
    s.score = 4000.0f;
    s.netProfit = -900000;
    s.radiationExposure = 2.5f;
    s.maintenanceCount = 1;
    s.refuelCount = 0;
    s.nrcEvents = 2;
    s.nrcEmergencies = 1;
    s.daysAtTarget = 20.0f;
    s.profitDaysInt = 12;
    s.elapsedSeconds = 100.0f;
    s.daysToRepair = 7;
    return s;
}

TEST(ExerciseStart, TheStartPointGoesThroughOneArgumentAndNothingElseReadsAsOne) {
    const common::RunRecord s = Start();
    const std::string argument = common::ExerciseStartArgument(s);
    EXPECT_EQ(argument.size(), std::string(common::kExerciseStartOption).size() + 164);
    const std::optional<common::RunRecord> back = common::ReadExerciseStart(argument);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(common::EncodeRunRecord(*back), common::EncodeRunRecord(s));
    for (const std::string& bad : {argument.substr(0, argument.size() - 2), argument + "00",
                                   argument.substr(0, argument.size() - 1) + "G",
                                   argument.substr(0, argument.size() - 1) + "A", std::string("--exercise-start="),
                                   "--resume=" + argument.substr(17)}) {
        EXPECT_FALSE(common::ReadExerciseStart(bad).has_value()) << bad;
    }
}

// The sums and counts from the start point, the days from the exercise's first day; the
// plant's state (the ending, the output, the core, the repairs) as the run ended.
TEST(ExerciseStart, AnExerciseIsJudgedOnWhatHappenedSinceItsStart) {
    common::RunRecord run = Start();
    run.day = 32;
    run.totalPower = 1800000;
    run.score = 4100.5f;
    run.netProfit = -850000;
    run.radiationExposure = 3.0f;
    run.maintenanceCount = 2;
    run.nrcEvents = 2;
    run.daysAtTarget = 21.0f;
    run.profitDaysInt = 12;
    run.elapsedSeconds = 700.0f;
    run.meltdownCode = 2;
    run.mwOutput = 1234.0f;
    run.coreTemp = 1499.0f;
    run.daysToRepair = 9;
    const common::RunRecord part = common::ExercisePart(run, Start());
    EXPECT_EQ(part.day, 2);
    EXPECT_EQ(part.runLength, 970);
    EXPECT_EQ(part.totalPower, 13000);
    EXPECT_EQ(part.score, 100.5f);
    EXPECT_EQ(part.netProfit, 50000);
    EXPECT_EQ(part.radiationExposure, 0.5f);
    EXPECT_EQ(part.maintenanceCount, 1);
    EXPECT_EQ(part.refuelCount, 0);
    EXPECT_EQ(part.nrcEvents, 0);
    EXPECT_EQ(part.nrcEmergencies, 0);
    EXPECT_EQ(part.daysAtTarget, 1.0f);
    EXPECT_EQ(part.profitDaysInt, 0);
    EXPECT_EQ(part.elapsedSeconds, 600.0f);
    // The plant as it stands.
    EXPECT_EQ(part.meltdownCode, 2);
    EXPECT_EQ(part.mwOutput, 1234.0f);
    EXPECT_EQ(part.coreTemp, 1499.0f);
    EXPECT_EQ(part.daysToRepair, 9);

    // A difference past the field's range stays at its end.
    common::RunRecord far = run;
    far.netProfit = 2147483000;
    common::RunRecord low = Start();
    low.netProfit = -2147483000;
    EXPECT_EQ(common::ExercisePart(far, low).netProfit, 2147483647);
}

}  // namespace
