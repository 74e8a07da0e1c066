#include "operator/CommandArguments.h"

#include <string>
#include <string_view>

#include "common/Arithmetic.h"
#include "common/NumberText.h"
#include "screen/MessageLine.h"
#include "screen/StatusLine.h"

namespace op {
namespace {

// The characters after the first n, leading blanks removed.
std::string ArgumentAfter(const std::string& commandText, size_t n) {
    return commandText.size() > n ? common::TrimLeft(std::string_view(commandText).substr(n)) : std::string();
}

// SetOnOff and SetOpenClosed: `on` and `off` are the two words; `wrong` answers anything
// else.
void SetSwitch(screen::Simulator& sim, int16_t n, int16_t& flag, const char* on, const char* off,
               const char* wrong) {
    const std::string& text = sim.desk.commandText;
    std::string& message = sim.display.messageText;
    const size_t length = n > 0 ? static_cast<size_t>(n) : 0;
    if (text.size() < length) {
        message = "Incomplete Command";
        return;
    }
    std::string state;
    if (text.size() == length) {
        state = flag == 1 ? on : off;
    } else {
        const std::string argument = ArgumentAfter(text, length);
        if (argument == on) {
            flag = 1;
            state = on;
        } else if (argument == off) {
            flag = 0;
            state = off;
        } else {
            message = wrong;
            return;
        }
    }
    message = text.substr(0, length) + " is " + state;
}

}  // namespace

void SetOnOff(screen::Simulator& sim, int16_t n, int16_t& flag) {
    SetSwitch(sim, n, flag, "ON", "OFF", "Incorrect Command");
}

void SetOpenClosed(screen::Simulator& sim, int16_t n, int16_t& flag) {
    SetSwitch(sim, n, flag, "OPEN", "CLOSED", "Incomplete Command");
}

void SetSmallNumber(screen::Simulator& sim, int16_t n, int16_t& value) {
    const std::string& text = sim.desk.commandText;
    const size_t length = n > 0 ? static_cast<size_t>(n) : 0;
    sim.display.messagePause = 1;
    if (text.size() < length) {
        sim.display.messageText = "Incomplete Command";
        return;
    }
    const std::string word = text.substr(0, length);
    if (text.size() > length) {
        const double v = common::RoundEven(common::Val(ArgumentAfter(text, length)));
        if (v < 0 || v > 5) {
            sim.display.messageText = "Incorrect Command";
            return;
        }
        value = static_cast<int16_t>(v);
        if (word == "SPEED" && value < 1) value = 1;
    }
    sim.display.messageText = word + " = " + common::Unsigned(common::NumberText(value));
}

void FuelCommand(screen::Simulator& sim) {
    plant::PlantState& p = sim.plant;
    const std::string& text = sim.desk.commandText;
    sim.display.messagePause = 3;
    if (text != "FUEL") {
        p.fuelEnrichment = common::HoldFinite(common::Val(ArgumentAfter(text, 4)));
        if (p.fuelEnrichment < 2.5f || p.fuelEnrichment > 3.5f) {
            sim.display.messageText = "Invalid Parameters (2.5 - 3.5 only)";
            return;
        }
        p.fuelLife = common::HoldFinite(((6.0 - p.fuelEnrichment) * 100.0 - 250.0) * 5.0 + 600.0);
    }
    // In single precision, from 599.99 where the setting has 600: the shown enrichment lies
    // just below the one entered (FUEL 3 shows 2.99998).
    float e = p.fuelLife - 599.99f;
    e = e / 5.0f;
    e = e + 250.0f;
    e = e / 100.0f;
    e = 6.0f - e;
    sim.display.messageText = "FUEL = " + common::Unsigned(common::NumberText(e)) + "%";
}

void ShieldCommand(screen::Simulator& sim) {
    plant::PlantState& p = sim.plant;
    std::string& message = sim.display.messageText;
    const std::string argument = ArgumentAfter(sim.desk.commandText, 6);
    if (argument.empty()) {
        message = std::string("Neutron Shield is ") + (p.shieldOn != 0 ? "ON" : "OFF");
    } else if (argument == "ON") {
        if (p.shieldOn == 1) {
            message = "Neutron Shield Already Activated!";
        } else {
            message = "Neutron Shield Activated";
            p.shieldOn = 1;
            sim.desk.shieldRebuild = 1;
            screen::DrawStatusLine(sim);
        }
    } else if (argument == "OFF") {
        if (p.shieldOn == 1) {
            message = "Neutron Shield De-Activated";
            p.shieldOn = 0;
            screen::DrawStatusLine(sim);
        } else {
            message = "Neutron Shield Already De-Activated!";
        }
    } else {
        message = "Incomplete Command";
    }
    screen::ShowMessage(sim);
}

void TargetCommand(screen::Simulator& sim) {
    const double t = common::Int(common::Val(ArgumentAfter(sim.desk.commandText, 6)) + 0.499);
    if (t >= 20 && t <= 104) sim.plant.targetOutput = static_cast<float>(t);
}

}  // namespace op
