#pragma once
// A fresh working directory per test, and a control room started as the simulator starts
// it, with the hourly cycle run under a watch that records every section entered.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/RunFile.h"
#include "platform/Files.h"
#include "platform/testing/TestPlatform.h"
#include "screen/Simulator.h"
#include "simulator/Cycle.h"
#include "simulator/StartUp.h"
#include "support/ScratchDirectory.h"

// A plant at power under manual control, hot enough that every hour comes to the display
// decision.
inline void HotPlant(plant::PlantState& p) {
    p.coreTemp = p.prevCoreTemp = 520;
    p.exchangerTemp = p.prevExchangerTemp = 410;
    p.condenserTemp = p.prevCondenserTemp = 150;
    p.towerTemp = p.prevTowerTemp = 90;
    p.rodPosition = 40;
    p.pcpRate = 79;
    p.scpRate = 89;
    p.towerPumpOn = true;
    p.fuelBurned = 9.5f;
    p.fuelLevel = 90;
}

struct CycleFixture : ::testing::Test {
    testing_files::ScratchDirectory scratch;
    platform::TestPlatform io{true, 36000.0f};
    screen::Simulator sim{io};

    struct Visit {
        screen::CycleEntry entry;
        double at;  // virtual seconds
    };
    std::vector<Visit> visits;

    // The simulator's start-up up to the first screen.
    void Start() { simulator::StartSimulator(sim); }

    // Runs the cycle from `from` until `stop` holds before a section (or a generous limit of
    // sections has run, which fails the test). Returns what RunCycle returned.
    std::string Run(screen::CycleEntry from, const std::function<bool(screen::CycleEntry)>& stop) {
        visits.clear();
        return simulator::RunCycle(sim, from, [&](screen::CycleEntry next) {
            if (stop(next)) return false;
            if (visits.size() > 200000) {
                ADD_FAILURE() << "the cycle did not reach the expected point";
                return false;
            }
            visits.push_back({next, io.Now()});
            return true;
        });
    }

    int Count(screen::CycleEntry e) const {
        int n = 0;
        for (const Visit& v : visits) n += v.entry == e;
        return n;
    }

    // Runs until `hours` hour computations have been started (the next one is not entered).
    void RunHours(screen::CycleEntry from, int hours) {
        Run(from, [&](screen::CycleEntry next) {
            return next == screen::CycleEntry::SimulateHour && Count(screen::CycleEntry::SimulateHour) == hours;
        });
    }

    // Runs the cycle from `from` until it hands over to the evaluation; the run file it left,
    // which must be complete.
    common::RunRecord RunToHandOver(screen::CycleEntry from) {
        try {
            Run(from, [](screen::CycleEntry) { return false; });
            ADD_FAILURE() << "the run did not end";
        } catch (const platform::ProgramEnded& e) {
            EXPECT_EQ(e.kind, platform::ProgramEnded::Kind::Replaced);
            EXPECT_EQ(e.program, "TALVERN.002");
        }
        EXPECT_EQ(visits.back().entry, screen::CycleEntry::EndRun);
        std::vector<uint8_t> bytes;
        EXPECT_EQ(platform::ReadFileBytes(common::kRunFile, bytes, false, 4096), platform::FileError::None);
        EXPECT_EQ(bytes.size(), static_cast<size_t>(common::kRunFileSize));
        return common::DecodeRunRecord(bytes);
    }

    // A function key at `at` virtual seconds, and the line typed into its entry just after.
    void KeyAndLine(int functionKey, double at, const std::string& line) {
        io.PushKey(platform::FunctionKey(functionKey), at);
        for (char c : line) io.PushKey(platform::CharKey(static_cast<uint8_t>(c)), at + 0.05);
    }

    // The plant as the cycle finds it between two hours once the keys are armed.
    void ArmedAndRunning() {
        sim.cycle.keysArmed = true;
        sim.cycle.fullRedraw = false;
        sim.keysEnabled = true;
    }
};
