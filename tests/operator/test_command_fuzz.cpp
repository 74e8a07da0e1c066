/*
 * Feeds random keys to the operator's key actions and checks after each one that the plant,
 * display and desk settings are still within their limits. A round queues its keys slightly ahead
 * of the test clock, then sends one function key through op::HandleKey, whose action reads them.
 * Leave absorbs a jump back into the cycle or the end of the keys. The control room is set up once
 * and carried from round to round, so later rounds start from whatever earlier ones left behind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "CommandFixture.h"
#include "operator/CommandTable.h"
#include "operator/Keys.h"

namespace {

using platform::CharKey;
using platform::ExtendedKey;
using platform::FunctionKey;

// Random typing into command mode and the set-point questions: letters of both cases,
// digits, signs, blanks, Enter, Esc, Backspace, Home, cursor left, function keys, keys no
// field takes, over-long lines, and command words with random arguments so that every row
// is reached. A fixed number of keys, from a fixed seed.
struct CommandFuzzTest : CommandFixture {
    std::mt19937 random{20261221};

    // Uniform from 0 to n - 1; n must be at least 1.
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }

    platform::Key AnyKey() {
        static const std::string typed = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 -./!~";
        // Five of the ten outcomes type an ordinary character, so entries grow long enough to mean
        // something before a control key arrives.
        switch (Below(10)) {
            case 0: return FunctionKey(1 + Below(10));
            case 1: return CharKey(platform::kEnter);
            // Esc comes up in only a quarter of these draws, about 1 key in 40.
            case 2: return CharKey(Below(4) == 0 ? platform::kEsc : platform::kBackspace);
            case 3: return ExtendedKey(Below(2) == 0 ? platform::scan::Home : platform::scan::Left);
            case 4: return CharKey(static_cast<uint8_t>(1 + Below(255)));
            default:
                return CharKey(static_cast<uint8_t>(typed[static_cast<size_t>(Below(static_cast<int>(typed.size())))]));
        }
    }

    // Random letters would rarely spell a command, so this takes a word from the table itself and
    // adds an argument, fitting or not.
    void TypeCommandLine() {
        static const char* arguments[] = {"",     " ON",   "OFF", " OPEN", " CLOSED",
                                          " 3",   " 2.5",  " -1", " 1E9",  " 99999999999999999999",
                                          " 104", " 19.6", " .",  " -",    " Q"};
        std::string line = op::CommandTable[static_cast<size_t>(Below(static_cast<int>(op::CommandTable.size())))].word;
        line += arguments[Below(static_cast<int>(std::size(arguments)))];
        // One line in four gets up to 29 copies of one digit, enough to go past the 18 characters
        // an entry may hold.
        if (Below(4) == 0) line += std::string(static_cast<size_t>(Below(30)), static_cast<char>('0' + Below(10)));
        Type(line + "\r");
    }

    void CheckEveryFieldInRange() {
        const plant::PlantState& p = sim.plant;
        for (int16_t rate : {p.rodPosition, p.pcpRate, p.scpRate, p.acpRate}) {
            EXPECT_GE(rate, 0);
            EXPECT_LE(rate, 100);
        }
        for (int flag : std::initializer_list<int>{
                 p.soundOn, p.autoControl, p.demandChanges, p.autoDamageControl, sim.display.autoView, p.pprvOpen,
                 p.sprvOpen, p.prcpOn, p.srcpOn, p.towerPumpOn, p.steamValve1Open, p.steamValve2Open, p.shieldOn,
                 p.evacuating, p.reactorOff, p.autoShutdown, p.scram, p.turbineTrip, sim.cycle.returnAfterView}) {
            EXPECT_TRUE(flag == 0 || flag == 1);
        }
        EXPECT_GE(p.speed, 1);
        EXPECT_LE(p.speed, 5);
        EXPECT_GE(p.delay, 0);
        EXPECT_LE(p.delay, 5);
        EXPECT_GE(p.targetOutput, 20);
        EXPECT_LE(p.targetOutput, 104);
        EXPECT_GE(p.runLength, 1);
        EXPECT_LE(p.runLength, 2000);
        EXPECT_GE(p.fuelLife, 600);
        EXPECT_LE(p.fuelLife, 1100);
        // An infinite or undefined number typed in would slip into later calculations, so these
        // two are checked for being finite, not for a range.
        EXPECT_TRUE(std::isfinite(p.fuelEnrichment));
        EXPECT_TRUE(std::isfinite(p.coreTemp));
        EXPECT_LE(sim.desk.lastEntry.text.size(), 18u);
        EXPECT_LE(sim.desk.commandText.size(), 18u);
    }
};

TEST_F(CommandFuzzTest, RandomTypingKeepsEveryFieldInRange) {
    constexpr int kRounds = 3000;
    // EXPECT does not stop a test, so the loop ends itself at the first failing round; later
    // rounds would only repeat the damage from the shared state.
    for (int round = 0; round < kRounds && !HasFailure(); ++round) {
        SCOPED_TRACE(round);
        const bool command = Below(10) < 7;
        const int keys = Below(45);
        for (int i = 0; i < keys; ++i) {
            if (command && Below(8) == 0) {
                TypeCommandLine();
            } else {
                Key(AnyKey());
            }
        }
        // The previous action may have left the keys disabled or disarmed, so both are set again
        // before each press.
        sim.keysEnabled = true;
        sim.cycle.keysArmed = true;
        // F7 opens command mode, in about seven rounds of ten; the others use F2 to F5.
        const platform::Key action = command ? FunctionKey(7) : FunctionKey(2 + Below(4));
        try {
            // Leave does not catch ProgramEnded, which is why a handler of its own follows.
            Leave([&] { op::HandleKey(sim, action); });
        } catch (const platform::ProgramEnded&) {
            // EXIT and RESTART: the program would end here; the test goes on with its state.
        }
        // Whatever was left unread is flushed by the next action.
        CheckEveryFieldInRange();
        if (sim.plant.coreTemp != 65 && Below(20) == 0) sim.plant.coreTemp = 65;
    }
}

}  // namespace
