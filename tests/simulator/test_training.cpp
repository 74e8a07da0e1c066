// The training options: reading them, a run from a seed, the run log, and the failures as
// the control room shows them hour by hour.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CycleFixture.h"
#include "common/NumberText.h"
#include "common/PlantLimits.h"
#include "platform/Files.h"
#include "platform/LogFile.h"
#include "simulator/Launch.h"
#include "simulator/Options.h"
#include "simulator/RunLog.h"
#include "simulator/StartUp.h"

namespace {

// The options of a training run with the control room.
simulator::Options TrainingRun(bool failures, std::optional<uint64_t> seed, const std::string& log) {
    simulator::Options o;
    o.failures = failures;
    o.seed = seed;
    o.logFile = log;
    return o;
}

using screen::CycleEntry;
using simulator::Options;
using simulator::ParsedOptions;
using Outcome = simulator::ParsedOptions::Outcome;

// ---- Reading the options ----

TEST(TrainingOptions, ArgumentsGiveTheirOptionsOrOneLineNamingTheFault) {
    struct Case {
        std::vector<std::string> arguments;
        Outcome outcome;
        bool failures;
        std::optional<uint64_t> seed;
        std::string log;
        std::string refusal;  // a part of the line that must name the fault
    } cases[] = {
        {{}, Outcome::Run, false, {}, "", ""},
        {{"--failures"}, Outcome::Run, true, {}, "", ""},
        {{"--seed", "1"}, Outcome::Run, false, 1, "", ""},
        {{"--seed=18446744073709551615"}, Outcome::Run, false, 18446744073709551615ull, "", ""},
        {{"--log", "run.csv", "--failures", "--seed", "0"}, Outcome::Run, true, 0, "run.csv", ""},
        {{"--log=-odd name.csv"}, Outcome::Run, false, {}, "-odd name.csv", ""},
        {{"--log", "--failures"}, Outcome::Run, false, {}, "--failures", ""},
        {{"--help"}, Outcome::Help, false, {}, "", ""},
        {{"--bogus", "--help"}, Outcome::Refused, false, {}, "", "'--bogus'"},
        {{"--seed", "1", "-h"}, Outcome::Help, false, {}, "", ""},
        {{"--bogus"}, Outcome::Refused, false, {}, "", "unknown option '--bogus'"},
        {{"failures"}, Outcome::Refused, false, {}, "", "unknown option 'failures'"},
        {{"--\x1b]2;x\x07\x1b[31m"}, Outcome::Refused, false, {}, "", "unknown option '--\\x1b]2;x\\x07\\x1b[31m'"},
        {{"--seed", "1\x1b[?25l"}, Outcome::Refused, false, {}, "", "not '1\\x1b[?25l'"},
        {{"--seed", "x"}, Outcome::Refused, false, {}, "", "--seed needs a whole number"},
        {{"--seed", "-1"}, Outcome::Refused, false, {}, "", "not '-1'"},
        {{"--seed", "+1"}, Outcome::Refused, false, {}, "", "not '+1'"},
        {{"--seed", "18446744073709551616"}, Outcome::Refused, false, {}, "", "not '18446744073709551616'"},
        {{"--seed="}, Outcome::Refused, false, {}, "", "not ''"},
        {{"--seed"}, Outcome::Refused, false, {}, "", "--seed needs a number"},
        {{"--log"}, Outcome::Refused, false, {}, "", "--log needs a file name"},
        {{"--log="}, Outcome::Refused, false, {}, "", "--log needs a file name"},
        {{"--failures=yes"}, Outcome::Refused, false, {}, "", "--failures takes no value"},
        {{"--seed", "1", "--seed", "2"}, Outcome::Refused, false, {}, "", "--seed is given twice"},
        {{"--failures", "--failures"}, Outcome::Refused, false, {}, "", "--failures is given twice"},
    };
    for (const Case& c : cases) {
        std::string name;
        for (const std::string& a : c.arguments) name += "[" + a + "]";
        SCOPED_TRACE(name);
        const ParsedOptions parsed = simulator::ParseOptions(c.arguments);
        EXPECT_EQ(parsed.outcome, c.outcome);
        if (c.outcome == Outcome::Run) {
            EXPECT_EQ(parsed.options.failures, c.failures);
            EXPECT_EQ(parsed.options.seed, c.seed);
            EXPECT_EQ(parsed.options.logFile, c.log);
        }
        if (c.outcome == Outcome::Refused) {
            EXPECT_NE(parsed.refusal.find(c.refusal), std::string::npos) << parsed.refusal;
            EXPECT_TRUE(parsed.refusal.starts_with("TALVERN.001: "));
            EXPECT_EQ(parsed.refusal.find('\n'), std::string::npos);
            EXPECT_EQ(parsed.refusal.find('\x1b'), std::string::npos);
        }
    }
}

TEST(TrainingOptions, CarriedArgumentsReadBackAsTheSameOptions) {
    const Options all = TrainingRun(true, 42, "-run log.csv");
    const std::vector<Options> examples = {Options{}, all, TrainingRun(false, 0, ""),
                                           TrainingRun(false, std::nullopt, "a,b.csv")};
    for (const Options& o : examples) {
        const ParsedOptions back = simulator::ParseOptions(simulator::OptionArguments(o));
        ASSERT_EQ(back.outcome, Outcome::Run);
        EXPECT_EQ(back.options.failures, o.failures);
        EXPECT_EQ(back.options.seed, o.seed);
        EXPECT_EQ(back.options.logFile, o.logFile);
    }
    EXPECT_EQ(simulator::OptionArguments(all),
              (std::vector<std::string>{"--failures", "--seed", "42", "--log=-run log.csv"}));
}

// ---- The program's start ----

bool platformCreated = false;
std::unique_ptr<platform::Platform> NoPlatform() {
    platformCreated = true;
    throw std::runtime_error("the platform must not be created");
}

struct ProgramStart : ::testing::Test {
    testing_files::ScratchDirectory scratch;
    void SetUp() override { platformCreated = false; }
};

TEST_F(ProgramStart, RefusedOptionsAndUnopenableLogsEndBeforeTheTerminalIsTaken) {
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string err;  // what stderr holds
        std::string out;  // the start of what stdout holds
    } cases[] = {
        {{"--help"}, 0, "", "Usage: TALVERN.001 [--failures] [--seed N] [--log FILE] [--record FILE]\n"},
        {{"--bogus"}, 2, "TALVERN.001: unknown option '--bogus' (see --help)\n", ""},
        {{"--seed", "x"},
         2,
         "TALVERN.001: --seed needs a whole number from 0 to 18446744073709551615, not 'x' (see --help)\n",
         ""},
        {{"--log", "missing/run.csv"},
         1,
         "TALVERN.001: cannot open the log file 'missing/run.csv': its folder does not exist\n",
         ""},
        {{"--log", "."}, 1, "TALVERN.001: cannot open the log file '.': it is a folder\n", ""},
        {{"--log", "no\x1b[2Jwhere/run.csv"},
         1,
         "TALVERN.001: cannot open the log file 'no\\x1b[2Jwhere/run.csv': its folder does not exist\n",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int status = simulator::SimulatorMain(c.arguments, &NoPlatform);
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(err, c.err);
        EXPECT_TRUE(out.starts_with(c.out)) << out;
        EXPECT_FALSE(platformCreated);
    }
    EXPECT_FALSE(std::filesystem::exists("missing"));
}

// The log never goes into one of the program's own files, however it is named, nor into a
// file that is not a log the program wrote; the refused file keeps every byte.
TEST_F(ProgramStart, TheLogIsNeverOneOfTheProgramsFilesNorAnotherFile) {
    namespace fs = std::filesystem;
    const std::vector<uint8_t> kept = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    for (const char* name : {"TALVERN.DAT", "PAGEVIEW.EXE", "TALVERN.HLP", "TALVERN.DOC", "notes.txt"})
        testing_files::WriteBytes(name, kept);
    fs::create_directory("sub");
    fs::create_hard_link("TALVERN.DAT", "sub/scores");
    const std::string self = platform::RunningProgramPath();
    const std::vector<uint8_t> selfBefore = testing_files::ReadBytes(self);
    const char* const ours = "it is one of the program's own files";
    const struct {
        std::string log;
        std::string why;
    } cases[] = {
        {"TALVERN.DAT", ours},
        {"TALVERNS.COR", ours},  // not there yet: refused by its name
        {"PAGEVIEW.EXE", ours},
        {"TALVERN.HLP", ours},
        {"TALVERN.DOC", ours},
        {"sub/../TALVERN.DAT", ours},
        {(fs::current_path() / "TALVERNS.COR").string(), ours},
        {"sub/scores", ours},  // the same file under another name
        {self, ours},
        {"notes.txt", "it is not a log this program wrote"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.log);
        testing::internal::CaptureStderr();
        const int status = simulator::SimulatorMain({"--log", c.log}, &NoPlatform);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, 1);
        EXPECT_EQ(err, "TALVERN.001: cannot open the log file '" + c.log + "': " + c.why + "\n");
        EXPECT_FALSE(platformCreated);
    }
    for (const char* name : {"TALVERN.DAT", "PAGEVIEW.EXE", "TALVERN.HLP", "TALVERN.DOC", "notes.txt"})
        EXPECT_EQ(testing_files::ReadBytes(name), kept) << name;
    EXPECT_FALSE(fs::exists("TALVERNS.COR"));
    EXPECT_EQ(testing_files::ReadBytes(self), selfBefore);

    // An empty file is taken (an earlier log is, see RunLogFile).
    testing_files::WriteBytes("empty.csv", {});
    simulator::RunLog log;
    EXPECT_EQ(log.Open(std::string("empty.csv")), "");
}

// The options named in a text ("--name"), each once.
std::set<std::string> OptionsNamed(const std::string& text) {
    std::set<std::string> names;
    for (size_t at = text.find("--"); at != std::string::npos; at = text.find("--", at + 2)) {
        size_t end = at + 2;
        while (end < text.size() && (std::islower(static_cast<unsigned char>(text[end])) || text[end] == '-')) ++end;
        if (end > at + 2) names.insert(text.substr(at, end - at));
        at = end - 2;
    }
    return names;
}

std::string Between(const std::string& text, const std::string& from, const std::string& to) {
    const size_t start = text.find(from);
    EXPECT_NE(start, std::string::npos) << from;
    if (start == std::string::npos) return {};
    const size_t end = text.find(to, start + from.size());
    EXPECT_NE(end, std::string::npos) << to;
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string DocText(const char* name) {
    std::ifstream in(std::string(TALVERN_DOCS_DIR) + "/" + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The usage lines of --help, of the help's training options topic and of the manual's
// training options chapter name exactly the options the program takes, and --help says what
// each does.
TEST_F(ProgramStart, TheUsageTextsNameEveryOptionInTheTable) {
    std::set<std::string> table;
    for (const simulator::OptionForm& form : simulator::kOptionTable) table.insert(form.name);
    const std::string help = simulator::HelpText();
    const struct {
        const char* where;
        std::string usage;
    } texts[] = {
        {"--help", Between(help, "Usage: ", "The control-room simulator.")},
        {"help topic 17", Between(DocText("TALVERN.HLP"), "Topic 17 of 20", "\n--failures")},
        {"manual chapter 14", Between(DocText("TALVERN.DOC"), "The simulator takes these options", "\n\n--")},
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(t.where);
        EXPECT_EQ(OptionsNamed(t.usage), table) << t.usage;
    }
    for (const std::string& name : table) EXPECT_NE(help.find("\n  " + name + " "), std::string::npos) << name;
    for (std::istringstream lines(help); !lines.eof();) {
        std::string line;
        std::getline(lines, line);
        EXPECT_LE(line.size(), 80u) << line;
    }
}

// ---- The run log ----

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> out;
    std::string field;
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            out.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    out.push_back(field);
    return out;
}

TEST(RunLogLines, FieldsAreQuotedOnlyWhereCsvNeedsIt) {
    const struct {
        std::string text, field;
    } cases[] = {
        {"", ""},
        {"Low Coolant Warning!", "Low Coolant Warning!"},
        {"Emergency Power Activated,  72Hours Remain", "\"Emergency Power Activated,  72Hours Remain\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {" 20 Days", "\" 20 Days\""},
    };
    for (const auto& c : cases) EXPECT_EQ(simulator::CsvField(c.text), c.field) << c.text;
}

TEST(RunLogLines, APassLineHoldsEveryColumnOfTheHeaderInItsOneNumberForm) {
    plant::PlantState p;
    p.day = 12;
    p.hour = 7;
    p.targetOutput = 60;
    p.rodPosition = 31;
    p.pcpRate = 79;
    p.scpRate = 89;
    p.acpRate = 10;
    p.coreTemp = 642;
    p.exchangerTemp = 455;
    p.condenserTemp = 180;
    p.towerTemp = 101;
    p.mwOutput = 1812.5f;
    p.outputPct = 60;
    p.fuelLevel = 93.25f;
    p.totalDamage = 3;
    p.radiationLevel = 0.125f;
    p.radiationExposure = 1.5f;
    p.netProfit = -123456;
    p.score = 4567;
    // After the events, what an exercise's grade reads: the coolant levels, the annunciator's
    // on/off tiles, the evacuation and the meltdown code.
    p.pcsLevelPct = 55;
    p.rcsLevelPct = 100;
    p.scram = true;
    p.autoControl = true;
    p.meltdownCode = plant::MeltdownCode::MeltdownAfterAccident;
    const std::string grade = ",55,0,100,0,0,0,0,0,0,0,1,0,1,0,2";
    EXPECT_EQ(simulator::RunLogHeader(),
              "pass,day,hour,demand_pct,rods_pct,pcp_pct,scp_pct,acp_pct,core_temp,exchanger_temp,"
              "condenser_temp,tower_temp,output_mw,output_pct,fuel_pct,total_damage,"
              "radiation_mrad_per_hour,exposure_rad,net_profit,score,message,events,"
              "pcs_level,scs_level,rcs_level,prcp_on,srcp_on,pprv_open,sprv_open,turbine_trip,"
              "steam_valve_1_open,steam_valve_2_open,scram,emergency_power,auto_control,evacuating,meltdown");
    EXPECT_EQ(simulator::RunLogLine(300, p, "  ATTENTION! - Auxillary Pump Activated "),
              "300,12,7,60,31,79,89,10,642.00,455.00,180.00,101.00,1812.50,60,93.250,3,0.1250,1.500000,"
              "-123456,4567.00,ATTENTION! - Auxillary Pump Activated," + grade);
    EXPECT_TRUE(simulator::RunLogLine(1, p, std::string(42, ' ')).ends_with(",-123456,4567.00,," + grade));
    // What acted in the pass, each with its source, in the events column.
    EXPECT_TRUE(simulator::RunLogLine(1, p, "", {"scenario: loss-of-coolant", "operator: pcp set to 40"})
                    .ends_with(",4567.00,,scenario: loss-of-coolant; operator: pcp set to 40" + grade));
    // The log is UTF-8: the grid's degree sign (code page byte 0xF8) is written as U+00B0.
    EXPECT_TRUE(simulator::RunLogLine(1, p, "Core 591\xF8").ends_with(",Core 591\u00B0," + grade));

    // The smallest and the largest values keep the column's form: never an exponent.
    p.radiationExposure = 1e-05f;
    p.radiationLevel = 0;
    p.coreTemp = 65.0175f;
    p.score = 3.0e7f;
    const std::vector<std::string> small = Fields(simulator::RunLogLine(1, p, ""));
    EXPECT_EQ(small[8], "65.02");
    EXPECT_EQ(small[16], "0.0000");
    EXPECT_EQ(small[17], "0.000010");
    EXPECT_EQ(small[19], "30000000.00");
}

// A control room whose log goes to memory; the sink can be made to fail.
struct LoggedRun : CycleFixture {
    std::vector<std::string> written;
    int failAfter = -1;  // writes that succeed before every further one fails
    simulator::RunLog log;

    void OpenLog() {
        ASSERT_EQ(log.Open([this](const std::string& text) -> std::string {
            if (failAfter >= 0 && static_cast<int>(written.size()) >= failAfter) return "No space left on device";
            written.push_back(text);
            return {};
        }),
                  "");
    }

    // Runs the cycle under the log until `stop` holds before a section.
    void RunLogged(CycleEntry from, const std::function<bool(CycleEntry)>& stop) {
        visits.clear();
        simulator::RunCycle(
            sim, from,
            [&](CycleEntry next) {
                if (stop(next) || visits.size() > 200000) return false;
                visits.push_back({next, io.Now()});
                return true;
            },
            &log);
    }

    void SetPoints() {
        sim.plant.soundOn = false;
        KeyAndLine(2, 0.25, "30\r");
        KeyAndLine(3, 0.45, "79\r");
        KeyAndLine(4, 0.65, "89\r");
    }
};

TEST_F(LoggedRun, TheHeaderThenOneLinePerSimulatedPassOverADay) {
    Start();
    OpenLog();
    SetPoints();
    RunLogged(CycleEntry::DisplayPass, [&](CycleEntry next) {
        return sim.plant.day == 2 && sim.plant.hour == 1 && next == CycleEntry::SimulateHour;
    });
    ASSERT_GE(written.size(), 26u);
    EXPECT_EQ(written[0], simulator::RunLogHeader() + "\n");

    // Passes at hour 0 of day 1 while the fresh fuel keeps the clock still, then every hour
    // once, in order, to hour 1 of day 2 (the three set points interrupted hours, which ran
    // again and have one line each). The first column counts every pass.
    int previous = 0;
    int stillPasses = 0;
    for (size_t i = 1; i < written.size(); ++i) {
        ASSERT_TRUE(written[i].ends_with("\n"));
        const std::vector<std::string> f = Fields(written[i].substr(0, written[i].size() - 1));
        ASSERT_EQ(f.size(), common::kLogColumnCount) << written[i];
        EXPECT_EQ(f[0], std::to_string(i)) << written[i];
        const int at = (std::stoi(f[1]) - 1) * 24 + std::stoi(f[2]);
        if (at > 0 || previous > 0) {
            ASSERT_EQ(at, previous + 1) << written[i];
        } else {
            ++stillPasses;
        }
        previous = at;
    }
    EXPECT_EQ(previous, 25);
    EXPECT_GT(stillPasses, 1);  // told apart by their pass numbers alone

    // The last line is the plant as it stands, with the message on the message line.
    const std::vector<std::string> last = Fields(written.back().substr(0, written.back().size() - 1));
    EXPECT_EQ(last[1], "2");
    EXPECT_EQ(last[2], "1");
    EXPECT_EQ(last[4], "30");
    EXPECT_EQ(last[5], "79");
    EXPECT_EQ(std::stof(last[8]), sim.plant.coreTemp);
    std::string shown = sim.display.logMessage;
    shown.erase(0, shown.find_first_not_of(' '));
    shown.erase(shown.find_last_not_of(' ') + 1);
    EXPECT_EQ(last[20], shown);
}

// A report view puts the plant's mini-gauges on the message line when there is nothing to
// report; the log records the status message, blank then, and stays valid UTF-8.
TEST_F(LoggedRun, AReportViewLogsTheStatusMessageNotTheMiniGauges) {
    Start();
    OpenLog();
    SetPoints();
    sim.display.viewSelect = screen::View::FinancialReport;
    sim.display.autoView = false;
    RunLogged(CycleEntry::DisplayPass, [&](CycleEntry next) {
        return sim.plant.day == 1 && sim.plant.hour == 12 && next == CycleEntry::SimulateHour;
    });
    ASSERT_GT(written.size(), 5u);
    EXPECT_NE(sim.display.shownMessage.find('%'), std::string::npos) << "the strip was not shown";
    for (size_t i = 1; i < written.size(); ++i) {
        EXPECT_EQ(written[i].find('\xF8'), std::string::npos) << written[i];
        EXPECT_EQ(written[i].find('%'), std::string::npos) << written[i];
    }
}

TEST_F(LoggedRun, AFailedWriteStopsTheLogWithANoticeAndTheRunGoesOn) {
    Start();
    failAfter = 6;  // the header and five hours
    OpenLog();
    SetPoints();
    RunLogged(CycleEntry::DisplayPass,
              [&](CycleEntry next) { return next == CycleEntry::SimulateHour && !log.Active(); });
    EXPECT_FALSE(log.Active());
    EXPECT_EQ(written.size(), 6u);
    const std::string notice = "Run Log Stopped: No space left on device";
    EXPECT_NE(sim.Grid().Text(23, 1, 56).find(notice), std::string::npos) << sim.Grid().Text(23, 1, 56);
    EXPECT_EQ(sim.display.shownMessage, notice);

    // The run goes on without it.
    const int16_t hour = sim.plant.hour;
    RunLogged(CycleEntry::CheckIdle, [&](CycleEntry next) {
        return next == CycleEntry::SimulateHour && Count(CycleEntry::SimulateHour) == 10;
    });
    EXPECT_GT(sim.plant.hour, hour);
    EXPECT_EQ(written.size(), 6u);
}

TEST_F(LoggedRun, TheHourThatEndsTheRunHasItsLine) {
    Start();
    OpenLog();
    ArmedAndRunning();
    sim.plant.reactorOff = true;
    sim.plant.day = 30;
    sim.plant.hour = 7;
    EXPECT_THROW(RunLogged(CycleEntry::SimulateHour, [](CycleEntry) { return false; }), platform::ProgramEnded);
    ASSERT_EQ(written.size(), 2u);
    EXPECT_TRUE(written[1].starts_with("1,30,7,")) << written[1];
}

// The hour whose gauges are shown has its line however it ends: the meltdown's own end, a
// lethal dose, or EXIT, RESTART or QUIT typed in the delay pause of its message stage.
TEST_F(LoggedRun, TheHourEndedFromItsMessageStageHasItsLine) {
    for (const char* command : {"", "LETHAL", "EXIT", "RESTART", "QUIT"}) {
        const bool lethal = std::string(command) == "LETHAL";
        SCOPED_TRACE(command);
        testing_files::ScratchDirectory scratch;  // each run ends in a run file of its own
        platform::TestPlatform keyboard(true, 36000.0f);
        screen::Simulator room(keyboard);
        simulator::StartSimulator(room);
        written.clear();
        log = simulator::RunLog{};
        OpenLog();
        HotPlant(room.plant);
        room.plant.soundOn = false;
        room.plant.delay = 1;
        if (*command == 0) {
            room.plant.coreTemp = room.plant.prevCoreTemp = 2990;
            room.plant.rodPosition = 100;
            room.plant.pcpRate = room.plant.scpRate = 0;
        }
        if (lethal) room.plant.radiationExposure = 2 * common::kLethalDose;
        room.cycle.keysArmed = true;
        room.keysEnabled = true;
        if (*command != 0 && !lethal) {
            keyboard.PushKey(platform::FunctionKey(7), 0.3);
            for (char c : std::string(command) + "\r")
                keyboard.PushKey(platform::CharKey(static_cast<uint8_t>(c)), 0.4);
        }
        int16_t day = 0, hour = 0;
        int hours = 0;  // shown
        try {
            simulator::RunCycle(
                room, CycleEntry::SimulateHour,
                [&](CycleEntry next) {
                    if (next == CycleEntry::DisplayPass) {
                        day = room.plant.day;
                        hour = room.plant.hour;
                        ++hours;
                    }
                    return true;
                },
                &log);
            ADD_FAILURE() << "the run did not end";
        } catch (const platform::ProgramEnded&) {}
        // The header, then every shown hour, once; an hour that QUIT leaves unfinished has
        // no line.
        ASSERT_EQ(written.size(), static_cast<size_t>(hours + 1));
        bool shownHourLogged = false;
        for (size_t i = 1; i < written.size(); ++i) {
            const std::vector<std::string> f = Fields(written[i].substr(0, written[i].size() - 1));
            EXPECT_EQ(f[0], std::to_string(i));
            shownHourLogged |= f[1] == std::to_string(day) && f[2] == std::to_string(hour);
        }
        EXPECT_TRUE(shownHourLogged);
        // A run that ends in its own message stage ends its log with the hour shown.
        if (*command == 0 || lethal) {
            const std::vector<std::string> last = Fields(written.back().substr(0, written.back().size() - 1));
            EXPECT_EQ(last[1] + " " + last[2], std::to_string(day) + " " + std::to_string(hour));
            if (*command == 0) {
                EXPECT_EQ(last[20], ">>>>> EVACUATE! - Reactor Core Meltdown <<<<<");
            }
        }
    }
}

std::string FileText(const std::string& name) {
    std::ifstream in(name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The first run and two more started with R or RESTART, each with --log run.csv: three
// logs side by side, each on disk as its lines are written, none replaced.
TEST(RunLogFile, EveryRunKeepsItsOwnLogBesideTheEarlierOnes) {
    testing_files::ScratchDirectory scratch;
    platform::TestPlatform io;
    screen::Simulator sim(io);
    const char* names[] = {"run.csv", "run-2.csv", "run-3.csv"};
    for (int run = 0; run < 3; ++run) {
        simulator::RunLog log;
        ASSERT_EQ(log.Open(std::string("run.csv")), "");
        EXPECT_EQ(log.Name(), names[run]);
        EXPECT_EQ(log.FollowsEarlierLog(), run > 0);
        sim.plant.day = static_cast<int16_t>(run + 1);
        log.WriteHour(sim);
        EXPECT_EQ(FileText(names[run]),
                  simulator::RunLogHeader() + "\n" + simulator::RunLogLine(1, sim.plant, "") + "\n");
    }
    for (int run = 0; run < 3; ++run)
        EXPECT_NE(FileText(names[run]).find("\n1," + std::to_string(run + 1) + ","), std::string::npos);
}

TEST(RunLogFile, NumberedNamesGoBeforeTheExtension) {
    const std::pair<std::string, std::string> cases[] = {
        {"run.csv", "run-2.csv"}, {"logs/day.one.csv", "logs/day.one-2.csv"}, {"run", "run-2"}, {".log", ".log-2"},
        {"a.b/run", "a.b/run-2"},
    };
    for (const auto& [path, second] : cases) {
        EXPECT_EQ(platform::NumberedLogName(path, 1), path);
        EXPECT_EQ(platform::NumberedLogName(path, 2), second);
    }
}

// A later run whose next name cannot be made: the reason, and the log's caller knows that
// it joins earlier logs (the program then goes on without one); a first name that is not a
// regular file is refused as before.
TEST(RunLogFile, ALaterRunWithoutAFreeNameSaysWhyAndAFirstOneIsRefused) {
    testing_files::ScratchDirectory scratch;
    std::ofstream("run.csv") << simulator::RunLogHeader() << "\nthe first run\n";
    std::filesystem::create_symlink("elsewhere", "run-2.csv");
    simulator::RunLog later;
    EXPECT_EQ(later.Open(std::string("run.csv")),
              "TALVERN.001: cannot open the log file 'run-2.csv': it is a symbolic link");
    EXPECT_TRUE(later.FollowsEarlierLog());
    EXPECT_FALSE(later.Active());
    EXPECT_EQ(FileText("run.csv"), simulator::RunLogHeader() + "\nthe first run\n");

    std::filesystem::create_directory("folder.csv");
    simulator::RunLog first;
    EXPECT_EQ(first.Open(std::string("folder.csv")),
              "TALVERN.001: cannot open the log file 'folder.csv': it is a folder");
    EXPECT_FALSE(first.FollowsEarlierLog());
}

// ---- A run from a seed ----

// Rods out and pumps off melt the core; the run file the run leaves, as bytes.
std::vector<uint8_t> MeltdownRunFile(float startTimeOfDay, const Options& options) {
    testing_files::ScratchDirectory scratch;
    platform::TestPlatform io(true, startTimeOfDay);
    screen::Simulator sim(io);
    simulator::ApplyOptions(sim, options);
    io.PushKey(platform::FunctionKey(2), 0.3);
    for (char c : std::string("100\r")) io.PushKey(platform::CharKey(static_cast<uint8_t>(c)), 0.35);
    io.PushKey(platform::FunctionKey(3), 2.0);
    for (char c : std::string("5\r")) io.PushKey(platform::CharKey(static_cast<uint8_t>(c)), 2.05);
    try {
        simulator::RunSimulator(sim);
        ADD_FAILURE() << "the run did not end";
    } catch (const platform::ProgramEnded& e) {
        EXPECT_EQ(e.program, "TALVERN.002");
        EXPECT_EQ(e.arguments, simulator::OptionArguments(options));
    }
    std::vector<uint8_t> bytes;
    EXPECT_EQ(platform::ReadFileBytes(common::kRunFile, bytes, false, 4096), platform::FileError::None);
    return bytes;
}

TEST(SeededRun, TheSameSeedAndKeysGiveTheSameRunFileAtAnyTimeOfDay) {
    const Options seeded = TrainingRun(false, 77, "");
    // Two starts whose clock readings have the same resolution, so that the wall-clock
    // seconds the run file keeps come out the same.
    const std::vector<uint8_t> morning = MeltdownRunFile(40000.0f, seeded);
    const std::vector<uint8_t> evening = MeltdownRunFile(50000.0f, seeded);
    ASSERT_EQ(morning.size(), static_cast<size_t>(common::kRunFileSize));
    EXPECT_EQ(morning, evening);
    // From the clock, the two starts are different runs; another seed is another run.
    EXPECT_NE(MeltdownRunFile(40000.0f, Options{}), MeltdownRunFile(50000.0f, Options{}));
    EXPECT_NE(MeltdownRunFile(40000.0f, TrainingRun(false, 78, "")), morning);
}

TEST(SeededRun, TheReseedsFromTheClockFollowTheOneSequence) {
    common::Random a, b;
    a.FixSequence(5);
    b.FixSequence(5);
    a.Next();
    b.Next();
    a.SeedFromTime(100.0f);
    b.SeedFromTime(80000.0f);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.Next(), b.Next());
    common::Random clock(5);
    clock.Next();
    clock.SeedFromTime(100.0f);
    common::Random fixed;
    fixed.FixSequence(5);
    fixed.Next();
    EXPECT_NE(clock.Next(), fixed.Next());
}

// ---- The failures in the control room ----

// A control room at full pump rates with its rods out, on the day of its accident, its
// generator moved on until the accident takes the form wanted (0 the code alone, 1 power
// loss, 2 one pump, 3 loss of coolant: the third draw after the code and subcode).
struct FailureRun : CycleFixture {
    void StartFor(int form, bool failures) {
        Start();
        sim.rng.FixSequence(11);
        sim.training.failures = failures;
        auto predicted = [&] {
            common::Random r = sim.rng;
            r.Next();
            r.Next();
            return static_cast<int>(4 * r.Next());
        };
        for (int i = 0; i < 1000 && predicted() != form; ++i) sim.rng.Next();
        ASSERT_EQ(predicted(), form);
        ArmedAndRunning();
        plant::PlantState& p = sim.plant;
        p.soundOn = false;
        p.rodPosition = 20;
        p.pcpRate = 79;
        p.scpRate = 89;
        p.fuelLevel = 99;
        p.accidentDay = p.day;
    }

    void Hours(int n) {
        const int before = Count(CycleEntry::SimulateHour);
        (void)before;
        Run(CycleEntry::SimulateHour,
            [&](CycleEntry next) { return next == CycleEntry::SimulateHour && Count(CycleEntry::SimulateHour) == n; });
    }

    // Runs from the hour's computation until the virtual clock has passed `seconds`.
    void RunUntil(double seconds) {
        Run(CycleEntry::SimulateHour,
            [&](CycleEntry next) { return next == CycleEntry::SimulateHour && io.Now() >= seconds; });
    }
    // A command typed into command mode at `at` seconds, and the Esc that ends command mode
    // after its answer.
    void Command(const std::string& line, double at) {
        KeyAndLine(7, at, line + "\r");
        io.PushKey(platform::CharKey(platform::kEsc), at + 2.5);
    }

    std::string MessageLine() { return sim.Grid().Text(23, 1, 56); }
    bool Shows(const std::string& text) { return MessageLine().find(text) != std::string::npos; }
};

TEST_F(FailureRun, APowerLossStopsBothPumpsUntilEmergencyPowerRunsThemFor72Hours) {
    StartFor(1, true);
    Hours(2);
    plant::PlantState& p = sim.plant;
    EXPECT_EQ(p.failureKind, plant::FailureKind::PumpPowerLoss);
    EXPECT_EQ(p.pcpRate, 0);
    EXPECT_EQ(p.scpRate, 0);
    EXPECT_TRUE(Shows("WARNING! - Primary and Secondary Coolant Pump Failure!")) << MessageLine();
    EXPECT_EQ(sim.Grid().Text(12, 16, 5), "  0% ");

    // What the EMERGENCY POWER command does; the pumps are set again.
    p.emergencyPowerOn = true;
    p.pcpRate = 79;
    p.scpRate = 89;
    Hours(3);
    EXPECT_EQ(p.emergencyPowerHours, 69);
    EXPECT_EQ(p.pcpRate, 79);
    EXPECT_TRUE(Shows("Emergency Power Activated,  69Hours Remain")) << MessageLine();

    Hours(69);
    EXPECT_EQ(p.emergencyPowerHours, 0);
    EXPECT_EQ(p.pcpRate, 79);  // the last hour of it still ran them
    Hours(1);
    EXPECT_EQ(p.pcpRate, 0);
    EXPECT_EQ(p.scpRate, 0);
    EXPECT_TRUE(Shows("WARNING! - Emergency Power Failure!")) << MessageLine();
}

TEST_F(FailureRun, AFailedPumpStopsAloneAndTheOutageRepairsIt) {
    StartFor(2, true);
    Hours(2);
    plant::PlantState& p = sim.plant;
    ASSERT_EQ(p.failureKind, plant::FailureKind::OnePump);
    const bool primary = p.failedPump == plant::FailedPump::Primary;
    EXPECT_EQ(p.pcpRate, primary ? 0 : 79);
    EXPECT_EQ(p.scpRate, primary ? 89 : 0);
    EXPECT_TRUE(
        Shows(primary ? "WARNING! - Primary Coolant Pump Failure!" : "WARNING! - Secondary Coolant Pump Failure!"))
        << MessageLine();

    // A cold plant under shutdown: the outage, then a new operating period.
    p.autoShutdown = true;
    p.rodPosition = 0;
    p.coreTemp = 65;
    p.exchangerTemp = 62;
    p.totalDamage = 1;
    p.coreDamage = 1;
    io.PushKey(platform::CharKey(' '), io.Now() + 10);  // the repair notice waits for a key
    Run(CycleEntry::SimulateHour, [&](CycleEntry) { return visits.size() == 2; });
    EXPECT_EQ(visits[1].entry, CycleEntry::DisplayPass);
    EXPECT_EQ(p.failureKind, plant::FailureKind::None);
    EXPECT_EQ(p.failedPump, plant::FailedPump::None);
    EXPECT_EQ(p.accidentCode, plant::AccidentCode::None);
    p.pcpRate = 79;
    p.scpRate = 89;
    Hours(2);
    EXPECT_EQ(p.pcpRate, 79);
    EXPECT_EQ(p.scpRate, 89);
}

TEST_F(FailureRun, ALossOfCoolantLeaksMoreEveryHour) {
    StartFor(3, true);
    Hours(1);
    plant::PlantState& p = sim.plant;
    EXPECT_EQ(p.accidentCode, plant::AccidentCode::LossOfCoolant);
    EXPECT_GE(p.pcsLeak, 10.0f);
    EXPECT_TRUE(Shows("WARNING! - Serious Coolant Leak Detected!")) << MessageLine();
    float level = p.pcsLevel;
    for (int hour = 0; hour < 5; ++hour) {
        Hours(1);
        EXPECT_LT(p.pcsLevel, level);
        level = p.pcsLevel;
    }
}

TEST_F(FailureRun, ACCIDENTStrikesAsAPowerLossAndEMERGENCYPOWERIsThenAccepted) {
    StartFor(1, true);
    plant::PlantState& p = sim.plant;
    p.rodPosition = 0;  // so that the hours without pumps do not overheat the core
    p.accidentDay = static_cast<int16_t>(p.day + 500);
    KeyAndLine(7, 0.0, "ACCIDENT\r");  // the command resumes the cycle by itself
    RunUntil(0.6);
    EXPECT_EQ(p.failureKind, plant::FailureKind::PumpPowerLoss);
    EXPECT_EQ(p.pcpRate, 0);
    EXPECT_EQ(p.scpRate, 0);
    EXPECT_TRUE(Shows("WARNING! - Primary and Secondary Coolant Pump Failure!")) << MessageLine();

    // Emergency power, and the pumps set again.
    const double at = io.Now() + 0.05;
    Command("EMERGENCY POWER", at);
    KeyAndLine(3, at + 3.0, "79\r");
    KeyAndLine(4, at + 3.5, "89\r");
    RunUntil(at + 4.5);
    EXPECT_TRUE(p.emergencyPowerOn);
    EXPECT_EQ(p.pcpRate, 79);
    EXPECT_EQ(p.scpRate, 89);
    EXPECT_LT(p.emergencyPowerHours, 72);
    EXPECT_GT(p.emergencyPowerHours, 0);
    EXPECT_TRUE(Shows("Emergency Power Activated, " + common::NumberText(p.emergencyPowerHours) + "Hours Remain"))
        << MessageLine();
}

TEST_F(FailureRun, EMERGENCYPOWERIsRefusedWithoutAPowerFailure) {
    for (const auto& [form, failures] : {std::pair{2, true}, std::pair{1, false}}) {
        SCOPED_TRACE(form);
        StartFor(form, failures);
        RunUntil(io.Now() + 0.5);
        plant::PlantState& p = sim.plant;
        ASSERT_NE(p.accidentCode, plant::AccidentCode::None);
        ASSERT_NE(p.failureKind, plant::FailureKind::PumpPowerLoss);
        const int16_t pcp = p.pcpRate, scp = p.scpRate;
        const double at = io.Now() + 0.05;
        // Answered as an invalid command (5 seconds); Esc at the prompt after it.
        KeyAndLine(7, at, "EMERGENCY POWER\r");
        io.PushKey(platform::CharKey(platform::kEsc), at + 7.0);
        RunUntil(at + 8.0);
        EXPECT_FALSE(p.emergencyPowerOn);
        EXPECT_EQ(p.pcpRate, pcp);
        EXPECT_EQ(p.scpRate, scp);
    }
}

TEST_F(FailureRun, RESTARTStartsTheProgramAgainWithItsOptions) {
    Start();
    const Options options = TrainingRun(true, 9, "run.csv");
    simulator::ApplyOptions(sim, options);
    ArmedAndRunning();
    KeyAndLine(7, 0.0, "RESTART\r");
    try {
        RunUntil(5.0);
        ADD_FAILURE() << "RESTART did not restart";
    } catch (const platform::ProgramEnded& e) {
        EXPECT_EQ(e.kind, platform::ProgramEnded::Kind::Restarted);
        EXPECT_EQ(e.arguments, (std::vector<std::string>{"--failures", "--seed", "9", "--log=run.csv"}));
    }
}

TEST_F(FailureRun, WithoutTheOptionTheSameAccidentFailsNothing) {
    for (int form : {1, 2, 3}) {
        SCOPED_TRACE(form);
        StartFor(form, false);
        Hours(3);
        const plant::PlantState& p = sim.plant;
        EXPECT_NE(p.accidentCode, plant::AccidentCode::None);
        EXPECT_NE(p.accidentCode, plant::AccidentCode::LossOfCoolant);
        EXPECT_EQ(p.failureKind, plant::FailureKind::None);
        EXPECT_EQ(p.pcpRate, 79);
        EXPECT_EQ(p.scpRate, 89);
        EXPECT_EQ(p.pcsLeak, 0.0f);
        EXPECT_FALSE(Shows("Failure")) << MessageLine();
    }
}

}  // namespace
