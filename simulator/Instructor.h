#pragma once
// The instructor's station of the control room: a snapshot of the run as it stands, a run
// put back to a snapshot, the backtrack points kept at each midnight, and the trainer's
// scheduled events at the start of each hour.
//
// The point a snapshot represents: the plant, generator and settings as they stand, to be
// continued the way the control room continues after a screen rebuild: the display pass
// from its start with everything drawn anew, whose message stage only arms the keys, then
// the next hour. A snapshot taken by the SNAPSHOT command mid-hour goes on in the running
// program in exactly that way too, so the same snapshot and the same keys give the same run.
// The backtrack point of a midnight is taken at the start of the first hour whose clock
// reads hour 0 of a new day, before that hour's events and plant computation.

#include <deque>
#include <functional>
#include <string>

#include "plant/Scenario.h"
#include "screen/Instructor.h"
#include "screen/Simulator.h"
#include "exercise/Snapshot.h"

namespace simulator {

// How many midnights back BACKTRACK can go.
inline constexpr int kBacktrackPoints = 30;

// The run as it stands in the control room, with the scenario it came from. The elapsed
// real-time clock is brought up to date first.
Snapshot TakeSnapshot(screen::Simulator& sim, const ScenarioInfo& scenario);

// Puts the snapshot's run into the control room: plant, generator, training options, the
// events to come, the view, its cycling, the key arming and the demonstration; with
// `elapsedToo`, also the elapsed real-time clock. The high scores stay those the program
// read. Nothing is drawn.
void RestoreSnapshot(screen::Simulator& sim, const Snapshot& snapshot, bool elapsedToo);

// At the start of every hour's plant computation (the cycle, after the pace wait): the
// station's backtrack point, then the scheduled events due in the pass (those of the hour it
// ends on), named for the log; a message event's text waits for ShowEventMessages.
void StartOfHour(screen::Simulator& sim);
// What the applied events did that the control room keeps: their log entries, their messages.
void NoteAppliedEvents(screen::Simulator& sim, plant::AppliedEvents applied);
// The message events' texts, each on the message line for 5 seconds (a key ends it early):
// at the message stage of the hour shown that they name, and on an exercise's first screen.
void ShowEventMessages(screen::Simulator& sim);

class InstructorStation final : public screen::Instructor {
  public:
    explicit InstructorStation(ScenarioInfo scenario = {}) : scenario_(std::move(scenario)) {}

    std::string SaveSnapshot(screen::Simulator& sim, const std::string& file, bool& replaced) override;
    // Answers true while the run is played back from a journal: SNAPSHOT then writes no
    // file (the recorded run wrote it), and answers as a first save.
    std::function<bool()> replaying;
    // The points after the one gone back to are dropped; that one stays, so BACKTRACK 1
    // goes back to it again.
    bool Backtrack(screen::Simulator& sim, int n) override;
    void HourStarts(screen::Simulator& sim) override;

    // The backtrack points kept, the oldest first.
    const std::deque<Snapshot>& Points() const { return points_; }
    const ScenarioInfo& Scenario() const { return scenario_; }

    // Called with each midnight's point as it is taken (the autosave).
    std::function<void(screen::Simulator&, const Snapshot&)> onMidnight;

  private:
    ScenarioInfo scenario_;
    std::deque<Snapshot> points_;
    int16_t lastPointDay_ = 0;
};

}  // namespace simulator
