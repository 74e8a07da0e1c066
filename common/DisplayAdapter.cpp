#include "common/DisplayAdapter.h"

namespace common {

void DetectDisplayAdapter(const platform::Platform& io, int16_t& videoMode, int16_t& screenColumns,
                          int16_t& screenRows, int16_t& egaMemoryKB, int16_t& adapterFlags) {
    // A terminal answers like a VGA: the display combination names the active display, the
    // EGA information answers with 256 KB, the font information with 25 rows.
    bool colour = io.ColourDisplay();
    int16_t flags = colour ? kColourInitialMode : 0;
    flags += 16;                 // active VGA display
    if (!colour) flags += 16;    // EGA BIOS reports monochrome with a VGA: bit 16 counted twice
    egaMemoryKB = 256;
    screenRows = 25;
    videoMode = colour ? 3 : 7;
    screenColumns = 80;
    adapterFlags = flags;
}

}  // namespace common
