// The manual's start-up procedure (chapter 4 of TALVERN.DOC, summed up in the help's
// STARTING UP topic), played key by key as written from the cold start at DELAY 1. The
// operator reads the gauges on the screen at every hour the control room shows, acts some
// hours late as a newcomer does, and checks the rods only every few hours once the plant is
// up; the plant must come to the demand and stay there with no trip, no meltdown and no
// outage.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "CycleFixture.h"
#include "common/NumberText.h"

namespace {

using platform::CharKey;
using platform::FunctionKey;
using screen::CycleEntry;

struct Operator {
    int lateHours;   // hours between a gauge reaching a number and the operator acting on it
    int checkHours;  // hours between two looks at the rods once the plant is up
};

class ManualStartUp : public CycleFixture, public ::testing::WithParamInterface<Operator> {
  protected:
    // Keys at a human pace from `at`: a function key, then the line for its question.
    double Type(double at, int functionKey, const std::string& line) {
        io.PushKey(FunctionKey(functionKey), at);
        for (char c : line) io.PushKey(CharKey(static_cast<uint8_t>(c)), at += 0.2);
        return at + 0.6;
    }
    // F7, the command and Enter, then Esc once the answer has stood and the prompt is back.
    double Command(double at, const std::string& command) {
        at = Type(at, 7, command + "\r") + 5.5;
        io.PushKey(CharKey(platform::kEsc), at);
        return at + 0.6;
    }
    double SetRods(double at, int rods) { return Type(at, 2, std::to_string(rods) + "\r"); }

    // A gauge's value as the panel shows it (the cell's first eight columns, unit dropped).
    float Gauge(int row, int column) {
        std::string text = common::TrimLeft(common::TrimRight(io.screen.Text(row, column, 8)));
        while (!text.empty() && (text.back() == '%' || static_cast<uint8_t>(text.back()) == 248)) text.pop_back();
        return std::stof(text);
    }
    float CoreTp() { return Gauge(8, 6); }
    float CondenserTp() { return Gauge(8, 24); }
    float RodOut() { return Gauge(12, 6); }
    float PercentOut() { return Gauge(20, 6); }
    float PercentDmd() { return Gauge(20, 15); }
};

TEST_P(ManualStartUp, TheProcedureBringsTheColdPlantToTheDemandAndHoldsIt) {
    const Operator trainee = GetParam();
    Start();
    plant::PlantState& p = sim.plant;
    p.soundOn = false;

    // 1. DELAY 1. 2. The pumps: F3 79, F4 89. 3. The rods: F2 35.
    double at = Command(io.Now() + 0.5, "DELAY 1");
    at = Type(at, 3, "79\r");
    at = Type(at, 4, "89\r");
    SetRods(at, 35);

    // Steps 4 to 7 wait for a gauge; step 8 is the look every few hours.
    int next = 0;        // the start-up step waited for: 0 tower pump, 1 to 3 the rods
    int lateFor = 0;     // hours the operator has let pass since the gauge got there
    float lastLook = 0;  // CORE TP at the last check of step 8
    int rods = 35;
    int hoursUp = 0;  // hours since step 7
    int inBand = 0;   // hours in a row within 5 % of the demand
    int worstOut = 0;
    Run(CycleEntry::DisplayPass, [&](CycleEntry entry) {
        // The operator looks once per shown hour, after its message stage and with no keys
        // of theirs still waiting.
        if (entry != CycleEntry::CheckIdle || io.PendingKeys() > 0) return false;
        EXPECT_FALSE(p.turbineTrip) << "day " << p.day << " hour " << p.hour;
        EXPECT_FALSE(p.autoShutdown) << "day " << p.day << " hour " << p.hour;
        EXPECT_EQ(sim.display.viewSelect, screen::View::Gauges);
        const double now = io.Now() + 0.3;
        const float core = CoreTp();
        const float out = PercentOut();
        const float demand = PercentDmd();
        EXPECT_EQ(RodOut(), rods);
        const bool reached[] = {CondenserTp() > 96, core >= 400, core >= 550, core >= 670};
        if (next < 4) {
            if (reached[next] && lateFor++ >= trainee.lateHours) {
                lateFor = 0;
                if (next == 0) {
                    Command(now, "TOWER PUMP ON");
                } else {
                    rods = next == 1 ? 25 : next == 2 ? 17 : 12;
                    SetRods(now, rods);
                }
                ++next;
                lastLook = core;
            }
            return false;
        }
        ++hoursUp;
        if (hoursUp % trainee.checkHours == 0) {
            int step = 0;
            if (core > lastLook && (out >= demand || core > 696)) step = -1;
            if (core < lastLook && out <= demand && core < 696) step = 1;
            lastLook = core;
            if (step != 0) SetRods(now, rods += step);
        }
        inBand = std::fabs(out - demand) <= 5 ? inBand + 1 : 0;
        if (hoursUp > 48) worstOut = std::max(worstOut, static_cast<int>(std::fabs(out - demand)));
        return hoursUp >= 24 * 10;
    });
    // Ten days after step 7 the plant is still up, and has held the demand within 5 % from
    // its third day on.
    EXPECT_EQ(next, 4);
    EXPECT_EQ(hoursUp, 24 * 10);
    EXPECT_LE(worstOut, 5);
    EXPECT_GE(inBand, 24 * 8);
    EXPECT_EQ(p.meltdownCode, plant::MeltdownCode::None);
    EXPECT_EQ(p.daysDownMaintenance + p.daysDownRefuel, 0);
    EXPECT_FALSE(p.turbineTrip);
    EXPECT_GE(p.rodPosition, 9);
    EXPECT_LE(p.rodPosition, 15);
}

// What the manual says of AUTO on a cold plant: no pretest, the controller sets the pumps and
// the rods itself. DEMO runs the pretest first.
// The pretest shows its steps while it waits out its seconds.
struct PretestWatch : platform::TestPlatform {
    bool pretest = false;
    void WaitTicks(double ticks) override {
        pretest |= screen.Text(23, 1, 80).find("TESTING CORE SYSTEMS") != std::string::npos;
        TestPlatform::WaitTicks(ticks);
    }
};

TEST_F(CycleFixture, AutoOnAColdPlantStartsItWithoutThePretestAndDemoWithIt) {
    for (const char* command : {"AUTO", "DEMO"}) {
        SCOPED_TRACE(command);
        PretestWatch keyboard;
        screen::Simulator room(keyboard);
        simulator::StartSimulator(room);
        room.plant.soundOn = false;
        keyboard.PushKey(FunctionKey(7), 0.5);
        double at = 0.5;
        for (char c : std::string(command) + "\r") keyboard.PushKey(CharKey(static_cast<uint8_t>(c)), at += 0.2);
        keyboard.PushKey(CharKey(platform::kEsc), at + 6);
        int shown = 0;
        simulator::RunCycle(room, CycleEntry::DisplayPass, [&](CycleEntry next) {
            shown += next == CycleEntry::MessageStage;
            return shown < 120;
        });
        EXPECT_TRUE(room.plant.autoControl);
        EXPECT_EQ(keyboard.pretest, std::string(command) == "DEMO");
        EXPECT_EQ(room.plant.pcpRate, 79);
        EXPECT_EQ(room.plant.scpRate, 89);
        EXPECT_GT(room.plant.rodPosition, 0);
        EXPECT_GT(room.plant.coreTemp, 101);
    }
}

// A trainee who acts at once and looks every hour, and one who is three hours late on each
// step and looks every third hour.
INSTANTIATE_TEST_SUITE_P(Trainees, ManualStartUp, ::testing::Values(Operator{0, 1}, Operator{3, 3}, Operator{1, 5}));

}  // namespace
