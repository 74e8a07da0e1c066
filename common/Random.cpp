/*
 * Each draw advances one 64-bit state, which with the fixed flag decides everything drawn later.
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
    // The float's bit pattern is taken, not its whole seconds, so times a fraction apart still
    // give different seeds.
    std::memcpy(&bits, &secondsSinceMidnight, sizeof bits);
    Seed(0x9E3779B97F4A7C15ull ^ bits);
}

float Random::Next() {
    // splitmix64; the top 24 bits make a float in [0, 1) exactly.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<float>(z >> 40) * (1.0f / 16777216.0f);
}

}  // namespace common
