#pragma once
// A control room at the start of a run on the test platform, in a scratch working directory
// (the help viewer is looked for there), for the command interpreter and the pretest.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "plant/InitialiseRun.h"
#include "platform/testing/TestPlatform.h"
#include "screen/ColourScheme.h"
#include "screen/CycleJump.h"
#include "screen/Rebuild.h"
#include "screen/Simulator.h"
#include "support/ScratchDirectory.h"

// The control room of `sim` (running on `io`) at the start of a run, between two hours with
// the keys armed, as the message stage leaves the cycle.
inline void StartControlRoom(screen::Simulator& sim, platform::TestPlatform& io) {
    screen::ChooseColourScheme(sim, true);
    plant::SetRunSettingsToStart(sim.plant, sim.rng);
    plant::InitialiseRun(sim.plant, sim.rng, io.TimeOfDay());
    screen::RebuildScreen(sim);
    sim.cycle.fullRedraw = false;
    sim.cycle.keysArmed = true;
    sim.cycle.cyclePhase = screen::CycleSection::MessageStage;
}

// Keys typed on `io` a moment from now, after the flush that starts a key action.
inline void TypeOn(platform::TestPlatform& io, const std::string& text) {
    for (char c : text) io.PushKey(platform::CharKey(static_cast<uint8_t>(c)), io.Now() + 0.001);
}

struct CommandFixture : ::testing::Test {
    testing_files::ScratchDirectory scratch;
    platform::TestPlatform io;
    screen::Simulator sim{io};

    void SetUp() override { StartControlRoom(sim, io); }

    void Type(const std::string& text) { TypeOn(io, text); }
    void Key(platform::Key k) { io.PushKey(k, io.Now() + 0.001); }

    // Runs `action` until it leaves: the entry the cycle would continue at, or nullopt when
    // it returned or the keys ran out.
    template <typename F>
    std::optional<screen::CycleEntry> Leave(F action) {
        try {
            action();
        } catch (const screen::CycleJump& jump) {
            return jump.to;
        } catch (const platform::OutOfKeys&) {}
        return std::nullopt;
    }
};
