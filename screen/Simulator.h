#pragma once
// The simulator context: the platform, the plant record, the screen and operator state and
// the random generator. One per program run; tests create as many as they like. Procedures
// of the screen, alarm, operator and start-up code take it by reference.

#include <cstdint>

#include "alarms/AlarmState.h"
#include "common/Random.h"
#include "operator/OperatorState.h"
#include "plant/PlantState.h"
#include "platform/Platform.h"
#include "screen/SchematicState.h"
#include "screen/ScreenState.h"

namespace screen {

struct Simulator {
    explicit Simulator(platform::Platform& platform, uint64_t seed = 1) : io(platform), rng(seed) {}

    platform::Platform& io;
    plant::PlantState plant;
    ScreenState screen;
    SchematicState schematic;
    alarms::AlarmState alarms;
    op::OperatorState keys;
    common::Random rng;

    // Called at the step boundaries of the hourly cycle while the keys are armed; the cycle
    // installs the key dispatcher here (tests may leave it empty).
    void (*checkKeys)(Simulator&) = nullptr;

    platform::TextScreen& Screen() { return io.screen; }
};

}  // namespace screen
