/*
 * Turns the command line into one set of options or a single refusal line, and turns the options
 * that outlast a run back into arguments. ParseOptions reads the arguments from left to right
 * against kOptionTable, filling fields as it goes, and checks which options may stand together
 * only after the last one, so their order does not matter to those checks. OptionArguments goes
 * the other way, in a form ParseOptions can read again, and HelpText describes the same options in
 * hand-written text. Paths are only stored as text here; whether a file can be used is left to the
 * callers. A new option therefore needs a table row, a branch in the parser, its rules, its help
 * and, if it must survive RESTART, a line in OptionArguments.
 */
#include "simulator/Options.h"

#include "common/NumberText.h"
#include "platform/PrintableText.h"
#include "trainees/SessionRecord.h"

namespace simulator {
namespace {

// Only Refusal uses this constant. HelpText and the messages in Launch.cpp spell the same name out
// in their own strings, so a change here alone would leave two names in the output.
constexpr const char* kProgram = "TALVERN.001";

// Gives the line without a newline, which SimulatorMain adds when it prints. A repeated --seed,
// for example, becomes "TALVERN.001: --seed is given twice (see --help)". Text typed by the user
// goes through PrintableText before it gets here, so that the refusal stays one readable line.
std::string Refusal(const std::string& what) { return std::string(kProgram) + ": " + what + " (see --help)"; }

}  // namespace

// The first fault found ends the parse, so a command line with several faults reports one at a
// time. On a refusal or on help the options may be only partly filled, and the pair rules further
// down may not have run; the caller has to look at the outcome before it uses them, as
// SimulatorMain does.
ParsedOptions ParseOptions(const std::vector<std::string>& arguments) {
    ParsedOptions parsed;
    Options& o = parsed.options;
    std::vector<std::string> seen;
    // Works on the `parsed` of the enclosing function and returns a copy of it, so that each check
    // can set the outcome and leave in one statement.
    auto refuse = [&](const std::string& what) {
        parsed.outcome = ParsedOptions::Outcome::Refused;
        parsed.refusal = Refusal(what);
        return parsed;
    };
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Help wins over whatever follows it, but not over a fault in an earlier argument. After
        // an option still waiting for its value it is not seen here at all: in "--log --help" the
        // second word is taken as the file name.
        if (argument == "--help" || argument == "-h") {
            parsed.outcome = ParsedOptions::Outcome::Help;
            return parsed;
        }
        // Only the first "=" splits, so "--log=a=b" names the file "a=b". Without one, find gives
        // npos and substr takes the whole argument. An argument that does not begin with "--" is
        // never split and is looked up as it stands.
        const size_t equals = argument.find('=');
        const std::string name = argument.starts_with("--") ? argument.substr(0, equals) : argument;
        // Absent and empty are kept apart: "--log=" holds an empty value and is refused for that
        // further down, while a bare "--log" holds none and takes the next argument.
        std::optional<std::string> value;
        if (equals != std::string::npos && argument.starts_with("--")) value = argument.substr(equals + 1);

        const OptionForm* form = nullptr;
        for (const OptionForm& f : kOptionTable) {
            if (name == f.name) form = &f;
        }
        // `form` stays null for a name that is not in the table, which makes all three of these
        // false; that is how a stray word or a misspelt option reaches the refusal below.
        const bool flag = form && form->takes == OptionForm::Takes::Nothing;
        const bool named = form && form->takes == OptionForm::Takes::File;
        const bool valued = form && form->takes != OptionForm::Takes::Nothing;
        if (!flag && !valued) return refuse("unknown option '" + platform::PrintableText(argument) + "'");
        // Compares the name without its value, so "--seed=1 --seed 2" is caught although the two
        // are written differently. Without this the later value would silently replace the earlier
        // one.
        for (const std::string& before : seen) {
            if (before == name) return refuse(name + " is given twice");
        }
        seen.push_back(name);
        // A flag that has a table row but no line in this block would be accepted and do nothing.
        if (flag) {
            if (value) return refuse(name + " takes no value");
            if (name == "--failures") o.failures = true;
            if (name == "--headless") o.headless = true;
            if (name == "--replace") o.replace = true;
            if (name == "--no-autosave") o.noAutosave = true;
            if (name == "--exam") o.exam = true;
            continue;
        }
        if (!value) {
            if (i + 1 >= arguments.size()) {
                return refuse(name + (named                                        ? " needs a file name"
                                      : form->takes == OptionForm::Takes::Name ? " needs a name"
                                                                                : " needs a number"));
            }
            // Moves the loop's own index on, so the value is not read again as an option. It is
            // taken whatever it begins with, a dash included.
            value = arguments[++i];
        }
        if (form->takes == OptionForm::Takes::Name) {
            // TraineeName in Launch.cpp puts the same check to the name it settles on. There a
            // faulty name, such as an unsuitable login name, becomes "unknown"; one typed as an
            // option is refused here instead.
            const std::string fault = trainees::NameFault(*value, false);
            if (!fault.empty()) {
                return refuse(name + " needs a name of printable characters, at most " +
                              std::to_string(trainees::kLongestName) + ": '" + platform::PrintableText(*value) +
                              "' " + fault);
            }
            (name == "--trainee" ? o.trainee : name == "--class" ? o.className : o.consoleGroup) = *value;
        } else if (name == "--seed") {
            // `seed` is an optional, so the test below asks whether a number was read and not
            // whether it is zero: seed 0 counts as given, here and in the rules after the loop.
            o.seed = common::DecimalWhole(*value);
            if (!o.seed) {
                return refuse("--seed needs a whole number from 0 to 18446744073709551615, not '" +
                              platform::PrintableText(*value) + "'");
            }
        } else if (name == "--speed") {
            const std::optional<uint64_t> speed = common::DecimalWhole(*value);
            if (!speed || *speed < 1 || *speed > kFastestReplay) {
                return refuse("--speed needs a whole number from 1 to " + std::to_string(kFastestReplay) + ", not '" +
                              platform::PrintableText(*value) + "'");
            }
            o.speed = static_cast<int>(*speed);
        } else if (named) {
            // An empty path has to be refused because the rest of the program reads an empty
            // string as "option not given". In the chain below, a file option without its own
            // comparison would end up in saveSnapshotFile.
            if (value->empty()) return refuse(name + " needs a file name");
            (name == "--log"        ? o.logFile
             : name == "--resume"   ? o.resumeFile
             : name == "--scenario" ? o.scenarioFile
             : name == "--record"   ? o.journalFile
             : name == "--replay"   ? o.replayFile
             : name == "--run-file" ? o.runFile
             : name == "--console"  ? o.consoleSocket
             : name == "--records"  ? o.records
                                    : o.saveSnapshotFile) = *value;
        } else if (name == "--days") {
            // The range is checked on the 64-bit number before it is narrowed. 32767 is the
            // largest int16_t, so 32768 is refused here and cannot turn into a negative day count
            // in the cast.
            const std::optional<uint64_t> days = common::DecimalWhole(*value);
            if (!days || *days < 1 || *days > 32767)
                return refuse("--days needs a whole number from 1 to 32767, not '" + platform::PrintableText(*value) +
                              "'");
            o.days = static_cast<int16_t>(*days);
        } else {
            // This last branch takes whatever the ones above did not, which is --seeds; a new
            // number option needs its own branch before it. A value without a dash leaves both
            // ends empty and is refused, so a single seed is written "5-5".
            const size_t dash = value->find('-');
            const std::optional<uint64_t> first =
                dash == std::string::npos ? std::nullopt : common::DecimalWhole(value->substr(0, dash));
            const std::optional<uint64_t> last =
                dash == std::string::npos ? std::nullopt : common::DecimalWhole(value->substr(dash + 1));
            // The order of the tests matters: both ends must be there before they are read, and A
            // <= B must hold before the unsigned subtraction, which would otherwise wrap. The
            // range holds B - A + 1 seeds (3-7 has a difference of 4 and five seeds), so ">=" on
            // the difference allows exactly kMostSeeds without adding 1, which would overflow to 0
            // for the full 64-bit range.
            if (!first || !last || *first > *last || *last - *first >= kMostSeeds) {
                return refuse("--seeds needs a range A-B of seeds with A <= B and at most " +
                              std::to_string(kMostSeeds) + " seeds, not '" + platform::PrintableText(*value) + "'");
            }
            o.seeds = SeedRange{*first, *last};
        }
    }
    if (!o.replayFile.empty()) {
        // The journal holds the run's options; the replay takes none that would change it.
        if (o.failures || o.seed)
            return refuse("--replay takes the run's options from its journal, not --failures or --seed");
        if (!o.resumeFile.empty() || !o.scenarioFile.empty())
            return refuse("--replay starts from the file its journal names, not from --resume or --scenario");
        if (o.days || o.seeds) return refuse("--replay replays one whole run, without --days or --seeds");
        if (o.exam) return refuse("--replay takes exam mode from its journal, not from --exam");
        if (o.speed && o.headless) return refuse("--speed is for a replay in the control room");
    } else if (o.speed) {
        return refuse("--speed is for a run with --replay");
    }
    if (o.headless && !o.journalFile.empty()) return refuse("--record is for a run in the control room");
    // From here on the options are split by where the run takes place. The branches after this
    // block are reached only with --headless, so they need not test for it again, and neither does
    // the --save-snapshot block further down.
    if (!o.headless) {
        if (o.days) return refuse("--days is for a run with --headless");
        if (o.seeds) return refuse("--seeds is for a run with --headless");
        if (!o.saveSnapshotFile.empty()) return refuse("--save-snapshot is for a run with --headless --days N");
        if (!o.runFile.empty()) return refuse("--run-file is for a run with --headless");
    } else if (!o.consoleSocket.empty()) {
        return refuse("--console is for a run in the control room");
    } else if (o.exam) {
        return refuse("--exam is for a trainee in the control room, not a run with --headless");
    } else if (o.seeds && (o.seed || !o.logFile.empty())) {
        // The range supplies the seeds itself, and RunSeedRange has no parameter for a log.
        return refuse("--seeds runs in memory and takes neither --seed nor --log");
    }
    // A snapshot and a scenario bring their own generator and training options.
    const bool resume = !o.resumeFile.empty(), scenario = !o.scenarioFile.empty();
    if (resume && scenario) return refuse("--resume and --scenario each start the run; give one of them");
    if (resume || scenario) {
        const std::string which = resume ? "--resume" : "--scenario";
        if (o.seed) return refuse(which + " takes the seed from its file, not from --seed");
        if (o.failures) return refuse(which + " takes the training failures from its file, not from --failures");
        if (o.seeds) return refuse("--seeds runs cold starts and takes no " + which);
        // With --save-snapshot the days say where to stop and save, not how long the run is, so
        // they do not contradict the length held in the file.
        if (o.days && o.saveSnapshotFile.empty()) {
            return refuse("--days with " + which + " is only for --save-snapshot (the run length is the file's)");
        }
    }
    if (!o.consoleGroup.empty() && o.consoleSocket.empty()) return refuse("--console-group is for a run with --console");
    if (o.replace && o.saveSnapshotFile.empty()) return refuse("--replace is for a run with --save-snapshot");
    // --save-snapshot can never go with --replay: the replay rules above refuse --days, and this
    // block demands it. With --days 30 the plant is saved at the start of day 31.
    if (!o.saveSnapshotFile.empty()) {
        if (!o.days)
            return refuse("--save-snapshot needs --days N: the snapshot is the plant at the start of day N + 1");
        if (o.seeds) return refuse("--save-snapshot saves one run and takes no --seeds");
        if (!o.runFile.empty()) return refuse("--save-snapshot writes no run file and takes no --run-file");
    }
    if (o.seeds && !o.runFile.empty()) return refuse("--seeds runs in memory and takes no --run-file");
    return parsed;
}

// Used for the session's description and for handing over a run that still waits to be judged. The
// program name is not included, and options left at their defaults give an empty list. What is
// written here is parsed again by the next run, so it must keep to the spelling and the pair rules
// of ParseOptions.
std::vector<std::string> OptionArguments(const Options& options) {
    std::vector<std::string> arguments;
    if (options.failures) arguments.push_back("--failures");
    // Tests for presence, so a seed of 0 is carried on too. Two separate arguments will do here
    // because the value is all digits and cannot be mistaken for an option.
    if (options.seed) {
        arguments.push_back("--seed");
        arguments.push_back(std::to_string(*options.seed));
    }
    if (!options.logFile.empty()) {
        // One argument with "=", so that a file name beginning with "-" stays a value.
        arguments.push_back("--log=" + options.logFile);
    }
    // The exercise starts again from its file on RESTART and on a new run from the
    // evaluation.
    if (!options.resumeFile.empty()) arguments.push_back("--resume=" + options.resumeFile);
    if (!options.scenarioFile.empty()) arguments.push_back("--scenario=" + options.scenarioFile);
    if (!options.journalFile.empty()) arguments.push_back("--record=" + options.journalFile);
    if (options.noAutosave) arguments.push_back("--no-autosave");
    if (!options.consoleSocket.empty()) arguments.push_back("--console=" + options.consoleSocket);
    if (!options.consoleGroup.empty()) arguments.push_back("--console-group=" + options.consoleGroup);
    if (options.exam) arguments.push_back("--exam");
    // Who is at the desk and where the records go stay for every later run of the session.
    if (!options.trainee.empty()) arguments.push_back("--trainee=" + options.trainee);
    if (!options.className.empty()) arguments.push_back("--class=" + options.className);
    if (!options.records.empty()) arguments.push_back("--records=" + options.records);
    // A replay is of one run; the next run (RESTART, the evaluation's R) is the operator's.
    // A headless run never starts another program, so its own options are not carried.
    return arguments;
}

// SimulatorMain sends this text out in a single write. Its figures are typed in, while several
// refusals build theirs from constants: a change to kDefaultRunDays, kFastestReplay or
// trainees::kLongestName has to be made here by hand as well.
std::string HelpText() {
    return "Usage: TALVERN.001 [--failures] [--seed N] [--log FILE] [--record FILE]\n"
           "           [--no-autosave] [--console PATH [--console-group NAME]] [--exam]\n"
           "       any run: [--trainee NAME] [--class NAME] [--records DB]\n"
           "       TALVERN.001 --resume SNAPSHOT|--scenario FILE [--log FILE]\n"
           "           [--record FILE]\n"
           "       TALVERN.001 --replay FILE [--speed N] [--log FILE] [--record FILE]\n"
           "       TALVERN.001 --headless [--days N] [--failures] [--seed N] [--log FILE]\n"
           "           [--resume SNAPSHOT|--scenario FILE|--replay FILE] [--run-file FILE]\n"
           "       TALVERN.001 --headless --days N --save-snapshot FILE [--replace]\n"
           "           [--scenario FILE]\n"
           "       TALVERN.001 --headless --seeds A-B [--days N] [--failures]\n"
           "       TALVERN.001 --help\n"
           "The control-room simulator. Options, for training:\n"
           "  --failures   the random accident may also be a total loss of pump power, the\n"
           "               failure of one coolant pump or a loss-of-coolant accident\n"
           "               (EMERGENCY POWER runs the pumps for 72 hours after a power loss;\n"
           "               the next outage clears the failure)\n"
           "  --seed N     take the run's random numbers from N (0 to 18446744073709551615)\n"
           "               instead of the clock: the same demand, accident day and\n"
           "               equipment for every run with that N (the keys, the moment\n"
           "               each is taken and the clock still shape the run: --record and\n"
           "               --replay repeat one exactly)\n"
           "  --log FILE   write one CSV line per simulated pass to FILE (created new;\n"
           "               a later run writes FILE-2, FILE-3, ... beside it; never one of\n"
           "               the game's own files)\n"
           "  --headless   run the plant without a screen under the automatic controller, as\n"
           "               DEMO starts it, to the end of the run, and print one summary\n"
           "               line (an exercise also prints each event and outage as it\n"
           "               comes); no file is left that the control room or the\n"
           "               evaluation would pick up\n"
           "  --run-file FILE  with --headless: write the run file to FILE (created new;\n"
           "               TALVERNS.COR hands it to TALVERN.002 to be judged)\n"
           "  --days N     with --headless: the run's length in days (1 to 32767, else 1000)\n"
           "  --seeds A-B  with --headless: one run per seed from A to B on every core, in\n"
           "               memory; prints one CSV line per seed\n"
           "  --resume SNAPSHOT  go on with the run a SNAPSHOT command (or --save-snapshot)\n"
           "               saved: the same plant, generator, settings and events to come\n"
           "  --scenario FILE  start the trainer's exercise FILE (TOML: title, seed, start,\n"
           "               failures, days, demo, delay, exam and [[event]] tables)\n"
           "  --save-snapshot FILE  with --headless --days N: save the plant as it stands at\n"
           "               the start of day N + 1 to FILE instead of running to the end\n"
           "  --replace    with --save-snapshot: replace FILE if it is there (else refused)\n"
           "  --record FILE  write a journal of the run to FILE (created new; a later run\n"
           "               writes FILE-2, ...): its start (a snapshot's or scenario's file\n"
           "               with its SHA-256) and every key and clock reading; with\n"
           "               --replay: the replayed run and what you do after taking over\n"
           "  --replay FILE  play a journal back in the control room at its recorded pace;\n"
           "               any key of your own takes the plant over at that point. With\n"
           "               --headless: replay it without a screen to the end of the run\n"
           "  --speed N    with --replay: N times the recorded pace (1 to 100)\n"
           "  --no-autosave  in the control room: do not keep the session in AUTOSAVE.snap\n"
           "               (else replaced at every midnight of the run and written when the\n"
           "               terminal hangs up or the program is terminated; --resume\n"
           "               AUTOSAVE.snap goes on with it)\n"
           "  --console PATH  in the control room: offer the session to the instructor's\n"
           "               console (TALVERN.003 PATH) on a local socket at PATH, mode 600,\n"
           "               in a folder no one else may write to\n"
           "  --console-group NAME  with --console: the socket is mode 660 in group NAME\n"
           "               (one of yours), and its members may attach too\n"
           "  --exam       in the control room: the trainee's SNAPSHOT, BACKTRACK and\n"
           "               FREEZE answer \"Instructor Command Not Available\"; the\n"
           "               instructor's console keeps them\n"
           "  --trainee NAME  who is at the desk (else the login name)\n"
           "  --class NAME  their class (printable, at most 40 characters each)\n"
           "  --records DB  where judged runs go (else TALVERN.DB;\n"
           "               postgresql://...: a training centre's server)\n"
           "  --help       print this text and end\n"
           "The options stay in force for RESTART and for a new run from the evaluation;\n"
           "with --resume or --scenario both start the exercise again from its file.\n";
}

}  // namespace simulator
