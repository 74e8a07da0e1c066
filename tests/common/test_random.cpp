// The generator's state: a generator restored from it draws what the original draws from
// there on, and a fixed sequence stays fixed.

#include <gtest/gtest.h>

#include "common/Random.h"

namespace {

TEST(RandomState, ARestoredGeneratorDrawsTheOriginalsSequence) {
    for (const bool fixed : {false, true}) {
        SCOPED_TRACE(fixed ? "fixed" : "seeded");
        common::Random original(41);
        if (fixed) original.FixSequence(41);
        for (int i = 0; i < 10; ++i) original.Next();
        common::Random restored(7);
        restored.Restore(original.State());
        EXPECT_EQ(restored.State(), original.State());
        for (int i = 0; i < 100; ++i) {
            // A reseeding from the time of day acts on both alike: ignored by a fixed one.
            if (i == 50) {
                original.SeedFromTime(3600.5f);
                restored.SeedFromTime(3600.5f);
            }
            ASSERT_EQ(restored.Next(), original.Next()) << i;
        }
        EXPECT_EQ(restored.State().fixed, fixed);
    }
}

}  // namespace
