#include "simulator/RunJournal.h"

#include <algorithm>
#include <array>

#include <cstdio>

#include "common/ProgramFiles.h"
#include "common/Sha256.h"
#include "plant/RunRecord.h"
#include "platform/Files.h"
#include "platform/LogFile.h"
#include "screen/MessageLine.h"
#include "platform/OutsideFile.h"
#include "simulator/RunLog.h"
#include "simulator/StartUp.h"

namespace simulator {

std::function<JournalPoint()> PointOf(screen::Simulator& sim) {
    return [&sim] { return JournalPoint{sim.plant.day, sim.plant.hour, screen::SectionNumber(sim.cycle.cyclePhase)}; };
}

namespace {

// The options that name a journal's start file.
Options StartOptions(const JournalStart& start) {
    Options o;
    if (start.from == JournalStart::From::Snapshot) o.resumeFile = start.name;
    if (start.from == JournalStart::From::Scenario) o.scenarioFile = start.name;
    return o;
}

}  // namespace

// Reads the journal of a replay and the file its run began from, which must be the one
// recorded, byte for byte: 0, or the status with its line.
int ReadReplay(const std::string& file, Journal& journal, Exercise& exercise, std::string& line) {
    bool fileError = false;
    line = ReadJournal(file, journal, fileError);
    if (!line.empty()) return fileError ? 1 : 2;
    const JournalStart& start = journal.header.start;
    if (start.from == JournalStart::From::New) return 0;
    const Options o = StartOptions(start);
    const std::string what = std::string("the run began from the ") +
                             (start.from == JournalStart::From::Snapshot ? "snapshot '" : "scenario '") +
                             platform::PrintableText(start.name, platform::kOutsideLine) + "'";
    std::string digest;
    std::string refusal = ReadExercise(o, exercise);
    if (refusal.empty()) refusal = StartFileDigest(o, exercise, digest);
    if (refusal.empty() && digest != start.digest) refusal = "its bytes have changed since (another SHA-256)";
    if (refusal.empty()) return 0;
    // The start file's own line begins with its name; the journal's line names it already.
    const std::string prefix = platform::PrintableText(start.name, platform::kOutsideLine) + ": ";
    if (refusal.starts_with(prefix)) refusal = refusal.substr(prefix.size());
    line = "TALVERN.001: " + platform::Refusal(file, what + ": " + refusal);
    exercise = {};
    return 2;
}

Options ReplayOptions(const Options& options, const JournalHeader& header) {
    Options o = options;
    o.failures = header.failures;
    o.seed = header.seed;
    o.exam = header.exam;
    const Options start = StartOptions(header.start);
    o.resumeFile = start.resumeFile;
    o.scenarioFile = start.scenarioFile;
    o.replayFile.clear();
    o.speed.reset();
    o.headless = false;
    return o;
}

// The message line.
constexpr int kMessageRow = 23;

void ShowNotice(screen::Simulator& sim, const std::string& text, int16_t pause) {
    platform::TextScreen& s = sim.Grid();
    const int row = s.row, column = s.column;
    const uint8_t attr = s.attr;
    const std::string pending = sim.display.messageText;
    const int16_t pendingPause = sim.display.messagePause;
    // A notice that stands for a while gives the message row back afterwards: the plant may
    // be handed over with a question open there (a set point half typed), which must show.
    std::array<platform::Cell, platform::kColumns> before{};
    for (int col = 1; col <= platform::kColumns; ++col) before[static_cast<size_t>(col - 1)] = s.At(kMessageRow, col);
    sim.display.messageText = text.substr(0, screen::kMessageWidth);
    sim.display.messagePause = pause;
    screen::ShowStationNotice(sim);
    if (pause > 0) {
        for (int col = 1; col <= platform::kColumns; ++col) {
            const platform::Cell& cell = before[static_cast<size_t>(col - 1)];
            s.Put(kMessageRow, col, cell.ch, cell.attr);
        }
        sim.io.Present();
    }
    sim.display.messageText = pending;
    sim.display.messagePause = pendingPause;
    s.Locate(row, column);
    s.attr = attr;
}

std::string StartFileDigest(const Options& options, const Exercise& exercise, std::string& digest) {
    digest.clear();
    std::vector<std::string> files;
    if (!options.resumeFile.empty()) files.push_back(options.resumeFile);
    if (!options.scenarioFile.empty()) files.push_back(options.scenarioFile);
    if (exercise.scenario && exercise.scenario->start) files.push_back(exercise.scenario->startFile);
    if (files.empty()) return {};
    std::string bytes;
    for (const std::string& file : files) {
        std::vector<uint8_t> read;
        if (std::string refusal = platform::ReadOutsideFile(file, kSnapshotMaxBytes, "a snapshot may be (1 MiB)", read);
            !refusal.empty()) {
            return refusal;
        }
        bytes.append(read.begin(), read.end());
    }
    digest = common::Sha256Hex(bytes);
    return {};
}

int RunJournal::Prepare(const Options& options, const Exercise& exercise, Exercise& replayed, std::string& line) {
    JournalStart start;
    if (!options.replayFile.empty()) {
        Journal journal;
        if (const int status = ReadReplay(options.replayFile, journal, replayed, line); status != 0) return status;
        start = journal.header.start;
        replay_ = std::move(journal);
        speed_ = options.speed.value_or(1);
    } else if (!options.journalFile.empty() && (!options.resumeFile.empty() || !options.scenarioFile.empty())) {
        // The journal names the start file by its name and its bytes.
        start.from = options.resumeFile.empty() ? JournalStart::From::Scenario : JournalStart::From::Snapshot;
        start.name = options.resumeFile.empty() ? options.scenarioFile : options.resumeFile;
        const bool writable = start.name.size() <= kLongestStartName &&
                              std::all_of(start.name.begin(), start.name.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
        if (!writable) {
            line = "TALVERN.001: --record: the start file's name '" + platform::PrintableText(start.name, platform::kOutsideLine) +
                   "' cannot be kept in a journal (printable ASCII, at most " + std::to_string(kLongestStartName) +
                   " characters)";
            return 2;
        }
        if (std::string refusal = StartFileDigest(options, exercise, start.digest); !refusal.empty()) {
            line = "TALVERN.001: " + refusal;
            return 2;
        }
    }
    if (!options.journalFile.empty()) {
        std::string name;
        bool followsEarlier = false;
        const std::string failure = OpenJournalFile(options.journalFile, common::ProgramFiles(), sink_, name, followsEarlier);
        if (failure.empty()) platform::MadeForTheStart(name);
        // As with the log: a later run of the session goes on without a journal and says
        // why; a first run that cannot have the journal asked for does not start.
        if (!failure.empty() && followsEarlier) {
            notice_ = "No Journal: " + failure.substr(failure.find(": ") + 2);
        } else if (!failure.empty()) {
            line = failure;
            return 1;
        }
        // A replay recorded on keeps the replayed run's start and options.
        const Options run = RunOptions(options);
        header_.failures = run.failures;
        header_.seed = run.seed;
        header_.start = start;
        header_.trainee = options.trainee;
        header_.className = options.className;
        header_.exam = run.exam;
        if (failure.empty()) recordName_ = name;
    }
    return 0;
}

// Must be called before Platform, which moves the journal out and empties replay_; after that the
// options would come back unchanged, without the journal's seed and failures.
Options RunJournal::RunOptions(const Options& options) const {
    return replay_ ? ReplayOptions(options, replay_->header) : options;
}

platform::Platform& RunJournal::Platform(platform::Platform& io) {
    platform::Platform* below = &io;
    if (replay_) {
        replaying_ = std::make_unique<ReplayingPlatform>(&io, std::move(*replay_), speed_);
        replay_.reset();
        below = replaying_.get();
    }
    if (sink_) {
        // Over a replay, the recording takes what the replay answers, then the operator's.
        header_.colour = below->ColourDisplay();
        recording_ = std::make_unique<RecordingPlatform>(*below, std::move(sink_), header_);
        if (!recording_->Active()) notice_ = "No Journal: it could not be written";
        return *recording_;
    }
    return *below;
}

void RunJournal::Attach(screen::Simulator& sim) {
    if (recording_) {
        recording_->where = PointOf(sim);
        recording_->onStopped = [&sim](const std::string& reason) { ShowNotice(sim, "Journal Stopped: " + reason); };
    }
    if (replaying_) {
        replaying_->where = PointOf(sim);
        // The notice's pause belongs to the take-over, not to the run: a journal recorded on
        // over the replay leaves it out, so that it replays without a take-over.
        RecordingPlatform* recording = recording_.get();
        // A key that ends the notice is held for the desk; recorded on, it is used up instead,
        // as the notice's wait is left out of the new journal, so that it replays the same.
        replaying_->onTakeOver = [&sim, recording](const std::string&) {
            if (recording) recording->paused = true;
            ShowNotice(sim, kTakeOverMessage, kTakeOverSeconds);
            if (recording) {
                sim.desk.heldKey.reset();
                recording->paused = false;
            }
        };
    }
}

common::RunRecord EndOfReplayRecord(const screen::Simulator& sim) {
    return plant::MakeRunRecord(sim.plant, sim.display.elapsedSeconds);
}

}  // namespace simulator
