/*
 * Asks the operator for a new rod or pump setting and puts it straight into the plant state. Each
 * key's function hands a table row to SetPointAction, which runs SetPointEntry between
 * BeginKeyAction and ResumeCycle. The two share desk.setPointBefore: the entry saves the old
 * setting there, and the action compares against it afterwards to decide whether to log a change.
 */
#include "operator/SetPoints.h"

#include <string>

#include "common/Arithmetic.h"
#include "common/NumberText.h"
#include "common/RunLogColumns.h"
#include "operator/EditLine.h"
#include "operator/Keys.h"
#include "screen/Gauges.h"

namespace op {

using platform::Colour;

// The key functions pick rows by index and kNames in SetPointAction runs parallel to them, so a
// row moved here must move there too.
const SetPoint SetPointTable[4] = {
    {"Enter The New Control Rod Setting: ", &plant::PlantState::rodPosition, 6},
    {"Enter The New Primary Pump Rate: ", &plant::PlantState::pcpRate, 7},
    {"Enter The New Secondary Pump Rate: ", &plant::PlantState::scpRate, 8},
    {"Enter The New Auxillary Pump Rate: ", &plant::PlantState::acpRate, 9},
};

namespace {

constexpr size_t kAnswerLength = 3;  // "100"

void BlankQuestionRow(screen::Simulator& sim) {
    platform::TextScreen& s = sim.Grid();
    s.Locate(23, 1);
    s.Print(std::string(54, ' '));
}

}  // namespace

void SetPointEntry(screen::Simulator& sim, const char* prompt, int16_t& setting) {
    DeskState& k = sim.desk;
    k.setPointBefore = setting;
    for (;;) {
        sim.Grid().SetColour(Colour::White, Colour::Black);
        BlankQuestionRow(sim);
        sim.Grid().Locate(23, 6);
        const LineEntry entry = EditLine(sim, prompt, kAnswerLength, EntryMode::DigitsOnly);
        BlankQuestionRow(sim);
        if (entry.end != EntryEnd::Text) return;
        // A recalled entry may be any text; its value is judged before it is stored.
        const double value = common::Int(common::Val(entry.text));
        // Three characters still allow 999, so the range is checked; this also keeps the cast to
        // int16_t from overflowing.
        if (value >= 0 && value <= 100) {
            setting = static_cast<int16_t>(value);
            return;
        }
        setting = k.setPointBefore;
    }
}

void SetPointAction(screen::Simulator& sim, const SetPoint& row) {
    BeginKeyAction(sim);
    int16_t& setting = sim.plant.*row.setting;
    SetPointEntry(sim, row.prompt, setting);
    if (setting != sim.desk.setPointBefore) {
        // The row's distance from the start of SetPointTable is the index into these names, so row
        // must be an element of that table, not a copy.
        static constexpr const char* kNames[] = {"rods", "pcp", "scp", "acp"};
        const std::string entry = std::string(kNames[&row - SetPointTable]) + " set to " + std::to_string(setting);
        sim.display.logEvents.push_back(common::LogEntry(common::LogSource::Operator, entry));
    }
    screen::RedrawGauge(sim, row.gauge);
    ResumeCycle(sim);
}

void RodSetPointAction(screen::Simulator& sim) { SetPointAction(sim, SetPointTable[0]); }
void PrimaryPumpSetPointAction(screen::Simulator& sim) { SetPointAction(sim, SetPointTable[1]); }
void SecondaryPumpSetPointAction(screen::Simulator& sim) { SetPointAction(sim, SetPointTable[2]); }
void AuxiliaryPumpSetPointAction(screen::Simulator& sim) { SetPointAction(sim, SetPointTable[3]); }

}  // namespace op
