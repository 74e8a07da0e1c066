#pragma once
// --record and --replay for the simulator's start: the journal read (a replay) or created
// (a recording) before the terminal is touched, the platform the run then sees (the
// recording or replaying one over the real one), the replay's options from its journal, the
// notices on the message line, and what the replay without a screen reads its journal with.

#include <memory>
#include <functional>
#include <optional>
#include <string>

#include "common/RunFile.h"
#include "screen/Simulator.h"
#include "simulator/Exercise.h"
#include "journal/Journal.h"
#include "journal/JournalPlatform.h"
#include "simulator/Options.h"

namespace simulator {

// What the message line says when the plant is handed to the operator during a replay.
inline constexpr const char* kTakeOverMessage = "Replay Ended: You Have The Plant";

class RunJournal {
  public:
    // Reads the journal of --replay (with the file its run began from, into `replayed`) or
    // creates the one of --record, whose header names the start file of `exercise` and its
    // digest. Returns 0, or the exit status (1 a file, 2 a bad journal or start file) with
    // the one line in `line`; nothing is written then. With both, the replayed run and what
    // follows the take-over are recorded, from the replay's start.
    int Prepare(const Options& options, const Exercise& exercise, Exercise& replayed, std::string& line);
    // The options the run goes by: a replay's failures and seed are its journal's.
    Options RunOptions(const Options& options) const;
    // The platform the run sees: `io` itself without a journal.
    platform::Platform& Platform(platform::Platform& io);
    // Hooks the context in: where the cycle stands for each key, and the notices.
    void Attach(screen::Simulator& sim);
    const std::string& Notice() const { return notice_; }
    // Whether this run is a replay, and the journal being written ("" without one).
    bool Replaying() const { return replay_.has_value(); }
    const std::string& RecordName() const { return recordName_; }

  private:
    std::optional<Journal> replay_;
    double speed_ = 1.0;
    JournalSink sink_;
    JournalHeader header_;
    std::string notice_;
    std::string recordName_;
    std::unique_ptr<RecordingPlatform> recording_;
    std::unique_ptr<ReplayingPlatform> replaying_;
};

// The SHA-256 a journal names the start file of --resume or --scenario by (for a scenario
// that starts from a snapshot, of both files' bytes, the scenario's first): "" with `digest`
// set (empty without a start file), or the line that says why a file cannot be read.
std::string StartFileDigest(const Options& options, const Exercise& exercise, std::string& digest);

// Shows `text` on the message line from inside any platform call, for `pause` seconds (a
// key ends the pause and is used up by it), leaving the screen's cursor, colour and the
// message the cycle is about to show as they were.
void ShowNotice(screen::Simulator& sim, const std::string& text, int16_t pause = 0);
// How long the take-over notice holds before the run goes on in the operator's hands.
inline constexpr int16_t kTakeOverSeconds = 3;

// Where the cycle stands, for the journal's check beside each key.
std::function<JournalPoint()> PointOf(screen::Simulator& sim);
// Reads the journal of a replay and the file its run began from, which must be the one
// recorded, byte for byte: 0, or the exit status (1 a file, 2 a bad journal or a
// start this program does not replay) with its line.
int ReadReplay(const std::string& file, Journal& journal, Exercise& exercise, std::string& line);
// The options a replay runs by: the journal's failures and seed, in the control room.
Options ReplayOptions(const Options& options, const JournalHeader& header);

// The run file's record of a replay without a screen that reached the run's end (its
// EndRun hands over before writing anything): what the recorded run wrote.
common::RunRecord EndOfReplayRecord(const screen::Simulator& sim);

}  // namespace simulator
