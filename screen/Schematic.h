#pragma once
// The live plant schematic in the right-hand third of the screen (rows 6-24, columns
// 51-80): piping coloured by temperature, pumps, turbines and condenser coloured by
// damage, rods and level bars, valve and pump switches, and the flow and machine
// animations. The static frame is DrawSchematicFrame (screen/SchematicFrame.h), drawn by
// RebuildScreen.
//
// Who calls what: the message stage calls UpdateSchematic once per display pass, after the
// view and before the status message. The other three are its steps; they are public so
// that the tests can drive them one by one.

#include "screen/Simulator.h"

namespace screen {

// Controls, then (unless tempsUnchanged) the core and the piping in their temperature and
// damage colours, then the animation.
void UpdateSchematic(Simulator& sim);

// Rods, level bars, pressure release valves, reserve pumps, steam bypass line and valves.
void UpdateSchematicControls(Simulator& sim);

// The piping in its four temperature groups and the pumps, turbines, tower pump body and
// condenser in their damage colours. Expects the primary loop colour to be set on entry
// (UpdateSchematic does that).
void DrawPlantPiping(Simulator& sim);

// One animation step: primary and secondary flow symbols, the turbine spinners and the
// cooling-tower pump.
void AnimateFlows(Simulator& sim);

}  // namespace screen
