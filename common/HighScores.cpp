/*
 * Loads and saves the three records in one field order, which both functions must keep alike
 * because the bytes carry no tags.
 */
#include "common/HighScores.h"

#include <vector>

#include "common/Bytes.h"

namespace common {

platform::FileError ReadHighScores(HighScores& scores) {
    scores = HighScores{};
    std::vector<uint8_t> bytes;
    platform::FileError e = platform::ReadFileBytes(kHighScoreFile, bytes, true, kHighScoreFileSize);
    // Decoding goes on even after an error: each field the bytes do not fully hold becomes 0.
    ByteReader in(bytes);
    scores.bestScore = in.I32();
    scores.bestProfit = in.I32();
    scores.bestOutput = in.I32();
    return e;
}

platform::FileError WriteHighScores(const HighScores& scores, const platform::FileStep& step) {
    ByteWriter out;
    out.I32(scores.bestScore);
    out.I32(scores.bestProfit);
    out.I32(scores.bestOutput);
    return platform::ReplaceFileBytes(kHighScoreFile, out.Bytes(), step);
}

}  // namespace common
