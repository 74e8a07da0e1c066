#pragma once
// State kept by the annunciator, the message stage and the radiation detectors view
// between hours (the message latches themselves live in PlantState).
// It lives beside the simulator context that holds it, below the layers that use it.

#include <array>
#include <string>

namespace alarms {

inline constexpr int kTileCount = 30;

// The 30 tile labels, 12 characters each, column by column of the panel: tiles 1-5 in
// column 5, 6-10 in column 17, ... 26-30 in column 65, each group on rows 1 to 5.
inline constexpr std::array<const char*, kTileCount> kAnnunciatorLabelTable = {
    " CORE TEMPR ", " CORE DAMGE ", " CORE C.LOW ", " ROD DAMAGE ", "  LOW FUEL  ", " PCS DAMAGE ",
    " PCS  C.LOW ", "  PCS LEAK  ", " PPR  VALVE ", "  PRCP  ON  ", " SCS DAMAGE ", " SCS  C.LOW ",
    "  SCS LEAK  ", " SPR  VALVE ", "  SRCP  ON  ", " CONVR TEMP ", " CONVR DMGE ", " CDSER TEMP ",
    " CDSER DMGE ", " ACP ACTIVE ", " TURB OVRLD ", " TURB DAMGE ", " TURB  TRIP ", " STM VALV#1 ",
    " STM VALV#2 ", " RCP DAMAGE ", " ACP DAMAGE ", " RCS  C.LOW ", " RADIATION! ", " DMG CONTRL ",
};

struct AlarmState {
    // The tile labels the panel draws, those of kAnnunciatorLabelTable from the start.
    std::array<std::string, kTileCount> annunciatorLabels = [] {
        std::array<std::string, kTileCount> labels;
        for (int i = 0; i < kTileCount; ++i)
            labels[static_cast<size_t>(i)] = kAnnunciatorLabelTable[static_cast<size_t>(i)];
        return labels;
    }();
};

}  // namespace alarms
