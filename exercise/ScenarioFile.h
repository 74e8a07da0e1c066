#pragma once
// A trainer's scenario file (TOML): the title of the exercise, how the run starts (cold, or
// from a snapshot), its seed, training failures, length and demonstration mode, and the
// events scheduled for it:
//
//     format = 1                 # the file's format; a file without it is of format 1
//     title = "Loss of offsite power on day 3"
//     seed = 7
//     start = "cold"             # or a snapshot, relative to this file's folder
//     failures = false
//     days = 30
//     demo = false
//     delay = 1                  # the seconds each displayed hour waits, as DELAY sets it
//     exam = false               # true: SNAPSHOT, BACKTRACK and FREEZE are the console's only
//
//     [[event]]
//     day = 3
//     hour = 10
//     kind = "pump-power-loss"
//
//     [[event]]
//     id = "power-lost"          # optional: a name a criterion's cue may use
//     day = 3
//     hour = 10
//     kind = "message"
//     value = "Offsite power lost: start emergency power"
//
// and the criteria the exercise is graded against (pass_mark and [[criterion]] tables, see
// ScenarioCriteria.h). Only title is required; a format this program does not know is
// refused. With a snapshot start, days must lie after the snapshot's day and every event at
// or after its clock. A scenario file is outside input: only a regular file of at most
// kScenarioMaxBytes is read, every key is checked, and a bad file is refused with one line
// naming the file, the line and what is wrong.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "plant/Scenario.h"
#include "grading/RequiredCommand.h"
#include "exercise/Snapshot.h"
#include "grading/Criteria.h"

namespace simulator {

using grading::RequiredCommand;

inline constexpr size_t kScenarioMaxBytes = 256 * 1024;
// The formats of a scenario file this program reads: from the first to its own.
inline constexpr int64_t kFirstScenarioFormat = 1;
inline constexpr int64_t kScenarioFormat = 1;

struct Scenario {
    std::string title;
    std::optional<uint64_t> seed;
    std::optional<Snapshot> start;  // the snapshot the run starts from; none for a cold start
    std::string startFile;          // the snapshot's file as read (the scenario's folder put before a relative one)
    std::optional<bool> failures;
    std::optional<int16_t> days;  // the run's length, 1..2000 as RUN UNTIL takes it
    std::optional<bool> demo;
    std::optional<int16_t> delay;               // 0..5, as DELAY sets it
    bool exam = false;                          // exam mode for the trainee
    std::vector<plant::ScheduledEvent> events;  // in the order of their day and hour
    grading::Criteria criteria;                  // none: the exercise is not graded
    std::vector<RequiredCommand> requiredCommands;  // the tasks' commands, for the command table to check
};

// Sorts events by their day and hour; those of the same hour keep their order.
void InTimeOrder(std::vector<plant::ScheduledEvent>& events);

// Reads the scenario file (and the snapshot it starts from) into `out`; `out` changes only
// on success. Returns an empty string or one printable line, "<file>: line <n>: <what>"
// ("drill.toml: line 12: event 2: hour out of range 0..23").
std::string ReadScenario(const std::string& file, Scenario& out);

}  // namespace simulator
