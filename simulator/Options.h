#pragma once
// The simulator's command-line options, for a trainer who wants the same plant for every
// trainee, malfunctions to handle and a record of the run to look at afterwards:
//   --failures    the random accident may fail the pump power or a pump or lose coolant
//   --seed N      the run's random sequence comes from N instead of the clock
//   --log FILE    one CSV line per simulated pass goes to FILE (FILE-2, ... for later runs)
//   --headless    runs the plant without a screen under the automatic controller
//   --days N      the run length of a headless run
//   --seeds A-B   one headless run per seed, on all cores
//   --resume FILE    the run goes on from a snapshot
//   --scenario FILE  a trainer's prepared exercise (a TOML scenario file)
//   --save-snapshot FILE  with --headless --days N: the plant at the start of day N + 1
//   --replace     with --save-snapshot: an existing FILE is replaced (else refused)
//   --run-file FILE  with --headless: the run file goes to FILE (TALVERNS.COR: to the
//                 evaluation); without it a headless run leaves no run file
//   --record FILE a journal of the run goes to FILE (FILE-2, ... for later runs)
//   --replay FILE plays a journal back (in the control room, or with --headless)
//   --speed N     with --replay: N times the recorded pace
//   --console PATH offers the session to the instructor's console on a local socket
//   --console-group NAME  with --console: the members of group NAME may attach too
//   --exam        the trainee's SNAPSHOT, BACKTRACK and FREEZE are the instructor's only
//   --no-autosave the session is not kept in AUTOSAVE.snap (at midnights, on a hangup)
//   --trainee NAME  who sits at the desk (else the login name); --class NAME their class
//   --records DB  where the evaluation keeps the judged session (an SQLite file or a
//                 postgresql:// URL; else TALVERN.DB)
//   --help        prints the options and ends
// Parsed before the terminal is touched; the program carries them along when it starts
// itself again (RESTART, and the evaluation's R).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace simulator {

// The most seeds one --seeds range may hold.
inline constexpr uint64_t kMostSeeds = 1000000;
// The fastest pace of a replay, as a multiple of the recorded one.
inline constexpr uint64_t kFastestReplay = 100;

// Every option the simulator takes, and what follows it.
struct OptionForm {
    const char* name;
    enum class Takes { Nothing, File, Number, Name } takes;
};
inline constexpr OptionForm kOptionTable[] = {
    {"--failures", OptionForm::Takes::Nothing},    {"--seed", OptionForm::Takes::Number},
    {"--log", OptionForm::Takes::File},            {"--headless", OptionForm::Takes::Nothing},
    {"--days", OptionForm::Takes::Number},         {"--seeds", OptionForm::Takes::Number},
    {"--resume", OptionForm::Takes::File},         {"--scenario", OptionForm::Takes::File},
    {"--save-snapshot", OptionForm::Takes::File},  {"--replace", OptionForm::Takes::Nothing},
    {"--run-file", OptionForm::Takes::File},       {"--record", OptionForm::Takes::File},
    {"--replay", OptionForm::Takes::File},         {"--speed", OptionForm::Takes::Number},
    {"--no-autosave", OptionForm::Takes::Nothing}, {"--trainee", OptionForm::Takes::Name},
    {"--class", OptionForm::Takes::Name},          {"--records", OptionForm::Takes::File},
    {"--console", OptionForm::Takes::File},        {"--console-group", OptionForm::Takes::Name},
    {"--exam", OptionForm::Takes::Nothing},        {"--help", OptionForm::Takes::Nothing},
};

struct SeedRange {
    uint64_t first = 0;
    uint64_t last = 0;
};

struct Options {
    bool failures = false;
    std::optional<uint64_t> seed;
    std::string logFile;  // empty: no log
    bool headless = false;
    std::optional<int16_t> days;     // headless only
    std::optional<SeedRange> seeds;  // headless only
    std::string resumeFile;          // empty: a new run
    std::string scenarioFile;        // empty: no scenario
    std::string saveSnapshotFile;    // headless with days only
    bool replace = false;            // --save-snapshot may replace its file
    std::string runFile;             // headless: where the run file goes (empty: nowhere)
    std::string journalFile;         // empty: no journal
    std::string replayFile;          // empty: no replay
    std::optional<int> speed;        // replay only
    bool noAutosave = false;
    std::string consoleSocket;       // empty: no console session
    std::string consoleGroup;        // with consoleSocket: the group whose members may attach
    bool exam = false;               // the instructor's commands are the console's only
    std::string trainee;    // empty: the login name
    std::string className;  // empty: no class
    std::string records;    // empty: the default records file
};

struct ParsedOptions {
    enum class Outcome { Run, Help, Refused } outcome = Outcome::Run;
    Options options;
    std::string refusal;  // for Refused: the one line naming the option
};

// `arguments` are the program's arguments after its name. Each option may be given once;
// values follow as the next argument or after "=" (--seed=7, --log=run.csv).
ParsedOptions ParseOptions(const std::vector<std::string>& arguments);

// The options as arguments that ParseOptions reads back to the same options.
std::vector<std::string> OptionArguments(const Options& options);

// What --help prints.
std::string HelpText();

}  // namespace simulator
