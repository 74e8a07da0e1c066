#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommandFixture.h"
#include "alarms/Annunciator.h"
#include "common/NumberText.h"
#include "operator/Pretest.h"

namespace {

// Keeps every different text of the message line seen at a clock wait: the stages of the
// pretest in the order they were shown.
struct StagePlatform : platform::TestPlatform {
    std::vector<std::string> stages;
    std::vector<std::string> coreGauge;
    void WaitTicks(double ticks) override {
        const std::string text = common::TrimRight(common::TrimLeft(screen.Text(23, 1, 54)));
        if (stages.empty() || stages.back() != text) stages.push_back(text);
        coreGauge.push_back(screen.Text(8, 7, 4));
        TestPlatform::WaitTicks(ticks);
    }
};

struct PretestTest : CommandFixture {
    StagePlatform stageIo;
    screen::Simulator cold{stageIo};

    void SetUp() override {
        CommandFixture::SetUp();
        screen::ChooseColourScheme(cold, true);
        plant::SetRunSettingsToStart(cold.plant, cold.rng);
        plant::InitialiseRun(cold.plant, cold.rng, stageIo.TimeOfDay());
        screen::RebuildScreen(cold);
        cold.cycle.fullRedraw = false;
        cold.cycle.keysArmed = true;
    }

    // The tones of one alarm test.
    size_t AlarmTestTones() {
        platform::TestPlatform quiet;
        screen::Simulator s{quiet};
        s.plant.soundOn = true;
        alarms::AlarmTest(s);
        return quiet.tones.size();
    }
};

TEST_F(PretestTest, FromTheColdStartTwentySevenHoursPassAndTheCoreIsPreheated) {
    plant::PlantState& p = cold.plant;
    p.soundOn = false;
    const float price = p.powerPrice;
    const float score = p.score;
    ASSERT_EQ(p.day, 1);
    ASSERT_EQ(p.hour, 0);
    op::RunPretest(cold);

    EXPECT_EQ(p.day, 2);
    EXPECT_EQ(p.hour, 3);
    EXPECT_EQ(p.daysSinceMaintenance, 1);
    EXPECT_EQ(p.coreTemp, 101);
    EXPECT_EQ(p.exchangerTemp, 74);
    EXPECT_EQ(p.score, score + 1000);
    EXPECT_FLOAT_EQ(p.powerPrice, price + 0.01f);
    EXPECT_NEAR(p.radiationExposure, 0.27, 1e-5);
    // 27 hours of running costs at no radiation and no output.
    EXPECT_FLOAT_EQ(p.leaseCost, -27 * 27986.0f);
    EXPECT_FLOAT_EQ(p.overheadCost, -27 * 1000.0f);
    EXPECT_FLOAT_EQ(p.laborCost, -27 * 14000.0f);
    // One second per hour and one more at the end, counted in ticks.
    EXPECT_NEAR(stageIo.Now(), 28 * 18 / platform::kTicksPerSecond, 1e-9);

    const std::vector<std::string> stages = {
        "TESTING CORE SYSTEMS",
        "TESTING COOLANT SYSTEMS",
        "TESTING GENERATING SYSTEMS",
        "TESTING EMERGENCY SYSTEMS",
        "TESTING ALARM SYSTEMS",
        "PRE-HEATING REACTOR CORE",
        "ALL SYSTEMS READY FOR OPERATION",
    };
    EXPECT_EQ(stageIo.stages, stages);
    // The gauges are redrawn every hour: the core warms by 3 degrees a pre-heating hour.
    ASSERT_EQ(stageIo.coreGauge.size(), 28u);
    EXPECT_EQ(stageIo.coreGauge[14], " 65\xF8");
    EXPECT_EQ(stageIo.coreGauge[15], " 68\xF8");
    EXPECT_EQ(stageIo.coreGauge[26], " 101");
    EXPECT_FALSE(cold.cycle.returnAfterView);
    EXPECT_FLOAT_EQ(cold.display.lastKeyTime, stageIo.TimeOfDay());
    // Silent alarm step: still pending.
    EXPECT_TRUE(cold.desk.alarmStepPending);
    EXPECT_TRUE(stageIo.tones.empty());
}

TEST_F(PretestTest, UnderAutomaticControlTheBonusIsFiveHundred) {
    cold.plant.autoControl = true;
    cold.plant.soundOn = false;
    const float score = cold.plant.score;
    op::RunPretest(cold);
    EXPECT_EQ(cold.plant.score, score + 500);
}

TEST_F(PretestTest, AnAlarmStepLeftPendingWithTheSoundOffPlaysAtTheNextFirstStepToo) {
    const size_t one = AlarmTestTones();
    ASSERT_GT(one, 0u);
    cold.plant.soundOn = true;
    op::RunPretest(cold);
    EXPECT_EQ(stageIo.tones.size(), one);
    EXPECT_FALSE(cold.desk.alarmStepPending);

    cold.desk.alarmStepPending = true;  // as a silent pretest leaves it
    stageIo.tones.clear();
    cold.plant.coreTemp = 65;
    op::RunPretest(cold);
    EXPECT_EQ(stageIo.tones.size(), 2 * one);
}

}  // namespace
