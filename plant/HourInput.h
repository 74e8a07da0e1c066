#pragma once
// What the world outside the plant gives the plant computation for one hour.

#include "plant/TrainingOptions.h"

namespace plant {

struct HourInput {
    // The message stage has armed the operator's keys since the last key action: the plant
    // is being watched from the desk. Only then does the controller's automatic control act
    // and does the operator's radiation exposure grow.
    bool keysArmed = false;
    TrainingOptions training;
};

}  // namespace plant
