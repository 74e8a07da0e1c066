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

enum class Form { CodeAlone, PowerLoss, PumpFailure, LossOfCoolant };

// The form a training accident would take with the generator as it stands: the draws are
// the code, the subcode, then the form.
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
        ASSERT_NE(p.accidentCode, 0);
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
        ASSERT_TRUE(q.accidentCode == 1 || q.accidentCode == 2);
        ASSERT_EQ(q.failureKind, 0);
        ASSERT_EQ(q.failedPump, 0);
        // The code is drawn first in both, so the failures leave a run's codes as they were.
        if (r.accidentCode != 3) {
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
        ASSERT_EQ(q.accidentSubcode, 1);
        if (q.accidentCode == 3) {
            ASSERT_EQ(q.failureKind, 0);
            ++forms[3];
        } else if (q.failureKind == 1) {
            ASSERT_EQ(q.failedPump, 0);
            ++forms[1];
        } else if (q.failureKind == 2) {
            ASSERT_TRUE(q.failedPump == 1 || q.failedPump == 2);
            ++pumps[q.failedPump];
            ++forms[2];
        } else {
            ASSERT_EQ(q.failureKind, 0);
            ASSERT_TRUE(q.accidentCode == 1 || q.accidentCode == 2);
            ++forms[0];
        }
        ASSERT_EQ(q.pcsDamage, p.pcsDamage);  // no damage term for these kinds
    }
    for (int f : forms) EXPECT_NEAR(f, 1000, 110);
    EXPECT_NEAR(pumps[1], 500, 80);
    EXPECT_NEAR(pumps[2], 500, 80);
}

// Step 6 of the hour's model, one case per failure state.
TEST_F(Failures, PumpsStopAsTheFailureSays) {
    struct Case {
        const char* name;
        int16_t kind, pump, emergencyOn, hours;
        int16_t pcpBefore;
        int16_t pcp, scp, hoursAfter;
    } cases[] = {
        {"power lost", 1, 0, 0, 72, 79, 0, 0, 72},
        {"power lost, emergency power", 1, 0, 1, 72, 79, 79, 89, 71},
        {"last hour of emergency power", 1, 0, 1, 1, 79, 79, 89, 0},
        {"emergency power used up", 1, 0, 1, 0, 79, 0, 0, 0},
        {"primary pump failed", 2, 1, 0, 72, 79, 0, 89, 72},
        {"secondary pump failed", 2, 2, 0, 72, 79, 79, 0, 72},
        {"emergency power does not run a failed pump", 2, 1, 1, 72, 79, 0, 89, 72},
        {"a negative rate stops on emergency power too", 1, 0, 1, 72, -3, 0, 89, 71},
        {"no failure", 0, 0, 1, 72, 79, 79, 89, 72},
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
    EXPECT_EQ(p.failureKind, 1);
    EXPECT_EQ(p.emergencyPowerHours, 72);

    p.emergencyPowerOn = 1;  // as the EMERGENCY POWER command sets it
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
    for (int16_t kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        PlantState q = p;
        q.autoControl = 1;
        q.autoStarted = 1;
        q.autoStartPending = 0;
        q.coreTemp = 600;
        q.prevCoreTemp = 600;
        q.outputPct = 95;
        q.rampUp = 1;
        q.rodPosition = 50;
        q.failureKind = kind;
        q.failedPump = kind == 2 ? 1 : 0;
        plant::RunController(q, events, true);
        EXPECT_EQ(q.emergencyPowerOn, kind > 1 ? 1 : 0);

        q.emergencyPowerOn = 0;
        q.scram = 1;  // the rod step and what follows it wait for the scram
        plant::RunController(q, events, true);
        EXPECT_EQ(q.emergencyPowerOn, 0);
    }
}

// The loop damage grows 0.28 every hour; the leak is 10 gallons a minute from the first
// hour, and 35 times the damage leak on top once the damage has reached 7 %.
TEST_F(Failures, LossOfCoolantRaisesThePrimaryLeakEveryHour) {
    StrikeAs(Form::LossOfCoolant);
    EXPECT_EQ(p.accidentCode, 3);
    EXPECT_EQ(p.failureKind, 0);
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
        ASSERT_EQ(p.containmentLeak, 1);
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
        p.emergencyPowerOn = 1;
        p.emergencyPowerHours = 10;
        plant::InitialiseRun(p, rng, 7200.0f);  // how every outage ends
        EXPECT_EQ(p.failureKind, 0);
        EXPECT_EQ(p.failedPump, 0);
        EXPECT_EQ(p.accidentCode, 0);
        EXPECT_EQ(p.emergencyPowerOn, 0);
        EXPECT_EQ(p.emergencyPowerHours, 72);

        p.pcpRate = 79;
        p.scpRate = 89;
        plant::SimulatePlant(p, rng, events, true);
        EXPECT_EQ(p.pcpRate, 79);
        EXPECT_EQ(p.scpRate, 89);
    }
}

}  // namespace
