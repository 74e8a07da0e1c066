#pragma once
// Plant figures that more than one part knows: the simulator acts on them, the evaluation
// judges a finished run by them, the instructor's trends draw them as lines.

namespace common {

// The operator's radiation exposure that kills: the run ends, and the verdict says so.
inline constexpr float kLethalDose = 600;
// The temperatures of a cold plant: the core never cools below kColdCore, and the
// exchanger of a plant that has been shut down settles at kColdExchanger.
inline constexpr float kColdCore = 65;
inline constexpr float kColdExchanger = 62;

// The first (caution) level of the tiles CORE TEMP, CONVR TEMP, CDSER TEMP, TURB OVERLOAD
// and PCS LOW / SCS LOW (a level of 200 is a full loop).
inline constexpr float kCoreTempTile = 701;
inline constexpr float kExchangerTempTile = 426;
inline constexpr float kCondenserTempTile = 226;
inline constexpr float kOutputTile = 101;
inline constexpr float kLoopLowTile = 179;
inline constexpr float kFullLoopLevel = 200;

// The core melts above this; the primary loop below this level is extremely low.
inline constexpr float kMeltdownTemp = 1500;
inline constexpr float kPrimaryExtremelyLow = 100;

// Above these, radiation stands at caution, warning and alarm.
inline constexpr float kRadiationCaution = 10;
inline constexpr float kRadiationWarning = 100;
inline constexpr float kRadiationAlarm = 300;

}  // namespace common
