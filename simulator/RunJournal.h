#pragma once
// --record and --replay for the simulator's start: the journal read (a replay) or created
// (a recording) before the terminal is touched, the platform the run then sees (the
// recording or replaying one over the real one), the replay's options from its journal, the
// notices on the message line, and the replay without a screen.

#include <memory>
#include <optional>
#include <string>

#include "screen/Simulator.h"
#include "simulator/Journal.h"
#include "simulator/JournalPlatform.h"
#include "simulator/Options.h"

namespace simulator {

// What the message line says when the plant is handed to the operator during a replay.
inline constexpr const char* kTakeOverMessage = "Replay Ended: You Have The Plant";

class RunJournal {
  public:
    // Reads the journal of --replay or creates the one of --record. Returns 0, or the exit
    // status (1 a file, 2 a bad journal) with the one line in `line`; nothing is written then.
    int Prepare(const Options& options, std::string& line);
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

// Shows `text` on the message line from inside any platform call, for `pause` seconds (a
// key ends the pause and is used up by it), leaving the screen's cursor, colour and the
// message the cycle is about to show as they were.
void ShowNotice(screen::Simulator& sim, const std::string& text, int16_t pause = 0);
// How long the take-over notice holds before the run goes on in the operator's hands.
inline constexpr int16_t kTakeOverSeconds = 3;

// `--headless --replay FILE [--log FILE]`: the journal's run in the control room's code
// without a screen or waits, to the run file and, with --log, the log; one summary line.
// Status 0 at the run's end, 1 when the journal ends before it (nothing more written) or a
// file fails, 2 for a bad journal or one the run leaves.
int HeadlessReplayMain(const Options& options);

}  // namespace simulator
