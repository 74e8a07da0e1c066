#pragma once
// The one random generator of a program: uniform in [0, 1), seeded from the time of day in
// the programs and from a fixed seed in tests and in a run started with a seed.

#include <cstdint>

namespace common {

// Everything a generator's next draws depend on, for a snapshot of a run.
struct RandomState {
    uint64_t state = 0;
    bool fixed = false;  // FixSequence was called: seedings from the time of day are ignored
    bool operator==(const RandomState&) const = default;
};

class Random {
  public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    // A run that goes the same way every time: seeded once from `seed`, after which every
    // seeding from the time of day is ignored and the draws go on along the one sequence.
    void FixSequence(uint64_t seed);
    // Seeding from a time of day in seconds; the same time gives the same sequence.
    void SeedFromTime(float secondsSinceMidnight);
    // The next draw, uniform in [0, 1), as the 32-bit real the plant formulas use. Inline:
    // the plant's hour draws a dozen times.
    float Next() {
        // splitmix64; the top 24 bits make a float in [0, 1) exactly.
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return static_cast<float>(static_cast<uint32_t>(z >> 40)) * (1.0f / 16777216.0f);
    }

    // A generator restored from State() draws what this one would have drawn from there on.
    RandomState State() const { return {state_, fixed_}; }
    void Restore(const RandomState& saved) {
        state_ = saved.state;
        fixed_ = saved.fixed;
    }

  private:
    uint64_t state_ = 0;
    bool fixed_ = false;
};

}  // namespace common
