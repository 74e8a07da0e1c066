// Rounding, saturation and the display adapter answer that both programs build on.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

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
