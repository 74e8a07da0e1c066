/*
 * Turns a typed line into an action. FindCommand walks the table from the top and returns the
 * first row that both matches the line and passes its condition; the caller then runs that row's
 * handler. The handlers share one signature so that the table can hold them as plain function
 * pointers, and those that read an argument pass the row's word on so that it can be told apart
 * from the rest of the line. What happens after a handler returns is fixed by the row, not by the
 * handler, so a new command needs a suitable Then value as well as a function.
 */
#include "operator/CommandTable.h"

#include <string>
#include <string_view>

#include "alarms/Annunciator.h"
#include "alarms/ControlRoomEvents.h"
#include "common/Arithmetic.h"
#include "common/NumberText.h"
#include "common/PlantLimits.h"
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
using Word = std::string_view;
using M = Match;
using T = Then;

// Makes accidentDay equal to the current day and leaves the rest to the cycle, which the row
// resumes without an answer step.
void Accident(Simulator& s, Word) { s.plant.accidentDay = s.plant.day; }
void AlarmTest(Simulator& s, Word) { alarms::AlarmTest(s); }
void Auto(Simulator& s, Word) {
    s.plant.autoControl = true;
    screen::DrawStatusLine(s);
    s.display.messageText = "Automatic Control Initiated";
}
// The common second half of AUTO SHUTDOWN and AUTO OFF. The events object lives only for this
// call, so it must not be kept by reference beyond it.
void Shutdown(Simulator& s) {
    alarms::ControlRoomEvents events(s);
    plant::ShutdownActions(s.plant, events);
}
void AutoShutdown(Simulator& s, Word) {
    // Set before Shutdown, so that the flag already stands when ShutdownActions is given the
    // plant. AUTO OFF keeps the same order with reactorOff.
    s.plant.autoShutdown = true;
    Shutdown(s);
}
void AutoOff(Simulator& s, Word) {
    s.plant.reactorOff = true;
    Shutdown(s);
}
// COLOR and MONO differ only in the flag they pass. Both rows end in a rebuild, because what is
// already on the screen was drawn in the earlier scheme.
void Colour(Simulator& s, Word) { screen::ChooseColourScheme(s, true); }
void Damage(Simulator& s, Word) {
    // Both qualities are set before ComposeSystemCondition runs, so that it works from the new
    // values. INSPECTION calls the same function without touching them first.
    s.plant.primaryQuality = 3;
    s.plant.secondaryQuality = 3;
    screen::ComposeSystemCondition(s);
}
// The flag goes by reference, so the parser changes the plant's own field. The word is the row's
// full text: for "DAMAGE CONTROL OFF" it is "DAMAGE CONTROL", which leaves "OFF" as the argument.
void DamageControl(Simulator& s, Word word) { SetOnOff(s, word, s.plant.autoDamageControl); }
void Delay(Simulator& s, Word word) { SetSmallNumber(s, word, s.plant.delay); }
void Demand(Simulator& s, Word word) { SetOnOff(s, word, s.plant.demandChanges); }
void Demo(Simulator& s, Word) {
    s.plant.autoControl = true;
    s.desk.demoMode = true;
    StartDemo(s);
    // Taken again after StartDemo, replacing the time RunCommandMode stored when the line was
    // entered, so that the time spent in StartDemo does not count as time since the last key.
    s.display.lastKeyTime = s.io.TimeOfDay();
}
void Documentation(Simulator& s, Word) { ShowDocumentForRebuild(s, kManualFile); }
// Keeps a repeated EVACUATE from adding to criticalWarning again. While evacuating is set the row
// is passed over, no later row takes the word, and the line is answered as an invalid command.
bool NotEvacuating(const Simulator& s) { return !s.plant.evacuating; }
void Evacuate(Simulator& s, Word) {
    s.plant.reactorOff = true;
    s.plant.evacuating = true;
    s.plant.criticalWarning = common::StoreSum(s.plant.criticalWarning, 1);
    s.display.messageText = "Initiate Plant Evacuation";
}
void Exit(Simulator& s, Word) { ExitProgram(s); }
void Fuel(Simulator& s, Word word) { FuelCommand(s, word); }
void Help(Simulator& s, Word) { ShowDocumentForRebuild(s, kHelpFile); }
void Inspection(Simulator& s, Word) { screen::ComposeSystemCondition(s); }
void Manual(Simulator& s, Word) {
    s.plant.autoControl = false;
    screen::DrawStatusLine(s);
}
// Only a power failure with emergency power hours left makes the row reachable.
bool PowerFailed(const Simulator& s) {
    return s.plant.failureKind == plant::FailureKind::PumpPowerLoss && s.plant.emergencyPowerHours > 0;
}
void EmergencyPower(Simulator& s, Word) {
    s.plant.emergencyPowerOn = true;
    screen::DrawStatusLine(s);
}
void Mono(Simulator& s, Word) { screen::ChooseColourScheme(s, false); }
void Pprv(Simulator& s, Word word) { SetOpenClosed(s, word, s.plant.pprvOpen); }
void Prcp(Simulator& s, Word word) { SetOnOff(s, word, s.plant.prcpOn); }
void Output(Simulator& s, Word) {
    s.display.messageText =
        "Thermal Output =" + common::NumberText(s.plant.thermalOutput) + " Thermal Units Per Second";
}
// Needs the core at exactly kColdCore, where CoreCooled also accepts anything below it. With a
// core one degree under that limit REFUEL is taken, but PRETEST is an invalid command.
bool ColdStart(const Simulator& s) { return s.plant.coreTemp == common::kColdCore; }
void Pretest(Simulator& s, Word) { RunPretest(s); }
// Leaves by exception: the throw unwinds through ExecuteCommand and RunCommandMode, so neither
// AnswerStep nor ResumeCycle runs and the row's Gone is not looked at.
void Quit(Simulator&, Word) { throw screen::CycleJump{screen::CycleEntry::EndRun}; }
void Rate(Simulator& s, Word) {
    s.display.messageText = "Fuel Consumption Rate =" + common::NumberText(s.plant.fuelRate) + "% per Day";
}
bool CoreCooled(const Simulator& s) { return s.plant.coreTemp <= common::kColdCore; }
void Refuel(Simulator& s, Word) {
    // Must be set before RunOutage, which is given only the simulator and no other word on the
    // kind of work. The REFUEL and REPAIRS rows both come here, so it is Refuelling for either.
    s.plant.shutdownWork = plant::ShutdownWork::Refuelling;
    RunOutage(s);
}
void Restart(Simulator& s, Word) { RestartProgram(s); }
void RunUntil(Simulator& s, Word word) { SetRunUntil(s, word); }
// Sets the flag and counts the emergency, but does not go through Shutdown as AUTO SHUTDOWN and
// AUTO OFF do. The row then resumes the cycle with scram set.
void Scram(Simulator& s, Word) {
    s.plant.scram = true;
    plant::CountNrcEmergency(s.plant);
}
void Shell(Simulator& s, Word) { ShellCommand(s); }
void Shield(Simulator& s, Word word) { ShieldCommand(s, word); }
void Sound(Simulator& s, Word word) { SetOnOff(s, word, s.plant.soundOn); }
void Speed(Simulator& s, Word word) { SetSmallNumber(s, word, s.plant.speed); }
void Sprv(Simulator& s, Word word) { SetOpenClosed(s, word, s.plant.sprvOpen); }
void Srcp(Simulator& s, Word word) { SetOnOff(s, word, s.plant.srcpOn); }
void Target(Simulator& s, Word word) { TargetCommand(s, word); }
void TowerPump(Simulator& s, Word word) { SetOnOff(s, word, s.plant.towerPumpOn); }
void TurbineTrip(Simulator& s, Word) {
    plant::TripTurbine(s.plant);
    s.display.messageText = ">>> TURBINE TRIP <<<";
}
void Value(Simulator& s, Word) {
    s.display.messageText =
        "Value Of Power Generated: $" + common::Unsigned(common::NumberText(s.plant.powerPrice)) + " per MW-Hour";
}
void Valve1(Simulator& s, Word word) { SetOpenClosed(s, word, s.plant.steamValve1Open); }
void Valve2(Simulator& s, Word word) { SetOpenClosed(s, word, s.plant.steamValve2Open); }
// The one ON/OFF switch here whose flag belongs to the display and not to the plant.
void View(Simulator& s, Word word) { SetOnOff(s, word, s.display.autoView); }
void Backtrack(Simulator& s, Word word) { BacktrackCommand(s, word); }
// Its row has pause 0 and resumes the cycle, so command mode shows no answer for it.
void Freeze(Simulator& s, Word) { FreezeCommand(s); }
void Snapshot(Simulator& s, Word word) { SnapshotCommand(s, word); }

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
        // otherWord is tested for nullptr first because comparing a string_view with a null
        // pointer would read through it. Only exact rows look at it, so a second spelling on any
        // other row would have no effect.
        case Match::Exact: return line == word || (row.otherWord != nullptr && line == row.otherWord);
        // substr stops at the end of a short line, so "SOU" is compared as it is with "SOUND" and
        // fails without reading too far. No blank is required after the word: "SOUND OFF" and
        // "SOUNDOFF" both match, and the parser sorts out the remainder.
        case Match::Prefix: return line.substr(0, word.size()) == word;
        case Match::Contains: return line.find(word) != std::string_view::npos;
    }
    // Reached only by a Match value without a case above; such a row takes no line.
    return false;
}

// The table's order settles lines that fit several rows. "FUEL HELP" goes to FUEL, whose prefix
// row stands before HELP, while "SPEED HELP" goes to HELP, which stands before SPEED. Moving a row
// can therefore change what an existing line does. The pointer returned refers to the constant
// table and stays valid.
const CommandRow* FindCommand(const screen::Simulator& sim) {
    for (const CommandRow& row : CommandTable) {
        // A failed condition does not end the search: the row is treated as if its word had not
        // matched, and later rows still get their chance. The condition is asked only after the
        // word fits.
        if (Matches(row, sim.desk.commandText) && (row.condition == nullptr || row.condition(sim))) return &row;
    }
    return nullptr;
}

}  // namespace op
