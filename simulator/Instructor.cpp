#include "simulator/Instructor.h"

#include <utility>

#include "common/TimeOfDay.h"
#include "plant/Scenario.h"
#include "screen/MessageLine.h"
#include "screen/StatusLine.h"

namespace simulator {
namespace {

constexpr int16_t kMessageEventSeconds = 5;

}  // namespace

Snapshot TakeSnapshot(screen::Simulator& sim, const ScenarioInfo& scenario) {
    screen::UpdateElapsedClock(sim);
    Snapshot s;
    s.plant = sim.plant;
    s.random = sim.rng.State();
    s.training = sim.training;
    s.controlRoom.viewSelect = sim.display.viewSelect;
    s.controlRoom.autoView = sim.display.autoView;
    s.controlRoom.keysArmed = sim.cycle.keysArmed;
    s.controlRoom.demoMode = sim.desk.demoMode;
    s.controlRoom.elapsedSeconds = sim.display.elapsedSeconds;
    s.controlRoom.menuPage = sim.desk.menuPage;
    s.controlRoom.lastEntry = sim.desk.lastEntry;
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
    sim.display.viewSelect = s.controlRoom.viewSelect;
    sim.display.viewChanged = false;
    sim.display.autoView = s.controlRoom.autoView;
    sim.cycle.keysArmed = s.controlRoom.keysArmed;
    sim.cycle.returnAfterView = false;
    sim.desk.demoMode = s.controlRoom.demoMode;
    sim.desk.menuPage = s.controlRoom.menuPage;
    sim.desk.lastEntry = s.controlRoom.lastEntry;
    const float now = sim.io.TimeOfDay();
    sim.display.lastKeyTime = now;
    if (elapsedToo) {
        float start = now - s.controlRoom.elapsedSeconds;
        if (start < 0) start += common::kSecondsPerDay;  // the snapshot's clock is less than a day
        sim.display.runStartClock = start;
        sim.display.elapsedSeconds = s.controlRoom.elapsedSeconds;
    }
}

void StartOfHour(screen::Simulator& sim) {
    if (sim.instructor) sim.instructor->HourStarts(sim);
    if (sim.pendingEvents.empty()) return;
    plant::AppliedEvents applied = plant::ApplyDueEvents(sim.plant, sim.rng, sim.pendingEvents, sim.training);
    for (std::string& message : applied.messages) {
        sim.display.messageText = std::move(message);
        sim.display.messagePause = 0;
        screen::ShowMessage(sim);
        // A key ends this message and the hour's messages still waiting; it is used up.
        if (sim.io.WaitKey(kMessageEventSeconds)) break;
    }
}

std::string InstructorStation::SaveSnapshot(screen::Simulator& sim, const std::string& file) {
    const std::string failure = WriteSnapshot(file, TakeSnapshot(sim, scenario_));
    // The line names the file first; the answer on the message line needs only the reason.
    const std::string prefix = file + ": ";
    return failure.starts_with(prefix) ? failure.substr(prefix.size()) : failure;
}

bool InstructorStation::Backtrack(screen::Simulator& sim, int n) {
    if (n < 1 || static_cast<size_t>(n) > points_.size()) return false;
    points_.resize(points_.size() - static_cast<size_t>(n) + 1);
    RestoreSnapshot(sim, points_.back(), false);
    lastPointDay_ = points_.back().plant.day;
    return true;
}

void InstructorStation::HourStarts(screen::Simulator& sim) {
    const plant::PlantState& p = sim.plant;
    if (p.hour != 0 || p.day == lastPointDay_) return;
    lastPointDay_ = p.day;
    points_.push_back(TakeSnapshot(sim, scenario_));
    if (points_.size() > static_cast<size_t>(kBacktrackPoints)) points_.pop_front();
}

}  // namespace simulator
