/*
 * Checks the time elapsed on a clock that starts again at midnight, and the clock text of a number
 * of seconds. One table serves both the double and the float version of each function.
 */
#include <gtest/gtest.h>

#include "common/TimeOfDay.h"

namespace {

// Across midnight the time since a start goes on counting; both precisions agree where the
// figures are exact.
TEST(TimeOfDay, SecondsSinceAStartAcrossMidnight) {
    // From 86390 to 5 is 5 - 86390 + 86400 = 15 seconds. A time one second before the start counts
    // as almost a full day, 86399.
    const struct {
        float start, now, since;
    } cases[] = {{100.0f, 160.0f, 60.0f}, {86390.0f, 5.0f, 15.0f}, {0.0f, 0.0f, 0.0f}, {43200.0f, 43199.0f, 86399.0f}};
    for (const auto& c : cases) {
        EXPECT_EQ(common::SecondsSince(c.start, c.now), static_cast<double>(c.since)) << c.start << " " << c.now;
        EXPECT_EQ(common::SecondsSinceInFloat(c.start, c.now), c.since) << c.start << " " << c.now;
    }
}

// Fractions are cut, so 59.9 shows 59, and hours do not wrap at 24.
TEST(TimeOfDay, ClockTextHasTwoDigitsAPartAndMoreHoursWhenThereAreMore) {
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {0.0, "00:00:00"}, {59.9, "00:00:59"}, {3725.5, "01:02:05"}, {86399.0, "23:59:59"}, {360000.0, "100:00:00"}};
    for (const auto& c : cases) {
        EXPECT_EQ(common::ClockText(c.seconds), c.text) << c.seconds;
        EXPECT_EQ(common::ClockTextInFloat(static_cast<float>(c.seconds)), c.text) << c.seconds;
    }
}

}  // namespace
