/*
 * Moves a run in and out of the autosave file. While a run goes on, AutosaveAtMidnight and
 * AutosaveOnEnd both write through WriteAutosave, which puts the session details held in
 * AutosaveState into the snapshot. On a resume, GoOnWithSession takes the journal and log names
 * back out of those details and, where the journal needs it, moves the start onto a copy of the
 * autosave. SavedSessionNotice only reads the file, to word the first screen's notice.
 */
#include "simulator/Autosave.h"

#include <cstdlib>
#include <string_view>
#include <vector>

#include "common/ProgramFiles.h"
#include "platform/Files.h"
#include "platform/LogFile.h"
#include "platform/PrintableText.h"
#include "screen/MessageLine.h"
#include "simulator/Instructor.h"
#include "platform/OutsideFile.h"

namespace simulator {
namespace {

constexpr const char* kProgram = "TALVERN.001";
constexpr size_t kTraineeMaxLength = 64;

// A login name as the environment gives it, kept only when it is a plain printable name.
std::string Trainee() {
    // LOGNAME wins; USER is tried when LOGNAME is unset, empty, too long or not plain. With
    // neither usable the trainee stays empty.
    for (const char* variable : {"LOGNAME", "USER"}) {
        const char* value = std::getenv(variable);
        if (value == nullptr) continue;
        const std::string_view name(value);
        if (name.empty() || name.size() > kTraineeMaxLength) continue;
        bool plain = true;
        // Stricter than Kept: a space fails here too. Bytes from 0x80 up fail whether char is
        // signed or not, being either negative or above the range.
        for (char c : name) plain = plain && c > 0x20 && c < 0x7F;
        if (plain) return std::string(name);
    }
    return {};
}

// Only what a snapshot may hold: a name or an option that is too long or not printable is
// left out rather than refused.
std::string Kept(const std::string& text) {
    if (text.size() > kSessionTextMaxLength) return {};
    for (char c : text) {
        if (c < 0x20 || c > 0x7E) return {};
    }
    return text;
}

// The name of the journal's copy of its start: the journal's name without its extension,
// then "-start.snap".
std::string StartCopyName(const std::string& journal) {
    const size_t slash = journal.rfind('/');
    const size_t base = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = journal.rfind('.');
    // A dot counts as an extension only after the first character of the file's own name.
    // "runs/h.jnl" gives "runs/h-start.snap", while "v1.2/h" (dot at 2, base 5) and ".h" keep
    // their whole name before the suffix.
    const std::string stem = dot == std::string::npos || dot <= base ? journal : journal.substr(0, dot);
    return stem + "-start.snap";
}

}  // namespace

std::string GoOnWithSession(Options& options, Exercise& exercise, std::string& notice) {
    if (options.headless || !options.replayFile.empty() || !exercise.resume) return {};
    bool keptJournal = false;
    if (const std::optional<SessionInfo>& kept = exercise.resume->session) {
        // Worked out before the next line fills in journalFile; afterwards a name from the
        // snapshot could not be told from one given as an option.
        keptJournal = options.journalFile.empty() && !kept->journal.empty();
        if (options.journalFile.empty()) options.journalFile = kept->journal;
        if (options.logFile.empty()) options.logFile = kept->log;
    }
    if (options.journalFile.empty() || !platform::IsOneOf(options.resumeFile, nullptr, {kAutosaveFile})) return {};
    // Why the copy cannot be made: the resume refused, or a kept journal left out.
    const auto cannot = [&](const std::string& why) {
        // A journal given as an option ends the start with an error line. For a kept one the empty
        // return lets the run go on, with resumeFile and exercise still as they were, since each
        // call comes before either is changed.
        if (!keptJournal) return std::string(kProgram) + ": " + why;
        notice = "No Journal: " + why;
        options.journalFile.clear();
        return std::string();
    };
    std::vector<uint8_t> bytes;
    if (std::string refusal =
            platform::ReadOutsideFile(options.resumeFile, kSnapshotMaxBytes, "a snapshot may be (1 MiB)", bytes);
        !refusal.empty()) {
        return cannot(refusal);
    }
    const std::string path = StartCopyName(options.journalFile);
    for (int n = 1; n <= 9999; ++n) {
        const std::string name = platform::NumberedLogName(path, n);
        const std::string refusal = platform::NewFileRefusal(name, common::ProgramFiles());
        // Only a taken name moves on to the next number; another refusal ends the search.
        if (refusal == platform::kFileExists) continue;
        const std::string shown = platform::PrintableText(name, platform::kOutsideLine);
        if (!refusal.empty()) return cannot("cannot keep the journal's start in '" + shown + "': " + refusal);
        if (const platform::FileError e = platform::CreateFileBytes(name, bytes); e != platform::FileError::None) {
            return cannot("cannot keep the journal's start in '" + shown + "': " + platform::FileErrorText(e));
        }
        platform::MadeForTheStart(name);
        // The run starts from the copy it was made from, so that the two cannot differ.
        options.resumeFile = name;
        exercise = {};
        if (std::string refusal = ReadExercise(options, exercise); !refusal.empty()) {
            return std::string(kProgram) + ": " + refusal;
        }
        return {};
    }
    return cannot("cannot keep the journal's start: no free name beside " +
                  platform::PrintableText(path, platform::kOutsideLine));
}

SessionInfo DescribeSession(const std::string& journal, const std::string& log,
                            const std::vector<std::string>& options) {
    SessionInfo session;
    session.trainee = Trainee();
    for (const std::string& option : options) {
        // The trainee named at the desk, as OptionArguments carries it.
        if (option.starts_with("--trainee=")) session.trainee = Kept(option.substr(10));
    }
    session.journal = Kept(journal);
    session.log = Kept(log);
    for (const std::string& option : options) {
        // Counts the options stored, so those Kept drops use up no place.
        if (session.options.size() == kSessionMostOptions) break;
        if (std::string kept = Kept(option); !kept.empty()) session.options.push_back(std::move(kept));
    }
    return session;
}

std::string WriteAutosave(const Snapshot& snapshot, const SessionInfo& session) {
    Snapshot saved = snapshot;
    saved.session = session;
    return WriteSnapshot(kAutosaveFile, saved);
}

void AutosaveAtMidnight(screen::Simulator& sim, AutosaveState& state, const Snapshot& point) {
    // A negative startDay means not yet set, so the first point fixes it and is not saved. With
    // startDay 3, points on day 3 are skipped and one on day 4 is written.
    if (state.startDay < 0) state.startDay = point.plant.day;
    if (point.plant.day == state.startDay) return;
    // The write comes first in the condition, so each later midnight tries again after a failure;
    // failureShown silences only the message.
    if (WriteAutosave(point, state.session).empty() || state.failureShown) return;
    state.failureShown = true;
    sim.display.messageText = kAutosaveFailed;
    sim.display.messagePause = 3;
    screen::ShowMessage(sim);
}

std::string AutosaveOnEnd(screen::Simulator& sim, const AutosaveState& state) {
    const std::string failure = WriteAutosave(TakeSnapshot(sim, state.scenario), state.session);
    if (!failure.empty()) return std::string(kProgram) + ": the session is not kept: " + failure;
    return std::string(kProgram) + ": session kept; go on with: " + kProgram + " --resume " + kAutosaveFile;
}

std::string SavedSessionNotice() {
    if (!platform::NameTaken(kAutosaveFile)) return {};
    const std::string ignored = "Saved Session Ignored: ";
    std::vector<uint8_t> bytes;
    const platform::OwnFileRead read = platform::ReadOwnRegularFile(kAutosaveFile, kSnapshotMaxBytes, bytes);
    // The first reason that holds is the one shown, and the bytes are decoded only once all of
    // these checks have passed.
    if (read.link) return ignored + "A Link";
    if (read.othersFile) return ignored + "Not Your File";
    if (read.error != platform::FileError::None) return ignored + "Not A File To Read";
    if (read.truncated) return ignored + "Too Large";
    Snapshot found;
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Decoded in full just to prove the file readable and to get its day and hour; the snapshot is
    // then dropped.
    if (!DecodeSnapshot(text, found).empty()) return ignored + "Damaged Or Not A Snapshot";
    return "Saved Session Found: Day " + std::to_string(found.plant.day) + " Hour " + std::to_string(found.plant.hour);
}

}  // namespace simulator
