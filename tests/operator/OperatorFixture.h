#pragma once
// A control room on the test platform with the colour scheme chosen and the gauge panel up,
// and a way to run a key action that ends in a jump back into the hourly cycle.

#include <gtest/gtest.h>

#include <optional>

#include "operator/Keys.h"
#include "platform/testing/TestPlatform.h"
#include "screen/ColourScheme.h"
#include "screen/CycleJump.h"
#include "screen/Simulator.h"

struct OperatorFixture : ::testing::Test {
    platform::TestPlatform io;
    screen::Simulator sim{io};

    void SetUp() override {
        screen::ChooseColourScheme(sim, true);
        sim.display.viewSelect = screen::View::Gauges;
        sim.plant.soundOn = true;
        sim.cycle.cyclePhase = screen::CycleSection::MessageStage;
        sim.cycle.keysArmed = true;
        sim.keysEnabled = true;
    }

    // Runs one key through the dispatcher; the entry the cycle would continue at, or nullopt
    // when the action returned (or nothing was bound).
    std::optional<screen::CycleEntry> Press(platform::Key key) {
        try {
            op::HandleKey(sim, key);
        } catch (const screen::CycleJump& jump) {
            return jump.to;
        }
        return std::nullopt;
    }

    // Keys typed a moment from now, after the flush that starts a key action: the action's
    // own entry reads them.
    void Type(const std::string& text) {
        for (char c : text) Key(platform::CharKey(static_cast<uint8_t>(c)));
    }
    void Key(platform::Key k) { io.PushKey(k, io.Now() + 0.001); }
    // Keys already waiting now, as if typed while the cycle ran.
    void TypeNow(const std::string& text) { io.PushText(text); }
};
