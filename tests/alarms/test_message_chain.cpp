/*
 * Checks which status message wins for a given plant and what the choice changes besides the text.
 * Each case starts from the fixture's quiet plant, alters a few fields, calls ChooseStatusMessage
 * directly and reads the result from sim.display.messageText, so the order and the limits of the
 * chain are tested without the stage's waits and sounds. The plain tests after the table cover the
 * side effects on PlantState and on the gauge panel, which make a second call in the same hour
 * more than a repeat of the first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "alarms/AlarmsFixture.h"
#include "alarms/MessageStage.h"
#include "screen/Gauges.h"
#include "screen/MessageLine.h"
#include "screen/ViewPanel.h"

namespace {

using alarms_test::AlarmsFixture;
using P = plant::PlantState&;
using plant::FailedPump;
using plant::FailureKind;

// One plant state and the message it must produce. Limits are tested from both sides: a primary
// level of 164 with a leak of 101 is a loss of coolant, while 165 with the same leak is only a
// serious leak.
struct ChainCase {
    // Becomes the last part of the test's name through ByName, so it must be unique in the table
    // and hold only letters, digits and underscores.
    const char* name;
    // Runs after SetUp, so it overrides the fixture's values; whatever it leaves alone keeps the
    // quiet setting.
    std::function<void(plant::PlantState&)> set;
    // Compared whole, blanks included: day 980 of 1000 gives " 20 Days..." with its leading space,
    // and the auxiliary pump texts end in a space.
    std::string text;
};

// The fixture already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class MessageChain : public AlarmsFixture, public ::testing::WithParamInterface<ChainCase> {};

// Each case sets its own condition and, where it matters, also the condition of a row
// further down, which must lose.
TEST_P(MessageChain, FirstHoldingRowDecides) {
    const ChainCase& c = GetParam();
    c.set(p);
    // A row of the table must never end in the Meltdown result. The Evacuation row has its core at
    // 1600 and still expects Chosen, because the evacuation is looked at before the meltdown.
    EXPECT_EQ(alarms::ChooseStatusMessage(sim), alarms::MessageChoice::Chosen);
    EXPECT_EQ(sim.display.messageText, c.text);
}

// The text expected on the gauge view when no row of the chain holds. It has to stand above
// kChainCases: both are initialised at program start in the order they are written, and the table
// copies this string.
const std::string kBlank42(42, ' ');

// clang-format off
const ChainCase kChainCases[] = {
    {"Evacuation", [](P p) { p.evacuating = true; p.coreTemp = 1600; p.scram = true; }, ">>> Plant Evacuation Underway <<<"},
    {"CoreAt1500IsNoMeltdown", [](P p) { p.coreTemp = 1500; }, ">>>> EXTREME DANGER! - Reactor Critical! <<<<"},
    {"Scram", [](P p) { p.scram = true; p.coreTemp = 1300; }, ">>>>>>>>>> REACTOR SCRAM! <<<<<<<<<<"},
    {"CoreAt1200IsNotCritical", [](P p) { p.coreTemp = 1200; }, kBlank42},
    {"CoreAbove1200", [](P p) { p.coreTemp = 1200.5f; p.pcsLevel = 50; }, ">>>> EXTREME DANGER! - Reactor Critical! <<<<"},
    {"PrimaryAt15", [](P p) { p.pcsLevel = 15; }, ">>>> EXTREME DANGER! - Reactor Critical! <<<<"},
    {"PrimaryBelow100", [](P p) { p.pcsLevel = 99.9f; p.pcsLeak = 200; }, ">>> DANGER! - Coolant Extremely Low! <<<"},
    {"SecondaryBelow70", [](P p) { p.scsLevel = 69; }, ">>> DANGER! - Coolant Extremely Low! <<<"},
    {"SecondaryAt70", [](P p) { p.scsLevel = 70; }, "Low Coolant Warning!"},
    {"LossOfCoolant", [](P p) { p.pcsLevel = 164; p.pcsLeak = 101; }, ">>>>> Catastrophic Loss-Of-Coolant Accident! <<<<<"},
    {"BigLeakWithPrimaryAt165", [](P p) { p.pcsLevel = 165; p.pcsLeak = 101; }, "WARNING! - Serious Coolant Leak Detected!"},
    {"SecondaryLeak", [](P p) { p.scsLeak = 9.5f; p.reactorOff = true; }, "WARNING! - Serious Coolant Leak Detected!"},
    {"LeakOf9", [](P p) { p.pcsLeak = 9; }, kBlank42},
    {"ReactorOff", [](P p) { p.reactorOff = true; p.fuelLevel = 5; }, "Initiating Auto-Shutdown Procedures"},
    {"AutoShutdown", [](P p) { p.autoShutdown = true; }, "Initiating Auto-Shutdown Procedures"},
    // The five failure rows stand between the shutdown and the critical fuel.
    {"ShutdownBeforePowerFailure", [](P p) { p.autoShutdown = true; p.failureKind = FailureKind::PumpPowerLoss; }, "Initiating Auto-Shutdown Procedures"},
    {"EmergencyPowerUsedUp", [](P p) { p.failureKind = FailureKind::PumpPowerLoss; p.emergencyPowerOn = true; p.emergencyPowerHours = 0; p.fuelLevel = 5; }, "WARNING! - Emergency Power Failure!"},
    {"EmergencyPowerHours", [](P p) { p.failureKind = FailureKind::PumpPowerLoss; p.emergencyPowerOn = true; p.emergencyPowerHours = 72; p.fuelLevel = 5; }, "Emergency Power Activated,  72Hours Remain"},
    {"EmergencyPowerLastHour", [](P p) { p.failureKind = FailureKind::PumpPowerLoss; p.emergencyPowerOn = true; p.emergencyPowerHours = 1; }, "Emergency Power Activated,  1Hours Remain"},
    {"PrimaryPumpFailure", [](P p) { p.failureKind = FailureKind::OnePump; p.failedPump = FailedPump::Primary; p.emergencyPowerOn = true; p.fuelLevel = 5; }, "WARNING! - Primary Coolant Pump Failure!"},
    {"SecondaryPumpFailure", [](P p) { p.failureKind = FailureKind::OnePump; p.failedPump = FailedPump::Secondary; p.auxPumpAuto = true; }, "WARNING! - Secondary Coolant Pump Failure!"},
    {"PowerFailure", [](P p) { p.failureKind = FailureKind::PumpPowerLoss; p.emergencyPowerHours = 72; p.fuelLevel = 5; }, "WARNING! - Primary and Secondary Coolant Pump Failure!"},
    {"FuelCritical", [](P p) { p.fuelLevel = 10.9f; p.auxPumpAuto = true; }, ">>>>>>>> Fuel Level Critical <<<<<<<<"},
    {"AuxPumpHotCore", [](P p) { p.auxPumpAuto = true; p.pprvOpen = true; }, "ATTENTION! - Auxillary Pump Activated "},
    {"AuxPumpCoolCore", [](P p) { p.auxPumpAuto = true; p.coreTemp = 120; }, "ATTENTION! - Auxillary Pump De-Activated "},
    {"PrimaryReleaseValve", [](P p) { p.pprvOpen = true; p.outputPct = 110; }, "Pressure Release Valve(s) Open"},
    {"SecondaryReleaseValve", [](P p) { p.sprvOpen = true; }, "Pressure Release Valve(s) Open"},
    {"Overpower", [](P p) { p.outputPct = 101; p.towerPumpOn = false; p.condenserTemp = 200; }, "Reduce Power Output!"},
    {"OutputAt100", [](P p) { p.outputPct = 100; }, kBlank42},
    {"TowerPumpOff", [](P p) { p.towerPumpOn = false; p.condenserTemp = 175.5f; p.shieldOn = true; }, "WARNING! - Cooling Tower Pump NOT Activated"},
    {"TowerPumpOffCondenserAt175", [](P p) { p.towerPumpOn = false; p.condenserTemp = 175; }, kBlank42},
    {"ShieldOverloaded", [](P p) { p.shieldOn = true; p.radiationLevel = 10; }, "Neutron Shield OVERLOADED"},
    {"ShieldActivated", [](P p) { p.shieldOn = true; p.radiationLevel = 9.9f; p.prcpOn = true; }, "Neutron Shield Activated"},
    {"ReservePumps", [](P p) { p.srcpOn = true; p.totalDamage = 30; }, "Reserve Coolant Pump(s) Activated"},
    {"HeavyDamage", [](P p) { p.totalDamage = 21; p.pcsLevel = 180; }, "EMERGENCY! - Shut Down for Plant Repairs!"},
    {"DamageAt20", [](P p) { p.totalDamage = 20; }, kBlank42},
    {"LowCoolant", [](P p) { p.pcsLevel = 189.9f; p.fuelLevel = 13; }, "Low Coolant Warning!"},
    {"LowFuel", [](P p) { p.fuelLevel = 13.9f; p.containmentLeak = true; }, "Low Fuel Warning!"},
    {"ContainmentLeak", [](P p) { p.containmentLeak = true; p.day = 990; }, "WARNING! - Radiation Leak In Containment Building!"},
    {"TwentyDaysLeft", [](P p) { p.day = 980; p.radiationExposure = 300; }, " 20 Days Until Simulation Run is Complete"},
    {"NoDaysLeft", [](P p) { p.day = 1000; }, " 0 Days Until Simulation Run is Complete"},
    {"TwentyOneDaysLeft", [](P p) { p.day = 979; }, kBlank42},
    {"SevereSickness", [](P p) { p.radiationExposure = 200; p.radiationLevel = 12; }, "Severe Radiation Sickness Detected!"},
    {"HighBackground", [](P p) { p.radiationLevel = 10; p.radiationExposure = 60; }, "High Background Radiation Levels Detected!"},
    {"MildSickness", [](P p) { p.radiationExposure = 50; }, "Mild Radiation Sickness Detected!"},
    {"OffLine", [](P p) { p.coreTemp = 65; p.exchangerTemp = 62; p.rodPosition = 0; }, ">>> Reactor Off-Line <<<"},
    {"ColdWithRodsOut", [](P p) { p.coreTemp = 65; p.exchangerTemp = 62; p.rodPosition = 1; }, kBlank42},
    {"GaugePanelQuiet", [](P) {}, kBlank42},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Rows, MessageChain, ::testing::ValuesIn(kChainCases), alarms_test::ByName());

// On the report view a quiet plant gets the plant summary where the gauge view gets blanks.
TEST_F(AlarmsFixture, QuietReportViewShowsThePlantSummary) {
    sim.display.viewSelect = screen::View::PerformanceReport;
    p.outputPct = 57;
    alarms::ChooseStatusMessage(sim);
    // A copy, not a reference: ComposePlantSummary writes to the same messageText, and a reference
    // would make the comparison below compare the string with itself.
    const std::string chosen = sim.display.messageText;
    screen::ComposePlantSummary(sim);
    EXPECT_EQ(chosen, sim.display.messageText);
    // Ties the text to the plant's own figure, so that two equal but empty strings could not pass.
    EXPECT_EQ(chosen.substr(0, 6), " 57%  ");
}

// The choice only reports a meltdown through its return value and the text. Recording meltdownCode
// is left to the message stage, which is why the code is still None here.
TEST_F(AlarmsFixture, MeltdownAboveFifteenHundredIsReportedToTheStage) {
    p.coreTemp = 1500.1f;
    EXPECT_EQ(alarms::ChooseStatusMessage(sim), alarms::MessageChoice::Meltdown);
    EXPECT_EQ(sim.display.messageText, ">>>>> EVACUATE! - Reactor Core Meltdown <<<<<");
    EXPECT_EQ(p.meltdownCode, plant::MeltdownCode::None);
}

// Choosing the message is also what counts the evacuation's hours, one for each call, so an extra
// call in a stage would end the evacuation early. The core at 1600 shows that a running evacuation
// hides the meltdown.
TEST_F(AlarmsFixture, EachEvacuationStageCountsAnHourAndNoMeltdownIsRecorded) {
    p.evacuating = true;
    p.coreTemp = 1600;
    for (int i = 0; i < 3; ++i) alarms::ChooseStatusMessage(sim);
    EXPECT_EQ(p.evacuationHours, 3);
    EXPECT_EQ(p.meltdownCode, plant::MeltdownCode::None);
}

TEST_F(AlarmsFixture, ReactorCriticalSetsTheWarning) {
    // Cleared first, so that the 1 checked below has to come from the choice; 1300 lies between
    // the critical limit of 1200 and the meltdown limit of 1500.
    p.criticalWarning = 0;
    p.coreTemp = 1300;
    alarms::ChooseStatusMessage(sim);
    EXPECT_EQ(p.criticalWarning, 1);
}

// With the core at the fixture's 300, the choice uses up auxPumpAutoStarted: it stops the pump and
// clears both flags. The second half sets only auxPumpAuto again, so the started flag alone makes
// the difference.
TEST_F(AlarmsFixture, HotCoreReportsTheAuxPumpOnceAndTakesItOff) {
    p.auxPumpAuto = true;
    p.auxPumpAutoStarted = true;
    p.acpRate = 10;
    alarms::ChooseStatusMessage(sim);
    EXPECT_EQ(p.acpRate, 0);
    EXPECT_FALSE(p.auxPumpAuto);
    EXPECT_FALSE(p.auxPumpAutoStarted);

    // Without the started latch the report stays and the pump keeps running.
    p.auxPumpAuto = true;
    p.acpRate = 10;
    alarms::ChooseStatusMessage(sim);
    EXPECT_EQ(sim.display.messageText, "ATTENTION! - Auxillary Pump Activated ");
    EXPECT_EQ(p.acpRate, 10);
    EXPECT_TRUE(p.auxPumpAuto);
}

// A cool core stops the pump although this test never sets auxPumpAutoStarted, unlike the hot core
// above.
TEST_F(AlarmsFixture, CoolCoreSwitchesTheAuxPumpOffAndTheGaugeShowsItAtOnce) {
    p.scpRate = 89;
    p.acpRate = 10;
    // The panel is drawn while the pump still runs at 10, so that the cell holds an old value
    // which the choice has to replace.
    screen::ResetViewPanel(sim);
    screen::DrawGaugeValues(sim);
    // Kept to show afterwards that the neighbouring cell was not touched.
    const std::string scpCell = io.screen.Text(12, 25, 5);
    ASSERT_EQ(io.screen.Text(12, 34, 5), " 10% ");
    p.auxPumpAuto = true;
    p.acpRate = 10;
    p.coreTemp = 100;
    // No gauge drawing is called after this, so the new value in the cell must be drawn by the
    // choice itself.
    alarms::ChooseStatusMessage(sim);
    EXPECT_EQ(p.acpRate, 0);
    EXPECT_FALSE(p.auxPumpAuto);
    // The ACP OUT gauge, not its neighbour SCP OUT, shows the new rate in the gauge colours.
    EXPECT_EQ(io.screen.Text(12, 34, 5), "  0% ");
    EXPECT_EQ(io.screen.AttrAt(12, 34), platform::MakeAttr(15, 1));
    EXPECT_EQ(io.screen.Text(12, 25, 5), scpCell);
}

}  // namespace
