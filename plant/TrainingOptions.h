#pragma once
// What a trainer chose for the run when the program was started, as far as the plant reads
// it. Fixed for the whole life of the program; the simulator's context holds it.

namespace plant {

struct TrainingOptions {
    // The random accident may also strike as a total loss of pump power, the failure of one
    // pump or a loss-of-coolant accident (CheckAccident draws which). Off, the accident only
    // records its code 1 or 2, which changes nothing in the plant by itself.
    bool failures = false;
};

}  // namespace plant
