// Rounding, saturation and the display adapter answer that both programs build on.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "common/Arithmetic.h"

namespace {

TEST(Store, RoundsHalfToEvenAndSaturatesAtTheFieldRange) {
    const struct {
        double value;
        int16_t expected;
    } cases[] = {
        {0.5, 0},          {1.5, 2},           {2.5, 2},       {-0.5, 0},         {-1.5, -2},
        {-2.5, -2},        {2.4999, 2},        {2.5001, 3},    {32767.4, 32767},  {32767.5, 32767},
        {40000.0, 32767},  {-32768.5, -32768}, {-1e9, -32768}, {HUGE_VAL, 32767}, {-HUGE_VAL, -32768},
        {std::nan(""), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(common::Store<int16_t>(c.value), c.expected) << c.value;

    EXPECT_EQ(common::Store<int32_t>(2147483646.5), 2147483646);
    EXPECT_EQ(common::Store<int32_t>(3.0e9), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(common::Store<int32_t>(-3.0e9), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(common::AddSaturating<int16_t>(32760, 100), 32767);
    EXPECT_EQ(common::AddSaturating<int16_t>(-32760, -100), -32768);
}

TEST(Store, AWholeNumberStoresAsTheRoundingStoreWouldAndAFractionIsCaught) {
    const double wholes[] = {0.0, -0.0, 7.0, -7.0, 32767.0, 32768.0, -32768.0, -32769.0, 1e12, -1e12,
                             HUGE_VAL, -HUGE_VAL, std::nan("")};
    for (double w : wholes) {
        EXPECT_EQ(common::StoreWhole<int16_t>(w), common::Store<int16_t>(w)) << w;
        EXPECT_EQ(common::StoreWhole<int32_t>(w), common::Store<int32_t>(w)) << w;
    }
    // A figure that is truncated says so with Fix; a bare fraction is a mistake that debug
    // builds stop at.
    EXPECT_EQ(common::StoreWhole<int16_t>(common::Fix(99.9)), 99);
    EXPECT_EQ(common::StoreWhole<int16_t>(common::Fix(-99.9)), -99);
#ifndef NDEBUG
    EXPECT_DEATH(common::StoreWhole<int16_t>(2.5), "");
#endif
}

// The three ways of dropping a fraction differ below zero: Int goes down to -3, Fix goes towards
// zero to -2, and IntDiv(-7, 2) cuts -3.5 to -3. Division by zero answers 0 instead of trapping.
TEST(Arithmetic, IntFixAndWholeDivision) {
    EXPECT_EQ(common::Int(-2.5), -3.0);
    EXPECT_EQ(common::Fix(-2.5), -2.0);
    EXPECT_EQ(common::Int(2.5), 2.0);
    EXPECT_EQ(common::Flag(true), 1.0);
    EXPECT_EQ(common::IntDiv(-7, 2), -3);
    EXPECT_EQ(common::IntDiv(7, 0), 0);
    // The quotient that does not fit 32 bits is held instead of overflowing.
    EXPECT_EQ(common::IntDiv(std::numeric_limits<int32_t>::min(), -1), std::numeric_limits<int32_t>::max());
}

// INT and FIX are the floor and the truncation at every size: fractions, the 2^52 and 2^63
// edges where the 64-bit conversion stops, the infinities and NaN, and reals of every exponent.
TEST(Arithmetic, IntAndFixAreFloorAndTruncationEverywhere) {
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.5,
                                  -0.5,
                                  -1.0,
                                  1e-300,
                                  -1e-300,
                                  4503599627370495.5,
                                  -4503599627370495.5,
                                  4503599627370497.0,
                                  9223372036854774784.0,  // the largest double below 2^63
                                  -9223372036854774784.0,
                                  9223372036854775808.0,  // 2^63
                                  -9223372036854775808.0,
                                  1e300,
                                  -1e300,
                                  HUGE_VAL,
                                  -HUGE_VAL};
    std::mt19937_64 bits(20270102);
    for (int i = 0; i < 20000; ++i) {
        const uint64_t b = bits();
        double v;
        std::memcpy(&v, &b, sizeof v);
        if (!std::isnan(v)) values.push_back(v);
    }
    for (double v : values) {
        EXPECT_EQ(common::Int(v), std::floor(v)) << v;
        EXPECT_EQ(common::Fix(v), std::trunc(v)) << v;
    }
    EXPECT_TRUE(std::isnan(common::Int(std::nan(""))));
    EXPECT_TRUE(std::isnan(common::Fix(std::nan(""))));
}

TEST(Arithmetic, WholePercentIsExact) {
    EXPECT_EQ(common::WholePercent(53, 100), 53);  // 52 in single precision
    EXPECT_EQ(common::WholePercent(1, 3), 33);
    EXPECT_EQ(common::WholePercent(500, 1000), 50);
    EXPECT_EQ(common::WholePercent(5, 0), 0);
    EXPECT_EQ(common::WholePercent(-1, 3), -34);  // INT is the floor
    EXPECT_EQ(common::WholePercent(1, -3), -34);
    EXPECT_EQ(common::WholePercent(32767, 1), 3276700);
}

TEST(Arithmetic, HoldFiniteKeepsFloatsInRange) {
    EXPECT_EQ(common::HoldFinite(1e300), FLT_MAX);
    EXPECT_EQ(common::HoldFinite(-1e300), -FLT_MAX);
    EXPECT_EQ(common::HoldFinite(std::nan("")), 0.0f);
    EXPECT_EQ(common::HoldFinite(1.5), 1.5f);
}

}  // namespace
