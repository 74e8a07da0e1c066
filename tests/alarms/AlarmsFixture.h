#pragma once
// A simulator on the test platform with a hot, quiet plant: no row of the status message
// chain above the last one holds, both loops are full, keys armed, sound on.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "plant/InitialiseRun.h"
#include "platform/testing/TestPlatform.h"
#include "screen/ColourScheme.h"
#include "screen/Simulator.h"

namespace alarms_test {

// Names the instances of a table of cases by the case's own name field.
struct ByName {
    template <typename Info>
    std::string operator()(const Info& info) const {
        return info.param.name;
    }
};

struct AlarmsFixture : ::testing::Test {
    platform::TestPlatform io;
    screen::Simulator sim{io};
    plant::PlantState& p = sim.plant;

    void SetUp() override {
        UseScheme(true);
        plant::SetRunSettingsToStart(p, sim.rng);
        plant::InitialiseRun(p, sim.rng, io.TimeOfDay());
        p.coreTemp = p.prevCoreTemp = 300;
        p.exchangerTemp = p.prevExchangerTemp = 250;
        p.condenserTemp = p.prevCondenserTemp = 100;
        p.towerTemp = p.prevTowerTemp = 80;
        p.towerPumpOn = true;
        p.rodPosition = 40;
        sim.cycle.keysArmed = true;
        sim.cycle.fullRedraw = false;
    }

    void UseScheme(bool colour) {
        io.SetColour(colour);
        screen::ChooseColourScheme(sim, colour);
    }

    // How many times a sound played, told by a tone only it uses.
    int TonesAt(double hz) const {
        return static_cast<int>(std::count_if(io.tones.begin(), io.tones.end(),
                                              [hz](const platform::ToneRecord& t) { return t.hz == hz; }));
    }
    int RisingAlarms() const { return TonesAt(144) / 10; }
    int FallingAlarms() const { return TonesAt(2999) / 10; }
    int Sirens() const { return TonesAt(320); }
    int Clicks() const { return TonesAt(1300); }
};

}  // namespace alarms_test
