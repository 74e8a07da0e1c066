/*
 * Sets the generator's starting state; once FixSequence has run, SeedFromTime returns early, while
 * Seed itself still replaces the state.
 */
#include "common/Random.h"

#include <cstring>

namespace common {

void Random::Seed(uint64_t seed) { state_ = seed; }

void Random::FixSequence(uint64_t seed) {
    Seed(seed);
    fixed_ = true;
}

void Random::SeedFromTime(float secondsSinceMidnight) {
    if (fixed_) return;
    uint32_t bits = 0;
    std::memcpy(&bits, &secondsSinceMidnight, sizeof bits);
    Seed(0x9E3779B97F4A7C15ull ^ bits);
}

}  // namespace common
