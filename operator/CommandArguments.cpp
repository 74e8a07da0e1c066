/*
 * Carries out operator commands that take a word and an optional argument, reading the typed line
 * from the desk and writing to the plant state or to a flag or number the caller passes in.
 * CommandArgument cuts the argument out for all of them, and the word given must be the one the
 * line begins with. For the switches, small numbers, fuel and shield, the bare word reports the
 * present setting through messageText. ShieldCommand also shows its message and redraws the status
 * line itself.
 */
#include "operator/CommandArguments.h"

#include <string>
#include <string_view>

#include "common/Arithmetic.h"
#include "common/NumberText.h"
#include "screen/MessageLine.h"
#include "screen/StatusLine.h"

namespace op {
namespace {

// SetOnOff and SetOpenClosed: `on` and `off` are the two words; `wrong` answers anything
// else.
void SetSwitch(screen::Simulator& sim, std::string_view word, bool& flag, const char* on, const char* off,
               const char* wrong) {
    const std::string& text = sim.desk.commandText;
    std::string& message = sim.display.messageText;
    std::string state;
    if (text == word) {
        state = flag ? on : off;
    } else {
        // The line differs from the bare word, so an argument is expected. Matching is exact, and
        // anything but the two words leaves the flag as it was.
        const std::string argument = CommandArgument(sim, word);
        if (argument == on) {
            flag = true;
            state = on;
        } else if (argument == off) {
            flag = false;
            state = off;
        } else {
            message = wrong;
            return;
        }
    }
    message = std::string(word) + " is " + state;
}

}  // namespace

std::string CommandArgument(const screen::Simulator& sim, std::string_view word) {
    const std::string& line = sim.desk.commandText;
    // Cuts by length without comparing the text; a line no longer than the word gives an empty
    // argument.
    return line.size() > word.size() ? common::TrimLeft(std::string_view(line).substr(word.size())) : std::string();
}

void SetOnOff(screen::Simulator& sim, std::string_view word, bool& flag) {
    SetSwitch(sim, word, flag, "ON", "OFF", "Incorrect Command");
}

void SetOpenClosed(screen::Simulator& sim, std::string_view word, bool& flag) {
    SetSwitch(sim, word, flag, "OPEN", "CLOSED", "Incomplete Command");
}

void SetSmallNumber(screen::Simulator& sim, std::string_view word, int16_t& value) {
    // Set before the argument is read, so the error reply gets the same pause.
    sim.display.messagePause = 1;
    if (sim.desk.commandText != word) {
        // Rounded before the range test: 5.4 becomes 5 and is taken, 5.6 becomes 6 and is refused
        // with the old value kept.
        const double v = common::RoundEven(common::Val(CommandArgument(sim, word)));
        if (v < 0 || v > 5) {
            sim.display.messageText = "Incorrect Command";
            return;
        }
        value = static_cast<int16_t>(v);
        // SPEED has a floor of 1, so SPEED 0 stores 1 while other words may store 0.
        if (word == "SPEED" && value < 1) value = 1;
    }
    sim.display.messageText = std::string(word) + " = " + common::Unsigned(common::NumberText(value));
}

void FuelCommand(screen::Simulator& sim, std::string_view word) {
    plant::PlantState& p = sim.plant;
    sim.display.messagePause = 3;
    if (sim.desk.commandText != word) {
        p.fuelEnrichment = common::HoldFinite(common::Val(CommandArgument(sim, word)));
        if (p.fuelEnrichment < 2.5f || p.fuelEnrichment > 3.5f) {
            sim.display.messageText = "Invalid Parameters (2.5 - 3.5 only)";
            return;
        }
        // Higher enrichment gives a smaller fuelLife: 2.5 gives 1100, 3.0 gives 850 and 3.5 gives
        // 600.
        p.fuelLife = common::HoldFinite(((6.0 - p.fuelEnrichment) * 100.0 - 250.0) * 5.0 + 600.0);
    }
    // In single precision, from 599.99 where the setting has 600: the shown enrichment lies
    // just below the one entered (FUEL 3 shows 2.99998).
    float e = p.fuelLife - 599.99f;
    // Undoes the setting formula step by step. From 850 the values run 250.01, 50.002, 300.002,
    // 3.00002 and 2.99998.
    e = e / 5.0f;
    e = e + 250.0f;
    e = e / 100.0f;
    e = 6.0f - e;
    sim.display.messageText = "FUEL = " + common::Unsigned(common::NumberText(e)) + "%";
}

void ShieldCommand(screen::Simulator& sim, std::string_view word) {
    plant::PlantState& p = sim.plant;
    std::string& message = sim.display.messageText;
    const std::string argument = CommandArgument(sim, word);
    if (argument.empty()) {
        message = std::string("Neutron Shield is ") + (p.shieldOn ? "ON" : "OFF");
    } else if (argument == "ON") {
        if (p.shieldOn) {
            message = "Neutron Shield Already Activated!";
        } else {
            message = "Neutron Shield Activated";
            p.shieldOn = true;
            // Raised only when the shield goes from off to on; a repeated ON or an OFF leaves it
            // alone.
            sim.desk.shieldRebuild = true;
            screen::DrawStatusLine(sim);
        }
    } else if (argument == "OFF") {
        if (p.shieldOn) {
            message = "Neutron Shield De-Activated";
            p.shieldOn = false;
            screen::DrawStatusLine(sim);
        } else {
            message = "Neutron Shield Already De-Activated!";
        }
    } else {
        message = "Incomplete Command";
    }
    screen::ShowMessage(sim);
}

void TargetCommand(screen::Simulator& sim, std::string_view word) {
    // Rounds to a whole number with a half going down: 104.5 becomes 104 and is accepted, 104.6
    // becomes 105 and is not. Outside 20 to 104 the old target stays and no message is set.
    const double t = common::Int(common::Val(CommandArgument(sim, word)) + 0.499);
    if (t >= 20 && t <= 104) sim.plant.targetOutput = static_cast<float>(t);
}

}  // namespace op
