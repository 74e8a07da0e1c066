#pragma once
// The one random generator of a program: uniform in [0, 1), seeded from the time of day in
// the programs and from a fixed seed in tests.

#include <cstdint>

namespace common {

class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    // Seeding from a time of day in seconds; the same time gives the same sequence.
    void SeedFromTime(float secondsSinceMidnight);
    // The next draw, uniform in [0, 1), as the 32-bit real the plant formulas use.
    float Next();

private:
    uint64_t state_ = 0;
};

}  // namespace common
