#pragma once
// A snapshot of a run: everything the simulator needs to go on with it later, the plant,
// the random generator, the training options, the control room's own state, the scenario
// it came from and the events still to come. Stored as a JSON document
// ("format": "talvern-snapshot", "version": kSnapshotVersion) whose names are those of the
// fields.
//
// A snapshot file is outside input: it is read only when it is a regular file of at most
// kSnapshotMaxBytes, and every field is checked for its type and range before anything of
// it is used. A bad file is refused with one line naming the file and the field.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Random.h"
#include "common/TimeOfDay.h"
#include "plant/PlantFields.h"
#include "plant/PlantState.h"
#include "plant/Scenario.h"
#include "plant/TrainingOptions.h"
#include "screen/CycleState.h"
#include "screen/DeskState.h"
#include "screen/DisplayState.h"

namespace simulator {

// The version this program writes, and the latest it reads: a file of an earlier version
// reads with the fields that came after it at their defaults (the plant's in
// plant/PlantFields.h, the control room's below, each with the version it came in).
inline constexpr int kSnapshotVersion = 1;
inline constexpr size_t kSnapshotMaxBytes = 1 << 20;
// The scenario's title is shown to the trainee; it fits a screen row.
inline constexpr size_t kScenarioTitleMaxLength = 60;
inline constexpr size_t kScenarioFileMaxLength = 4096;

// The control room's part: the view and its cycling, the key arming, the demonstration,
// the run's elapsed time, the menu page and the entry that F1 to F3 bring back (a text of
// at most 18 printable characters, Empty or Esc). The screen is rebuilt on resuming, so
// nothing else of it is kept.
//
// The elapsed clock counts the time since the run's start modulo one day.
inline constexpr plant::FieldRange kElapsedRange = plant::Between(0, common::kSecondsPerDay);

// Each field once, in the order a snapshot stores them: X(name, the state struct of the
// context that keeps it, that struct's member in screen::Simulator, its range, the
// version of the snapshot it came in). The snapshot holds it in the struct's own type
// and starts from the struct's own default; the same list reads and writes it, takes it
// from the control room and puts it back.
// clang-format off
#define TALVERN_CONTROL_ROOM_FIELDS(X)                                                     \
    X(viewSelect,     screen::DisplayState, display, plant::Between(1, 5), plant::kFirstVersion) \
    X(autoView,       screen::DisplayState, display, plant::kFlag,         plant::kFirstVersion) \
    X(keysArmed,      screen::CycleState,   cycle,   plant::kFlag,         plant::kFirstVersion) \
    X(demoMode,       op::DeskState,        desk,    plant::kFlag,         plant::kFirstVersion) \
    X(elapsedSeconds, screen::DisplayState, display, kElapsedRange,        plant::kFirstVersion) \
    X(menuPage,       op::DeskState,        desk,    plant::kFlag,         plant::kFirstVersion) \
    X(lastEntry,      op::DeskState,        desk,    plant::kAnyValue,     plant::kFirstVersion)
// clang-format on

struct ControlRoomSnapshot {
#define TALVERN_CONTROL_ROOM_MEMBER(name, State, state, range, since) decltype(State::name) name = State{}.name;
    TALVERN_CONTROL_ROOM_FIELDS(TALVERN_CONTROL_ROOM_MEMBER)
#undef TALVERN_CONTROL_ROOM_MEMBER
    bool operator==(const ControlRoomSnapshot&) const = default;
};

#define TALVERN_CONTROL_ROOM_FIELD(name, State, state, range, since) \
    , plant::Field<&ControlRoomSnapshot::name> { #name, range, since }
inline constexpr auto kControlRoomFields =
    plant::Group("controlRoom" TALVERN_CONTROL_ROOM_FIELDS(TALVERN_CONTROL_ROOM_FIELD));
#undef TALVERN_CONTROL_ROOM_FIELD

// The scenario the run was started from; both empty for a run without one.
struct ScenarioInfo {
    std::string title;
    std::string file;
    bool operator==(const ScenarioInfo&) const = default;
};

// Who and what the session was, kept by the autosave so that a session resumed after its
// terminal went away knows them again: the trainee (the login name), the journal and the
// run log it was writing, and the options it was started with. Each may be empty.
struct SessionInfo {
    std::string trainee;
    std::string journal;
    std::string log;
    std::vector<std::string> options;
    bool operator==(const SessionInfo&) const = default;
};
inline constexpr size_t kSessionTextMaxLength = 4096;
inline constexpr size_t kSessionMostOptions = 32;

struct Snapshot {
    // The version of the file it was read from; a snapshot is written in kSnapshotVersion.
    int version = kSnapshotVersion;
    // The fields of plant/PlantFields.h. The control room's bookkeeping that PlantState still
    // holds is not stored: a snapshot read back has it at its default, and its view, view
    // cycling, key arming and elapsed time are those of controlRoom.
    plant::PlantState plant;
    common::RandomState random;
    plant::TrainingOptions training;
    ControlRoomSnapshot controlRoom;
    ScenarioInfo scenario;
    std::vector<plant::ScheduledEvent> pending;
    // Only in an autosave; absent in the snapshots the instructor saves.
    std::optional<SessionInfo> session;
};

// The JSON text of a snapshot. Every real is written as the shortest decimal that reads
// back as the same value, so a snapshot read back is bit for bit the one written.
std::string EncodeSnapshot(const Snapshot& snapshot);

// Reads a snapshot from its JSON text into `out`. On success returns an empty string; else
// `out` is untouched and the result says what is wrong ("field plant.thermal.coreTemp: not
// a number"), in printable ASCII.
std::string DecodeSnapshot(std::string_view text, Snapshot& out);

// Writes the snapshot to the file through an exclusive temporary file and a rename, after
// checking that it reads back (a plant with a value no snapshot may hold is not written).
// With `replace` an existing file is replaced; without it a name that is taken is refused
// and left as it was. Returns an empty string or one line: "<name>: <what is wrong>".
std::string WriteSnapshot(const std::string& name, const Snapshot& snapshot, bool replace = true);

// Reads the snapshot file into `out`; `out` changes only on success. Returns an empty
// string or one line: "<name>: <what is wrong>".
std::string ReadSnapshot(const std::string& name, Snapshot& out);

}  // namespace simulator
