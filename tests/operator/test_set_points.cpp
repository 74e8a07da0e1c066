/*
 * Checks the question that sets the rod position and the three pump rates, both by calling
 * SetPointEntry directly and through keys F2 to F5. Answers are queued before the call, since the
 * entry reads them while it runs. When the queue runs dry the test platform throws OutOfKeys, and
 * several tests use this to stop with the question still open and inspect the screen. An accepted
 * answer is written to the plant setting, and the key action then refreshes the gauge cell if the
 * gauges are shown.
 */
#include <gtest/gtest.h>

#include <string>

#include "OperatorFixture.h"
#include "operator/SetPoints.h"
#include "screen/DeskState.h"
#include "screen/ViewPanel.h"

namespace {

using platform::FunctionKey;

struct SetPointTest : OperatorFixture {
    void SetUp() override {
        OperatorFixture::SetUp();
        sim.plant.rodPosition = 20;
        screen::ResetViewPanel(sim);
    }
};

// Both ends of 0 to 100 are accepted, and fractions are cut, so 55.9 gives 55. A refused number
// asks again, so "101" then "50" gives 50. An empty answer or Escape keeps the old 20, even after
// a refusal. No pending keys at the end proves that the whole text was read.
TEST_F(SetPointTest, AcceptedAndRefusedAnswers) {
    struct Case {
        const char* typed;
        int16_t result;
    };
    const Case cases[] = {
        {"0\r", 0},     {"100\r", 100},      {"55.9\r", 55}, {"7Q\r", 7},  {"Q\r", 0},    {"101\r50\r", 50},
        {"-1\r\r", 20}, {"150\r-5\r9\r", 9}, {"\r", 20},     {"\x1B", 20}, {"abc\r", 20}, {"-0\r", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        sim.plant.rodPosition = 20;
        Type(c.typed);
        op::SetPointEntry(sim, op::SetPointTable[0].prompt, sim.plant.rodPosition);
        EXPECT_EQ(sim.plant.rodPosition, c.result);
        EXPECT_EQ(io.PendingKeys(), 0u);
        EXPECT_EQ(sim.desk.setPointBefore, 20);
    }
}

TEST_F(SetPointTest, AnOutOfRangeAnswerAsksTheSameQuestionAgain) {
    Type("101\r");
    EXPECT_THROW(op::SetPointEntry(sim, op::SetPointTable[1].prompt, sim.plant.pcpRate), platform::OutOfKeys);
    EXPECT_EQ(sim.Grid().Text(23, 6, 33), "Enter The New Primary Pump Rate: ");
    // The prompt is 33 characters from column 6, so the field starts at column 39 with the cursor
    // block and no trace of the refused 101.
    EXPECT_EQ(sim.Grid().Text(23, 39, 4), std::string(1, '\xDB') + "   ");  // an empty field again
    EXPECT_EQ(sim.plant.pcpRate, 0);
}

// Without Enter the entry runs out of keys and leaves the half-typed answer visible. The second
// call starts with an empty field, so the result is 3 and not 33.
TEST_F(SetPointTest, ThePromptIsBrightWhiteAndTheRowIsBlankedAfterwards) {
    sim.Grid().Locate(23, 1);
    sim.Grid().Print(std::string(60, 'x'));
    Type("3");
    EXPECT_THROW(op::SetPointEntry(sim, op::SetPointTable[0].prompt, sim.plant.rodPosition), platform::OutOfKeys);
    EXPECT_EQ(sim.Grid().Text(23, 1, 5), "     ");
    EXPECT_EQ(sim.Grid().Text(23, 6, 36), "Enter The New Control Rod Setting: 3");
    EXPECT_EQ(platform::AttrForeground(sim.Grid().AttrAt(23, 6)), 15);
    EXPECT_EQ(sim.Grid().Text(23, 55, 6), "xxxxxx");  // only 54 columns belong to the question

    Type("3\r");
    op::SetPointEntry(sim, op::SetPointTable[0].prompt, sim.plant.rodPosition);
    EXPECT_EQ(sim.Grid().Text(23, 1, 54), std::string(54, ' '));
    EXPECT_EQ(sim.plant.rodPosition, 3);
}

// The member pointer lets one test body check four different settings; column is where the
// setting's gauge cell starts on row 12.
struct KeyRow {
    int key;
    int16_t plant::PlantState::*setting;
    int column;
    const char* prompt;
};

class SetPointKeys : public SetPointTest, public ::testing::WithParamInterface<KeyRow> {};

TEST_P(SetPointKeys, EachKeySetsItsSettingAndRefreshesItsGaugeCell) {
    const KeyRow& r = GetParam();
    // The question as the operator sees it, before anything is typed.
    try {
        // No answer is queued, so the action stops at its open question, and the exception is
        // swallowed to let the prompt be read.
        Press(FunctionKey(r.key));
    } catch (const platform::OutOfKeys&) {}
    EXPECT_EQ(sim.Grid().Text(23, 6, static_cast<int>(std::string(r.prompt).size())), r.prompt);

    io.FlushKeyboard();
    Type("45\r");
    EXPECT_EQ(Press(FunctionKey(r.key)), screen::CycleEntry::MessageStage);
    EXPECT_EQ(sim.plant.*r.setting, 45);
    EXPECT_EQ(sim.Grid().Text(12, r.column, 5), " 45% ");
    EXPECT_EQ(platform::AttrBackground(sim.Grid().AttrAt(12, r.column)), 1);
}

INSTANTIATE_TEST_SUITE_P(
    FTwoToFFive, SetPointKeys,
    ::testing::Values(KeyRow{2, &plant::PlantState::rodPosition, 7, "Enter The New Control Rod Setting: "},
                      KeyRow{3, &plant::PlantState::pcpRate, 16, "Enter The New Primary Pump Rate: "},
                      KeyRow{4, &plant::PlantState::scpRate, 25, "Enter The New Secondary Pump Rate: "},
                      KeyRow{5, &plant::PlantState::acpRate, 34, "Enter The New Auxillary Pump Rate: "}));

// The setting is stored as usual, but the cell's place belongs to the report now and must stay
// blank.
TEST_F(SetPointTest, WithAReportShownNoGaugeCellIsWritten) {
    sim.display.viewSelect = screen::View::PerformanceReport;
    screen::ResetViewPanel(sim);
    Type("60\r");
    Press(FunctionKey(2));
    EXPECT_EQ(sim.plant.rodPosition, 60);
    EXPECT_EQ(sim.Grid().Text(12, 7, 5), "     ");
}

// Inside an entry, F3 and F1 bring back the last entry instead of starting their own actions. A
// recalled word counts as 0, which differs from an empty answer: that would have kept the 20.
TEST_F(SetPointTest, ARecalledEntryCountsByItsNumericValue) {
    sim.desk.lastEntry = {"INSPECTION"};
    Key(FunctionKey(3));
    Type("\r");
    Press(FunctionKey(2));
    EXPECT_EQ(sim.plant.rodPosition, 0);

    sim.desk.lastEntry = {"40"};
    Key(FunctionKey(1));
    Type("\r");
    Press(FunctionKey(3));
    EXPECT_EQ(sim.plant.pcpRate, 40);
}

}  // namespace
