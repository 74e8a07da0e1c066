// Whole runs of the plant under automatic control, through the plant's own rules for the
// pretest, the outages and the message stage: from a cold start to the end of a 2000-day
// run, with demand changes, automatic damage control, outages and the final shutdown, for
// several seeds. Every field stays finite and in its range every hour.

#include <gtest/gtest.h>

#include <string>

#include "PlantFixture.h"
#include "plant/UnattendedRun.h"

namespace {

using plant::PlantState;

struct RunSummary {
    int hours = 0;
    bool ended = false;
    bool lethalDose = false;
    int outages = 0;
    int pretests = 0;
    float maxCore = 0;
    int16_t lastDay = 0;
    int hoursAtPower = 0;  // output at 40 % or more
    std::string firstFault;
};

// The unattended run of 2000 days, as the control room's demonstration runs it. With a
// digest, the plant state of every logged pass is added to it.
RunSummary RunWholePlant(uint64_t seed, planttest::Digest* digest = nullptr) {
    plant::UnattendedRun run = plant::StartUnattendedRun(seed, 2000, {});
    RunSummary s;
    int outagesSeen = 0;
    auto onPass = [&](const plant::UnattendedRun& r, bool) {
        const PlantState& p = r.plant;
        ++s.hours;
        // The digests were recorded before the pass that starts an outage was observed; the
        // plant of the pass after it is the same.
        const bool startsOutage = r.outages != outagesSeen;
        outagesSeen = r.outages;
        if (digest && !startsOutage) planttest::AddPlant(*digest, p);
        if (p.coreTemp > s.maxCore) s.maxCore = p.coreTemp;
        if (p.outputPct >= 40) ++s.hoursAtPower;
        const auto faults = planttest::RangeFaults(p);
        if (!faults.empty() && s.firstFault.empty()) {
            s.firstFault = "hour " + std::to_string(s.hours) + " day " + std::to_string(p.day) + ": " + faults.front();
        }
    };
    const plant::RunOutcome outcome = plant::RunUnattended(run, onPass, 2000 * 24 * 2);
    s.ended = outcome == plant::RunOutcome::FinalShutdown;
    s.lethalDose = outcome == plant::RunOutcome::LethalDose;
    s.outages = run.outages;
    s.pretests = run.pretests;
    s.lastDay = run.plant.day;
    return s;
}

// A run ends either with the final shutdown once the last day is reached and the plant is
// cold, or earlier with a lethal dose: the radiation grows as a power of the loop damage,
// and a primary loop near 6 % damage under automatic damage control (which takes on such
// damage only above 6 %) can irradiate the operator to death within weeks.
TEST(LongRun, AutomaticPlantRunsToTheEndWithEveryFieldInRange) {
    int finalShutdowns = 0;
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        const RunSummary s = RunWholePlant(seed);
        SCOPED_TRACE("seed " + std::to_string(seed) + ": " + std::to_string(s.hours) + " hours, " +
                     std::to_string(s.outages) + " outages, last day " + std::to_string(s.lastDay));
        EXPECT_EQ(s.firstFault, "");
        EXPECT_TRUE(s.ended || s.lethalDose);
        if (s.ended) {
            EXPECT_GE(s.lastDay, 2000);
            ++finalShutdowns;
        }
        EXPECT_GE(s.pretests, 1);
        EXPECT_GT(s.hoursAtPower, s.hours * 9 / 10);
        EXPECT_LT(s.maxCore, 1500.0f);
    }
    EXPECT_GE(finalShutdowns, 3);
}

// Seeded runs give the same plant, bit for bit in every field and every hour, as when the
// digests were recorded; the plant computation may get faster but must not change a result.
// A change of behaviour that is meant must record the new digests here. They were recorded
// last when the runs began to go through the plant's own pretest, outage and message stage.
TEST(LongRun, SeededRunsKeepTheirRecordedDigests) {
    const struct {
        uint64_t seed;
        uint64_t digest;
    } runs[] = {
        {1, 0x919d3e50fb9641c3ull},
        // Seed 2 ends in a lethal dose with the net profit held at its limit; its hourly
        // profit since then is the hour's result, not 0.
        {2, 0x4062e0ce89662646ull},
        {3, 0xa7d87e1bb7783d12ull},
        {7, 0xd8e4272a78331de7ull},
    };
    for (const auto& run : runs) {
        planttest::Digest d;
        RunWholePlant(run.seed, &d);
        EXPECT_EQ(d.value, run.digest) << "seed " << run.seed;
    }

    planttest::FullPowerRun fullPower(20240601);
    planttest::Digest d;
    for (int hour = 0; hour < 20000; ++hour) {
        fullPower.Hour();
        planttest::AddPlant(d, fullPower.p);
    }
    EXPECT_EQ(d.value, 0xfe835a617f678a6full) << "full power";
}

}  // namespace
