/*
 * Holds the table of typed commands and the search through it. FindCommand goes down CommandTable
 * and returns the first row whose text matches and whose condition, if it has one, holds; the
 * caller then runs that row's function with the row's own word. The small functions above the
 * table give every command the same signature, and set plant, desk or display fields or pass the
 * work on. The order of the rows is part of the behaviour, because prefix and contains rows can
 * match lines that a later row would also take. The array's size is written out and must grow with
 * a new row.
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

// Sets nothing but the day, to today. The row's Resume then closes the prompt and lets the cycle
// go on.
void Accident(Simulator& s, Word) { s.plant.accidentDay = s.plant.day; }
void AlarmTest(Simulator& s, Word) { alarms::AlarmTest(s); }
void Auto(Simulator& s, Word) {
    s.plant.autoControl = true;
    screen::DrawStatusLine(s);
    s.display.messageText = "Automatic Control Initiated";
}
// The common part of AUTO SHUTDOWN and AUTO OFF, not a command itself. The events object lives
// only for this call and gives the plant code its way to the control room.
void Shutdown(Simulator& s) {
    alarms::ControlRoomEvents events(s);
    plant::ShutdownActions(s.plant, events);
}
void AutoShutdown(Simulator& s, Word) {
    // This flag is what sets the command apart from AUTO OFF, which sets reactorOff instead. Both
    // set their flag before the common shutdown actions run.
    s.plant.autoShutdown = true;
    Shutdown(s);
}
void AutoOff(Simulator& s, Word) {
    s.plant.reactorOff = true;
    Shutdown(s);
}
void Colour(Simulator& s, Word) { screen::ChooseColourScheme(s, true); }
void Damage(Simulator& s, Word) {
    // Unlike INSPECTION, which ends in the same call, DAMAGE is no mere question: it first
    // overwrites both qualities with 3.
    s.plant.primaryQuality = 3;
    s.plant.secondaryQuality = 3;
    screen::ComposeSystemCondition(s);
}
// The flag is passed by reference and changed in place. The word goes along so that the parser
// knows how much of the typed line to skip before the argument.
void DamageControl(Simulator& s, Word word) { SetOnOff(s, word, s.plant.autoDamageControl); }
void Delay(Simulator& s, Word word) { SetSmallNumber(s, word, s.plant.delay); }
void Demand(Simulator& s, Word word) { SetOnOff(s, word, s.plant.demandChanges); }
void Demo(Simulator& s, Word) {
    s.plant.autoControl = true;
    s.desk.demoMode = true;
    StartDemo(s);
    // Reads the clock through io, so in a recorded run this is a journal event. Adding, dropping
    // or moving such a read changes the order that a replay of older journals expects.
    s.display.lastKeyTime = s.io.TimeOfDay();
}
void Documentation(Simulator& s, Word) { ShowDocumentForRebuild(s, kManualFile); }
// While an evacuation is on, the row's condition fails and no other row takes the line, so a
// second EVACUATE is answered as an invalid command and criticalWarning is not raised again.
bool NotEvacuating(const Simulator& s) { return !s.plant.evacuating; }
void Evacuate(Simulator& s, Word) {
    s.plant.reactorOff = true;
    s.plant.evacuating = true;
    // The saturating addition keeps the counter at the end of its range instead of letting it wrap
    // round.
    s.plant.criticalWarning = common::AddSaturating(s.plant.criticalWarning, 1);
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
// Tests for equality, while CoreCooled below also accepts colder cores. A core just under
// kColdCore can therefore be refuelled but not pretested; PRETEST is then an invalid command.
bool ColdStart(const Simulator& s) { return s.plant.coreTemp == common::kColdCore; }
void Pretest(Simulator& s, Word) { RunPretest(s); }
// Leaves by exception, straight through ExecuteCommand and RunCommandMode, so ResumeCycle is not
// called and the row's Gone is never returned.
[[noreturn]] void Quit(Simulator&, Word) { throw screen::CycleJump{screen::CycleEntry::EndRun}; }
void Rate(Simulator& s, Word) {
    s.display.messageText = "Fuel Consumption Rate =" + common::NumberText(s.plant.fuelRate) + "% per Day";
}
bool CoreCooled(const Simulator& s) { return s.plant.coreTemp <= common::kColdCore; }
// Serves both REFUEL and REPAIRS, and the word is not looked at, so either one sets Refuelling.
// That is done before RunOutage starts; the entry RunOutage returns is where the thrown jump goes
// on.
[[noreturn]] void Refuel(Simulator& s, Word) {
    s.plant.shutdownWork = plant::ShutdownWork::Refuelling;
    throw screen::CycleJump{RunOutage(s)};
}
void Restart(Simulator& s, Word) { RestartProgram(s); }
void RunUntil(Simulator& s, Word word) { SetRunUntil(s, word); }
void Scram(Simulator& s, Word) {
    // Only the flag is set here. The row's Resume closes the prompt, so the cycle goes on with the
    // flag already in place.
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
void View(Simulator& s, Word word) { SetOnOff(s, word, s.display.autoView); }
// Exam mode keeps the instructor's commands for the console: the trainee's line is refused
// as the commands refuse theirs, and nothing else happens.
bool Exam(const Simulator& s) { return s.exam; }
void NotAvailable(Simulator& s, Word) {
    s.display.messageText = "Instructor Command Not Available";
    // ExecuteCommand leaves SNAPSHOT, BACKTRACK and FREEZE out of the operator's log lines, so the
    // refusal hands over its own text for the log.
    s.display.logMessage = s.display.messageText;
}
void Backtrack(Simulator& s, Word word) { BacktrackCommand(s, word); }
void Freeze(Simulator& s, Word) { FreezeCommand(s); }
void Snapshot(Simulator& s, Word word) { SnapshotCommand(s, word); }

}  // namespace

// clang-format off
const std::array<CommandRow, 50> CommandTable = {{
    {.word = "ACCIDENT", .match = M::Exact, .run = &Accident, .pause = 1, .then = T::Resume},
    {.word = "ALARM TEST", .match = M::Exact, .run = &AlarmTest, .pause = 1, .then = T::Prompt},
    {.word = "AUTO", .otherWord = "A", .match = M::Exact, .run = &Auto, .pause = 1, .then = T::Prompt},
    {.word = "AUTO SHUTDOWN", .match = M::Exact, .run = &AutoShutdown, .pause = 1, .then = T::Resume},
    {.word = "AUTO OFF", .match = M::Exact, .run = &AutoOff, .pause = 1, .then = T::Resume},
    {.word = "COLOR", .match = M::Exact, .run = &Colour, .pause = 1, .then = T::Rebuild},
    {.word = "DAMAGE", .match = M::Exact, .run = &Damage, .pause = 5, .then = T::Prompt},
    {.word = "DAMAGE CONTROL", .match = M::Prefix, .run = &DamageControl, .pause = 1, .then = T::Prompt},
    {.word = "DELAY", .match = M::Prefix, .run = &Delay, .pause = 1, .then = T::Prompt},
    {.word = "DEMAND", .match = M::Prefix, .run = &Demand, .pause = 1, .then = T::Prompt},
    {.word = "DEMO", .otherWord = "D", .match = M::Exact, .run = &Demo, .pause = 1, .then = T::Resume},
    {.word = "DOCUMENTATION", .otherWord = "DOCS", .match = M::Exact,
      .run = &Documentation, .pause = 1, .then = T::Rebuild},
    {.word = "EVACUATE", .match = M::Exact, .condition = &NotEvacuating,
      .run = &Evacuate, .pause = 1, .then = T::Prompt},
    {.word = "EXIT", .match = M::Exact, .run = &Exit, .pause = 1, .then = T::Gone},
    {.word = "FUEL", .match = M::Prefix, .run = &Fuel, .pause = 3, .then = T::Prompt},
    {.word = "HELP", .match = M::Contains, .run = &Help, .pause = 1, .then = T::Rebuild},
    {.word = "INSPECTION", .otherWord = "I", .match = M::Exact, .run = &Inspection, .pause = 5, .then = T::Prompt},
    {.word = "MANUAL", .match = M::Exact, .run = &Manual, .pause = 1, .then = T::Prompt},
    {.word = "EMERGENCY POWER", .match = M::Exact, .condition = &PowerFailed,
      .run = &EmergencyPower, .pause = 1, .then = T::Prompt},
    {.word = "MONO", .match = M::Exact, .run = &Mono, .pause = 1, .then = T::Rebuild},
    {.word = "PPRV", .match = M::Prefix, .run = &Pprv, .pause = 1, .then = T::Prompt},
    {.word = "PRCP", .match = M::Prefix, .run = &Prcp, .pause = 1, .then = T::Prompt},
    {.word = "OUTPUT", .match = M::Exact, .run = &Output, .pause = 5, .then = T::Prompt},
    {.word = "PRETEST", .match = M::Exact, .condition = &ColdStart, .run = &Pretest, .pause = 1, .then = T::Prompt},
    {.word = "QUIT", .match = M::Exact, .run = &Quit, .pause = 1, .then = T::Gone},
    {.word = "RATE", .match = M::Exact, .run = &Rate, .pause = 5, .then = T::Prompt},
    {.word = "REFUEL", .match = M::Exact, .condition = &CoreCooled, .run = &Refuel, .pause = 1, .then = T::Gone},
    {.word = "REPAIRS", .match = M::Exact, .condition = &CoreCooled, .run = &Refuel, .pause = 1, .then = T::Gone},
    {.word = "RESTART", .match = M::Exact, .run = &Restart, .pause = 1, .then = T::Gone},
    {.word = "RUN UNTIL", .match = M::Prefix, .run = &RunUntil, .pause = 5, .then = T::Prompt},
    {.word = "SCRAM", .match = M::Exact, .run = &Scram, .pause = 1, .then = T::Resume},
    {.word = "SHELL", .match = M::Prefix, .run = &Shell, .pause = 1, .then = T::Rebuild},
    {.word = "SHIELD", .match = M::Prefix, .run = &Shield, .pause = 1, .then = T::PromptOrRebuild},
    {.word = "SOUND", .match = M::Prefix, .run = &Sound, .pause = 1, .then = T::Prompt},
    {.word = "SPEED", .match = M::Prefix, .run = &Speed, .pause = 1, .then = T::Prompt},
    {.word = "SPRV", .match = M::Prefix, .run = &Sprv, .pause = 1, .then = T::Prompt},
    {.word = "SRCP", .match = M::Prefix, .run = &Srcp, .pause = 1, .then = T::Prompt},
    {.word = "TARGET", .match = M::Prefix, .run = &Target, .pause = 1, .then = T::Prompt},
    {.word = "TOWER PUMP", .match = M::Prefix, .run = &TowerPump, .pause = 1, .then = T::Prompt},
    {.word = "TURBINE TRIP", .match = M::Exact, .run = &TurbineTrip, .pause = 1, .then = T::Prompt},
    {.word = "VALUE", .otherWord = "V", .match = M::Exact, .run = &Value, .pause = 5, .then = T::Prompt},
    {.word = "VALVE 1", .match = M::Prefix, .run = &Valve1, .pause = 1, .then = T::Prompt},
    {.word = "VALVE 2", .match = M::Prefix, .run = &Valve2, .pause = 1, .then = T::Prompt},
    {.word = "VIEW", .match = M::Prefix, .run = &View, .pause = 1, .then = T::Prompt},
    // The instructor's commands, after every row above: a line any of those matches is still
    // theirs, and these take only lines that were invalid commands before. In exam mode the
    // row before each takes its line.
    {.word = "BACKTRACK", .match = M::Prefix, .condition = &Exam, .run = &NotAvailable, .pause = 3, .then = T::Prompt},
    {.word = "BACKTRACK", .match = M::Prefix, .run = &Backtrack, .pause = 3, .then = T::Prompt},
    {.word = "FREEZE", .match = M::Exact, .condition = &Exam, .run = &NotAvailable, .pause = 3, .then = T::Prompt},
    {.word = "FREEZE", .match = M::Exact, .run = &Freeze, .pause = 0, .then = T::Resume},
    {.word = "SNAPSHOT", .match = M::Prefix, .condition = &Exam, .run = &NotAvailable, .pause = 3, .then = T::Prompt},
    {.word = "SNAPSHOT", .match = M::Prefix, .run = &Snapshot, .pause = 3, .then = T::Prompt},
}};
// clang-format on

bool Matches(const CommandRow& row, std::string_view line) {
    // The line is already upper case and trimmed, so plain comparison is enough.
    const std::string_view word = row.word;
    switch (row.match) {
        // The short form must be the whole line too: "A" is AUTO, but "A ON" is not. Rows without
        // a short form have a null otherWord, which must be tested before the comparison.
        case Match::Exact: return line == word || (row.otherWord != nullptr && line == row.otherWord);
        // A line shorter than the word gives a shorter piece and simply does not match. No blank
        // is required after the word, so "SOUNDON" reaches SOUND just as "SOUND ON" does.
        case Match::Prefix: return line.substr(0, word.size()) == word;
        // HELP may stand anywhere in the line, but only rows further down lose to it: "SPEED HELP"
        // opens the help, while "FUEL HELP" goes to FUEL, whose row comes first.
        case Match::Contains: return line.find(word) != std::string_view::npos;
    }
    // Reached only if match holds none of the three values; such a row matches nothing.
    return false;
}

const CommandRow* FindCommand(const screen::Simulator& sim) {
    for (const CommandRow& row : CommandTable) {
        // The condition is asked only once the text fits, and a failed one does not end the
        // search. That is how the paired rows work: in exam mode BACKTRACK stops at the refusing
        // row, otherwise it goes on to the next row with the same word. The unconditional row must
        // therefore stay second, or the refusal would never be reached.
        if (Matches(row, sim.desk.commandText) && (row.condition == nullptr || row.condition(sim))) return &row;
    }
    // No row at all, or only rows whose conditions fail: the caller cannot tell the two apart and
    // gives the same invalid command answer.
    return nullptr;
}

}  // namespace op
