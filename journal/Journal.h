#pragma once
// The journal of a run (--record FILE, read back by --replay FILE): a text file, one event a
// line, written as the run goes so that a program that is killed leaves every line up to
// the last. It holds the run's start and everything from outside that can change the run:
// each key the cycle took (with the keyboard call it answered, which is the exact step
// boundary or wait, and the day, hour and section of the pass), every reading of the clock
// (the seed from the time of day, the elapsed clock, the idle view cycling, the pace), what
// a child program answered, and how the run ended. Example:
//
//   TALVERN.001 journal 1
//   program 1.0.0
//   failures 0
//   seed 7
//   start new
//   display colour
//   clock 36000
//   key 412 step day=1 hour=0 phase=9 code=0 scan=66 at=36001.5
//   child 0 at=36020.25
//   end evaluation at=36100
//
// "seed clock" means no --seed (the generator is seeded from the first clock reading).
// "start" names what the run began from: "new" (start-up), or, for the trainer's files,
// "snapshot DIGEST NAME" (--resume NAME) or "scenario DIGEST NAME" (--scenario NAME), where
// DIGEST is the SHA-256 of the file's bytes (for a scenario that starts from a snapshot, of
// the scenario's bytes followed by the snapshot's) in 64 lower-case hexadecimal digits and
// NAME, the rest of the line, the file as it was given. A replay starts from the same file
// and refuses one whose digest differs.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace simulator {

inline constexpr int kJournalFormat = 1;
// The program the journal was made by: a replay is exact only with the same plant code.
extern const char* const kProgramVersion;
// The largest journal read back.
inline constexpr size_t kMostJournalBytes = 512u * 1024u * 1024u;

struct JournalStart {
    enum class From { New, Snapshot, Scenario } from = From::New;
    std::string name;    // of the snapshot or scenario file
    std::string digest;  // its SHA-256 (Sha256Hex)
};

// The longest start file name a journal holds (printable ASCII).
inline constexpr size_t kLongestStartName = 200;

struct JournalHeader {
    int format = kJournalFormat;
    std::string program = kProgramVersion;
    bool failures = false;
    std::optional<uint64_t> seed;
    JournalStart start;
    bool colour = true;
    // Who was at the desk (--trainee, --class): a line each after the start, when named.
    std::string trainee;
    std::string className;
    // The trainee's instructor commands were the console's only (--exam): a line "exam"
    // after those, when on.
    bool exam = false;
};

// The longest trainee or class name a journal holds (printable ASCII).
inline constexpr size_t kLongestDeskName = 40;

// Where in the cycle a key was taken.
struct JournalPoint {
    int day = 0;
    int hour = 0;
    int phase = 0;
    bool operator==(const JournalPoint&) const = default;
};

struct JournalEvent {
    enum class Kind { Clock, Key, Child, End } kind = Kind::Clock;
    // Clock: the reading itself; the others: the time of day when the event happened (for
    // the replay's pace only).
    float time = 0;
    // Key: the keyboard call (ReadKey and WaitKey counted together from 1) that took it,
    // whether that call was a wait, where the cycle stood, and the key.
    uint64_t call = 0;
    bool wait = false;
    JournalPoint point;
    platform::Key key;
    // Child: its exit status (-1 when it could not start).
    int status = 0;
    // End: "evaluation", "restart" or "exit" with its status.
    std::string end;
    size_t line = 0;  // in the file
};

struct Journal {
    JournalHeader header;
    std::vector<JournalEvent> events;
};

// The lines, each with its line end.
std::string JournalHeaderText(const JournalHeader& header);
std::string JournalEventLine(const JournalEvent& event);

// Reads a journal's text. A last line without its line end is a cut write and is left out;
// every other line must be whole and right. Returns "" or the refusal "line N: what".
std::string ParseJournal(const std::string& text, Journal& journal);

// Reads the journal file `file`. Returns "" or the one line that names the file and, for a
// damaged journal, the line; `fileError` tells a file that could not be read (exit status
// 1) from a bad journal (status 2). A journal of another format or program is refused.
std::string ReadJournal(const std::string& file, Journal& journal, bool& fileError);

// Where the journal's lines go: answers "" when the text is written, else why not.
using JournalSink = std::function<std::string(const std::string& text)>;

// Creates the journal file as the run log is created: the first free name of FILE, FILE-2,
// ...; a link, device or folder at FILE is refused, and so is any of `untouchable` (the
// program's own files). Returns "" or why not; `followsEarlier` tells that FILE was there
// (an earlier run's journal).
std::string OpenJournalFile(const std::string& path, const std::vector<std::string>& untouchable, JournalSink& sink,
                            std::string& name, bool& followsEarlier);

}  // namespace simulator
