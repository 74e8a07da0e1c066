#pragma once
// Animation state of the plant schematic, kept across hours. All phases are 0 at program
// start; AnimateFlows advances them once per display pass.

#include <cstdint>

namespace screen {

struct SchematicState {
    int16_t pcpFlowPhase = 0;    // 1..3: arrows, "==", triple bars of the primary flow
    int16_t scpFlowPhase = 0;    // 1..3: the same for the secondary flow
    int16_t turbine1Phase = 0;   // 1..4: spinner of turbine 1
    int16_t turbine2Phase = 0;   // 1..4: spinner of turbine 2
    int16_t towerPumpPhase = 0;  // 0..4: spinner of the cooling-tower pump, 0 while it is off
    float primaryLoopTemp = 0;   // temperature that colours the primary loop, set at each redraw
};

}  // namespace screen
