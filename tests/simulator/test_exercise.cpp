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
#include "evaluator/RunEvents.h"
#include "evaluator/RunLogReader.h"
#include "platform/Files.h"
#include "simulator/Headless.h"
#include "simulator/Launch.h"
#include "simulator/Options.h"
#include "simulator/StartUp.h"
#include "plant/RunRecord.h"
#include "platform/testing/TestPlatform.h"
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

    const Ran resumed = Main({"--headless", "--resume", "day41.snap", "--run-file", "resumed.cor"});
    ASSERT_EQ(resumed.status, 0) << resumed.err;
    const Ran straight = Main({"--headless", "--seed", "7", "--run-file", "straight.cor"});
    ASSERT_EQ(straight.status, 0);
    EXPECT_EQ(Bytes("straight.cor"), Bytes("resumed.cor"));
    // The same ending; the resumed run names its generator's source, the snapshot, and
    // prints each outage as it comes before its summary.
    const std::string summary = resumed.out.substr(resumed.out.rfind("seed from day41.snap: "));
    EXPECT_EQ(summary.substr(summary.find(':')), straight.out.substr(straight.out.find(':')));
    EXPECT_NE(resumed.out.find(" outage until day "), std::string::npos) << resumed.out;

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
    ASSERT_EQ(Main({"--headless", "--scenario", "drill.toml", "--log", "a.csv", "--run-file", "a.cor"}).status, 0);
    ASSERT_EQ(Main({"--headless", "--scenario", "drill.toml", "--log", "b.csv", "--run-file", "b.cor"}).status, 0);
    EXPECT_EQ(Bytes("a.cor").size(), static_cast<size_t>(common::kRunFileSize));
    EXPECT_EQ(Bytes("a.cor"), Bytes("b.cor"));
    EXPECT_EQ(Bytes("a.csv"), Bytes("b.csv"));
    EXPECT_FALSE(platform::FileExists(common::kRunFile));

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

// A trainer's try leaves nothing the control room or the evaluation would pick up, however
// often it is made, and prints what the trainee will meet as it acts, before its summary.
TEST_F(Exercises, AHeadlessTryLeavesNothingBehindAndPrintsEachEventAsItActs) {
    Write("drill.toml",
          "title = \"Pump failure\"\nseed = 12\ndays = 60\n"
          "[[event]]\nday = 20\nhour = 9\nkind = \"primary-pump-failure\"\n"
          "[[event]]\nday = 20\nhour = 9\nkind = \"message\"\nvalue = \"Pump 1 lost\"\n"
          "[[event]]\nday = 25\nhour = 4\nkind = \"demand\"\nvalue = 80\n");
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        const Ran tried = Main({"--headless", "--scenario", "drill.toml"});
        ASSERT_EQ(tried.status, 0) << tried.err;
        std::vector<std::string> lines;
        std::istringstream out(tried.out);
        for (std::string line; std::getline(out, line);) lines.push_back(line);
        ASSERT_GE(lines.size(), 5u) << tried.out;
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4),
                  (std::vector<std::string>{"exercise \"Pump failure\"", "day 20 09:00 primary-pump-failure",
                                            "day 20 09:00 message \"Pump 1 lost\"", "day 25 04:00 demand 80"}));
        EXPECT_TRUE(lines.back().starts_with("seed 12: day ")) << lines.back();
        // Only the scenario is in the working directory.
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator("."))
            names.push_back(entry.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"drill.toml"});
    }
}

// The evaluation's run file takes a headless run from the cold start; an exercise's is
// refused there (the waiting run is handed over without its start point, so it would be
// judged whole and could enter the records), before the run and before its log.
TEST_F(Exercises, AnExercisesRunFileNeverWaitsForTheEvaluation) {
    Write("drill.toml", "title = \"Pump failure\"\nseed = 12\ndays = 60\n");
    ASSERT_EQ(Main({"--headless", "--seed", "7", "--days", "3", "--save-snapshot", "s.snap"}).status, 0);
    const struct {
        std::vector<std::string> start;
        bool exercise;
    } cases[] = {
        {{"--scenario", "drill.toml"}, true},
        {{"--resume", "s.snap"}, true},
        {{"--scenario=drill.toml"}, true},
        {{"--seed", "7", "--days", "3"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start.front());
        std::vector<std::string> arguments{"--headless", "--log", "try.csv", "--run-file", "./TALVERNS.COR"};
        arguments.insert(arguments.end(), c.start.begin(), c.start.end());
        const Ran r = Main(arguments);
        if (c.exercise) {
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(r.err,
                      "TALVERN.001: --run-file TALVERNS.COR is for a run from the cold start: an exercise is "
                      "judged on its own hours, which a waiting run cannot carry; give the run file another "
                      "name\n");
            EXPECT_FALSE(platform::FileExists("try.csv"));
            EXPECT_FALSE(platform::FileExists(common::kRunFile));
        } else {
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(Bytes(common::kRunFile).size(), static_cast<size_t>(common::kRunFileSize));
        }
        platform::DeleteFile("try.csv");
        platform::DeleteFile(common::kRunFile);
    }
}

// An exercise hands the evaluation its start point, the plant as the exercise began, after
// the options the program was started with; a run from the cold start hands none. RESTART
// carries no start point.
TEST_F(Exercises, AnExerciseHandsTheEvaluationItsStartPoint) {
    ASSERT_EQ(Main({"--headless", "--seed", "7", "--days", "3", "--save-snapshot", "s.snap"}).status, 0);
    simulator::Snapshot snapshot;
    ASSERT_EQ(simulator::ReadSnapshot("s.snap", snapshot), "");
    for (const bool exercise : {true, false}) {
        SCOPED_TRACE(exercise);
        simulator::Options o;
        if (exercise) o.resumeFile = "s.snap";
        o.seed = exercise ? std::nullopt : std::optional<uint64_t>(7);
        simulator::Exercise e;
        ASSERT_EQ(simulator::ReadExercise(o, e), "");
        platform::TestPlatform io;
        io.PushKey(platform::FunctionKey(7), 4.0);
        instructortest::TypeLine(io, "QUIT\r", 4.1);
        screen::Simulator sim(io);
        simulator::ApplyOptions(sim, o);
        std::vector<std::string> handedOver;
        try {
            simulator::RunSimulator(sim, nullptr, {}, e);
            ADD_FAILURE() << "QUIT hands over";
        } catch (const platform::ProgramEnded& end) {
            EXPECT_EQ(end.program, "TALVERN.002");
            handedOver = end.arguments;
        }
        platform::DeleteFile(common::kRunFile);
        const std::vector<std::string> options = simulator::OptionArguments(o);
        ASSERT_GE(handedOver.size(), options.size());
        EXPECT_EQ(std::vector<std::string>(handedOver.begin(), handedOver.begin() + options.size()), options);
        EXPECT_EQ(sim.programOptions, options);
        if (!exercise) {
            EXPECT_EQ(handedOver.size(), options.size());
            continue;
        }
        // The start point, then the exercise's name for its report: the snapshot's file, as
        // it was taken in no scenario's session.
        ASSERT_EQ(handedOver.size(), options.size() + 2);
        EXPECT_EQ(common::ReadExerciseTitle(handedOver.back()), "s.snap");
        const std::optional<common::RunRecord> start = common::ReadExerciseStart(handedOver[options.size()]);
        ASSERT_TRUE(start.has_value()) << handedOver[options.size()];
        EXPECT_EQ(common::EncodeRunRecord(*start),
                  common::EncodeRunRecord(plant::MakeRunRecord(snapshot.plant, snapshot.controlRoom.elapsedSeconds)));
    }
}

// --run-file is refused like --log onto anything but a new file or TALVERNS.COR: the
// program's other files, a link, a device, a folder, an existing file. One line, status 2,
// nothing written (not even the log).
TEST_F(Exercises, ARunFileOntoAnythingButANewFileIsRefused) {
    Write("taken.cor", "x");
    std::filesystem::create_symlink("elsewhere.cor", "link.cor");
    std::filesystem::create_directory("folder");
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {
        {"TALVERN.DAT", "it is one of the program's own files"},
        {"TALVERN.HLP", "it is one of the program's own files"},
        {"./TALVERN.DOC", "it is one of the program's own files"},
        {"taken.cor", "the file is there already"},
        {"link.cor", "it is a symbolic link"},
        {"/dev/null", "it is not a regular file"},
        {"folder", "it is not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Ran r = Main({"--headless", "--seed", "3", "--days", "5", "--log", "run.csv", "--run-file", c.name});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, std::string("TALVERN.001: cannot write the run file '") + c.name + "': " + c.reason + "\n");
        EXPECT_EQ(r.out, "");
        EXPECT_FALSE(platform::FileExists("run.csv"));
        EXPECT_FALSE(platform::FileExists(common::kRunFile));
        EXPECT_FALSE(platform::FileExists("TALVERN.DAT"));
        EXPECT_FALSE(platform::FileExists("elsewhere.cor"));
    }
    EXPECT_EQ(Bytes("taken.cor"), "x");
}

// --save-snapshot never replaces a file unasked: refused before the run with one line and
// status 2, the file as it was; with --replace it is replaced.
TEST_F(Exercises, ASavedSnapshotReplacesAFileOnlyWithReplace) {
    Write("hot.snap", "an earlier plant");
    const Ran refused = Main({"--headless", "--seed", "7", "--days", "3", "--save-snapshot", "hot.snap"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err, "TALVERN.001: hot.snap: the file is there already (give --replace to replace it)\n");
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(Bytes("hot.snap"), "an earlier plant");

    const Ran replaced =
        Main({"--headless", "--seed", "7", "--days", "3", "--save-snapshot", "hot.snap", "--replace"});
    ASSERT_EQ(replaced.status, 0) << replaced.err;
    simulator::Snapshot s;
    ASSERT_EQ(simulator::ReadSnapshot("hot.snap", s), "");
    EXPECT_EQ(s.plant.day, 4);
    EXPECT_EQ(Main({"--headless", "--replace"}).status, 2);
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

// A ready exercise's try counts its outages as its report does: the summary's "outages N",
// the outage lines it prints as they come, and the outages the report finds in its log.
TEST_F(Exercises, AReadyExercisesTryAndItsReportCountTheSameOutages) {
    for (const std::string& file : ReadyExercises()) {
        SCOPED_TRACE(file);
        const Ran tried = Main({"--headless", "--scenario", file, "--log", "try.csv"});
        ASSERT_EQ(tried.status, 0) << tried.err;
        const size_t at = tried.out.rfind(", outages ");
        ASSERT_NE(at, std::string::npos) << tried.out;
        const long outages = std::stol(tried.out.substr(at + 10));
        size_t printed = 0;
        for (size_t i = tried.out.find(" outage until day "); i != std::string::npos;
             i = tried.out.find(" outage until day ", i + 1))
            ++printed;
        evaluator::RunLog log;
        ASSERT_FALSE(evaluator::ReadRunLog("try.csv", log));
        const std::vector<evaluator::RunEvent> events = evaluator::FindRunEvents(log);
        const long reported = std::count_if(events.begin(), events.end(), [](const evaluator::RunEvent& e) {
            return e.kind == evaluator::EventKind::Outage;
        });
        EXPECT_EQ(static_cast<long>(printed), outages);
        EXPECT_EQ(reported, outages);
        platform::DeleteFile("try.csv");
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

    // 3. Tried without a screen: the event's line as the manual quotes it, and nothing
    // left behind.
    ASSERT_TRUE(lines[j].starts_with(" 3. ")) << lines[j];
    const Ran tried = Main(CommandOn(lines[j]));
    EXPECT_EQ(tried.status, 0) << tried.err;
    const std::string quoted = lines[j + 1].substr(lines[j + 1].find('"') + 1);
    EXPECT_NE(tried.out.find(quoted.substr(0, quoted.find('"')) + "\n"), std::string::npos) << tried.out;
    EXPECT_FALSE(platform::FileExists(common::kRunFile));
    while (j + 1 < lines.size() && !lines[j + 1].starts_with(" 4. ")) ++j;

    // 4. The trainee's run, its command on the line below: the failure's message at its hour.
    ASSERT_TRUE(lines[j + 1].starts_with(" 4. ")) << lines[j + 1];
    ++j;
    const simulator::ParsedOptions parsed = simulator::ParseOptions(CommandOn(lines[j + 1]));
    ASSERT_EQ(parsed.outcome, simulator::ParsedOptions::Outcome::Run) << parsed.refusal;
    EXPECT_FALSE(parsed.options.journalFile.empty()) << "the session is recorded";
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
