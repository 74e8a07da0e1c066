/*
 * Ties each component's label to its damage field and its two price numbers; a core damage of 7,
 * for example, is charged 7 / 0.07 x 35750 = 3,575,000 dollars.
 */
#include "plant/Components.h"

namespace plant {

const std::array<RepairableComponent, 7> ComponentTable = {{
    {"1) Core Damage:      ", &PlantState::coreDamage, 0.07f, 35750},
    {"2) PCP Damage:       ", &PlantState::pcsDamage, 0.12f, 34250},
    {"3) Exchanger Damage: ", &PlantState::exchangerDamage, 0.17f, 31750},
    {"4) SCS Damage:       ", &PlantState::scsDamage, 0.21f, 28250},
    {"5) Condenser Damage: ", &PlantState::condenserDamage, 0.26f, 27000},
    {"6) RCS Damage:       ", &PlantState::rcsDamage, 0.19f, 19500},
    {"7) Turbine Damage:   ", &PlantState::turbineDamage, 0.32f, 22000},
}};

}  // namespace plant
