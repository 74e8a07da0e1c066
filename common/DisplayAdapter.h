#pragma once
// Display adapter detection, answered from the console the program runs on: a colour
// terminal reads as a colour adapter in mode 3, anything else as a monochrome adapter in
// mode 7, both 80 x 25. Bit 128 of adapterFlags is set exactly when colours are shown.

#include <cstdint>

#include "platform/Platform.h"

namespace common {

inline constexpr int16_t kColourInitialMode = 128;

void DetectDisplayAdapter(const platform::Platform& io, int16_t& videoMode, int16_t& screenColumns,
                          int16_t& screenRows, int16_t& egaMemoryKB, int16_t& adapterFlags);

}  // namespace common
