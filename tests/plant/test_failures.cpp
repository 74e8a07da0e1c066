// The training failures: the forms the accident takes with them, the pumps a power or pump
// failure stops, emergency power and its hours, the controller's part, the loss-of-coolant
// accident hour by hour, and the new operating period that clears the failure.

#include <gtest/gtest.h>

#include "PlantFixture.h"
#include "plant/Controller.h"
#include "plant/Damage.h"
#include "plant/ReactorModel.h"

namespace {

using plant::PlantState;

constexpr plant::TrainingOptions kFailures{true};
constexpr auto kNoFailure = plant::FailureKind::None;
constexpr auto kPowerLoss = plant::FailureKind::PumpPowerLoss;
constexpr auto kOnePump = plant::FailureKind::OnePump;
constexpr auto kNoPump = plant::FailedPump::None;
constexpr auto kPrimary = plant::FailedPump::Primary;
constexpr auto kSecondary = plant::FailedPump::Secondary;

enum class Form { CodeAlone, PowerLoss, PumpFailure, LossOfCoolant };

// The form a training accident would take with the generator as it stands: the draws are
// the code, a second one whose value no rule reads, then the form.
Form PredictedForm(common::Random rng) {
    rng.Next();
    rng.Next();
    return static_cast<Form>(static_cast<int>(4 * rng.Next()));
}

// A hot plant at full pump rates on the day of its accident, with the generator moved on
// until the accident will take `form`.
struct Failures : ::testing::Test {
    common::Random rng{2024};
    planttest::RecordingEvents events;
    PlantState p = planttest::StartOfRun(rng);

    void StrikeAs(Form form) {
        for (int i = 0; i < 1000 && PredictedForm(rng) != form; ++i) rng.Next();
        ASSERT_EQ(PredictedForm(rng), form);
        p.accidentDay = p.day;
        plant::CheckAccident(p, rng, kFailures);
        ASSERT_NE(p.accidentCode, plant::AccidentCode::None);
    }

    void RunningPlant() { planttest::MakeRunning(p); }
};

TEST_F(Failures, WithoutTheOptionTheAccidentSetsNoFailure) {
    for (int i = 0; i < 500; ++i) {
        PlantState q = p;
        q.accidentDay = q.day;
        common::Random withFailures = rng;
        PlantState r = q;
        plant::CheckAccident(q, rng);
        plant::CheckAccident(r, withFailures, kFailures);
        ASSERT_TRUE(q.accidentCode == plant::AccidentCode::CodeOne || q.accidentCode == plant::AccidentCode::CodeTwo);
        ASSERT_EQ(q.failureKind, plant::FailureKind::None);
        ASSERT_EQ(q.failedPump, plant::FailedPump::None);
        // The code is drawn first in both, so the failures leave a run's codes as they were.
        if (r.accidentCode != plant::AccidentCode::LossOfCoolant) {
            ASSERT_EQ(r.accidentCode, q.accidentCode);
        }
        rng = withFailures;
    }
}

TEST_F(Failures, TheAccidentTakesEachFormAboutAQuarterOfTheTime) {
    int forms[4] = {}, pumps[3] = {};
    for (int i = 0; i < 4000; ++i) {
        PlantState q = p;
        q.accidentDay = q.day;
        plant::CheckAccident(q, rng, kFailures);
        ASSERT_EQ(q.nrcEmergencies, p.nrcEmergencies + 1);
        if (q.accidentCode == plant::AccidentCode::LossOfCoolant) {
            ASSERT_EQ(q.failureKind, plant::FailureKind::None);
            ++forms[3];
        } else if (q.failureKind == plant::FailureKind::PumpPowerLoss) {
            ASSERT_EQ(q.failedPump, plant::FailedPump::None);
            ++forms[1];
        } else if (q.failureKind == plant::FailureKind::OnePump) {
            ASSERT_TRUE(q.failedPump == plant::FailedPump::Primary || q.failedPump == plant::FailedPump::Secondary);
            ++pumps[static_cast<int>(q.failedPump)];
            ++forms[2];
        } else {
            ASSERT_EQ(q.failureKind, plant::FailureKind::None);
            ASSERT_TRUE(q.accidentCode == plant::AccidentCode::CodeOne ||
                        q.accidentCode == plant::AccidentCode::CodeTwo);
            ++forms[0];
        }
        ASSERT_EQ(q.pcsDamage, p.pcsDamage);  // no damage term for these kinds
    }
    for (int f : forms) EXPECT_NEAR(f, 1000, 110);
    EXPECT_NEAR(pumps[1], 500, 80);
    EXPECT_NEAR(pumps[2], 500, 80);
}

// The reactor model's pump stops after the loop levels, one case per failure state.
TEST_F(Failures, PumpsStopAsTheFailureSays) {
    struct Case {
        const char* name;
        plant::FailureKind kind;
        plant::FailedPump pump;
        bool emergencyOn;
        int16_t hours;
        int16_t pcpBefore;
        int16_t pcp, scp, hoursAfter;
    } cases[] = {
        {"power lost", kPowerLoss, kNoPump, false, 72, 79, 0, 0, 72},
        {"power lost, emergency power", kPowerLoss, kNoPump, true, 72, 79, 79, 89, 71},
        {"last hour of emergency power", kPowerLoss, kNoPump, true, 1, 79, 79, 89, 0},
        {"emergency power used up", kPowerLoss, kNoPump, true, 0, 79, 0, 0, 0},
        {"primary pump failed", kOnePump, kPrimary, false, 72, 79, 0, 89, 72},
        {"secondary pump failed", kOnePump, kSecondary, false, 72, 79, 79, 0, 72},
        {"emergency power does not run a failed pump", kOnePump, kPrimary, true, 72, 79, 0, 89, 72},
        {"a negative rate stops on emergency power too", kPowerLoss, kNoPump, true, 72, -3, 0, 89, 71},
        {"no failure", kNoFailure, kNoPump, true, 72, 79, 79, 89, 72},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlantState q = p;
        q.pcpRate = c.pcpBefore;
        q.scpRate = 89;
        q.failureKind = c.kind;
        q.failedPump = c.pump;
        q.emergencyPowerOn = c.emergencyOn;
        q.emergencyPowerHours = c.hours;
        plant::SimulatePlant(q, rng, events, true);
        EXPECT_EQ(q.pcpRate, c.pcp);
        EXPECT_EQ(q.scpRate, c.scp);
        EXPECT_EQ(q.emergencyPowerHours, c.hoursAfter);
    }
}

TEST_F(Failures, EmergencyPowerRunsThePumpsFor72HoursThenTheyStop) {
    StrikeAs(Form::PowerLoss);
    RunningPlant();
    plant::SimulatePlantHour(p, rng, events, {true, kFailures});
    EXPECT_EQ(p.failureKind, plant::FailureKind::PumpPowerLoss);
    EXPECT_EQ(p.emergencyPowerHours, 72);

    p.emergencyPowerOn = true;  // as the EMERGENCY POWER command sets it
    for (int hour = 1; hour <= 72; ++hour) {
        p.pcpRate = 79;
        p.scpRate = 89;
        plant::SimulatePlant(p, rng, events, true);
        ASSERT_EQ(p.emergencyPowerHours, 72 - hour);
        ASSERT_EQ(p.pcpRate, 79);
        ASSERT_EQ(p.scpRate, 89);
    }
    plant::SimulatePlant(p, rng, events, true);
    EXPECT_EQ(p.pcpRate, 0);
    EXPECT_EQ(p.scpRate, 0);
    EXPECT_EQ(p.emergencyPowerHours, 0);
}

TEST_F(Failures, TheControllerSwitchesEmergencyPowerOnOnlyAboveKind1) {
    for (plant::FailureKind kind : {kNoFailure, kPowerLoss, kOnePump}) {
        SCOPED_TRACE(static_cast<int>(kind));
        PlantState q = p;
        q.autoControl = true;
        q.autoStarted = true;
        q.autoStartPending = false;
        q.coreTemp = 600;
        q.prevCoreTemp = 600;
        q.outputPct = 95;
        q.rampUp = true;
        q.rodPosition = 50;
        q.failureKind = kind;
        q.failedPump = kind == kOnePump ? kPrimary : kNoPump;
        plant::RunController(q, events, true);
        EXPECT_EQ(q.emergencyPowerOn, kind == kOnePump);

        q.emergencyPowerOn = false;
        q.scram = true;  // the rod step and what follows it wait for the scram
        plant::RunController(q, events, true);
        EXPECT_FALSE(q.emergencyPowerOn);
    }
}

// The loop damage grows 0.28 every hour; the leak is 10 gallons a minute from the first
// hour, and 35 times the damage leak on top once the damage has reached 7 %.
TEST_F(Failures, LossOfCoolantRaisesThePrimaryLeakEveryHour) {
    StrikeAs(Form::LossOfCoolant);
    EXPECT_EQ(p.accidentCode, plant::AccidentCode::LossOfCoolant);
    EXPECT_EQ(p.failureKind, plant::FailureKind::None);
    float leak = 0, damage = p.pcsDamage, level = p.pcsLevel;
    for (int hour = 1; hour <= 40; ++hour) {
        plant::UpdateLeaks(p);
        SCOPED_TRACE(hour);
        ASSERT_FLOAT_EQ(p.pcsDamage, damage + 0.28f);
        // The damage leak comes from the damage the hour began with.
        const double damageLeak = damage >= 7 ? damage * 0.2 : 0.0;
        ASSERT_FLOAT_EQ(p.pcsLeak, static_cast<float>(damageLeak * 35 + 10));
        if (damage >= 7) {
            ASSERT_GT(p.pcsLeak, leak);
        } else {
            ASSERT_EQ(p.pcsLeak, 10.0f);
        }
        ASSERT_LT(p.pcsLevel, level);
        ASSERT_TRUE(p.containmentLeak);
        leak = p.pcsLeak;
        damage = p.pcsDamage;
        level = p.pcsLevel;
    }
    EXPECT_GT(leak, 60.0f);
}

TEST_F(Failures, TheNextOperatingPeriodClearsTheFailure) {
    for (Form form : {Form::PowerLoss, Form::PumpFailure, Form::LossOfCoolant}) {
        p = planttest::StartOfRun(rng);
        StrikeAs(form);
        p.emergencyPowerOn = true;
        p.emergencyPowerHours = 10;
        plant::InitialiseRun(p, rng, 7200.0f);  // how every outage ends
        EXPECT_EQ(p.failureKind, plant::FailureKind::None);
        EXPECT_EQ(p.failedPump, plant::FailedPump::None);
        EXPECT_EQ(p.accidentCode, plant::AccidentCode::None);
        EXPECT_FALSE(p.emergencyPowerOn);
        EXPECT_EQ(p.emergencyPowerHours, 72);

        p.pcpRate = 79;
        p.scpRate = 89;
        plant::SimulatePlant(p, rng, events, true);
        EXPECT_EQ(p.pcpRate, 79);
        EXPECT_EQ(p.scpRate, 89);
    }
}

}  // namespace
