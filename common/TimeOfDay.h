#pragma once
// The time-of-day clock: the seconds of a day, the time since a start across midnight, and a
// duration as hh:mm:ss. Each reader computes in the precision it always has (float or
// double), since a replayed run must come out the same to the bit.

#include <string>

namespace common {

// A whole number, so that each caller's arithmetic stays in its own float or double.
inline constexpr int kSecondsPerDay = 86400;

// Seconds from `start` to `now`, both times of day, over one midnight at most; in double.
double SecondsSince(double start, double now);
// The same in float, as the control room's elapsed clock counts: after midnight the rest of
// the start's day is added to now.
float SecondsSinceInFloat(float start, float now);

// A duration as hh:mm:ss, each part at least two digits (the hours may have more). The control
// room's elapsed clock splits it in double and writes plain whole numbers.
std::string ClockText(double seconds);
// The same as the evaluation writes it: split in float, each part's number text as a report
// field shows it, without its sign's blank.
std::string ClockTextInFloat(float seconds);

}  // namespace common
