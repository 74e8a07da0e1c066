// The criteria of a scenario file: a sound set gives each kind with its keys, a task's cue
// resolved to its event's time; every bad one is refused with one line naming the file, the
// line and what is wrong, and a task's command is checked against the command table before
// the exercise starts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exercise/ScenarioFile.h"
#include "simulator/Exercise.h"
#include "simulator/Options.h"
#include "support/ScratchDirectory.h"

namespace {

using grading::CriterionKind;
using grading::Parameter;

// Writes the characters of the text unchanged as the bytes of the file. The name is relative, so
// the file lands in the current working directory, and a ScratchDirectory has to be alive before
// the call.
void Write(const std::string& name, const std::string& text) {
    testing_files::WriteBytes(name, std::vector<uint8_t>(text.begin(), text.end()));
}

const std::string kHead =
    "title = \"Drill\"\n"
    "pass_mark = 70\n"
    "[[event]]\n"
    "id = \"leak\"\n"
    "day = 3\n"
    "hour = 4\n"
    "kind = \"loss-of-coolant\"\n";

// The file has two tasks because a cue and an action each come in two forms: "rods-in" pairs an
// event's id with a condition, "scram" pairs a condition with a command.
TEST(ScenarioCriteria, EveryKindIsReadWithItsKeys) {
    testing_files::ScratchDirectory dir;
    // The order of the criteria matters: the checks below pick them by index, and the line
    // expected for the command is counted through this text.
    Write("drill.toml", kHead +
                            "[[criterion]]\nid = \"floor\"\ntitle = \"Primary level never below 40 %\"\n"
                            "kind = \"limit\"\nparameter = \"pcs_level\"\nmin = 40\nallowed_hours = 2\n"
                            "[[criterion]]\nid = \"rods-in\"\ntitle = \"Rods in within 2 hours\"\nweight = 2.5\n"
                            "kind = \"task\"\ncue = \"leak\"\naction = \"rods >= 90\"\nwithin_hours = 2\n"
                            "[[criterion]]\nid = \"scram\"\ntitle = \"Scram when hot\"\nkind = \"task\"\n"
                            "cue = \"core_temp >= 700\"\naction = \"SCRAM\"\nwithin_hours = 0\n"
                            "[[criterion]]\nid = \"no-melt\"\ntitle = \"No meltdown\"\nkind = \"never\"\n"
                            "ending = \"meltdown\"\n"
                            "[[criterion]]\nid = \"demand\"\ntitle = \"Hold the demand\"\nkind = \"reach\"\n"
                            "tolerance = 5\nwithin_hours = 6\nhold_hours = 24\n");
    simulator::Scenario s;
    // An empty string means the file was accepted. The test stops here on a refusal, because the
    // indexing below needs the criteria to be there.
    ASSERT_EQ(simulator::ReadScenario("drill.toml", s), "");
    EXPECT_EQ(s.criteria.passMark, 70);
    ASSERT_EQ(s.criteria.criteria.size(), 5u);
    const grading::Criterion& floor = s.criteria.criteria[0];
    EXPECT_EQ(floor.kind, CriterionKind::Limit);
    EXPECT_EQ(floor.parameter, Parameter::PcsLevel);
    EXPECT_EQ(floor.min, 40);
    // A limit needs one side of its band at least. The side left out stays unset instead of
    // becoming 0, which would be a bound of its own.
    EXPECT_FALSE(floor.max);
    EXPECT_EQ(floor.allowedHours, 2);
    // The file gives "floor" no weight, so 1 is the default; "rods-in" sets 2.5 to show that a
    // given weight replaces it.
    EXPECT_EQ(floor.weight, 1);
    const grading::Criterion& rods = s.criteria.criteria[1];
    EXPECT_EQ(rods.weight, 2.5);
    EXPECT_EQ(rods.cueEvent, "leak");
    // The reader has looked "leak" up among the events and stored its day 3, hour 4 beside the id.
    EXPECT_EQ(rods.cueAt, (grading::Moment{3, 4}));
    ASSERT_TRUE(rods.actionCondition);
    // The file says "rods" but the text made from the parsed condition says "rods_pct", so the
    // name was resolved to a parameter and not merely kept as typed.
    EXPECT_EQ(grading::ConditionText(*rods.actionCondition), "rods_pct >= 90");
    const grading::Criterion& scram = s.criteria.criteria[2];
    ASSERT_TRUE(scram.cueCondition);
    EXPECT_EQ(scram.actionCommand, "SCRAM");
    // "SCRAM" alone is listed. The action "rods >= 90" is a condition on the plant, so there is no
    // command to look up for it.
    ASSERT_EQ(s.requiredCommands.size(), 1u);
    EXPECT_EQ(s.requiredCommands[0].line, 28u);
    EXPECT_EQ(s.criteria.criteria[3].ending, grading::Ending::Meltdown);
    const grading::Criterion& reach = s.criteria.criteria[4];
    EXPECT_EQ(reach.kind, CriterionKind::Reach);
    EXPECT_EQ(reach.holdHours, 24);
    EXPECT_EQ(reach.withinHours, 6);
}

TEST(ScenarioCriteria, EveryBadCriterionIsRefusedWithItsLine) {
    const std::string c = "[[criterion]]\nid = \"c\"\ntitle = \"T\"\n";  // lines 8 to 10
    const std::string task = kHead + c + "kind = \"task\"\ncue = \"leak\"\nwithin_hours = 1\n";
    struct Case {
        const char* name;
        std::string text;
        // Compared as a whole, so a change of wording in the reader needs the same change here.
        std::string refusal;
    };
    const Case cases[] = {
        {"unknown kind", kHead + c + "kind = \"speed\"\n",
         "drill.toml: line 11: criterion 1: kind \"speed\" is not a kind of criterion"},
        {"kind missing", kHead + c, "drill.toml: line 8: criterion 1: kind missing (limit, task, never or reach)"},
        {"unknown parameter", kHead + c + "kind = \"limit\"\nparameter = \"core_tmp\"\nmax = 3\n",
         "drill.toml: line 12: criterion 1: parameter \"core_tmp\" is not a parameter"},
        {"no band", kHead + c + "kind = \"limit\"\nparameter = \"core_temp\"\n",
         "drill.toml: line 8: criterion 1: min or max missing (the band)"},
        {"band upside down", kHead + c + "kind = \"limit\"\nparameter = \"core_temp\"\nmin = 5\nmax = 4\n",
         "drill.toml: line 14: criterion 1: max is below min"},
        {"key of another kind", kHead + c + "kind = \"limit\"\nparameter = \"core_temp\"\nmax = 4\ncue = \"leak\"\n",
         "drill.toml: line 14: criterion 1: key \"cue\" is not for a limit criterion"},
        {"unknown key", kHead + c + "kind = \"never\"\nending = \"meltdown\"\nscore = 4\n",
         "drill.toml: line 13: criterion 1: unknown key \"score\""},
        {"unknown operator", kHead + c + "kind = \"never\"\ncondition = \"core_temp => 900\"\n",
         "drill.toml: line 12: criterion 1: condition: unknown operator \"=>\""},
        {"condition that does not parse", kHead + c + "kind = \"never\"\ncondition = \"core_temp > 900 or 1\"\n",
         "drill.toml: line 12: criterion 1: condition: \"and\" expected at \"or\""},
        {"unknown ending", kHead + c + "kind = \"never\"\nending = \"boredom\"\n",
         "drill.toml: line 12: criterion 1: ending \"boredom\" is not an ending"},
        {"never without either", kHead + c + "kind = \"never\"\n",
         "drill.toml: line 8: criterion 1: one of condition or ending needed"},
        {"cue naming no event", kHead + c + "kind = \"task\"\ncue = \"fire\"\naction = \"SCRAM\"\nwithin_hours = 1\n",
         "drill.toml: line 12: criterion 1: cue \"fire\" names no event"},
        {"action with an unknown parameter", task + "action = \"rod >= 90\"\n",
         "drill.toml: line 14: criterion 1: action: unknown parameter \"rod\""},
        {"command too long", task + "action = \"" + std::string(41, 'S') + "\"\n",
         "drill.toml: line 14: criterion 1: action is longer than a command (40 characters)"},
        {"task without its hours", kHead + c + "kind = \"task\"\ncue = \"leak\"\naction = \"SCRAM\"\n",
         "drill.toml: line 8: criterion 1: within_hours missing (the hours after the cue)"},
        {"negative hours", task + "action = \"SCRAM\"\nallowed_hours = 1\n",
         "drill.toml: line 15: criterion 1: key \"allowed_hours\" is not for a task criterion"},
        {"weight zero", kHead + c + "weight = 0\nkind = \"never\"\nending = \"meltdown\"\n",
         "drill.toml: line 11: criterion 1: weight is not above 0"},
        {"weight negative", kHead + c + "weight = -2.5\nkind = \"never\"\nending = \"meltdown\"\n",
         "drill.toml: line 11: criterion 1: weight is not above 0"},
        {"weight a text", kHead + c + "weight = \"1\"\nkind = \"never\"\nending = \"meltdown\"\n",
         "drill.toml: line 11: criterion 1: weight is not a number"},
        {"title too long",
         kHead + "[[criterion]]\nid = \"c\"\ntitle = \"" + std::string(61, 'x') +
             "\"\nkind = \"never\"\nending = \"meltdown\"\n",
         "drill.toml: line 10: criterion 1: title is longer than 60 characters"},
        {"title with an escape",
         kHead + "[[criterion]]\nid = \"c\"\ntitle = \"\\u001b[2J\"\nkind = \"never\"\nending = \"meltdown\"\n",
         "drill.toml: line 10: criterion 1: title has a character that is not printable ASCII"},
        {"id used twice",
         kHead + c + "kind = \"never\"\nending = \"meltdown\"\n" + c + "kind = \"never\"\nending = \"evacuation\"\n",
         "drill.toml: line 14: criterion 2: id \"c\" is used twice"},
        {"pass mark above 100",
         "pass_mark = 100.5\ntitle = \"Drill\"\n" + c + "kind = \"never\"\nending = \"meltdown\"\n",
         "drill.toml: line 1: pass_mark out of range 0..100"},
        {"pass mark below 0", "pass_mark = -1\ntitle = \"Drill\"\n",
         "drill.toml: line 1: pass_mark out of range 0..100"},
        {"pass mark without criteria", "pass_mark = 50\ntitle = \"Drill\"\n",
         "drill.toml: line 1: pass_mark given without a [[criterion]]"},
        {"criteria without a pass mark",
         "title = \"Drill\"\n[[criterion]]\nid = \"c\"\ntitle = \"T\"\nkind = \"never\"\n"
         "ending = \"meltdown\"\n",
         "drill.toml: line 2: pass_mark missing (the total that passes, 0..100)"},
        {"event id twice", kHead + "[[event]]\nid = \"leak\"\nday = 4\nhour = 1\nkind = \"accident\"\n",
         "drill.toml: line 9: event 2: id \"leak\" is used twice"},
        {"event id not a name",
         "title = \"Drill\"\n[[event]]\nid = \"Leak!\"\nday = 4\nhour = 1\nkind = \"accident\"\n",
         "drill.toml: line 3: event 1: id is not made of a-z, 0-9, '-' and '_'"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        testing_files::ScratchDirectory dir;
        Write("drill.toml", k.text);
        simulator::Scenario out;
        // A marker that a successful read would replace with "Drill". Finding it afterwards shows
        // that a refused file leaves the caller's scenario title as it was.
        out.title = "untouched";
        EXPECT_EQ(simulator::ReadScenario("drill.toml", out), k.refusal);
        EXPECT_EQ(out.title, "untouched");
    }
}

TEST(ScenarioCriteria, ATasksCommandMustBeOneTheCommandTableTakes) {
    struct Case {
        const char* action;
        bool known;
    };
    // "TARGET" is taken with and without its number. The refused ones show that a command's name
    // at the start of a longer word is not enough, that case counts, and that half of a two-word
    // command is no command.
    const Case cases[] = {{"SCRAM", true},     {"EMERGENCY POWER", true}, {"TARGET 80", true}, {"TARGET", true},
                          {"SCRAMBLE", false}, {"scram", false},          {"EMERGENCY", false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.action);
        testing_files::ScratchDirectory dir;
        Write("drill.toml", kHead +
                                "[[criterion]]\nid = \"c\"\ntitle = \"T\"\nkind = \"task\"\ncue = \"leak\"\n"
                                "action = \"" +
                                k.action + "\"\nwithin_hours = 1\n");
        simulator::Options o;
        o.scenarioFile = "drill.toml";
        simulator::Exercise e;
        // The scenario is reached through the options, as for a real start, so the refusal seen is
        // the one that would keep the exercise from starting.
        const std::string refusal = simulator::ReadExercise(o, e);
        if (k.known) {
            EXPECT_EQ(refusal, "");
        } else {
            EXPECT_EQ(refusal,
                      "drill.toml: line 13: criterion 1: action \"" + std::string(k.action) + "\" is not a command");
        }
    }
}

}  // namespace
