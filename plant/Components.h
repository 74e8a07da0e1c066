#pragma once
// The seven repairable components, in the order of their numbers k (the index of
// crewAssigned and componentDamage): the damage control screen lists them, the outage's
// repair phase charges and clears them.

#include <array>

#include "plant/PlantState.h"

namespace plant {

struct RepairableComponent {
    const char* label;          // 21 characters, as the damage control screen prints it
    float PlantState::*damage;  // rcsDamage (reserve pumps together) for k = 6
    float divisor;              // an outage charges damage / divisor x price dollars
    float price;
};

// ComponentTable[k - 1] is component k.
extern const std::array<RepairableComponent, 7> ComponentTable;

}  // namespace plant
