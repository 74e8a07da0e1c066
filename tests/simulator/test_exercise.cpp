// The trainer's files at the program's start: --resume, --scenario and --save-snapshot read
// and combined before the terminal is touched, a bad file refused with one line naming it;
// headless runs of an exercise, reproducible, whose events act at their hours; and a plant
// saved at the start of a day that goes on, resumed, as the run that went on.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "InstructorFixture.h"
#include "OptionCases.h"
#include "common/RunFile.h"
#include "platform/Files.h"
#include "simulator/Headless.h"
#include "simulator/Launch.h"
#include "simulator/Options.h"
#include "support/ScratchDirectory.h"

namespace {

bool platformCreated = false;
std::unique_ptr<platform::Platform> NoPlatform() {
    platformCreated = true;
    throw std::runtime_error("the platform must not be created");
}

void Write(const std::string& name, const std::string& text) { std::ofstream(name, std::ios::binary) << text; }

struct Ran {
    int status;
    std::string out;
    std::string err;
};

Ran Main(const std::vector<std::string>& arguments) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = simulator::SimulatorMain(arguments, &NoPlatform);
    Ran r{status, testing::internal::GetCapturedStdout(), testing::internal::GetCapturedStderr()};
    return r;
}

std::string Bytes(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Exercises : ::testing::Test {
    testing_files::ScratchDirectory scratch;
    void SetUp() override { platformCreated = false; }
};

TEST_F(Exercises, OptionsCombineOrAreRefusedWithOneLine) {
    using optiontest::Outcome;
    optiontest::ExpectOptions({
        {{"--resume", "a.snap", "--log", "run.csv"}, Outcome::Run, ""},
        {{"--scenario=drill.toml"}, Outcome::Run, ""},
        {{"--headless", "--scenario", "drill.toml"}, Outcome::Run, ""},
        {{"--headless", "--resume", "a.snap"}, Outcome::Run, ""},
        {{"--headless", "--days", "30", "--save-snapshot", "h.snap"}, Outcome::Run, ""},
        {{"--headless", "--days", "30", "--save-snapshot", "h.snap", "--scenario", "d.toml"}, Outcome::Run, ""},
        {{"--resume"}, Outcome::Refused, "--resume needs a file name"},
        {{"--scenario="}, Outcome::Refused, "--scenario needs a file name"},
        {{"--resume", "a.snap", "--scenario", "d.toml"}, Outcome::Refused, "give one of them"},
        {{"--resume", "a.snap", "--seed", "3"}, Outcome::Refused, "--resume takes the seed from its file"},
        {{"--scenario", "d.toml", "--failures"}, Outcome::Refused, "--scenario takes the training failures"},
        {{"--headless", "--seeds", "1-3", "--scenario", "d.toml"}, Outcome::Refused, "--seeds runs cold starts"},
        {{"--headless", "--days", "9", "--resume", "a.snap"}, Outcome::Refused, "only for --save-snapshot"},
        {{"--save-snapshot", "h.snap"}, Outcome::Refused, "--save-snapshot is for a run with --headless"},
        {{"--headless", "--save-snapshot", "h.snap"}, Outcome::Refused, "--save-snapshot needs --days N"},
        {{"--resume", "a", "--resume", "b"}, Outcome::Refused, "--resume is given twice"},
    });
    // RESTART and the evaluation's R start the exercise again from its file.
    simulator::Options o;
    o.scenarioFile = "-drill.toml";
    o.logFile = "run.csv";
    const std::vector<std::string> again = simulator::OptionArguments(o);
    EXPECT_EQ(again, (std::vector<std::string>{"--log=run.csv", "--scenario=-drill.toml"}));
    EXPECT_EQ(simulator::ParseOptions(again).options.scenarioFile, "-drill.toml");
    o = {};
    o.resumeFile = "a.snap";
    EXPECT_EQ(simulator::OptionArguments(o), (std::vector<std::string>{"--resume=a.snap"}));
}

TEST_F(Exercises, ABadFileIsOneLineNamingItAndWhatIsWrongWithStatusTwo) {
    ASSERT_EQ(Main({"--headless", "--days", "3", "--seed", "1", "--save-snapshot", "good.snap"}).status, 0);
    std::string other = Bytes("good.snap");
    other.replace(other.find("\"version\": 1"), 12, "\"version\": 7");
    Write("v7.snap", other);
    std::filesystem::create_directory("folder.snap");
    Write("syntax.toml", "title = \"Drill\"\nseed = \n");
    Write("kind.toml", "title = \"Drill\"\n[[event]]\nday = 2\nhour = 3\nkind = \"meteor\"\n");
    Write("hour.toml", "title = \"Drill\"\n[[event]]\nday = 2\nhour = 24\nkind = \"turbine-trip\"\n");
    Write("key.toml", "title = \"Drill\"\nspeed = 3\n");
    Write("nosnap.toml", "title = \"Drill\"\nstart = \"missing.snap\"\n");
    Write("oldsnap.toml", "title = \"Drill\"\nstart = \"v7.snap\"\n");
    Write("before.toml",
          "title = \"Drill\"\nstart = \"good.snap\"\n[[event]]\nday = 3\nhour = 5\nkind = \"accident\"\n");
    Write("short.toml", "title = \"Drill\"\nstart = \"good.snap\"\ndays = 4\n");
    const struct {
        std::vector<std::string> arguments;
        const char* err;
    } cases[] = {
        {{"--resume", "missing.snap"}, "TALVERN.001: missing.snap: file not found\n"},
        {{"--resume", "folder.snap"}, "TALVERN.001: folder.snap: not a regular file\n"},
        {{"--resume", "v7.snap"},
         "TALVERN.001: v7.snap: field version: version 7 is not known (this program reads version 1)\n"},
        {{"--headless", "--resume", "v7.snap"}, "TALVERN.001: v7.snap: field version: version 7"},
        {{"--scenario", "syntax.toml"}, "TALVERN.001: syntax.toml: line 2: "},
        {{"--scenario", "kind.toml"},
         "TALVERN.001: kind.toml: line 5: event 1: kind \"meteor\" is not a kind of event\n"},
        {{"--scenario", "hour.toml"}, "TALVERN.001: hour.toml: line 4: event 1: hour out of range 0..23\n"},
        {{"--scenario", "key.toml"}, "TALVERN.001: key.toml: line 2: unknown key \"speed\"\n"},
        {{"--scenario", "nosnap.toml"}, "TALVERN.001: nosnap.toml: line 2: start: missing.snap: file not found\n"},
        {{"--scenario", "oldsnap.toml"}, "TALVERN.001: oldsnap.toml: line 2: start: v7.snap: field version: version 7"},
        {{"--scenario", "before.toml"},
         "TALVERN.001: before.toml: line 4: event 1: day 3 hour 5 is before the start snapshot's day 4 hour 0\n"},
        {{"--scenario", "short.toml"},
         "TALVERN.001: short.toml: line 3: days 4 is not after the start snapshot's day 4\n"},
        {{"--scenario", "folder.snap"}, "TALVERN.001: folder.snap: not a regular file\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        const Ran r = Main(c.arguments);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.err.starts_with(c.err)) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_FALSE(platformCreated);
    }
    EXPECT_FALSE(platform::FileExists(common::kRunFile));
}

// The plant saved at the start of day N + 1 keeps the run length of the run (not N), and
// resumed without a screen it ends as the run from the seed ended.
TEST_F(Exercises, ASavedStartOfDayGoesOnAsTheRunThatWentOn) {
    const Ran saved = Main({"--headless", "--days", "40", "--seed", "7", "--save-snapshot", "day41.snap"});
    ASSERT_EQ(saved.status, 0) << saved.err;
    EXPECT_NE(saved.out.find("saved at day 41 hour 0 to day41.snap"), std::string::npos) << saved.out;
    EXPECT_FALSE(platform::FileExists(common::kRunFile));
    simulator::Snapshot s;
    ASSERT_EQ(simulator::ReadSnapshot("day41.snap", s), "");
    EXPECT_EQ(s.plant.day, 41);
    EXPECT_EQ(s.plant.hour, 0);
    EXPECT_EQ(s.plant.runLength, simulator::kDefaultRunDays);
    EXPECT_FALSE(s.plant.reactorOff);

    const Ran resumed = Main({"--headless", "--resume", "day41.snap"});
    ASSERT_EQ(resumed.status, 0) << resumed.err;
    const std::string resumedRun = Bytes(common::kRunFile);
    platform::DeleteFile(common::kRunFile);  // judged, as the evaluation would
    const Ran straight = Main({"--headless", "--seed", "7"});
    ASSERT_EQ(straight.status, 0);
    EXPECT_EQ(Bytes(common::kRunFile), resumedRun);
    EXPECT_EQ(resumed.out.substr(resumed.out.find(':')), straight.out.substr(straight.out.find(':')));

    // A day the run does not reach before its last day is refused.
    const Ran late = Main({"--headless", "--days", "1000", "--seed", "7", "--save-snapshot", "late.snap"});
    EXPECT_EQ(late.status, 2);
    EXPECT_NE(late.err.find("past the run's last day 1000"), std::string::npos) << late.err;
    EXPECT_FALSE(platform::FileExists("late.snap"));
}

// A scenario run without a screen twice gives the same bytes, and its events act at their
// hours: the log shows the pump failure from the line of the hour it was scheduled for (a
// line holds the clock as the pass left it), named on that line, and not on the one before.
TEST_F(Exercises, AHeadlessScenarioIsReproducibleAndItsEventsActAtTheirHours) {
    Write("drill.toml",
          "title = \"Pump failure\"\nseed = 12\ndays = 60\n"
          "[[event]]\nday = 20\nhour = 9\nkind = \"primary-pump-failure\"\n"
          "[[event]]\nday = 20\nhour = 9\nkind = \"message\"\nvalue = \"Pump 1 lost\"\n"
          "[[event]]\nday = 25\nhour = 0\nkind = \"demand\"\nvalue = 80\n");
    ASSERT_EQ(Main({"--headless", "--scenario", "drill.toml", "--log", "a.csv"}).status, 0);
    const std::string first = Bytes(common::kRunFile);
    platform::DeleteFile(common::kRunFile);  // judged, as the evaluation would
    ASSERT_EQ(Main({"--headless", "--scenario", "drill.toml", "--log", "b.csv"}).status, 0);
    EXPECT_EQ(Bytes(common::kRunFile), first);
    EXPECT_EQ(Bytes("a.csv"), Bytes("b.csv"));

    std::istringstream log(Bytes("a.csv"));
    std::string line, before, at;
    while (std::getline(log, line)) {
        if (line.find(",20,8,") != std::string::npos) before = line;
        if (line.find(",20,9,") != std::string::npos && at.empty()) at = line;
    }
    EXPECT_EQ(before.find("Primary Coolant Pump Failure"), std::string::npos) << before;
    EXPECT_NE(at.find("Primary Coolant Pump Failure"), std::string::npos) << at;
    EXPECT_NE(at.find(",scenario: primary-pump-failure; scenario: message Pump 1 lost"), std::string::npos) << at;
}

}  // namespace

namespace {

std::vector<std::string> ReadyExercises() {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(TALVERN_SCENARIOS_DIR)) {
        if (entry.path().extension() == ".toml") files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Every ready exercise loads, and runs: two days without a screen, in which each event due
// acts, and its first twelve hours in the control room, whose first screen shows the
// snapshot's day.
TEST_F(Exercises, EveryReadyExerciseLoadsAndRuns) {
    const std::vector<std::string> files = ReadyExercises();
    EXPECT_GE(files.size(), 5u);
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        simulator::Options o;
        o.scenarioFile = file;
        simulator::Exercise e;
        ASSERT_EQ(simulator::ReadExercise(o, e), "");
        ASSERT_TRUE(e.scenario->start) << "a ready exercise starts from its snapshot";
        const int16_t startDay = e.scenario->start->plant.day;
        for (const plant::ScheduledEvent& event : e.scenario->events) EXPECT_LT(event.day, startDay + 2);

        plant::UnattendedRun run = simulator::UnattendedExercise(e, 0, simulator::kDefaultRunDays);
        simulator::FinishHeadless(run, 0, nullptr, nullptr,
                                  [&](const plant::UnattendedRun& r) { return r.plant.day >= startDay + 2; });
        EXPECT_TRUE(run.pending.empty());
        EXPECT_EQ(run.plant.meltdownCode, plant::MeltdownCode::None);

        instructortest::ControlRoom room(e);
        // For the outage's "Press Any Key" the damaged plant comes to (keys far ahead wait
        // there without reaching anything else).
        room.io.PushKey(platform::CharKey(' '), 1e5);
        room.io.PushKey(platform::CharKey(' '), 2e5);
        int hours = 0;
        room.Run([&](screen::CycleEntry next) {
            if (hours == 0) {
                EXPECT_EQ(room.sim.plant.day, startDay);
            }
            return next != screen::CycleEntry::SimulateHour || ++hours < 12;
        });
        EXPECT_EQ(hours, 12);
        EXPECT_FALSE(room.sim.plant.autoControl) << "the trainee has the desk";
    }
}

}  // namespace

namespace {

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// The arguments of the first "TALVERN.001 ..." on the line.
std::vector<std::string> CommandOn(const std::string& line) {
    const size_t at = line.find("TALVERN.001 ");
    EXPECT_NE(at, std::string::npos) << line;
    if (at == std::string::npos) return {};
    return Words(line.substr(at + 12));
}

// The manual's procedure for an exercise (chapter 16), played as written: the commands it
// gives are run, the scenario it shows is written as it stands, the keys it names are typed.
TEST_F(Exercises, TheManualsProcedureForAnExerciseWorksAsWritten) {
    std::ifstream in(std::string(TALVERN_DOCS_DIR) + "/TALVERN.DOC", std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    size_t i = 0;
    while (i < lines.size() && !lines[i].starts_with(" 1. Make the initial condition")) ++i;
    ASSERT_LT(i + 12, lines.size()) << "the procedure is in the manual";

    // 1. The initial condition.
    const Ran made = Main(CommandOn(lines[i + 1]));
    ASSERT_EQ(made.status, 0) << made.err;
    const std::string printed = lines[i + 2].substr(lines[i + 2].find('"') + 1);
    EXPECT_NE(made.out.find(printed.substr(0, printed.find('"'))), std::string::npos) << made.out;

    // 2. The scenario, as drill.toml.
    ASSERT_TRUE(lines[i + 3].starts_with(" 2. ")) << lines[i + 3];
    const std::string file = Words(lines[i + 3]).back().substr(0, Words(lines[i + 3]).back().size() - 1);
    std::string toml;
    size_t j = i + 4;
    for (; j < lines.size() && lines[j].starts_with("      "); ++j) toml += lines[j].substr(6) + "\n";
    Write(file, toml);

    // 3. Tried without a screen.
    ASSERT_TRUE(lines[j].starts_with(" 3. ")) << lines[j];
    EXPECT_EQ(Main(CommandOn(lines[j])).status, 0);

    // 4. The trainee's run: the failure's message at its hour.
    ASSERT_TRUE(lines[j + 1].starts_with(" 4. ")) << lines[j + 1];
    const simulator::ParsedOptions parsed = simulator::ParseOptions(CommandOn(lines[j + 1]));
    ASSERT_EQ(parsed.outcome, simulator::ParsedOptions::Outcome::Run);
    simulator::Exercise exercise;
    ASSERT_EQ(simulator::ReadExercise(parsed.options, exercise), "");
    const std::string& said = lines[j + 2];
    const std::string message = said.substr(said.find('"') + 1, said.rfind('"') - said.find('"') - 1);
    const std::vector<std::string> when = Words(said.substr(0, said.find('"')));  // On day 31 at 02:00
    const int day = std::stoi(when[2]), hour = std::stoi(when[4].substr(0, 2));

    // 5. The keys that stop for the day, and the resumed run the next day.
    const std::string& keys = lines[j + 3];
    ASSERT_TRUE(keys.starts_with(" 5. ")) << keys;
    std::vector<std::string> typed;
    for (size_t at = keys.find("F7, "); at != std::string::npos; at = keys.find("F7, ", at + 1)) {
        const size_t end = keys.find(", Enter", at);
        typed.push_back(keys.substr(at + 4, end - at - 4));
    }
    ASSERT_EQ(typed, (std::vector<std::string>{"SNAPSHOT LESSON1", "EXIT"}));

    instructortest::ControlRoom room(exercise);
    std::string saved;
    bool shown = false, typedFirst = false, typedSecond = false, exited = false;
    try {
        simulator::RunCycle(room.sim, screen::CycleEntry::DisplayPass, [&](screen::CycleEntry next) {
            const plant::PlantState& p = room.sim.plant;
            if (!typedFirst && p.day == day && p.hour == hour + 1 && next == screen::CycleEntry::CheckIdle) {
                shown = room.sim.Grid().Text(23, 1, 56).find(message) != std::string::npos;
                room.Command(typed[0]);
                typedFirst = true;
            }
            if (typedFirst && !typedSecond && platform::FileExists("LESSON1.snap")) {
                saved = instructortest::Record(room.sim);
                // The keys come back at the next hour's message stage, as after every rebuild.
                room.io.PushKey(platform::FunctionKey(7), room.io.Now() + 3.0);
                instructortest::TypeLine(room.io, typed[1] + "\r", room.io.Now() + 3.1);
                typedSecond = true;
            }
            return p.day < day + 2;
        });
    } catch (const platform::ProgramEnded& end) {
        exited = end.kind == platform::ProgramEnded::Kind::Exited;
    }
    EXPECT_TRUE(shown) << message;
    ASSERT_FALSE(saved.empty());
    EXPECT_TRUE(exited);

    const std::string& next = lines[j + 4];
    simulator::Exercise resumed;
    ASSERT_EQ(simulator::ReadExercise(simulator::ParseOptions(CommandOn(next)).options, resumed), "");
    instructortest::ControlRoom again(resumed);
    EXPECT_EQ(instructortest::Record(again.sim), saved);
}

}  // namespace
