#pragma once
// The arithmetic words of the plant formulas, in one place: INT (floor), FIX (truncate),
// and the rules by which a figure is stored into an integer field.

#include <cassert>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace common {

// x truncated toward zero to 64 bits, or kBeyondInt64 for NaN and for reals of 2^63 and
// more in size (whole already). On x86-64 one truncating conversion tells both: it gives that
// most negative value for whatever does not fit (and for -2^63 itself, also whole). The
// compiler folds that conversion of a constant as a saturating cast, so a constant takes the
// portable form (worked out while compiling).
inline constexpr int64_t kBeyondInt64 = std::numeric_limits<int64_t>::min();
inline int64_t Truncate64(double x) {
#if defined(__SSE2__) && defined(__GNUC__)
    if (!__builtin_constant_p(x)) return _mm_cvttsd_si64(_mm_set_sd(x));
#endif
    return std::fabs(x) < 9223372036854775808.0 ? static_cast<int64_t>(x) : kBeyondInt64;
}

// INT(x): the largest whole number not above x.
// Written out rather than std::floor, which is a library call on the baseline x86-64
// target and a large share of the plant computation's time.
inline double Int(double x) {
    const int64_t whole = Truncate64(x);
    if (whole == kBeyondInt64) return x;
    const double t = static_cast<double>(whole);
    return t > x ? t - 1.0 : t;
}
// FIX(x): x truncated toward zero.
inline double Fix(double x) {
    const int64_t whole = Truncate64(x);
    return whole == kBeyondInt64 ? x : static_cast<double>(whole);
}
// [c]: 1 when the condition holds, else 0.
inline double Flag(bool c) { return c ? 1.0 : 0.0; }

// Round half to even, the rounding of a real stored into an integer field.
// std::rint rounds in the current mode (to nearest, halves to even) and is inlined.
inline double RoundEven(double x) { return std::rint(x); }

// Stores a real into an integer field of type T: rounded half to even, and held at the
// field's range instead of wrapping (NaN stores as 0).
template <typename T>
T Store(double x) {
    static_assert(std::is_integral_v<T>);
    if (std::isnan(x)) return 0;
    double r = RoundEven(x);
    constexpr double lo = static_cast<double>(std::numeric_limits<T>::min());
    constexpr double hi = static_cast<double>(std::numeric_limits<T>::max());
    if (r <= lo) return std::numeric_limits<T>::min();
    if (r >= hi) return std::numeric_limits<T>::max();
    return static_cast<T>(r);
}

// The three ways a figure goes into an integer field of type T, one each:
//   Store: a real rounded half to even (above);
//   StoreWhole: a number that is whole already (a result of Int or Fix, or whole-number
//     arithmetic on integer fields); a figure that is truncated says so with Fix;
//   AddSaturating: a count or day number moved on by a whole step (`field += n`).
// All three hold the result at the field's range instead of wrapping.

// StoreWhole skips Store's rounding step, which would change nothing (it is a library call
// and the plant's hour has many of these). Debug builds check that the value is whole.
template <typename T>
T StoreWhole(double whole) {
    static_assert(std::is_integral_v<T>);
    assert(!(std::fabs(whole) < 4503599627370496.0) || static_cast<double>(static_cast<int64_t>(whole)) == whole);
    constexpr double lo = static_cast<double>(std::numeric_limits<T>::min());
    constexpr double hi = static_cast<double>(std::numeric_limits<T>::max());
    if (whole >= hi) return std::numeric_limits<T>::max();
    if (whole > lo) return static_cast<T>(whole);
    return whole <= lo ? std::numeric_limits<T>::min() : 0;  // NaN stores as 0
}

template <typename T>
T AddSaturating(T field, int64_t step) {
    static_assert(std::is_integral_v<T> && sizeof(T) <= sizeof(int32_t));
    const int64_t sum = static_cast<int64_t>(field) + step;
    if (sum >= std::numeric_limits<T>::max()) return std::numeric_limits<T>::max();
    if (sum <= std::numeric_limits<T>::min()) return std::numeric_limits<T>::min();
    return static_cast<T>(sum);
}

// a \ b: whole-number division truncating toward zero (b != 0 is the caller's business;
// a zero divisor gives 0). The one quotient that does not fit, the most negative value
// divided by -1, is held at the largest value.
inline int32_t IntDiv(int32_t a, int32_t b) {
    if (b == 0) return 0;
    if (b == -1 && a == std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::max();
    return a / b;
}

// INT(part / whole * 100), the whole percentage of the day counts, computed exactly: in
// single precision 53 of 100 days would come out as 52 %. A whole of 0 gives 0.
inline int32_t WholePercent(int32_t part, int32_t whole) {
    if (whole == 0) return 0;
    int64_t n = static_cast<int64_t>(part) * 100;
    int64_t q = n / whole;
    if ((n % whole != 0) && ((n < 0) != (whole < 0))) --q;
    return static_cast<int32_t>(q);
}

// A real that has outgrown a 32-bit float is held at the largest finite value (with its
// sign); NaN becomes 0. Keeps every f32 field finite.
inline float HoldFinite(double x) {
    if (std::isnan(x)) return 0.0f;
    if (x > static_cast<double>(FLT_MAX)) return FLT_MAX;
    if (x < -static_cast<double>(FLT_MAX)) return -FLT_MAX;
    return static_cast<float>(x);
}
inline double HoldFiniteDouble(double x) {
    if (std::isnan(x)) return 0.0;
    if (x > DBL_MAX) return DBL_MAX;
    if (x < -DBL_MAX) return -DBL_MAX;
    return x;
}

}  // namespace common
