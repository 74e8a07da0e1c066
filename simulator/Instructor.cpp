#include "simulator/Instructor.h"

#include <type_traits>
#include <utility>

#include "common/TimeOfDay.h"
#include "plant/PassEvents.h"
#include "plant/Scenario.h"
#include "platform/Files.h"
#include "screen/MessageLine.h"
#include "screen/StatusLine.h"

namespace simulator {
namespace {

constexpr int16_t kMessageEventSeconds = 5;

// Each field of the control room's part is kept in the context where the list says.
#define TALVERN_FIELD_IN_CONTEXT(name, State, state, range, since) \
    static_assert(std::is_same_v<decltype(screen::Simulator::state), State>);
TALVERN_CONTROL_ROOM_FIELDS(TALVERN_FIELD_IN_CONTEXT)
#undef TALVERN_FIELD_IN_CONTEXT

}  // namespace

Snapshot TakeSnapshot(screen::Simulator& sim, const ScenarioInfo& scenario) {
    screen::UpdateElapsedClock(sim);
    Snapshot s;
    s.plant = sim.plant;
    s.random = sim.rng.State();
    s.training = sim.training;
#define TALVERN_TAKE_FIELD(name, State, state, range, since) s.controlRoom.name = sim.state.name;
    TALVERN_CONTROL_ROOM_FIELDS(TALVERN_TAKE_FIELD)
#undef TALVERN_TAKE_FIELD
    s.scenario = scenario;
    s.pending = sim.pendingEvents;
    return s;
}

void RestoreSnapshot(screen::Simulator& sim, const Snapshot& s, bool elapsedToo) {
    plant::PlantState& p = sim.plant;
    const int32_t bestScore = p.bestScore, bestProfit = p.bestProfit, bestOutput = p.bestOutput;
    p = s.plant;
    p.bestScore = bestScore;
    p.bestProfit = bestProfit;
    p.bestOutput = bestOutput;
    sim.rng.Restore(s.random);
    sim.training = s.training;
    sim.pendingEvents = s.pending;
    // The run's elapsed clock goes back only with `elapsedToo`; without, it runs on.
    const float elapsedBefore = sim.display.elapsedSeconds;
#define TALVERN_RESTORE_FIELD(name, State, state, range, since) sim.state.name = s.controlRoom.name;
    TALVERN_CONTROL_ROOM_FIELDS(TALVERN_RESTORE_FIELD)
#undef TALVERN_RESTORE_FIELD
    sim.display.viewChanged = false;
    sim.cycle.returnAfterView = false;
    const float now = sim.io.TimeOfDay();
    sim.display.lastKeyTime = now;
    if (elapsedToo) {
        float start = now - s.controlRoom.elapsedSeconds;
        if (start < 0) start += common::kSecondsPerDay;  // the snapshot's clock is less than a day
        sim.display.runStartClock = start;
    } else {
        sim.display.elapsedSeconds = elapsedBefore;
    }
}

void StartOfHour(screen::Simulator& sim) {
    if (sim.instructor) sim.instructor->HourStarts(sim);
    if (sim.pendingEvents.empty()) return;
    NoteAppliedEvents(sim, plant::ApplyDueEvents(sim.plant, sim.rng, sim.pendingEvents, sim.training));
}

void NoteAppliedEvents(screen::Simulator& sim, plant::AppliedEvents applied) {
    for (std::string& entry : plant::ScenarioEntries(applied.acted)) sim.display.logEvents.push_back(std::move(entry));
    for (std::string& message : applied.messages) sim.eventMessages.push_back(std::move(message));
}

void ShowEventMessages(screen::Simulator& sim) {
    std::vector<std::string> messages = std::move(sim.eventMessages);
    sim.eventMessages.clear();
    for (std::string& message : messages) {
        sim.display.messageText = std::move(message);
        sim.display.messagePause = 0;
        screen::ShowMessage(sim);
        // A key ends this message and the hour's messages still waiting; it is used up (the
        // console's is held for the step boundary).
        if (screen::PauseForKey(sim, kMessageEventSeconds)) break;
    }
}

std::string InstructorStation::SaveSnapshot(screen::Simulator& sim, const std::string& file, bool& replaced) {
    // Taken in a replay too: it reads the clock as the recorded run did.
    const Snapshot snapshot = TakeSnapshot(sim, scenario_);
    if (replaying && replaying()) {
        replaced = false;
        return {};
    }
    replaced = platform::FileExists(file);
    const std::string failure = WriteSnapshot(file, snapshot);
    // The line names the file first; the answer on the message line needs only the reason.
    const std::string prefix = file + ": ";
    return failure.starts_with(prefix) ? failure.substr(prefix.size()) : failure;
}

bool InstructorStation::Backtrack(screen::Simulator& sim, int n) {
    if (n < 1 || static_cast<size_t>(n) > points_.size()) return false;
    // With 5 points, n = 2 keeps 4 and restores the fourth; n = 1 keeps them all and restores the
    // newest. The range check above makes sure at least one point is left for back().
    points_.resize(points_.size() - static_cast<size_t>(n) + 1);
    RestoreSnapshot(sim, points_.back(), false);
    // Keeps the restored midnight from being recorded a second time when its hour starts again.
    lastPointDay_ = points_.back().plant.day;
    return true;
}

void InstructorStation::HourStarts(screen::Simulator& sim) {
    const plant::PlantState& p = sim.plant;
    if (p.hour != 0 || p.day == lastPointDay_) return;
    lastPointDay_ = p.day;
    points_.push_back(TakeSnapshot(sim, scenario_));
    if (points_.size() > static_cast<size_t>(kBacktrackPoints)) points_.pop_front();
    if (onMidnight) onMidnight(sim, points_.back());
}

}  // namespace simulator
