#pragma once
// The simulator context: the platform, the plant record, the screen and operator state and
// the random generator. One per program run; tests create as many as they like. Procedures
// of the screen, alarm, operator and start-up code take it by reference.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/Random.h"
#include "plant/PlantState.h"
#include "plant/Scenario.h"
#include "plant/TrainingOptions.h"
#include "platform/Platform.h"
#include "screen/CycleState.h"
#include "screen/DeskState.h"
#include "screen/DisplayState.h"
#include "screen/Instructor.h"
#include "screen/SchematicState.h"

namespace screen {

struct Simulator {
    explicit Simulator(platform::Platform& platform, uint64_t seed = 1) : io(platform), rng(seed) {}

    platform::Platform& io;
    plant::PlantState plant;
    DisplayState display;
    CycleState cycle;
    SchematicState schematic;
    op::DeskState desk;
    common::Random rng;
    plant::TrainingOptions training;
    // Exam mode (--exam, or a scenario's exam = true): the trainee's SNAPSHOT, BACKTRACK and
    // FREEZE are refused at the command line; the instructor's console keeps them. The
    // session's, set at the start: a snapshot does not store it.
    bool exam = false;
    // The options the program was started with, in the form it reads them: passed on to
    // the evaluation at the hand-over and to the program itself on RESTART, so that the next
    // run is set up the same way.
    std::vector<std::string> programOptions;
    // Passed on to the evaluation only, after programOptions: an exercise's start point
    // (common::ExerciseStartArgument), so that it is judged on its own hours.
    std::vector<std::string> evaluationOptions;
    // The file the run's log went to ("" without one), named to the evaluation.
    std::string runLogName;
    // The trainer's scheduled events still to come, in the order of their day and hour; each
    // acts at the start of the pass that ends on its hour (plant::ApplyDueEvents) and is then
    // gone.
    std::vector<plant::ScheduledEvent> pendingEvents;
    // The texts of message events that have acted, shown by the message stage of the next
    // hour shown: the hour they name.
    std::vector<std::string> eventMessages;
    // The instructor's station (snapshots, backtrack points), installed by the simulator.
    Instructor* instructor = nullptr;

    // Whether the fourteen operator keys start their actions now (armed) or not
    // (suspended). Keys are polled at the step boundaries of the hourly cycle: while they
    // are armed, StepBoundary hands a pending key to checkKeys, the dispatcher the cycle
    // installs (tests may leave it empty). While suspended, keys stay in the type-ahead
    // buffer for the running action to read or to be flushed.
    bool keysEnabled = false;
    void (*checkKeys)(Simulator&) = nullptr;
    // What the cycle must finish before the program ends or starts again from inside an
    // hour (EXIT, RESTART): the run log's line of the hour whose gauges are shown.
    std::function<void()> finishHour;
    // Called as each pass's log entries are complete, before the log takes them (the
    // instructor's console session counts them and keeps the trends); may be empty.
    std::function<void(const std::vector<std::string>& entries)> passEnded;
    // The program has been asked to end from outside (a hangup, a termination, the keyboard
    // lost): what keeps the session before it ends (the autosave, installed by the
    // simulator), answering the last line for standard error. See EndIfAsked.
    std::function<std::string()> keepSession;

    platform::TextScreen& Grid() { return io.screen; }
};

}  // namespace screen
