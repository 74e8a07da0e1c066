// Scheduled events: each acts at its hour, once, through the plant's own rules; a failure
// gives the plant the random failure of its kind gives.

#include <gtest/gtest.h>

#include <vector>

#include "PlantFixture.h"
#include "plant/Damage.h"
#include "plant/Scenario.h"

namespace {

using plant::EventKind;
using plant::PlantState;
using plant::ScheduledEvent;

// The failure tests give kFailures to the random failure and kPlain to the scheduled one, so a
// scheduled failure is shown not to need the option.
constexpr plant::TrainingOptions kFailures{true};
constexpr plant::TrainingOptions kPlain{};

// Folds a plant into one 64-bit value, so that two plants, or one before and after a call, are
// compared in a single expectation. The generator is not part of it, which is why tests that care
// about draws compare rng.State() as well.
uint64_t DigestOf(const PlantState& p) {
    planttest::Digest d;
    planttest::AddPlant(d, p);
    return d.value;
}

// The form CheckAccident would draw with the generator as it stands (the code and the
// subcode are drawn first).
plant::FailureForm PredictedForm(common::Random rng) {
    // The generator is passed by value, so this look ahead leaves the caller's where it was. The
    // two discarded draws must stay in step with CheckAccident; one more or fewer would read the
    // form from the wrong number.
    rng.Next();
    rng.Next();
    return plant::DrawFailureForm(rng);
}

// A hot plant at full pump rates on day 3, 10:00, and a second one in the same state.
struct Scheduled : ::testing::Test {
    // The fixed seed makes the draws repeatable. It must be declared before p, since members are
    // initialised in order of declaration and StartOfRun takes it.
    common::Random rng{77};
    planttest::RecordingEvents events;
    PlantState p = planttest::StartOfRun(rng);

    void SetUp() override {
        p.day = 3;
        p.hour = 10;
        planttest::MakeRunning(p);
    }
    // Fills in zero and an empty text for the kinds that carry neither; demands and messages are
    // written out in full.
    static ScheduledEvent At(int16_t day, int16_t hour, EventKind kind) { return {day, hour, kind, 0, ""}; }
};

TEST_F(Scheduled, AFailureGivesThePlantOfTheRandomFailureOfItsKindAndAnHourAfterIt) {
    const struct {
        EventKind kind;
        plant::FailureForm form;
    } cases[] = {
        {EventKind::PumpPowerLoss, plant::FailureForm::PumpPowerLoss},
        {EventKind::PrimaryPumpFailure, plant::FailureForm::PrimaryPumpFailure},
        {EventKind::SecondaryPumpFailure, plant::FailureForm::SecondaryPumpFailure},
        {EventKind::LossOfCoolant, plant::FailureForm::LossOfCoolant},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(plant::EventKindName(c.kind)));
        common::Random drawn = rng;
        // Moves on one draw at a time until the next accident would take the wanted form. The
        // limit keeps a form that does not come up from hanging the test; the assertion below then
        // reports it.
        for (int i = 0; i < 1000 && PredictedForm(drawn) != c.form; ++i) drawn.Next();
        ASSERT_EQ(PredictedForm(drawn), c.form);

        PlantState random = p;
        // An accident day equal to the current day makes CheckAccident strike now. The scheduled
        // copy gets the same day, so that this field cannot make the digests differ.
        random.accidentDay = random.day;
        common::Random randomRng = drawn;
        plant::CheckAccident(random, randomRng, kFailures);

        PlantState scheduled = p;
        scheduled.accidentDay = scheduled.day;
        common::Random scheduledRng = drawn;
        std::vector<ScheduledEvent> pending = {At(3, 10, c.kind)};
        const plant::AppliedEvents applied = plant::ApplyDueEvents(scheduled, scheduledRng, pending, kPlain);
        EXPECT_EQ(applied.count, 1);
        EXPECT_TRUE(pending.empty());
        EXPECT_EQ(DigestOf(scheduled), DigestOf(random));
        // Two plants both left untouched would also have equal digests; one emergency more than
        // the starting plant shows that the failure really happened.
        EXPECT_EQ(scheduled.nrcEmergencies, p.nrcEmergencies + 1);

        // The hour that follows goes the same way (the random failure drew its form, so the
        // scheduled plant's generator is put level with it).
        scheduledRng = randomRng;
        plant::SimulatePlantHour(random, randomRng, events, {true, kFailures});
        plant::SimulatePlantHour(scheduled, scheduledRng, events, {true, kFailures});
        EXPECT_EQ(DigestOf(scheduled), DigestOf(random));
        EXPECT_NE(DigestOf(scheduled), DigestOf(p));
    }
}

TEST_F(Scheduled, EachEventActsAtItsHourAndOnce) {
    // At day 3, 10:00 neither is due: the first is one hour away and the second fourteen, though
    // its hour 0 is smaller than 10. The day counts before the hour.
    std::vector<ScheduledEvent> pending = {At(3, 11, EventKind::PumpPowerLoss), {4, 0, EventKind::Demand, 60, ""}};
    const uint64_t before = DigestOf(p);
    EXPECT_EQ(plant::ApplyDueEvents(p, rng, pending, kPlain).count, 0);
    EXPECT_EQ(pending.size(), 2u);
    EXPECT_EQ(DigestOf(p), before);

    p.hour = 11;
    EXPECT_EQ(plant::ApplyDueEvents(p, rng, pending, kPlain).count, 1);
    EXPECT_EQ(p.failureKind, plant::FailureKind::PumpPowerLoss);
    // The event that acted is taken out of the list, which leaves the demand at the front.
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].kind, EventKind::Demand);

    // The pumps are given power again; the event does not strike a second time.
    p.failureKind = plant::FailureKind::None;
    EXPECT_EQ(plant::ApplyDueEvents(p, rng, pending, kPlain).count, 0);
    EXPECT_EQ(p.failureKind, plant::FailureKind::None);

    // An outage that jumps past the demand's day: it acts at the first hour after.
    p.day = 9;
    p.hour = 5;
    // An event is due at or after its time, not just at the exact hour: day 9, 05:00 is well past
    // day 4, 00:00.
    EXPECT_EQ(plant::ApplyDueEvents(p, rng, pending, kPlain).count, 1);
    EXPECT_EQ(p.targetOutput, 60);
    EXPECT_TRUE(pending.empty());
}

TEST_F(Scheduled, DueEventsActInListOrder) {
    // All four are due at 10:00, the first an hour late. The demands act in turn, 50 and then 70,
    // so the later entry decides the target. Messages count as applied too, which makes four.
    std::vector<ScheduledEvent> pending = {{3, 9, EventKind::Demand, 50, ""},
                                           {3, 10, EventKind::Message, 0, "Primary pump vibration"},
                                           {3, 10, EventKind::Demand, 70, ""},
                                           {3, 10, EventKind::Message, 0, "Call the shift supervisor"}};
    const plant::AppliedEvents applied = plant::ApplyDueEvents(p, rng, pending, kPlain);
    EXPECT_EQ(applied.count, 4);
    EXPECT_EQ(p.targetOutput, 70);
    EXPECT_EQ(applied.messages, (std::vector<std::string>{"Primary pump vibration", "Call the shift supervisor"}));
}

TEST_F(Scheduled, TheAccidentIsTheOneOfItsDayAndStrikesOncePerPeriod) {
    for (const plant::TrainingOptions& training : {kPlain, kFailures}) {
        for (int i = 0; i < 40; ++i) {
            // One draw more each round gives every comparison another starting point, while p is
            // only copied and stays the same hot plant.
            rng.Next();
            PlantState onItsDay = p;
            onItsDay.accidentDay = onItsDay.day;
            common::Random dayRng = rng;
            plant::CheckAccident(onItsDay, dayRng, training);

            PlantState scheduled = p;
            scheduled.accidentDay = scheduled.day;
            common::Random scheduledRng = rng;
            std::vector<ScheduledEvent> pending = {At(1, 0, EventKind::Accident)};
            plant::ApplyDueEvents(scheduled, scheduledRng, pending, training);
            ASSERT_EQ(DigestOf(scheduled), DigestOf(onItsDay));
            // Equal plants are not enough: a generator left at another point would let later draws
            // differ.
            ASSERT_EQ(scheduledRng.State(), dayRng.State());

            // Struck already: a second accident changes nothing and draws nothing.
            pending = {At(1, 0, EventKind::Accident)};
            plant::ApplyDueEvents(scheduled, scheduledRng, pending, training);
            ASSERT_EQ(DigestOf(scheduled), DigestOf(onItsDay));
            ASSERT_EQ(scheduledRng.State(), dayRng.State());
        }
    }
}

TEST_F(Scheduled, AFailureAfterThePeriodsAccidentReplacesTheFailureWithoutANewEmergency) {
    std::vector<ScheduledEvent> pending = {At(3, 10, EventKind::PrimaryPumpFailure)};
    plant::ApplyDueEvents(p, rng, pending, kPlain);
    const plant::AccidentCode code = p.accidentCode;
    const int16_t emergencies = p.nrcEmergencies;
    pending = {At(3, 10, EventKind::SecondaryPumpFailure)};
    // Taken after the first failure, so that any draw made by the second would show.
    const common::RandomState state = rng.State();
    plant::ApplyDueEvents(p, rng, pending, kPlain);
    EXPECT_EQ(rng.State(), state);
    EXPECT_EQ(p.accidentCode, code);
    EXPECT_EQ(p.nrcEmergencies, emergencies);
    // Both pump failures share the kind OnePump, and failedPump tells them apart; the kind alone
    // would also match the first failure.
    EXPECT_EQ(p.failureKind, plant::FailureKind::OnePump);
    EXPECT_EQ(p.failedPump, plant::FailedPump::Secondary);

    // The plant's own rules act on it: the secondary pump stops, the primary runs.
    plant::SimulatePlantHour(p, rng, events, {true, kPlain});
    EXPECT_EQ(p.scpRate, 0);
    EXPECT_GT(p.pcpRate, 0);
}

TEST_F(Scheduled, ATurbineTripOpensTheBypassValvesAndTheOutputFalls) {
    std::vector<ScheduledEvent> pending = {At(3, 10, EventKind::TurbineTrip)};
    plant::ApplyDueEvents(p, rng, pending, kPlain);
    EXPECT_TRUE(p.turbineTrip);
    EXPECT_TRUE(p.steamValve1Open);
    EXPECT_TRUE(p.steamValve2Open);
    // A trip sets no accident code. The flag and the valves change as the event acts, while the
    // output is looked at after a simulated hour.
    EXPECT_EQ(p.accidentCode, plant::AccidentCode::None);
    plant::SimulatePlantHour(p, rng, events, {true, kPlain});
    EXPECT_EQ(p.mwOutput, 0);
}

TEST_F(Scheduled, AMessageChangesNothingInThePlant) {
    std::vector<ScheduledEvent> pending = {{3, 10, EventKind::Message, 0, "Drill: loss of offsite power"}};
    const uint64_t before = DigestOf(p);
    const common::RandomState state = rng.State();
    const plant::AppliedEvents applied = plant::ApplyDueEvents(p, rng, pending, kPlain);
    EXPECT_EQ(applied.messages, std::vector<std::string>{"Drill: loss of offsite power"});
    EXPECT_EQ(DigestOf(p), before);
    EXPECT_EQ(rng.State(), state);
}

TEST(ScheduledEventKinds, EveryKindIsFoundByItsName) {
    // The list is written out by hand, so a new kind is checked here once it is added.
    for (EventKind kind : {EventKind::PumpPowerLoss, EventKind::PrimaryPumpFailure, EventKind::SecondaryPumpFailure,
                           EventKind::LossOfCoolant, EventKind::TurbineTrip, EventKind::Accident, EventKind::Demand,
                           EventKind::Message}) {
        EXPECT_EQ(plant::EventKindNamed(plant::EventKindName(kind)), kind);
    }
    EXPECT_EQ(plant::EventKindNamed("meltdown"), std::nullopt);
    EXPECT_EQ(plant::EventKindNamed("Demand"), std::nullopt);
}

TEST(ScheduledEventProblems, OnlySoundEventsPass) {
    const std::string longText(plant::kEventTextMaxLength + 1, 'x');
    // The rows stand on both sides of each limit: days from 1, hours 0 to 23, demands 20 to 104 in
    // whole numbers, texts from one character to kEventTextMaxLength in printable ASCII. A field
    // the kind does not use must stay zero or empty, so an accident with value 3 is refused. The
    // accented letter fails because its two UTF-8 bytes lie above ASCII.
    const struct {
        ScheduledEvent event;
        bool sound;
    } cases[] = {
        {{1, 0, EventKind::Accident, 0, ""}, true},
        {{32767, 23, EventKind::TurbineTrip, 0, ""}, true},
        {{0, 0, EventKind::Accident, 0, ""}, false},
        {{-5, 0, EventKind::Accident, 0, ""}, false},
        {{1, 24, EventKind::Accident, 0, ""}, false},
        {{1, -1, EventKind::Accident, 0, ""}, false},
        {{1, 0, EventKind::Demand, 20, ""}, true},
        {{1, 0, EventKind::Demand, 104, ""}, true},
        {{1, 0, EventKind::Demand, 19, ""}, false},
        {{1, 0, EventKind::Demand, 105, ""}, false},
        {{1, 0, EventKind::Demand, 70.5f, ""}, false},
        {{1, 0, EventKind::Demand, 70, "text"}, false},
        {{1, 0, EventKind::Accident, 3, ""}, false},
        {{1, 0, EventKind::Message, 0, "Check the condenser"}, true},
        {{1, 0, EventKind::Message, 0, std::string(plant::kEventTextMaxLength, 'x')}, true},
        {{1, 0, EventKind::Message, 0, longText}, false},
        {{1, 0, EventKind::Message, 0, ""}, false},
        {{1, 0, EventKind::Message, 0, "bell\a"}, false},
        {{1, 0, EventKind::Message, 0, "escape \x1b[2J"}, false},
        {{1, 0, EventKind::Message, 0, "caf\xC3\xA9"}, false},
        {{1, 0, EventKind::Message, 5, "Check"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(plant::EventKindName(c.event.kind)) + " " + c.event.text);
        // EventProblem gives a reason or nothing, and nothing means sound; the reason is printed
        // if a sound event is refused.
        EXPECT_EQ(!plant::EventProblem(c.event).has_value(), c.sound) << plant::EventProblem(c.event).value_or("");
    }
}

}  // namespace
