#pragma once
// The high-score file TALVERN.DAT: three little-endian 32-bit integers (best score, best
// net profit, best total power). A missing or short file reads as zeros.

#include <cstdint>

#include "platform/Files.h"

namespace common {

inline constexpr const char* kHighScoreFile = "TALVERN.DAT";
inline constexpr int kHighScoreFileSize = 12;

struct HighScores {
    int32_t bestScore = 0;
    int32_t bestProfit = 0;
    int32_t bestOutput = 0;
    bool operator==(const HighScores&) const = default;
};

// Reads what the first 12 bytes hold (the file is created empty when absent).
platform::FileError ReadHighScores(HighScores& scores);
// Writes all three values. The new 12 bytes (and any bytes the old file held past them)
// go into a temporary file renamed over it, so a failed write keeps the previous records;
// `step` is called between the steps of that replacement.
platform::FileError WriteHighScores(const HighScores& scores, const platform::FileStep& step = {});

}  // namespace common
