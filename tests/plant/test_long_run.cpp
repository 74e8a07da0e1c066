// Whole runs of the plant under automatic control: from a cold start to the end of a
// 2000-day run, with demand changes, automatic damage control, outages and the final
// shutdown, for several seeds. Every field stays finite and in its range every hour.

#include <gtest/gtest.h>

#include <string>

#include "PlantFixture.h"
#include "plant/Controller.h"
#include "plant/Economy.h"
#include "plant/PlantHour.h"

namespace {

using plant::HourEnd;
using plant::PlantState;

// Answers the plant's requests as the control room does, as far as the plant is concerned.
// The pretest pre-heats the core and passes its 27 hours with their costs. The outage
// repairs (all damage, leaks and the containment leak cleared, daysToRepair days added)
// unless it only refuels, refuels (one day per 3.1 % of fuel added) when asked, and starts
// the next operating period with InitialiseRun. The end of the run is recorded. The keys
// are armed again by every message stage, so keysArmed stays 1.
struct ControlRoom : planttest::RecordingEvents {
    PlantState* p = nullptr;
    common::Random* rng = nullptr;
    bool ended = false;
    bool lethalDose = false;
    int outages = 0;
    int pretests = 0;

    ControlRoom() { tickPerCall = 1.0f / 18.2f; }

    void Siren() override {}
    void SuspendKeys() override {}
    void ArmKeys() override {}
    void StatusLineChanged() override {}

    void RunPretest() override {
        ++pretests;
        for (int i = 0; i < 27; ++i) {
            if (i >= 15) {
                p->coreTemp += 3;
                p->exchangerTemp += 1;
            }
            p->hour = static_cast<int16_t>(p->hour + 1);
            p->radiationExposure += 0.01f;
            if (p->hour >= 24) {
                p->hour = 0;
                p->day = static_cast<int16_t>(p->day + 1);
                p->daysSinceMaintenance = static_cast<int16_t>(p->daysSinceMaintenance + 1);
            }
            plant::BookHourlyCosts(*p);
        }
    }

    void StartOutage() override {
        ++outages;
        if (p->shutdownWork != 2) {
            float* damages[] = {&p->coreDamage, &p->pcsDamage,     &p->exchangerDamage,
                                &p->scsDamage,  &p->condenserDamage, &p->turbineDamage,
                                &p->rcpDamage,  &p->acpDamage,     &p->rcsDamage};
            for (float* d : damages) *d = 0;
            p->day = static_cast<int16_t>(p->day + p->daysToRepair);
            p->daysToRepair = 0;
            p->pcsLeak = 0;
            p->scsLeak = 0;
            p->totalDamage = 0;
            p->containmentLeak = 0;
        }
        if (p->shutdownWork >= 2) {
            p->fuelMark = 100 - p->fuelLevel;
            for (float fuel = static_cast<float>(static_cast<int>(p->fuelLevel)); fuel <= 100;
                 fuel += 3.1f) {
                p->day = static_cast<int16_t>(p->day + 1);
            }
            p->fuelLevel = 100;
            p->fuelBurned = 0;
        }
        p->rampUp = 0;
        p->shutdownWork = 0;
        plant::InitialiseRun(*p, *rng, TimeOfDay());
    }

    void EndRun() override { ended = true; }
};

// What the message stage of every displayed hour does to the plant besides the auxiliary
// pump report: the lethal dose, and the final shutdown on reaching the last day.
void MessageStagePlantEffects(PlantState& p, ControlRoom& room) {
    planttest::AuxPumpReport(p);
    if (p.radiationExposure >= 600 && p.accidentCode == 0) room.lethalDose = true;
    if (p.day >= p.runLength && p.reactorOff == 0) {
        p.reactorOff = 1;
        plant::ShutdownActions(p, room);
    }
}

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

// With a digest, every hour's plant state is added to it.
RunSummary RunWholePlant(uint64_t seed, planttest::Digest* digest = nullptr) {
    common::Random rng(seed);
    ControlRoom room;
    room.timeOfDay = 1000.0f + 997.0f * static_cast<float>(seed);
    PlantState p = planttest::StartOfRun(rng, room.timeOfDay);
    room.p = &p;
    room.rng = &rng;
    p.runLength = 2000;
    p.autoControl = 1;
    p.autoStartPending = 1;
    p.autoStarted = 0;
    p.demandChanges = 1;
    p.autoDamageControl = 1;

    RunSummary s;
    const int hourBudget = 2000 * 24 * 2;
    while (!room.ended && !room.lethalDose && s.hours < hourBudget) {
        p.keysArmed = 1;
        const HourEnd end = plant::SimulatePlantHour(p, rng, room);
        ++s.hours;
        if (end == HourEnd::Continue) {
            plant::CountNrcEvent(p);
            MessageStagePlantEffects(p, room);
        }
        if (digest) planttest::AddPlant(*digest, p);
        if (p.coreTemp > s.maxCore) s.maxCore = p.coreTemp;
        if (p.outputPct >= 40) ++s.hoursAtPower;
        const auto faults = planttest::RangeFaults(p);
        if (!faults.empty() && s.firstFault.empty()) {
            s.firstFault = "hour " + std::to_string(s.hours) + " day " + std::to_string(p.day) +
                           ": " + faults.front();
        }
    }
    s.ended = room.ended;
    s.lethalDose = room.lethalDose;
    s.outages = room.outages;
    s.pretests = room.pretests;
    s.lastDay = p.day;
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
        SCOPED_TRACE("seed " + std::to_string(seed) + ": " + std::to_string(s.hours) +
                     " hours, " + std::to_string(s.outages) + " outages, last day " +
                     std::to_string(s.lastDay));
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
// A change of behaviour that is meant must record the new digests here.
TEST(LongRun, SeededRunsKeepTheirRecordedDigests) {
    const struct {
        uint64_t seed;
        uint64_t digest;
    } runs[] = {
        {1, 0x0b93c27b445ed907ull},
        // Seed 2 ends in a lethal dose with the net profit held at its limit; its hourly
        // profit since then is the hour's result, not 0.
        {2, 0xe2a19802935874abull},
        {3, 0x5e0402c7d2874384ull},
        {7, 0xe188d904d12b97e7ull},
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
    EXPECT_EQ(d.value, 0xd7688fefd4dd1dceull) << "full power";
}

}  // namespace
