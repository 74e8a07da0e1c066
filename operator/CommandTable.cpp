#include "operator/CommandTable.h"

#include <string>

#include "alarms/Annunciator.h"
#include "alarms/ControlRoomEvents.h"
#include "common/Arithmetic.h"
#include "common/NumberText.h"
#include "operator/CommandArguments.h"
#include "operator/HelpAndManual.h"
#include "operator/InstructorCommands.h"
#include "operator/Outage.h"
#include "operator/Pretest.h"
#include "operator/RunControl.h"
#include "operator/RunUntil.h"
#include "plant/Controller.h"
#include "plant/Economy.h"
#include "plant/ReactorModel.h"
#include "screen/ColourScheme.h"
#include "screen/CycleJump.h"
#include "screen/MessageLine.h"
#include "screen/StatusLine.h"

namespace op {
namespace {

using screen::Simulator;
using M = Match;
using T = Then;

void Accident(Simulator& s) { s.plant.accidentDay = s.plant.day; }
void AlarmTest(Simulator& s) { alarms::AlarmTest(s); }
void Auto(Simulator& s) {
    s.plant.autoControl = 1;
    screen::DrawStatusLine(s);
    s.display.messageText = "Automatic Control Initiated";
}
void Shutdown(Simulator& s) {
    alarms::ControlRoomEvents events(s);
    plant::ShutdownActions(s.plant, events);
}
void AutoShutdown(Simulator& s) {
    s.plant.autoShutdown = 1;
    Shutdown(s);
}
void AutoOff(Simulator& s) {
    s.plant.reactorOff = 1;
    Shutdown(s);
}
void Colour(Simulator& s) { screen::ChooseColourScheme(s, true); }
void Damage(Simulator& s) {
    s.plant.primaryQuality = 3;
    s.plant.secondaryQuality = 3;
    screen::ComposeSystemCondition(s);
}
void DamageControl(Simulator& s) { SetOnOff(s, 14, s.plant.autoDamageControl); }
void Delay(Simulator& s) { SetSmallNumber(s, 5, s.plant.delay); }
void Demand(Simulator& s) { SetOnOff(s, 6, s.plant.demandChanges); }
void Demo(Simulator& s) {
    s.plant.autoControl = 1;
    s.desk.demoMode = 1;
    StartDemo(s);
    s.display.lastKeyTime = s.io.TimeOfDay();
}
void Documentation(Simulator& s) { ShowDocumentForRebuild(s, kManualFile); }
bool NotEvacuating(const Simulator& s) { return s.plant.evacuating == 0; }
void Evacuate(Simulator& s) {
    s.plant.reactorOff = 1;
    s.plant.evacuating = 1;
    s.plant.criticalWarning = common::StoreSum(s.plant.criticalWarning, 1);
    s.display.messageText = "Initiate Plant Evacuation";
}
void Exit(Simulator& s) { ExitProgram(s); }
void Fuel(Simulator& s) { FuelCommand(s); }
void Help(Simulator& s) { ShowDocumentForRebuild(s, kHelpFile); }
void Inspection(Simulator& s) { screen::ComposeSystemCondition(s); }
void Manual(Simulator& s) {
    s.plant.autoControl = 0;
    screen::DrawStatusLine(s);
}
// Only a power failure with emergency power hours left makes the row reachable.
bool PowerFailed(const Simulator& s) { return s.plant.failureKind == 1 && s.plant.emergencyPowerHours > 0; }
void EmergencyPower(Simulator& s) {
    s.plant.emergencyPowerOn = 1;
    screen::DrawStatusLine(s);
}
void Mono(Simulator& s) { screen::ChooseColourScheme(s, false); }
void Pprv(Simulator& s) { SetOpenClosed(s, 4, s.plant.pprvOpen); }
void Prcp(Simulator& s) { SetOnOff(s, 4, s.plant.prcpOn); }
void Output(Simulator& s) {
    s.display.messageText =
        "Thermal Output =" + common::NumberText(s.plant.thermalOutput) + " Thermal Units Per Second";
}
bool ColdStart(const Simulator& s) { return s.plant.coreTemp == 65; }
void Pretest(Simulator& s) { RunPretest(s); }
void Quit(Simulator&) { throw screen::CycleJump{screen::CycleEntry::EndRun}; }
void Rate(Simulator& s) {
    s.display.messageText = "Fuel Consumption Rate =" + common::NumberText(s.plant.fuelRate) + "% per Day";
}
bool CoreCooled(const Simulator& s) { return s.plant.coreTemp <= 65; }
void Refuel(Simulator& s) {
    s.plant.shutdownWork = 2;
    RunOutage(s);
}
void Restart(Simulator& s) { RestartProgram(s); }
void RunUntil(Simulator& s) { SetRunUntil(s, s.desk.commandText); }
void Scram(Simulator& s) {
    s.plant.scram = 1;
    plant::CountNrcEmergency(s.plant);
}
void Shell(Simulator& s) { ShellCommand(s); }
void Shield(Simulator& s) { ShieldCommand(s); }
void Sound(Simulator& s) { SetOnOff(s, 5, s.plant.soundOn); }
void Speed(Simulator& s) { SetSmallNumber(s, 5, s.plant.speed); }
void Sprv(Simulator& s) { SetOpenClosed(s, 4, s.plant.sprvOpen); }
void Srcp(Simulator& s) { SetOnOff(s, 4, s.plant.srcpOn); }
void Target(Simulator& s) { TargetCommand(s); }
void TowerPump(Simulator& s) { SetOnOff(s, 10, s.plant.towerPumpOn); }
void TurbineTrip(Simulator& s) {
    plant::TripTurbine(s.plant);
    s.display.messageText = ">>> TURBINE TRIP <<<";
}
void Value(Simulator& s) {
    s.display.messageText =
        "Value Of Power Generated: $" + common::Unsigned(common::NumberText(s.plant.powerPrice)) + " per MW-Hour";
}
void Valve1(Simulator& s) { SetOpenClosed(s, 7, s.plant.steamValve1Open); }
void Valve2(Simulator& s) { SetOpenClosed(s, 7, s.plant.steamValve2Open); }
void View(Simulator& s) { SetOnOff(s, 4, s.display.autoView); }
void Backtrack(Simulator& s) { BacktrackCommand(s); }
void Freeze(Simulator& s) { FreezeCommand(s); }
void Snapshot(Simulator& s) { SnapshotCommand(s); }

}  // namespace

// clang-format off
const std::array<CommandRow, 47> CommandTable = {{
    {"ACCIDENT",        nullptr, M::Exact,    nullptr,       &Accident,       1, T::Resume},
    {"ALARM TEST",      nullptr, M::Exact,    nullptr,       &AlarmTest,      1, T::Prompt},
    {"AUTO",            "A",     M::Exact,    nullptr,       &Auto,           1, T::Prompt},
    {"AUTO SHUTDOWN",   nullptr, M::Exact,    nullptr,       &AutoShutdown,   1, T::Resume},
    {"AUTO OFF",        nullptr, M::Exact,    nullptr,       &AutoOff,        1, T::Resume},
    {"COLOR",           nullptr, M::Exact,    nullptr,       &Colour,         1, T::Rebuild},
    {"DAMAGE",          nullptr, M::Exact,    nullptr,       &Damage,         5, T::Prompt},
    {"DAMAGE CONTROL",  nullptr, M::Prefix,   nullptr,       &DamageControl,  1, T::Prompt},
    {"DELAY",           nullptr, M::Prefix,   nullptr,       &Delay,          1, T::Prompt},
    {"DEMAND",          nullptr, M::Prefix,   nullptr,       &Demand,         1, T::Prompt},
    {"DEMO",            "D",     M::Exact,    nullptr,       &Demo,           1, T::Resume},
    {"DOCUMENTATION",   "DOCS",  M::Exact,    nullptr,       &Documentation,  1, T::Rebuild},
    {"EVACUATE",        nullptr, M::Exact,    &NotEvacuating, &Evacuate,      1, T::Prompt},
    {"EXIT",            nullptr, M::Exact,    nullptr,       &Exit,           1, T::Gone},
    {"FUEL",            nullptr, M::Prefix,   nullptr,       &Fuel,           3, T::Prompt},
    {"HELP",            nullptr, M::Contains, nullptr,       &Help,           1, T::Rebuild},
    {"INSPECTION",      "I",     M::Exact,    nullptr,       &Inspection,     5, T::Prompt},
    {"MANUAL",          nullptr, M::Exact,    nullptr,       &Manual,         1, T::Prompt},
    {"EMERGENCY POWER", nullptr, M::Exact,    &PowerFailed,  &EmergencyPower, 1, T::Prompt},
    {"MONO",            nullptr, M::Exact,    nullptr,       &Mono,           1, T::Rebuild},
    {"PPRV",            nullptr, M::Prefix,   nullptr,       &Pprv,           1, T::Prompt},
    {"PRCP",            nullptr, M::Prefix,   nullptr,       &Prcp,           1, T::Prompt},
    {"OUTPUT",          nullptr, M::Exact,    nullptr,       &Output,         5, T::Prompt},
    {"PRETEST",         nullptr, M::Exact,    &ColdStart,    &Pretest,        1, T::Prompt},
    {"QUIT",            nullptr, M::Exact,    nullptr,       &Quit,           1, T::Gone},
    {"RATE",            nullptr, M::Exact,    nullptr,       &Rate,           5, T::Prompt},
    {"REFUEL",          nullptr, M::Exact,    &CoreCooled,   &Refuel,         1, T::Gone},
    {"REPAIRS",         nullptr, M::Exact,    &CoreCooled,   &Refuel,         1, T::Gone},
    {"RESTART",         nullptr, M::Exact,    nullptr,       &Restart,        1, T::Gone},
    {"RUN UNTIL",       nullptr, M::Prefix,   nullptr,       &RunUntil,       5, T::Prompt},
    {"SCRAM",           nullptr, M::Exact,    nullptr,       &Scram,          1, T::Resume},
    {"SHELL",           nullptr, M::Prefix,   nullptr,       &Shell,          1, T::Rebuild},
    {"SHIELD",          nullptr, M::Prefix,   nullptr,       &Shield,         1, T::PromptOrRebuild},
    {"SOUND",           nullptr, M::Prefix,   nullptr,       &Sound,          1, T::Prompt},
    {"SPEED",           nullptr, M::Prefix,   nullptr,       &Speed,          1, T::Prompt},
    {"SPRV",            nullptr, M::Prefix,   nullptr,       &Sprv,           1, T::Prompt},
    {"SRCP",            nullptr, M::Prefix,   nullptr,       &Srcp,           1, T::Prompt},
    {"TARGET",          nullptr, M::Prefix,   nullptr,       &Target,         1, T::Prompt},
    {"TOWER PUMP",      nullptr, M::Prefix,   nullptr,       &TowerPump,      1, T::Prompt},
    {"TURBINE TRIP",    nullptr, M::Exact,    nullptr,       &TurbineTrip,    1, T::Prompt},
    {"VALUE",           "V",     M::Exact,    nullptr,       &Value,          5, T::Prompt},
    {"VALVE 1",         nullptr, M::Prefix,   nullptr,       &Valve1,         1, T::Prompt},
    {"VALVE 2",         nullptr, M::Prefix,   nullptr,       &Valve2,         1, T::Prompt},
    {"VIEW",            nullptr, M::Prefix,   nullptr,       &View,           1, T::Prompt},
    // The instructor's commands, after every row above: a line any of those matches is still
    // theirs, and these take only lines that were invalid commands before.
    {"BACKTRACK",       nullptr, M::Prefix,   nullptr,       &Backtrack,      3, T::Prompt},
    {"FREEZE",          nullptr, M::Exact,    nullptr,       &Freeze,         0, T::Resume},
    {"SNAPSHOT",        nullptr, M::Prefix,   nullptr,       &Snapshot,       3, T::Prompt},
}};
// clang-format on

bool Matches(const CommandRow& row, std::string_view line) {
    const std::string_view word = row.word;
    switch (row.match) {
        case Match::Exact: return line == word || (row.otherWord != nullptr && line == row.otherWord);
        case Match::Prefix: return line.substr(0, word.size()) == word;
        case Match::Contains: return line.find(word) != std::string_view::npos;
    }
    return false;
}

const CommandRow* FindCommand(const screen::Simulator& sim) {
    for (const CommandRow& row : CommandTable) {
        if (Matches(row, sim.desk.commandText) && (row.condition == nullptr || row.condition(sim))) return &row;
    }
    return nullptr;
}

}  // namespace op
