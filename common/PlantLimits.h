#pragma once
// Plant figures that both programs know: the simulator acts on them and the evaluation
// judges a finished run by them.

namespace common {

// The operator's radiation exposure that kills: the run ends, and the verdict says so.
inline constexpr float kLethalDose = 600;
// The temperatures of a cold plant: the core never cools below kColdCore, and the
// exchanger of a plant that has been shut down settles at kColdExchanger.
inline constexpr float kColdCore = 65;
inline constexpr float kColdExchanger = 62;

}  // namespace common
