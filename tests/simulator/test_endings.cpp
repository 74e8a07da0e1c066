// Every way a run ends, through the hourly cycle to the hand-over, the commands among them
// typed at the command prompt: each writes the whole run file, says goodbye on the message
// line and replaces the simulator with the evaluation program.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "CycleFixture.h"
#include "common/RunFile.h"
#include "platform/Platform.h"
#include "screen/CycleJump.h"

namespace {

using screen::CycleEntry;

// A plant at power under manual control, hotter and further into its run than HotPlant.
void AtPower(plant::PlantState& p) {
    HotPlant(p);
    p.coreTemp = p.prevCoreTemp = 600;
    p.exchangerTemp = p.prevExchangerTemp = 450;
    p.fuelBurned = 20;
    p.fuelLevel = 80;
    p.day = 40;
}

struct Ending {
    const char* name;
    CycleEntry from;
    std::function<void(screen::Simulator&)> set;
    const char* command;  // typed at F7 once the plant runs (Esc closes the prompt), or none
    const char* goodbye;
    int16_t meltdownCode;
    // What shows that the run ended the way it was meant to.
    std::function<void(const plant::PlantState&)> check = [](const plant::PlantState&) {};
};

class Endings : public CycleFixture, public ::testing::WithParamInterface<Ending> {};

TEST_P(Endings, WriteTheRunFileAndHandOver) {
    const Ending& e = GetParam();
    Start();
    ArmedAndRunning();
    sim.plant.soundOn = false;
    e.set(sim);
    if (e.command) {
        KeyAndLine(7, 0.3, std::string(e.command) + "\r");
        io.PushKey(platform::CharKey(platform::kEsc), 3.0);
    }
    const int16_t dayBefore = sim.plant.day;
    const common::RunRecord r = RunToHandOver(e.from);
    EXPECT_EQ(sim.display.shownMessage, e.goodbye);
    EXPECT_EQ(r.meltdownCode, e.meltdownCode);
    EXPECT_GE(r.day, dayBefore);
    EXPECT_EQ(r.runLength, sim.plant.runLength);
    e.check(sim.plant);
    if (e.meltdownCode > 0) {
        EXPECT_EQ(r.score, 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    All, Endings,
    ::testing::Values(Ending{"FinalShutdownAfterTheLastDay", CycleEntry::SimulateHour,
                             [](screen::Simulator& sim) {
                                 AtPower(sim.plant);
                                 sim.plant.runLength = 40;
                             },
                             nullptr, "End Simulation", 0,
                             [](const plant::PlantState& p) {
                                 EXPECT_TRUE(p.reactorOff);
                                 EXPECT_LE(p.coreTemp, 65.0f);
                             }},
                      Ending{"AutoOff", CycleEntry::SimulateHour, [](screen::Simulator& sim) { AtPower(sim.plant); },
                             "AUTO OFF", "End Simulation", 0,
                             [](const plant::PlantState& p) { EXPECT_LE(p.exchangerTemp, 65.0f); }},
                      Ending{"Evacuation", CycleEntry::SimulateHour, [](screen::Simulator& sim) { AtPower(sim.plant); },
                             "EVACUATE", "Plant Evacuation Complete - End Simulation", 0,
                             [](const plant::PlantState& p) {
                                 EXPECT_EQ(p.evacuationHours, 12);
                                 EXPECT_GT(p.coreTemp, 65.0f);
                             }},
                      Ending{"Meltdown", CycleEntry::SimulateHour,
                             [](screen::Simulator& sim) {
                                 AtPower(sim.plant);
                                 sim.plant.coreTemp = sim.plant.prevCoreTemp = 1490;
                                 sim.plant.rodPosition = 100;
                                 sim.plant.pcpRate = 0;
                                 sim.plant.score = 1234;
                             },
                             nullptr, "End Simulation", 1},
                      Ending{"LethalDose", CycleEntry::SimulateHour,
                             [](screen::Simulator& sim) {
                                 AtPower(sim.plant);
                                 sim.plant.radiationExposure = 600;
                             },
                             nullptr, "End Simulation", 0, [](const plant::PlantState& p) { EXPECT_EQ(p.day, 40); }},
                      Ending{"QuitOnTheFirstDay", CycleEntry::SimulateHour, [](screen::Simulator&) {}, "QUIT",
                             "End Simulation", 0, [](const plant::PlantState& p) { EXPECT_EQ(p.day, 1); }}),
    [](const ::testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });

}  // namespace
