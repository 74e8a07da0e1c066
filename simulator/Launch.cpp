#include "simulator/Launch.h"

#include <cstdio>

#include "common/RunFile.h"
#include "platform/ConsoleSocket.h"
#include "platform/Files.h"
#include "platform/Identity.h"
#include "platform/WriteAll.h"
#include "simulator/ConsoleSession.h"
#include "simulator/Exercise.h"
#include "simulator/Headless.h"
#include "simulator/RunJournal.h"
#include "simulator/RunLog.h"
#include "simulator/StartUp.h"
#include "trainees/SessionRecord.h"

namespace simulator {
namespace {

// Who sits at the desk, as the trainee records name them.
std::string TraineeName(const Options& options) {
    const std::string trainee = options.trainee.empty() ? platform::LoginName() : options.trainee;
    return trainees::NameFault(trainee, false).empty() ? trainee : "unknown";
}

}  // namespace

int SimulatorMain(const std::vector<std::string>& arguments, std::unique_ptr<platform::Platform> (*createPlatform)()) {
    const ParsedOptions parsed = ParseOptions(arguments);
    switch (parsed.outcome) {
        case ParsedOptions::Outcome::Help: {
            // One write, so that a reader who stops after the first line (--help | head -1)
            // cannot leave a later write of the text to a closed pipe.
            const std::string text = HelpText();
            std::fflush(stdout);
            return platform::WriteAll(1, text.data(), text.size()).error == 0 ? 0 : 1;
        }
        case ParsedOptions::Outcome::Refused: std::fprintf(stderr, "%s\n", parsed.refusal.c_str()); return 2;
        case ParsedOptions::Outcome::Run: break;
    }
    // The trainer's files are read before anything else is done: a bad one is one line.
    Exercise exercise;
    if (std::string refusal = ReadExercise(parsed.options, exercise); !refusal.empty()) {
        std::fprintf(stderr, "TALVERN.001: %s\n", refusal.c_str());
        return 2;
    }
    if (parsed.options.headless && !parsed.options.replayFile.empty()) return HeadlessReplayMain(parsed.options);
    if (parsed.options.headless) return HeadlessMain(parsed.options, exercise);
    // A run the evaluation could not finish is judged before a new one starts (and before the
    // log of the new one is made).
    if (common::RunFileWaiting()) {
        HandOverWaitingRun(*createPlatform(), OptionArguments(parsed.options));
        return 1;
    }
    // A kept session records and logs on where it did, into new files.
    // A journal or log it did not ask for never keeps it from going on: each is left out, and
    // the first screen says why.
    Options started = parsed.options;
    std::string sessionNotice;
    if (std::string refusal = GoOnWithSession(started, exercise, sessionNotice); !refusal.empty()) {
        platform::RemoveWhatTheStartMade();
        std::fprintf(stderr, "%s\n", refusal.c_str());
        return 1;
    }
    const bool keptLog = started.logFile != parsed.options.logFile;
    // The journal next: a replay's bad journal or start file writes nothing, not even a log.
    RunJournal journal;
    std::string journalLine;
    Exercise replayed;
    int journalStatus = journal.Prepare(started, exercise, replayed, journalLine);
    if (journalStatus != 0 && started.journalFile != parsed.options.journalFile) {
        sessionNotice = "No Journal: " + journalLine.substr(journalLine.find(": ") + 2);
        started.journalFile.clear();
        journal = RunJournal{};
        journalStatus = journal.Prepare(started, exercise, replayed, journalLine);
    }
    if (journalStatus != 0) {
        std::fprintf(stderr, "%s\n", journalLine.c_str());
        return journalStatus;
    }
    if (!started.replayFile.empty()) exercise = std::move(replayed);
    const Options options = journal.RunOptions(started);
    // The instructor's console session, when asked for: a socket it may not have is one line.
    ConsoleSession console;
    if (!options.consoleSocket.empty()) {
        std::string refusal = platform::UseConsoleGroup(options.consoleGroup);
        if (refusal.empty()) refusal = console.Offer(options.consoleSocket);
        if (!refusal.empty()) {
            platform::RemoveWhatTheStartMade();
            std::fprintf(stderr, "TALVERN.001: %s\n", refusal.c_str());
            return 2;
        }
    }
    RunLog log;
    std::string logNotice;
    if (!options.logFile.empty()) {
        const std::string failure = log.Open(options.logFile);
        if (failure.empty()) platform::MadeForTheStart(log.Name());
        // A later run of the session (its first log is there) goes on without a log and
        // says why on the message line; a first run with a log it cannot have does not start.
        if (!failure.empty() && (log.FollowsEarlierLog() || keptLog)) {
            logNotice = "No Run Log: " + failure.substr(failure.find(": ") + 2);
        } else if (!failure.empty()) {
            platform::RemoveWhatTheStartMade();
            std::fprintf(stderr, "%s\n", failure.c_str());
            return 1;
        }
    }

    // A terminal the program cannot use ends it here, with the log and journal removed.
    std::unique_ptr<platform::Platform> io = createPlatform();
    platform::StartTaken();
    std::string failure;
    {
        screen::Simulator sim(journal.Platform(*io));
        ApplyOptions(sim, options);
        if (log.Active()) sim.runLogName = log.Name();
        journal.Attach(sim);
        if (!options.consoleSocket.empty()) {
            AttachConsoleSession(console, sim, TraineeName(options), exercise.info.title, options.speed.value_or(1));
            console.watchOnly = journal.Replaying();
            io->SetWaitWatcher(&console);
        }
        // A replay writes no files but those asked for: it keeps no session.
        const SessionInfo session = DescribeSession(journal.RecordName(), log.Active() ? log.Name() : std::string(),
                                                    OptionArguments(options));
        const bool autosave = !options.noAutosave && !journal.Replaying();
        const std::string& notice = !logNotice.empty() ? logNotice : !sessionNotice.empty() ? sessionNotice : journal.Notice();
        failure = RunSimulator(sim, log.Active() ? &log : nullptr, notice, exercise, autosave ? &session : nullptr);
        io->SetWaitWatcher(nullptr);
    }
    // Only a run file that could not be written comes back here: the terminal is handed back
    // first, so that the line stays readable.
    io.reset();
    std::fprintf(stderr, "%s\n", failure.c_str());
    return 1;
}

}  // namespace simulator
