#pragma once
// The high-score file TALVERN.DAT: three little-endian 32-bit integers (best score, best
// net profit, best total power). A missing or short file reads as zeros.

#include <cstdint>

#include "platform/Files.h"

namespace common {

inline constexpr const char* kHighScoreFile = "TALVERN.DAT";

struct HighScores {
    int32_t bestScore = 0;
    int32_t bestProfit = 0;
    int32_t bestOutput = 0;
    bool operator==(const HighScores&) const = default;
};

// Opens the file read/write (creating it empty when absent), reads what is there.
platform::FileError ReadHighScores(HighScores& scores);
// Writes all three values. The new 12 bytes are written beside the file and renamed over
// it, so a failed write keeps the previous records.
platform::FileError WriteHighScores(const HighScores& scores);

}  // namespace common
