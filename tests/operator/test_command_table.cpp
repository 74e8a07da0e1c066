/*
 * Feeds op::ExecuteCommand one command line at a time, without the keyboard entry in front of it,
 * and checks the answer, the pause, the way it leaves and its effect on the simulator. One large
 * table holds the cases: for each, Fresh() restores the start of a run, the row's before step
 * changes it, Execute() turns a return, a jump or a program end into one Left value, and check
 * looks at the result. The remaining tests read op::CommandTable itself for the order of its
 * words, and ask for help and the manual with the viewer's file absent and present.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CommandFixture.h"
#include "operator/CommandMode.h"
#include "operator/CommandTable.h"
#include "operator/HelpAndManual.h"
#include "plant/PlantState.h"

namespace {

using op::Then;
using plant::PlantState;

// How a command left ExecuteCommand: by its way of going on, or by a jump or a program end.
enum class Left { Prompt, Resume, Rebuild, Gone, EndRun, OutageOver, Restarted, Exited };

// One case of the table. The fields are filled by position, so a new one put anywhere but at the
// end changes the meaning of the existing rows. An empty before or check is tested for by the
// caller, because calling an empty std::function throws.
struct Row {
    const char* line;
    std::function<void(screen::Simulator&)> before;  // may be empty
    std::string message;  // messageText after the command ("" none); for the shield, shownMessage
    int pause;            // messagePause after the command
    Left left;
    std::function<void(const screen::Simulator&)> check;  // may be empty
};

// Adds a restart between rows, so that one test can run the whole table on a single simulator, and
// an Execute() that reports the way out as one value.
struct CommandTableTest : CommandFixture {
    // A control room as at the start of a run again.
    void Fresh() {
        // Plant, display and desk are replaced whole. sim.cycle is kept, and StartControlRoom sets
        // its fullRedraw, keysArmed and cyclePhase again.
        sim.plant = plant::PlantState{};
        sim.display = screen::DisplayState{};
        sim.desk = op::DeskState{};
        // The platform lives through the whole test, so without this a later check of children
        // would also count those of earlier lines.
        io.children.clear();
        io.tones.clear();
        // Comes last, since it sets the run up in the states just replaced; done earlier, its
        // settings would be wiped out.
        SetUp();
    }

    // Reads nothing of the row but its line; the before step and the comparisons are the caller's
    // part.
    Left Execute(const Row& row) {
        sim.desk.commandText = row.line;
        // A known pause to start from: a row that expects 0, 3 or 5 proves that the command set
        // it, while 1 means that it was left alone or set to the same.
        sim.display.messagePause = 1;
        try {
            switch (op::ExecuteCommand(sim)) {
                case Then::Prompt: return Left::Prompt;
                case Then::Resume: return Left::Resume;
                case Then::Rebuild: return Left::Rebuild;
                // No test here expects Gone, so either of these two coming back fails the row.
                // PromptOrRebuild has to be settled as Prompt or Rebuild before ExecuteCommand
                // returns.
                case Then::Gone:
                case Then::PromptOrRebuild: return Left::Gone;
            }
        } catch (const screen::CycleJump& jump) {
            if (jump.to == screen::CycleEntry::EndRun) return Left::EndRun;
            // The outage rows, REFUEL and REPAIRS, expect this jump: the work is done inside the
            // command and the cycle goes on at the display pass.
            if (jump.to == screen::CycleEntry::DisplayPass) return Left::OutageOver;
            // Records the failure without leaving the function, so control goes on to the Gone at
            // the end.
            ADD_FAILURE() << "unexpected jump";
        } catch (const platform::ProgramEnded& end) {
            if (end.kind == platform::ProgramEnded::Kind::Restarted) return Left::Restarted;
            // Reached by program ends other than a restart; EXIT has to give status 0.
            EXPECT_EQ(end.status, 0);
            if (end.kind == platform::ProgramEnded::Kind::Exited) return Left::Exited;
        }
        return Left::Gone;
    }
};

// The answer to an unknown word, and also to a known one whose condition does not hold, such as
// EMERGENCY POWER without a pump power loss.
const std::string kInvalid = " <-- ??? INVALID COMMAND ???";
std::string Invalid(const std::string& line) { return line + kInvalid; }

// 300 is far above the cold core of a fresh run, so the DEMO row skips the start-up that the D row
// goes through.
void Hot(screen::Simulator& s) { s.plant.coreTemp = 300; }

// Where an answer depends on the argument or on the plant's state, a word has several rows, and
// the before step sets a value that the command must change or must leave alone. DELAY 6, for
// example, starts from a delay of 2 and has to keep it.
TEST_F(CommandTableTest, EveryRowItsAnswerPauseWayOnAndEffect) {
    const std::string poor = "Primary System: POOR     Secondary System: POOR";
    // Numbers behind the rows: halves round to the even number (DELAY 2.5 gives 2, DELAY 3.5 gives
    // 4), and TARGET 19.6 gives 20. The FUEL rows fit fuelLife = (4.7 - percent) * 500, so 3 gives
    // 850 and 2.5 gives 1100, and the answer shows the percentage worked back, 0.00002 lower.
    // TARGET takes 104 but gives 100 for 105 or for no number; RUN UNTIL takes 2000 but answers
    // 1000 for 70000.
    const Row rows[] = {
        {"ACCIDENT", [](auto& s) { s.plant.day = 7; }, "", 1, Left::Resume,
         [](auto& s) { EXPECT_EQ(s.plant.accidentDay, 7); }},
        {"ALARM TEST", nullptr, "", 1, Left::Prompt, nullptr},
        {"A", nullptr, "Automatic Control Initiated", 1, Left::Prompt,
         [](auto& s) { EXPECT_TRUE(s.plant.autoControl); }},
        {"AUTO", nullptr, "Automatic Control Initiated", 1, Left::Prompt,
         [](auto& s) { EXPECT_TRUE(s.plant.autoControl); }},
        {"AUTO SHUTDOWN", [](auto& s) { s.plant.rodPosition = 40; }, "", 1, Left::Resume,
         [](auto& s) {
             // AUTO SHUTDOWN and AUTO OFF both bring the rods from 40 to 0. This one sets
             // autoShutdown and leaves reactorOff false; the other sets reactorOff.
             EXPECT_TRUE(s.plant.autoShutdown);
             EXPECT_FALSE(s.plant.reactorOff);
             EXPECT_EQ(s.plant.rodPosition, 0);
         }},
        {"AUTO OFF", [](auto& s) { s.plant.rodPosition = 40; }, "", 1, Left::Resume,
         [](auto& s) {
             EXPECT_TRUE(s.plant.reactorOff);
             EXPECT_EQ(s.plant.rodPosition, 0);
             EXPECT_EQ(s.plant.pcpRate, 79);
         }},
        {"COLOR", [](auto& s) { s.display.monoDisplay = true; s.display.textColour = platform::Colour::Grey; }, "", 1, Left::Rebuild,
         [](auto& s) {
             // The row starts in mono with grey text, so both values have to be turned back by the
             // command. The MONO row checks the opposite way.
             EXPECT_FALSE(s.display.monoDisplay);
             EXPECT_EQ(s.display.textColour, platform::Colour::LightCyan);
         }},
        {"DAMAGE", nullptr, poor, 5, Left::Prompt,
         [](auto& s) {
             // 3 is the quality that reads POOR. The DAMAGE CONTROL row that follows expects
             // anything but 3, which shows that the longer command did not run this one.
             EXPECT_EQ(s.plant.primaryQuality, 3);
             EXPECT_EQ(s.plant.secondaryQuality, 3);
         }},
        {"DAMAGE CONTROL", nullptr, "DAMAGE CONTROL is OFF", 1, Left::Prompt,
         [](auto& s) { EXPECT_NE(s.plant.primaryQuality, 3); }},
        {"DAMAGE CONTROL ON", nullptr, "DAMAGE CONTROL is ON", 1, Left::Prompt,
         [](auto& s) { EXPECT_TRUE(s.plant.autoDamageControl); }},
        {"DELAY", nullptr, "DELAY = 0", 1, Left::Prompt, nullptr},
        {"DELAY 2.5", nullptr, "DELAY = 2", 1, Left::Prompt, [](auto& s) { EXPECT_EQ(s.plant.delay, 2); }},
        {"DELAY 3.5", nullptr, "DELAY = 4", 1, Left::Prompt, [](auto& s) { EXPECT_EQ(s.plant.delay, 4); }},
        {"DELAY 6", [](auto& s) { s.plant.delay = 2; }, "Incorrect Command", 1, Left::Prompt,
         [](auto& s) { EXPECT_EQ(s.plant.delay, 2); }},
        {"DELAY -1", nullptr, "Incorrect Command", 1, Left::Prompt, nullptr},
        {"DELAY 99999999999", nullptr, "Incorrect Command", 1, Left::Prompt,
         [](auto& s) { EXPECT_EQ(s.plant.delay, 0); }},
        {"DEMANDOFF", nullptr, "DEMAND is OFF", 1, Left::Prompt,
         [](auto& s) { EXPECT_FALSE(s.plant.demandChanges); }},
        {"DEMAND HELP", [](auto& s) { s.plant.demandChanges = true; }, "Incorrect Command", 1, Left::Prompt,
         [](auto& s) { EXPECT_TRUE(s.plant.demandChanges); }},
        {"D", [](auto& s) { s.plant.speed = 4; s.plant.delay = 3; }, "", 1, Left::Resume,
         [](auto& s) {
             const PlantState& p = s.plant;
             EXPECT_TRUE(p.autoControl);
             EXPECT_TRUE(s.desk.demoMode);
             EXPECT_TRUE(p.demandChanges);
             // The before step set delay 3 and speed 4, so the 0 and 1 here are the command's
             // doing.
             EXPECT_EQ(p.delay, 0);
             EXPECT_EQ(p.speed, 1);
             EXPECT_TRUE(p.autoDamageControl);
             EXPECT_TRUE(s.display.autoView);
             EXPECT_TRUE(p.autoStartPending);  // cold: the controller's start-up follows
             // From cold the command ends in the Annunciator phase at a core temperature of 66,
             // with the start-up still pending. The hot DEMO row is still in MessageStage and has
             // gone from 300 to 301.
             EXPECT_EQ(s.cycle.cyclePhase, screen::CycleSection::Annunciator);
             EXPECT_EQ(p.coreTemp, 66);
             EXPECT_TRUE(p.clockRunning);
         }},
        {"DEMO", [](auto& s) { Hot(s); s.plant.autoStartPending = false; }, "", 1, Left::Resume,
         [](auto& s) {
             EXPECT_TRUE(s.display.autoView);
             EXPECT_FALSE(s.plant.autoStartPending);  // hot: no pretest
             EXPECT_EQ(s.cycle.cyclePhase, screen::CycleSection::MessageStage);
             EXPECT_EQ(s.plant.coreTemp, 301);
         }},
        {"EVACUATE", nullptr, "Initiate Plant Evacuation", 1, Left::Prompt,
         [](auto& s) {
             // The next row repeats EVACUATE with evacuating already true: it is refused as
             // invalid, and criticalWarning at 0 shows that the warning is not raised again.
             EXPECT_TRUE(s.plant.reactorOff);
             EXPECT_TRUE(s.plant.evacuating);
             EXPECT_EQ(s.plant.criticalWarning, 1);
         }},
        {"EVACUATE", [](auto& s) { s.plant.evacuating = true; }, Invalid("EVACUATE"), 5, Left::Prompt,
         [](auto& s) { EXPECT_EQ(s.plant.criticalWarning, 0); }},
        {"EXIT", nullptr, "", 1, Left::Exited, nullptr},
        {"FUEL 3", nullptr, "FUEL = 2.99998%", 3, Left::Prompt, [](auto& s) { EXPECT_EQ(s.plant.fuelLife, 850); }},
        {"FUEL 2.5", nullptr, "FUEL = 2.49998%", 3, Left::Prompt,
         [](auto& s) { EXPECT_EQ(s.plant.fuelLife, 1100); }},
        {"FUEL3.5", nullptr, "FUEL = 3.49998%", 3, Left::Prompt, [](auto& s) { EXPECT_EQ(s.plant.fuelLife, 600); }},
        {"FUEL 3.6", [](auto& s) { s.plant.fuelLife = 750; }, "Invalid Parameters (2.5 - 3.5 only)", 3,
         Left::Prompt, [](auto& s) { EXPECT_EQ(s.plant.fuelLife, 750); }},
        {"FUEL", [](auto& s) { s.plant.fuelLife = 750; }, "FUEL = 3.19998%", 3, Left::Prompt, nullptr},
        {"I", nullptr, "Primary System: FAIR     Secondary System: FAIR", 5, Left::Prompt, nullptr},
        {"INSPECTION", nullptr, "Primary System: FAIR     Secondary System: FAIR", 5, Left::Prompt, nullptr},
        {"MANUAL", [](auto& s) { s.plant.autoControl = true; }, "", 1, Left::Prompt,
         [](auto& s) { EXPECT_FALSE(s.plant.autoControl); }},
        {"EMERGENCY POWER", nullptr, Invalid("EMERGENCY POWER"), 5, Left::Prompt,
         [](auto& s) { EXPECT_FALSE(s.plant.emergencyPowerOn); }},
        {"EMERGENCY POWER", [](auto& s) { s.plant.failureKind = plant::FailureKind::PumpPowerLoss; }, "", 1, Left::Prompt,
         [](auto& s) { EXPECT_TRUE(s.plant.emergencyPowerOn); }},
        {"EMERGENCY POWER", [](auto& s) { s.plant.failureKind = plant::FailureKind::PumpPowerLoss; s.plant.emergencyPowerHours = 0; },
         Invalid("EMERGENCY POWER"), 5, Left::Prompt, nullptr},
        {"MONO", nullptr, "", 1, Left::Rebuild,
         [](auto& s) {
             EXPECT_TRUE(s.display.monoDisplay);
             EXPECT_EQ(s.display.textColour, platform::Colour::Grey);
         }},
        {"PPRV", nullptr, "PPRV is CLOSED", 1, Left::Prompt, nullptr},
        {"PPRV OPEN", nullptr, "PPRV is OPEN", 1, Left::Prompt, [](auto& s) { EXPECT_TRUE(s.plant.pprvOpen); }},
        {"PPRV SHUT", [](auto& s) { s.plant.pprvOpen = true; }, "Incomplete Command", 1, Left::Prompt,
         [](auto& s) { EXPECT_TRUE(s.plant.pprvOpen); }},
        {"PRCP ON", nullptr, "PRCP is ON", 1, Left::Prompt, [](auto& s) { EXPECT_TRUE(s.plant.prcpOn); }},
        {"OUTPUT", [](auto& s) { s.plant.thermalOutput = 1234; },
         "Thermal Output = 1234 Thermal Units Per Second", 5, Left::Prompt, nullptr},
        {"PRETEST", [](auto& s) { s.plant.coreTemp = 66; }, Invalid("PRETEST"), 5, Left::Prompt,
         [](auto& s) { EXPECT_EQ(s.plant.hour, 0); }},
        {"PRETEST", [](auto& s) { s.plant.soundOn = false; }, "", 0, Left::Prompt,
         [](auto& s) { EXPECT_EQ(s.plant.coreTemp, 101); }},
        {"QUIT", nullptr, "", 1, Left::EndRun, nullptr},
        {"RATE", [](auto& s) { s.plant.fuelRate = 2.5f; }, "Fuel Consumption Rate = 2.5% per Day", 5,
         Left::Prompt, nullptr},
        {"REFUEL", [](auto& s) { s.plant.coreTemp = 66; }, Invalid("REFUEL"), 5, Left::Prompt,
         [](auto& s) { EXPECT_EQ(s.plant.refuelCount, 0); }},
        {"REFUEL", [](auto& s) { s.plant.coreTemp = 64; s.plant.autoControl = true; }, "", 0, Left::OutageOver,
         [](auto& s) {
             // The core temperature decides whether the outage words are accepted: REFUEL runs at
             // 64 and is refused at 66, and REPAIRS is refused at 65.5. A REPAIRS outage counts in
             // refuelCount as well.
             EXPECT_EQ(s.plant.refuelCount, 1);
             // None by the time of the jump: the outage is over, not merely begun.
             EXPECT_EQ(s.plant.shutdownWork, plant::ShutdownWork::None);
         }},
        {"REPAIRS", [](auto& s) { s.plant.autoControl = true; }, "", 0, Left::OutageOver,
         [](auto& s) { EXPECT_EQ(s.plant.refuelCount, 1); }},
        {"REPAIRS", [](auto& s) { s.plant.coreTemp = 65.5f; }, Invalid("REPAIRS"), 5, Left::Prompt,
         nullptr},
        {"RESTART", nullptr, "", 1, Left::Restarted, nullptr},
        {"RUN UNTIL 2000", [](auto& s) { s.plant.day = 5; }, "Run Until Day 2000", 5, Left::Prompt,
         [](auto& s) { EXPECT_EQ(s.plant.runLength, 2000); }},
        {"RUN UNTIL 70000", nullptr, "Run Until Day 1000", 5, Left::Prompt, nullptr},
        {"SCRAM", nullptr, "", 1, Left::Resume,
         [](auto& s) {
             EXPECT_TRUE(s.plant.scram);
             EXPECT_EQ(s.plant.nrcEmergencies, 1);
         }},
        {"SHELL", nullptr, "", 1, Left::Rebuild, nullptr},
        {"SHELLX", nullptr, "", 1, Left::Rebuild, nullptr},
        {"SHIELD", nullptr, "Neutron Shield is OFF", 0, Left::Prompt, nullptr},
        {"SHIELD ON", nullptr, "Neutron Shield Activated", 0, Left::Rebuild,
         [](auto& s) {
             EXPECT_TRUE(s.plant.shieldOn);
             // The rebuild has been answered by now, so the flag must not stay up.
             EXPECT_FALSE(s.desk.shieldRebuild);
         }},
        {"SHIELDON", [](auto& s) { s.plant.shieldOn = true; }, "Neutron Shield Already Activated!", 0, Left::Prompt,
         nullptr},
        {"SHIELD OFF", [](auto& s) { s.plant.shieldOn = true; }, "Neutron Shield De-Activated", 0, Left::Prompt,
         [](auto& s) { EXPECT_FALSE(s.plant.shieldOn); }},
        {"SHIELD OFF", nullptr, "Neutron Shield Already De-Activated!", 0, Left::Prompt, nullptr},
        {"SHIELD UP", nullptr, "Incomplete Command", 0, Left::Prompt, nullptr},
        {"SOUNDOFF", nullptr, "SOUND is OFF", 1, Left::Prompt, [](auto& s) { EXPECT_FALSE(s.plant.soundOn); }},
        {"SOUND OFF", nullptr, "SOUND is OFF", 1, Left::Prompt, [](auto& s) { EXPECT_FALSE(s.plant.soundOn); }},
        {"SOUND OF", nullptr, "Incorrect Command", 1, Left::Prompt, [](auto& s) { EXPECT_TRUE(s.plant.soundOn); }},
        {"SOUND", nullptr, "SOUND is ON", 1, Left::Prompt, nullptr},
        {"SPEED 0", nullptr, "SPEED = 1", 1, Left::Prompt, [](auto& s) { EXPECT_EQ(s.plant.speed, 1); }},
        {"SPEED 5", nullptr, "SPEED = 5", 1, Left::Prompt, [](auto& s) { EXPECT_EQ(s.plant.speed, 5); }},
        {"SPEED X", [](auto& s) { s.plant.speed = 3; }, "SPEED = 1", 1, Left::Prompt, nullptr},
        {"SPRV OPEN", nullptr, "SPRV is OPEN", 1, Left::Prompt, [](auto& s) { EXPECT_TRUE(s.plant.sprvOpen); }},
        {"SRCP ON", nullptr, "SRCP is ON", 1, Left::Prompt, [](auto& s) { EXPECT_TRUE(s.plant.srcpOn); }},
        {"TARGET 104", nullptr, "", 1, Left::Prompt, [](auto& s) { EXPECT_EQ(s.plant.targetOutput, 104); }},
        {"TARGET 105", nullptr, "", 1, Left::Prompt, [](auto& s) { EXPECT_EQ(s.plant.targetOutput, 100); }},
        {"TARGET 19.6", nullptr, "", 1, Left::Prompt, [](auto& s) { EXPECT_EQ(s.plant.targetOutput, 20); }},
        {"TARGET", nullptr, "", 1, Left::Prompt, [](auto& s) { EXPECT_EQ(s.plant.targetOutput, 100); }},
        {"TOWER PUMP ON", nullptr, "TOWER PUMP is ON", 1, Left::Prompt,
         [](auto& s) { EXPECT_TRUE(s.plant.towerPumpOn); }},
        {"TURBINE TRIP", nullptr, ">>> TURBINE TRIP <<<", 1, Left::Prompt,
         [](auto& s) {
             EXPECT_TRUE(s.plant.turbineTrip);
             // The trip opens both steam valves as well; on a fresh plant valve 1 is closed, as
             // the VALVE 1 row shows.
             EXPECT_TRUE(s.plant.steamValve1Open);
             EXPECT_TRUE(s.plant.steamValve2Open);
         }},
        {"V", nullptr, "Value Of Power Generated: $21.49 per MW-Hour", 5, Left::Prompt, nullptr},
        {"VALUE", nullptr, "Value Of Power Generated: $21.49 per MW-Hour", 5, Left::Prompt, nullptr},
        {"VALVE 1", nullptr, "VALVE 1 is CLOSED", 1, Left::Prompt, nullptr},
        {"VALVE 2OPEN", nullptr, "VALVE 2 is OPEN", 1, Left::Prompt,
         [](auto& s) { EXPECT_TRUE(s.plant.steamValve2Open); }},
        {"VIEWOFF", [](auto& s) { s.display.autoView = true; }, "VIEW is OFF", 1, Left::Prompt,
         [](auto& s) { EXPECT_FALSE(s.display.autoView); }},
        {"VIEWS", nullptr, "Incorrect Command", 1, Left::Prompt, nullptr},
        {"XYZZY", nullptr, "XYZZY <-- ??? INVALID COMMAND ???", 5, Left::Prompt, nullptr},
        {"AUTOMATIC", nullptr, Invalid("AUTOMATIC"), 5, Left::Prompt,
         [](auto& s) { EXPECT_FALSE(s.plant.autoControl); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        // Has to come before the row's own step, which it would otherwise wipe out. Without it the
        // rows would see each other's effects and their order would matter.
        Fresh();
        if (row.before) row.before(sim);
        const std::string messageBefore = sim.display.shownMessage;
        const Left left = Execute(row);
        // True only for a line that begins with SHIELD, so SHELL and SHELLX are not meant. The
        // SHIELD answers are looked for in shownMessage, and their rows expect a pause of 0.
        const bool shownAtOnce = std::string(row.line).rfind("SHIELD", 0) == 0;
        EXPECT_EQ(shownAtOnce ? sim.display.shownMessage : sim.display.messageText, row.message);
        // The pause is compared only where the command line or the cycle goes on by a normal
        // return. For a jump or a program end the row's figure is not looked at, such as the 0 of
        // REFUEL or the 1 of QUIT.
        if (left == Left::Prompt || left == Left::Resume || left == Left::Rebuild) {
            EXPECT_EQ(sim.display.messagePause, row.pause);
        }
        EXPECT_EQ(left, row.left);
        if (row.check) row.check(sim);
    }
}

// The order of the rows decides between words that start one another.
TEST(CommandTableOrder, WordsThatStartOtherWordsAreTestedFirst) {
    // Position of the first row with this word, or -1 when no row has it.
    auto index = [](const char* word) {
        for (size_t i = 0; i < op::CommandTable.size(); ++i) {
            if (std::string(op::CommandTable[i].word) == word) return static_cast<int>(i);
        }
        return -1;
    };
    // With DAMAGE in front, its row must not take a line that merely begins with the word, or
    // DAMAGE CONTROL would not be reached.
    EXPECT_LT(index("DAMAGE"), index("DAMAGE CONTROL"));
    EXPECT_LT(index("SHELL"), index("SHIELD"));
    // The HELP row takes a line with HELP anywhere in it, so its place decides which words can
    // claim such a line first: DEMAND HELP is answered by DEMAND, while SOUNDHELP goes to the
    // help.
    EXPECT_EQ(index("HELP"), 15);
    EXPECT_EQ(index("EMERGENCY POWER"), index("MANUAL") + 1);
    EXPECT_EQ(index("MONO"), index("EMERGENCY POWER") + 1);
    // Every word of the table matches its own row first (or a conditional one before it).
    for (const op::CommandRow& row : op::CommandTable) {
        SCOPED_TRACE(row.word);
        for (const op::CommandRow& earlier : op::CommandTable) {
            // Only the rows in front can take a word away, so the search stops at the row itself.
            // Comparing addresses works because both references point into the same table.
            if (&earlier == &row) break;
            // A conditional row may match a later word, since it is passed over when its condition
            // does not hold; one without a condition would hide the later row for good.
            if (op::Matches(earlier, row.word) && earlier.condition == nullptr) ADD_FAILURE() << "matched by " << earlier.word;
        }
    }
}

TEST_F(CommandTableTest, HelpIsFoundAnywhereInALineThatMatchedNoEarlierRow) {
    // HELP alone, then at the start, at the end and in the middle of a line.
    for (const char* line : {"HELP", "HELPING", "SOUNDHELP", "XHELPX"}) {
        SCOPED_TRACE(line);
        Fresh();
        Key(platform::CharKey(' '));  // ends the not-found notice
        EXPECT_EQ(Execute({line, nullptr, "", 1, Left::Rebuild, nullptr}), Left::Rebuild);
        // No viewer has been put in the scratch directory, so this notice is what shows; its frame
        // is 21 characters wide, from column 31.
        EXPECT_EQ(sim.Grid().Text(12, 31, 21), "\xBA  THE PAGEVIEW.EXE \xBA");
        // StartControlRoom armed the keys, so false here is the command's doing.
        EXPECT_FALSE(sim.cycle.keysArmed);
    }
}

TEST_F(CommandTableTest, BothSpellingsOfTheManualStartTheViewerWithItsFile) {
    for (const char* line : {"DOCS", "DOCUMENTATION"}) {
        SCOPED_TRACE(line);
        Fresh();
        // The viewer has to be in the working directory before the command runs. Two bytes are
        // enough, as the test looks only at the program and arguments noted in children.
        testing_files::WriteBytes(op::kViewerProgram, {'#', '!'});
        EXPECT_EQ(Execute({line, nullptr, "", 1, Left::Rebuild, nullptr}), Left::Rebuild);
        // Fresh() emptied the list, so exactly one child is due for each spelling.
        ASSERT_EQ(io.children.size(), 1u);
        EXPECT_EQ(io.children[0], (std::vector<std::string>{"./PAGEVIEW.EXE", "TALVERN.DOC"}));
        EXPECT_FALSE(sim.cycle.keysArmed);
    }
}

}  // namespace
