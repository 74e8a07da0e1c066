// Nothing drawn outside its place: a value drawn, changed and drawn again on the test
// platform, and the cells of its row checked up to the row's border (the view panel's frame
// at column 50, the schematic beside the command area, the end of the message line).

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <functional>
#include <ostream>
#include <string>

#include "alarms/MessageStage.h"
#include "alarms/RadiationView.h"
#include "common/NumberText.h"
#include "operator/Keys.h"
#include "plant/Economy.h"
#include "platform/testing/TestPlatform.h"
#include "screen/ColourScheme.h"
#include "screen/CycleJump.h"
#include "screen/Reports.h"
#include "screen/Simulator.h"
#include "screen/ViewPanel.h"

namespace {

using screen::Simulator;
using Step = std::function<void(Simulator&)>;

constexpr char kFrame = '\0';  // the view panel's invisible frame character at column 50
// The test writes this into columns 55 to 80 of row 23 itself, so a missing '#' means a drawing
// ran past column 54.
constexpr char kSchematic = '#';

// One row checked after before, draw, after, draw. Columns count from 1 and both ends are
// included, so cells must hold exactly last - first + 1 characters.
struct FieldCase {
    const char* name;
    Step before, after, draw;
    int row, first, last;
    std::string cells;     // columns first..last after the second drawing
    int colourColumn = 0;  // when not 0: the attribute expected there
    uint8_t colour = 0;
};

// Pads with blanks, or cuts, to width before adding end: 45 cells plus the frame make the 46 of
// columns 5 to 50. The frame is passed as std::string(1, kFrame) because a C string would end at
// its zero character and come out empty.
std::string Padded(std::string text, size_t width, std::string end = "") {
    text.resize(width, ' ');
    return text + end;
}

// A plant with nothing to report: the message chain reaches the row a case sets up.
void QuietPlant(Simulator& sim) {
    plant::PlantState& p = sim.plant;
    p.pcsLevel = p.scsLevel = 200;
    p.fuelLevel = 50;
    p.coreTemp = 300;
    p.exchangerTemp = 200;
    p.towerPumpOn = true;
    p.day = 10;
    p.runLength = 1000;
    p.radiationLevel = 1;
}

void Financial(Simulator& sim) { screen::DrawFinancialReport(sim); }
void Performance(Simulator& sim) { screen::DrawPerformanceReport(sim); }
void Radiation(Simulator& sim) { alarms::DrawRadiationView(sim); }
// The stage may leave by throwing CycleJump. It is caught here so that the test goes on to its
// next step.
void Stage(Simulator& sim) {
    try {
        alarms::RunMessageStage(sim);
    } catch (const screen::CycleJump&) {}
}

// F2 pressed, then the given keys typed into its question; the action resumes the cycle.
void RodEntry(Simulator& sim, std::initializer_list<platform::Key> keys) {
    // The cast is unchecked: it holds because the test builds its Simulator on a TestPlatform.
    auto& io = static_cast<platform::TestPlatform&>(sim.io);
    // The answers are queued before F2 is handled, because the question is asked and answered
    // inside HandleKey.
    for (platform::Key k : keys) io.PushKey(k, io.Now() + 0.001);
    try {
        op::HandleKey(sim, platform::FunctionKey(2));
    } catch (const screen::CycleJump&) {}
}
void RecallAndEnter(Simulator& sim) { RodEntry(sim, {platform::FunctionKey(1), platform::CharKey(platform::kEnter)}); }

// Both labels are 30 characters wide, so the amount starts in column 32 for a loss and a profit
// alike. They must stay above kCases, whose initialisation reads them.
const std::string kHourlyLoss = std::string(15, ' ') + "  Hourly Loss: ";
const std::string kHourlyProfit = std::string(15, ' ') + "Hourly Profit: ";

const FieldCase kCases[] = {
    {"a cost total held at the largest float", [](Simulator& sim) { sim.plant.leaseCost = -1234; },
     [](Simulator& sim) { sim.plant.leaseCost = -FLT_MAX; }, Financial, 11, 5, 50,
     Padded("     Lease/Materials Cost: $ -3.402823E+38", 45, std::string(1, kFrame))},
    {"the hourly result while the net profit is held at its limit",
     [](Simulator& sim) { sim.plant.hourlyProfit = 500; },
     [](Simulator& sim) {
         plant::PlantState& p = sim.plant;
         p.netProfit = INT32_MIN;
         p.leaseCost = p.laborCost = -FLT_MAX;
         p.radiationLevel = 1000;
         p.mwOutput = 0;
         // The hourly figure is computed here, not set by the case. The row expects it to stop at
         // -2,147,483,648 and still be labelled and coloured as a loss.
         plant::UpdateEconomy(p);
     },
     Financial, 19, 2, 50, Padded(kHourlyLoss + "$ -2,147,483,648", 48, std::string(1, kFrame)), 2,
     platform::MakeAttr(4, 0)},
    {"an exposure that gets shorter", [](Simulator& sim) { sim.plant.radiationExposure = 12.34567f; },
     [](Simulator& sim) { sim.plant.radiationExposure = 12.5f; }, Performance, 17, 3, 50,
     Padded("    Total Radiation Exposure: 12.5 RADS", 47, std::string(1, kFrame))},
    {"an hourly loss that turns into a small profit", [](Simulator& sim) { sim.plant.hourlyProfit = -1234567; },
     [](Simulator& sim) { sim.plant.hourlyProfit = 500; }, Financial, 19, 2, 50,
     Padded(kHourlyProfit + "$ 500", 48, std::string(1, kFrame)), 2, platform::MakeAttr(2, 0)},
    {"a best score at the 32-bit limit beside a saturated score",
     [](Simulator& sim) {
         sim.plant.score = 1234.6f;
         sim.display.bestScoreText = "1,235";
     },
     [](Simulator& sim) {
         sim.plant.score = FLT_MAX;
         // In full figures the two numbers would take 13 characters each and overrun the row. In
         // exponent form they take 8 each, and the text fills the 48 cells before the frame
         // exactly.
         sim.display.bestScoreText = common::FormatThousands(INT32_MAX);
     },
     Financial, 21, 2, 50, Padded("     Current Score = 2.15E+09 Points  (2.15E+09)", 48, std::string(1, kFrame))},
    {"a saturated score in the performance records", [](Simulator& sim) { sim.plant.score = 1234.6f; },
     [](Simulator& sim) { sim.plant.score = FLT_MAX; }, Performance, 19, 3, 50,
     Padded("                       Score: 2.1475E+09 Points", 47, std::string(1, kFrame))},
    {"an exposure in exponent form", [](Simulator& sim) { sim.plant.radiationExposure = 1.5f; },
     [](Simulator& sim) { sim.plant.radiationExposure = FLT_MAX; }, Performance, 17, 3, 50,
     Padded("    Total Radiation Exposure: 3.402823E+38 RADS", 47, std::string(1, kFrame))},
    {"a detector bar falling from above the scale", [](Simulator& sim) { sim.plant.detectorCore = 45; },
     [](Simulator& sim) { sim.plant.detectorCore = 30; }, Radiation, 10, 2, 47,
     "CORE:" + std::string(30, ')') + std::string(11, ' ')},
    {"a recalled command word in a set-point question", [](Simulator& sim) { sim.desk.lastEntry = {"40"}; },
     [](Simulator& sim) { sim.desk.lastEntry = {"DAMAGE CONTROL OFF"}; }, RecallAndEnter, 23, 1, 80,
     std::string(54, ' ') + std::string(26, kSchematic)},
    {"the status message after a set-point question",
     [](Simulator& sim) {
         // Undoes QuietPlant's setting so that the stage has a warning to show. The question then
         // takes over the row, Esc leaves it, and the second Stage must bring the whole warning
         // back.
         sim.plant.towerPumpOn = false;
         sim.plant.condenserTemp = 200;
     },
     [](Simulator& sim) { RodEntry(sim, {platform::CharKey(platform::kEsc)}); }, Stage, 23, 1, 54,
     Padded("     WARNING! - Cooling Tower Pump NOT Activated", 54), 6, platform::MakeAttr(14, 0)},
};

// GoogleTest finds this by its name and prints the case's name on a failure instead of the raw
// bytes of the struct.
void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

class FieldsInPlace : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FieldsInPlace, TheRowHoldsOnlyTheNewValueUpToItsBorder) {
    const FieldCase& c = GetParam();
    platform::TestPlatform io;
    Simulator sim{io};
    screen::ChooseColourScheme(sim, true);
    QuietPlant(sim);
    sim.display.viewSelect = screen::View::FinancialReport;
    sim.cycle.keysArmed = true;
    // Cleared once, before the first drawing and not between the two, so anything the second
    // drawing fails to erase is still there to be found.
    screen::ClearViewPanel(sim);
    for (int column = 55; column <= 80; ++column) io.screen.Put(23, column, kSchematic, 0x07);

    c.before(sim);
    c.draw(sim);
    c.after(sim);
    c.draw(sim);

    EXPECT_EQ(io.screen.Text(c.row, c.first, c.last - c.first + 1), c.cells) << c.name;
    // Zero can mean "no check" because no screen column has that number.
    if (c.colourColumn != 0) {
        EXPECT_EQ(io.screen.AttrAt(c.row, c.colourColumn), c.colour) << c.name;
    }
}

// GoogleTest allows only letters, digits and underscores in these names, so the case names with
// their spaces cannot serve. The index is the position in kCases, and a case inserted earlier
// renumbers those after it.
INSTANTIATE_TEST_SUITE_P(BeforeAndAfter, FieldsInPlace, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

}  // namespace
