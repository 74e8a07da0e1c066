#pragma once
// How the plant formulas store their results. Every formula is evaluated in double
// precision from the field values (so no intermediate value can overflow) and the result
// takes the width of the field it goes into: a 32-bit real is rounded to single precision
// and held at the largest finite value (NaN never occurs in the formulas; it would store as
// 0); an integer field is rounded half to even and held at its range (I16, I32; W16, W32
// for values that are whole already, common::AddSaturating for counts).

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

#include "common/Arithmetic.h"

namespace plant {

inline float F32(double x) {
    // The common case first: a value inside the float range (NaN fails the test).
    if (std::fabs(x) <= static_cast<double>(FLT_MAX)) return static_cast<float>(x);
    return common::HoldFinite(x);
}
inline int16_t I16(double x) { return common::Store<int16_t>(x); }
inline int32_t I32(double x) { return common::Store<int32_t>(x); }

// A whole number into an integer field (common::StoreWhole): a truncated figure is written
// W16(Fix(...)), a count moved on by a step common::AddSaturating.
inline int16_t W16(double whole) { return common::StoreWhole<int16_t>(whole); }
inline int32_t W32(double whole) { return common::StoreWhole<int32_t>(whole); }

// The constant 1/24 of the day counters, as the 32-bit real nearest to it.
inline constexpr float kHourOfDay = 1.0f / 24.0f;

}  // namespace plant
