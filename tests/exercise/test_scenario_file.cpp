// Scenario files: a sound one gives its settings, its snapshot and its events in the order
// of their time; every kind of bad one is refused with one line naming the file, the line
// and what is wrong, leaving what it was read into as it was.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "NotRegularFiles.h"
#include "plant/PlantFixture.h"
#include "exercise/ScenarioFile.h"
#include "support/HostileDirectory.h"
#include "support/ScratchDirectory.h"

namespace {

using plant::EventKind;
using simulator::Scenario;

void Write(const std::string& name, const std::string& text) {
    testing_files::WriteBytes(name, std::vector<uint8_t>(text.begin(), text.end()));
}

// The fixed seed gives the same snapshot at every call. The generator's state is taken after it
// has been through StartOfRun, so any numbers drawn there are already behind the saved state.
simulator::Snapshot SomeSnapshot() {
    common::Random rng(8);
    simulator::Snapshot s;
    s.plant = planttest::StartOfRun(rng);
    s.random = rng.State();
    return s;
}

TEST(ScenarioFile, ASoundScenarioGivesItsSettingsSnapshotAndEventsInTimeOrder) {
    testing_files::ScratchDirectory dir;
    std::filesystem::create_directory("drills");
    const simulator::Snapshot snapshot = SomeSnapshot();
    ASSERT_EQ(simulator::WriteSnapshot("drills/day3.snap", snapshot), "");
    // start is looked up from the scenario's own folder: day3.snap is found as drills/day3.snap
    // although the working directory is the one above. The event of day 4 stands first, so file
    // order and time order differ.
    Write("drills/offsite.toml",
          "# A drill\n"
          "title = \"Loss of offsite power\"\n"
          "seed = 7\n"
          "start = \"day3.snap\"\n"
          "failures = true\n"
          "days = 30\n"
          "demo = false\n"
          "\n"
          "[[event]]\n"
          "day = 4\n"
          "hour = 0\n"
          "kind = \"demand\"\n"
          "value = 70\n"
          "\n"
          "[[event]]\n"
          "day = 3\n"
          "hour = 10\n"
          "kind = \"pump-power-loss\"\n"
          "\n"
          "[[event]]\n"
          "day = 3\n"
          "hour = 10\n"
          "kind = \"message\"\n"
          "value = \"Offsite power lost: start emergency power\"\n");
    Scenario s;
    ASSERT_EQ(simulator::ReadScenario("drills/offsite.toml", s), "");
    EXPECT_EQ(s.title, "Loss of offsite power");
    EXPECT_EQ(s.seed, 7u);
    ASSERT_TRUE(s.start.has_value());
    EXPECT_EQ(s.startFile, "drills/day3.snap");
    EXPECT_EQ(s.start->random, snapshot.random);
    EXPECT_EQ(s.start->plant.accidentDay, snapshot.plant.accidentDay);
    EXPECT_EQ(s.failures, true);
    EXPECT_EQ(s.days, 30);
    EXPECT_EQ(s.demo, false);
    // Events are sorted by day, then hour, and those of the same hour keep the order of the file:
    // at day 3 hour 10 the pump loss comes before the message. The number is 0 and the text empty
    // where the kind of event takes none.
    const std::vector<plant::ScheduledEvent> events = {
        {3, 10, EventKind::PumpPowerLoss, 0, ""},
        {3, 10, EventKind::Message, 0, "Offsite power lost: start emergency power"},
        {4, 0, EventKind::Demand, 70, ""},
    };
    EXPECT_EQ(s.events, events);
}

TEST(ScenarioFile, ATitleAloneIsAColdRunAsThePlainOne) {
    testing_files::ScratchDirectory dir;
    Write("plain.toml", "title = \"Free play\"\nstart = \"cold\"\n");
    Scenario s;
    ASSERT_EQ(simulator::ReadScenario("plain.toml", s), "");
    EXPECT_EQ(s.title, "Free play");
    // The word cold is not looked up as a snapshot file, of which there is none in the directory;
    // it reads without a refusal and leaves start empty.
    EXPECT_FALSE(s.seed || s.start || s.failures || s.days || s.demo || s.exam);
    EXPECT_TRUE(s.events.empty());
}

// exam = true puts the exercise in exam mode; false, or no key, leaves it out.
TEST(ScenarioFile, ExamIsTrueOrFalseAndOffWithoutIt) {
    testing_files::ScratchDirectory dir;
    const struct {
        const char* text;
        bool exam;
    } cases[] = {
        {"format = 1\ntitle = \"Exam\"\nexam = true\n", true},
        {"title = \"Exam\"\nexam = false\n", false},
        {"format = 1\ntitle = \"Exam\"\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Write("exam.toml", c.text);
        Scenario s;
        ASSERT_EQ(simulator::ReadScenario("exam.toml", s), "");
        EXPECT_EQ(s.exam, c.exam);
    }
}

// A file names its format, or is of the first one: the two read alike.
TEST(ScenarioFile, AFileOfFormatOneReadsAsOneThatNamesNoFormat) {
    testing_files::ScratchDirectory dir;
    const std::string body = "title = \"Drill\"\ndays = 30\n[[event]]\nday = 3\nhour = 10\nkind = \"accident\"\n";
    Write("plain.toml", body);
    Write("named.toml", "format = 1\n" + body);
    Scenario plain;
    Scenario named;
    ASSERT_EQ(simulator::ReadScenario("plain.toml", plain), "");
    ASSERT_EQ(simulator::ReadScenario("named.toml", named), "");
    EXPECT_EQ(named.title, plain.title);
    EXPECT_EQ(named.days, plain.days);
    EXPECT_EQ(named.events, plain.events);
}

TEST(ScenarioFile, EveryKindOfEventIsReadByItsName) {
    testing_files::ScratchDirectory dir;
    std::string text = "title = \"All of them\"\n";
    // These kinds take no value. Demand and message, which need one, are read in the first test.
    const char* kinds[] = {"pump-power-loss", "primary-pump-failure", "secondary-pump-failure",
                           "loss-of-coolant", "turbine-trip",         "accident"};
    for (const char* kind : kinds) text += "[[event]]\nday = 2\nhour = 1\nkind = \"" + std::string(kind) + "\"\n";
    Write("all.toml", text);
    Scenario s;
    ASSERT_EQ(simulator::ReadScenario("all.toml", s), "");
    // The size is asserted before indexing. All events fall in the same hour, so kinds[i] matches
    // only if the reader keeps their order in the file.
    ASSERT_EQ(s.events.size(), std::size(kinds));
    for (size_t i = 0; i < s.events.size(); ++i) EXPECT_EQ(plant::EventKindName(s.events[i].kind), kinds[i]);
}

struct BadScenario {
    const char* name;
    std::string text;
    std::string refusal;  // exactly, or the start of it when it ends in "*"
};

TEST(ScenarioFile, EveryBadScenarioIsRefusedWithOneLineNamingTheFileAndLine) {
    const std::string head = "title = \"Drill\"\n";
    const std::string event = "[[event]]\nday = 3\nhour = 10\n";
    // 131 is odd, so any 256 bytes in a row hold every byte value once, NUL, line breaks and bytes
    // beyond ASCII among them. Write keeps them exactly as they are.
    std::string binary;
    for (int i = 0; i < 3000; ++i) binary += static_cast<char>((i * 131) % 256);
    const BadScenario cases[] = {
        {"empty", "", "drill.toml: title missing (the exercise's name)"},
        {"syntax error", head + "seed = = 7\n", "drill.toml: line 2: *"},
        {"binary", binary, "drill.toml: line *"},
        {"unknown key", head + "speed = 5\n", "drill.toml: line 2: unknown key \"speed\""},
        {"a later format", "format = 2\n" + head + "speed = 5\n",
         "drill.toml: line 1: format 2 is not known (this program reads format 1)"},
        {"format zero", head + "format = 0\n", "drill.toml: line 2: format 0 is not known (this program reads format 1)"},
        {"format a text", head + "format = \"1\"\n", "drill.toml: line 2: format is not a whole number"},
        {"title not a text", "title = 5\n", "drill.toml: line 1: title is not a text"},
        {"title with an escape", "title = \"\\u001b[2J\"\n",
         "drill.toml: line 1: title has a character that is not printable ASCII"},
        {"seed negative", head + "seed = -1\n", "drill.toml: line 2: seed out of range 0..9223372036854775807"},
        {"seed a real", head + "seed = 7.5\n", "drill.toml: line 2: seed is not a whole number"},
        {"days zero", head + "days = 0\n", "drill.toml: line 2: days out of range 1..2000"},
        {"failures a text", head + "failures = \"yes\"\n", "drill.toml: line 2: failures is not true or false"},
        {"demo a number", head + "demo = 1\n", "drill.toml: line 2: demo is not true or false"},
        {"exam a text", head + "exam = \"true\"\n", "drill.toml: line 2: exam is not true or false"},
        {"exam a number", head + "\nexam = 1\n", "drill.toml: line 3: exam is not true or false"},
        {"exam in an event", head + event + "kind = \"accident\"\nexam = true\n",
         "drill.toml: line 6: event 1: unknown key \"exam\"*"},
        {"exam twice", head + "exam = true\nexam = false\n", "drill.toml: line 3: *"},
        {"event not tables", head + "event = 5\n", "drill.toml: line 2: event is not a list of [[event]] tables"},
        {"unknown kind", head + event + "kind = \"meltdown\"\n",
         "drill.toml: line 5: event 1: kind \"meltdown\" is not a kind of event"},
        {"kind missing", head + event, "drill.toml: line 2: event 1: kind missing (what happens)"},
        {"day missing", head + "[[event]]\nhour = 1\nkind = \"accident\"\n",
         "drill.toml: line 2: event 1: day missing (the day it happens on)"},
        {"day out of range", head + "[[event]]\nday = 0\nhour = 1\nkind = \"accident\"\n",
         "drill.toml: line 3: event 1: day out of range 1..32767"},
        {"day beyond 16 bits", head + "[[event]]\nday = 40000\nhour = 1\nkind = \"accident\"\n",
         "drill.toml: line 3: event 1: day out of range 1..32767"},
        {"hour out of range", head + "[[event]]\nday = 3\nhour = 24\nkind = \"accident\"\n",
         "drill.toml: line 4: event 1: hour out of range 0..23"},
        {"unknown event key", head + event + "kind = \"accident\"\nminute = 5\n",
         "drill.toml: line 6: event 1: unknown key \"minute\""},
        {"demand without value", head + event + "kind = \"demand\"\n",
         "drill.toml: line 2: event 1: value missing (the demanded output in percent)"},
        {"demand out of range", head + event + "kind = \"demand\"\nvalue = 150\n",
         "drill.toml: line 6: event 1: value out of range 20..104"},
        {"demand a fraction", head + event + "kind = \"demand\"\nvalue = 70.5\n",
         "drill.toml: line 6: event 1: value is not a whole percent"},
        {"message without value", head + event + "kind = \"message\"\n",
         "drill.toml: line 2: event 1: value missing (the text shown to the trainee)"},
        {"message too long", head + event + "kind = \"message\"\nvalue = \"" + std::string(55, 'x') + "\"\n",
         "drill.toml: line 6: event 1: value is longer than 54 characters"},
        {"message with a bell", head + event + "kind = \"message\"\nvalue = \"ring\\u0007\"\n",
         "drill.toml: line 6: event 1: value has a character that is not printable ASCII"},
        {"value for a failure", head + event + "kind = \"turbine-trip\"\nvalue = 3\n",
         "drill.toml: line 6: event 1: value given to an event that takes none"},
        {"second event bad", head + event + "kind = \"accident\"\n" + event + "kind = \"x\"\n",
         "drill.toml: line 9: event 2: kind \"x\" is not a kind of event"},
        {"missing snapshot", head + "start = \"run1.snap\"\n", "drill.toml: line 2: start: run1.snap: file not found"},
        {"snapshot a directory", head + "start = \"folder\"\n",
         "drill.toml: line 2: start: folder: not a regular file"},
        {"snapshot of another version", head + "start = \"v2.snap\"\n",
         "drill.toml: line 2: start: v2.snap: field version: version 2 is not known (this program reads version 1)"},
        {"snapshot not JSON", head + "start = \"drill.toml\"\n",
         "drill.toml: line 2: start: drill.toml: not a JSON document (line 1, column 2)"},
        {"a dotted key 40000 deep", head + "x" + [] {
             // Dotted keys nest one table per dot, 40000 against the 16 levels allowed. A reader
             // that called itself for each level could run out of stack, so the limit has to stop
             // it early, with an ordinary refusal.
             std::string dots;
             for (int i = 0; i < 40000; ++i) dots += ".x";
             return dots;
         }() + " = 1\n",
         "drill.toml: line 2: nested deeper than 16 levels"},
        {"a table header 40000 deep", head + "[x" + [] {
             std::string dots;
             for (int i = 0; i < 40000; ++i) dots += ".x";
             return dots;
         }() + "]\n",
         "drill.toml: line 2: nested deeper than 16 levels"},
        {"inline tables 40000 deep", head + "x = " + [] {
             std::string open;
             for (int i = 0; i < 40000; ++i) open += "{a = ";
             return open + "1" + std::string(40000, '}');
         }() + "\n",
         "drill.toml: line 2: nested deeper than 16 levels"},
        {"lists 40000 deep over lines", head + "x = " + std::string(10, '[') + "\n" + std::string(40000, '[') +
                                            std::string(40010, ']') + "\n",
         "drill.toml: line 3: nested deeper than 16 levels"},
        {"a start name too long for a folder", head + "start = \"" + std::string(4000, 'x') + "\"\n",
         "drill.toml: line 2: start: " + std::string(197, 'x') + "...: the name is too long"},
        {"a deeply nested start snapshot", head + "start = \"deep.snap\"\n",
         "drill.toml: line 2: start: deep.snap: line 1: nested deeper than 16 levels"},
        {"more events in one hour than it may hold", head + [&] {
             std::string events;
             for (int i = 0; i < 17; ++i) events += event + "kind = \"message\"\nvalue = \"m\"\n";
             return events;
         }(),
         "drill.toml: line 82: event 17: more than 16 events at day 3 hour 10"},
    };
    for (const BadScenario& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new directory with the same helper files, though only some of the start
        // cases read them. run1.snap is not among them, which gives the case of the missing
        // snapshot.
        testing_files::ScratchDirectory dir;
        std::filesystem::create_directory("folder");
        // The brackets are balanced and the text is valid JSON, so only its depth of 100000 lists
        // can be the reason for the refusal.
        Write("deep.snap", "{\"x\":" + std::string(100000, '[') + std::string(100000, ']') + ",\"y\":1}");
        // A sound snapshot with nothing but the version changed, so no other field can cause the
        // refusal. ordered_json keeps the fields in the order they were encoded in.
        nlohmann::ordered_json v2 = nlohmann::ordered_json::parse(simulator::EncodeSnapshot(SomeSnapshot()));
        v2["version"] = 2;
        Write("v2.snap", v2.dump());
        Write("drill.toml", c.text);
        Scenario out;
        // Where the title is sound and a later line is refused, a reader that filled out as it
        // went would leave Drill here instead.
        out.title = "untouched";
        const std::string refusal = simulator::ReadScenario("drill.toml", out);
        if (!c.refusal.empty() && c.refusal.back() == '*') {
            // Both sides are cut to the length before the star. A refusal shorter than that is
            // left whole by substr, and so fails the comparison instead of throwing.
            EXPECT_EQ(refusal.substr(0, c.refusal.size() - 1), c.refusal.substr(0, c.refusal.size() - 1)) << refusal;
        } else {
            // The exact match also holds the shortening of long names: 4000 characters are cut to
            // 197 and three dots, 200 in all.
            EXPECT_EQ(refusal, c.refusal);
        }
        EXPECT_EQ(refusal.find('\n'), std::string::npos);
        // This must hold even for the binary file and for the title with an escape character,
        // whose raw bytes would otherwise reach whatever prints the refusal.
        for (char ch : refusal) EXPECT_TRUE(ch >= 0x20 && ch <= 0x7E) << refusal;
        EXPECT_EQ(out.title, "untouched");
    }
}

TEST(ScenarioFile, AScenarioFileMustBeARegularFileOfBoundedSize) {
    simtest::ExpectEveryNonFileRefused("drill.toml", [] {
        Scenario out;
        return simulator::ReadScenario("drill.toml", out);
    });
    testing_files::ScratchDirectory dir;
    std::string huge = "title = \"Drill\"\n";
    // Padding with line breaks keeps the file valid TOML, one byte over the limit, so only its
    // size can be refused.
    huge.resize(simulator::kScenarioMaxBytes + 1, '\n');
    Write("huge.toml", huge);
    Scenario out;
    EXPECT_EQ(simulator::ReadScenario("huge.toml", out), "huge.toml: larger than a scenario may be (256 KiB)");
}

}  // namespace
