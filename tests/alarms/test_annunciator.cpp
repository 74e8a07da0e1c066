/*
 * Sets plant quantities, refreshes the annunciator panel and reads the result back from the test
 * platform's screen cells. The panel is a grid of five rows by six tiles, each 12 columns wide,
 * starting at column 5. One table checks the colour of a tile at its thresholds, a second that a
 * quantity reaches no foreign tile, and a third which tiles a refresh may leave undrawn. The last
 * tests play the alarm test and check its order, its pauses and its silence when the sound is off.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "alarms/AlarmsFixture.h"
#include "alarms/Annunciator.h"

namespace {

using alarms_test::AlarmsFixture;
using platform::MakeAttr;

// These five attributes are what the tile tests expect on screen. Normal, caution, warning and
// alarm form a rising scale for measured quantities; lit is for tiles that only report something
// open, running or active. Warning and alarm share the second value, 4, and differ only in the
// first, so a test has to compare the whole attribute to tell them apart.
constexpr uint8_t kNormal = MakeAttr(0, 7);
constexpr uint8_t kCaution = MakeAttr(0, 6);
constexpr uint8_t kWarning = MakeAttr(15, 4);
constexpr uint8_t kAlarm = MakeAttr(31, 4);
constexpr uint8_t kLit = MakeAttr(0, 2);

struct AnnunciatorFixture : AlarmsFixture {
    // Forces every tile to be drawn whatever the plant did since the last refresh. The flag is set
    // here and not cleared, so a test that wants an ordinary pass afterwards has to clear it
    // itself.
    void FullRefresh() {
        sim.cycle.fullRedraw = true;
        alarms::RefreshAnnunciator(sim);
    }
    // Every cell of a 12-column tile carries the same attribute.
    void ExpectTile(int row, int col, uint8_t attr, const std::string& what) {
        // A failed ASSERT leaves only this helper, at the first wrong column, so one bad tile
        // gives one message instead of twelve.
        for (int c = col; c < col + 12; ++c) ASSERT_EQ(io.screen.AttrAt(row, c), attr) << what << " column " << c;
    }
};

TEST_F(AnnunciatorFixture, LabelsStandColumnByColumnWithoutGaps) {
    FullRefresh();
    // Six labels of 12 characters fill the 72 columns from 5 to 76. Comparing the row as one
    // string also catches a label that is too short or too long, because it would shift or
    // overwrite its neighbour.
    EXPECT_EQ(io.screen.Text(1, 5, 72), " CORE TEMPR  PCS DAMAGE  SCS DAMAGE  CONVR TEMP  TURB OVRLD  RCP DAMAGE ");
    EXPECT_EQ(io.screen.Text(2, 5, 72), " CORE DAMGE  PCS  C.LOW  SCS  C.LOW  CONVR DMGE  TURB DAMGE  ACP DAMAGE ");
    EXPECT_EQ(io.screen.Text(3, 5, 72), " CORE C.LOW   PCS LEAK    SCS LEAK   CDSER TEMP  TURB  TRIP  RCS  C.LOW ");
    EXPECT_EQ(io.screen.Text(4, 5, 72), " ROD DAMAGE  PPR  VALVE  SPR  VALVE  CDSER DMGE  STM VALV#1  RADIATION! ");
    EXPECT_EQ(io.screen.Text(5, 5, 72), "  LOW FUEL    PRCP  ON    SRCP  ON   ACP ACTIVE  STM VALV#2  DMG CONTRL ");
    // Nothing outside the panel's columns.
    EXPECT_EQ(io.screen.Text(1, 1, 4), "    ");
    EXPECT_EQ(io.screen.Text(1, 77, 4), "    ");
}

// One quantity setting and the attribute expected on one tile. The row and column name the tile's
// first cell, so a quantity shown on two tiles needs two cases: a primary level of 140 is a
// warning at (2, 17) but only a caution at (3, 5).
struct TileCase {
    const char* name;
    std::function<void(plant::PlantState&)> set;
    int row, col;
    uint8_t attr;
};

// Combines each tile case with both display kinds, so the parameter is a tuple and the case's name
// field is one level deeper than ByName looks.
class TileColour : public AnnunciatorFixture, public ::testing::WithParamInterface<std::tuple<TileCase, bool>> {};

// The tile colours are the same numbers on a monochrome display.
TEST_P(TileColour, AtItsThreshold) {
    const auto& [c, colour] = GetParam();
    // The scheme has to be chosen before the refresh, since the fixture's set-up has already
    // chosen the colour one. The case then changes the quiet plant, and the refresh draws the
    // result. Cases on both sides of a limit pin it: a core at 700.9 stays normal, and one at 701
    // turns to caution.
    UseScheme(colour);
    c.set(p);
    FullRefresh();
    ExpectTile(c.row, c.col, c.attr, c.name);
}

using P = plant::PlantState&;
// clang-format off
const TileCase kTileCases[] = {
    {"CoreTemp700_9", [](P p) { p.coreTemp = 700.9f; }, 1, 5, kNormal},
    {"CoreTemp701", [](P p) { p.coreTemp = 701; }, 1, 5, kCaution},
    {"CoreTemp750", [](P p) { p.coreTemp = 750; }, 1, 5, kWarning},
    {"CoreTemp800", [](P p) { p.coreTemp = 800; }, 1, 5, kAlarm},
    {"CoreTemp1400", [](P p) { p.coreTemp = 1400; }, 1, 5, kAlarm},
    {"ExchangerTemp426", [](P p) { p.exchangerTemp = 426; }, 1, 41, kCaution},
    {"CondenserTemp375", [](P p) { p.condenserTemp = 375; }, 3, 41, kAlarm},
    {"CondenserTemp274", [](P p) { p.condenserTemp = 274.9f; }, 3, 41, kCaution},
    {"PcsLevel140PcsLow", [](P p) { p.pcsLevel = 140; }, 2, 17, kWarning},
    {"PcsLevel140CoreLow", [](P p) { p.pcsLevel = 140; }, 3, 5, kCaution},
    {"PcsLevel120PcsLow", [](P p) { p.pcsLevel = 120; }, 2, 17, kAlarm},
    {"PcsLevel120CoreLow", [](P p) { p.pcsLevel = 120; }, 3, 5, kWarning},
    {"PcsLevel180", [](P p) { p.pcsLevel = 180; }, 2, 17, kNormal},
    {"ScsLevel179", [](P p) { p.scsLevel = 179; }, 2, 29, kCaution},
    {"PcsLeak1", [](P p) { p.pcsLeak = 1; }, 3, 17, kCaution},
    {"ScsLeak10", [](P p) { p.scsLeak = 10; }, 3, 29, kAlarm},
    {"FuelLevel12", [](P p) { p.fuelLevel = 12; }, 5, 5, kCaution},
    {"FuelLevel10_5", [](P p) { p.fuelLevel = 10.5f; }, 5, 5, kWarning},
    {"FuelLevel10", [](P p) { p.fuelLevel = 10; }, 5, 5, kAlarm},
    {"CoreDamage10", [](P p) { p.coreDamage = 10; }, 2, 5, kWarning},
    {"RodDamageAtCoreDamage10", [](P p) { p.coreDamage = 10; }, 4, 5, kCaution},
    {"RodDamageAtCoreDamage25", [](P p) { p.coreDamage = 25; }, 4, 5, kAlarm},
    {"PcsDamage5", [](P p) { p.pcsDamage = 5; }, 1, 17, kCaution},
    {"ScsDamage20", [](P p) { p.scsDamage = 20; }, 1, 29, kAlarm},
    {"ExchangerDamage4_9", [](P p) { p.exchangerDamage = 4.9f; }, 2, 41, kNormal},
    {"CondenserDamage10", [](P p) { p.condenserDamage = 10; }, 4, 41, kWarning},
    {"OutputPct101", [](P p) { p.outputPct = 101; }, 1, 53, kCaution},
    {"OutputPct120", [](P p) { p.outputPct = 120; }, 1, 53, kAlarm},
    {"TurbineDamage5", [](P p) { p.turbineDamage = 5; }, 2, 53, kCaution},
    {"RcpDamage10", [](P p) { p.rcpDamage = 10; }, 1, 65, kWarning},
    {"RcsLevel99", [](P p) { p.rcsLevel = 99; }, 3, 65, kCaution},
    {"RcsLevel9", [](P p) { p.rcsLevel = 9; }, 3, 65, kAlarm},
    {"RcsLevel300", [](P p) { p.rcsLevel = 300; }, 3, 65, kNormal},
    {"PprvOpen", [](P p) { p.pprvOpen = true; }, 4, 17, kLit},
    {"PrcpOn", [](P p) { p.prcpOn = true; }, 5, 17, kLit},
    {"SprvOpen", [](P p) { p.sprvOpen = true; }, 4, 29, kLit},
    {"SrcpOn", [](P p) { p.srcpOn = true; }, 5, 29, kLit},
    {"TurbineTrip", [](P p) { p.turbineTrip = true; }, 3, 53, kLit},
    {"SteamValve1", [](P p) { p.steamValve1Open = true; }, 4, 53, kLit},
    {"SteamValve2Off", [](P p) { p.steamValve2Open = false; }, 5, 53, kNormal},
    {"AcpStoppedButDamaged", [](P p) { p.acpRate = 0; p.acpDamage = 50; }, 5, 41, kNormal},
    {"AcpDamage50", [](P p) { p.acpRate = 0; p.acpDamage = 50; }, 2, 65, kAlarm},
    {"AcpRunning", [](P p) { p.acpRate = 10; p.acpDamage = 14.9f; }, 5, 41, kLit},
    {"AcpRunningDamaged", [](P p) { p.acpRate = 10; p.acpDamage = 15; }, 5, 41, MakeAttr(0, 4)},
    {"AlertLevel0", [](P p) { p.alertLevel = plant::AlertLevel::Normal; }, 4, 65, kNormal},
    {"AlertLevel1", [](P p) { p.alertLevel = plant::AlertLevel::Caution; }, 4, 65, kCaution},
    {"AlertLevel2", [](P p) { p.alertLevel = plant::AlertLevel::Warning; }, 4, 65, kWarning},
    {"AlertLevel3", [](P p) { p.alertLevel = plant::AlertLevel::Alarm; }, 4, 65, kAlarm},
    {"CrewsOut", [](P p) { p.crewPool = 99.5f; }, 5, 65, kLit},
    {"CrewsHome", [](P p) { p.crewPool = 100; }, 5, 65, kNormal},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Tiles, TileColour, ::testing::Combine(::testing::ValuesIn(kTileCases), ::testing::Bool()),
                         [](const auto& info) {
                             // The suffix keeps the two runs of a case apart, as test names within
                             // a suite must be unique: CoreTemp701 becomes CoreTemp701_Colour and
                             // CoreTemp701_Mono.
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_Colour" : "_Mono");
                         });

// Each plant quantity driven to its alarm colours only the tiles that show it; every other
// tile of the panel stays normal. Catches a tile wired to the wrong quantity or drawn at
// another tile's place.
struct WiringCase {
    const char* name;
    std::function<void(plant::PlantState&)> set;
    std::vector<std::pair<int, int>> tiles;  // (row, column) of the tiles that must change
};

// Complements the threshold cases, which look at one tile and would not notice a second one
// changing colour with it.
class TileWiring : public AnnunciatorFixture, public ::testing::WithParamInterface<WiringCase> {};

TEST_P(TileWiring, AQuantityColoursOnlyItsOwnTiles) {
    const WiringCase& c = GetParam();
    c.set(p);
    FullRefresh();
    // Visits all 30 tiles, with columns 5, 17, 29, 41, 53 and 65 as the tile starts. Reading the
    // first cell is enough here, because the threshold tests check the full width.
    for (int row = 1; row <= 5; ++row) {
        for (int col = 5; col <= 65; col += 12) {
            // A tile must differ from normal exactly when it is listed, so both a missing and an
            // extra colour fail. With the primary level at 100, (3, 5) and (2, 17) must change and
            // the other 28 must not.
            const bool own = std::find(c.tiles.begin(), c.tiles.end(), std::pair{row, col}) != c.tiles.end();
            EXPECT_EQ(io.screen.AttrAt(row, col) != kNormal, own) << "tile at row " << row << " column " << col;
        }
    }
}

// The values lie at or beyond a limit, so that each listed tile leaves its normal colour.
// QuietPlant changes nothing and lists no tile: it proves that the fixture's plant starts with the
// whole panel normal, on which the other cases depend.
INSTANTIATE_TEST_SUITE_P(
    Quantities, TileWiring,
    ::testing::Values(WiringCase{"CoreTemp", [](P p) { p.coreTemp = 800; }, {{1, 5}}},
                      WiringCase{"ExchangerTemp", [](P p) { p.exchangerTemp = 525; }, {{1, 41}}},
                      WiringCase{"CondenserTemp", [](P p) { p.condenserTemp = 375; }, {{3, 41}}},
                      WiringCase{"PcsLevel", [](P p) { p.pcsLevel = 100; }, {{3, 5}, {2, 17}}},
                      WiringCase{"PcsLeak", [](P p) { p.pcsLeak = 10; }, {{3, 17}}},
                      WiringCase{"ScsLevel", [](P p) { p.scsLevel = 100; }, {{2, 29}}},
                      WiringCase{"ScsLeak", [](P p) { p.scsLeak = 10; }, {{3, 29}}},
                      WiringCase{"CoreDamage", [](P p) { p.coreDamage = 25; }, {{2, 5}, {4, 5}}},
                      WiringCase{"FuelLevel", [](P p) { p.fuelLevel = 10; }, {{5, 5}}},
                      WiringCase{"PcsDamage", [](P p) { p.pcsDamage = 20; }, {{1, 17}}},
                      WiringCase{"PprvOpen", [](P p) { p.pprvOpen = true; }, {{4, 17}}},
                      WiringCase{"PrcpOn", [](P p) { p.prcpOn = true; }, {{5, 17}}},
                      WiringCase{"ScsDamage", [](P p) { p.scsDamage = 20; }, {{1, 29}}},
                      WiringCase{"SprvOpen", [](P p) { p.sprvOpen = true; }, {{4, 29}}},
                      WiringCase{"SrcpOn", [](P p) { p.srcpOn = true; }, {{5, 29}}},
                      WiringCase{"ExchangerDamage", [](P p) { p.exchangerDamage = 20; }, {{2, 41}}},
                      WiringCase{"CondenserDamage", [](P p) { p.condenserDamage = 20; }, {{4, 41}}},
                      WiringCase{"AcpRunning", [](P p) { p.acpRate = 10; }, {{5, 41}}},
                      WiringCase{"OutputPct", [](P p) { p.outputPct = 120; }, {{1, 53}}},
                      WiringCase{"TurbineDamage", [](P p) { p.turbineDamage = 20; }, {{2, 53}}},
                      WiringCase{"TurbineTrip", [](P p) { p.turbineTrip = true; }, {{3, 53}}},
                      WiringCase{"SteamValve1", [](P p) { p.steamValve1Open = true; }, {{4, 53}}},
                      WiringCase{"SteamValve2", [](P p) { p.steamValve2Open = true; }, {{5, 53}}},
                      WiringCase{"RcpDamage", [](P p) { p.rcpDamage = 20; }, {{1, 65}}},
                      WiringCase{"AcpDamage", [](P p) { p.acpDamage = 20; }, {{2, 65}}},
                      WiringCase{"RcsLevel", [](P p) { p.rcsLevel = 9; }, {{3, 65}}},
                      WiringCase{"AlertLevel", [](P p) { p.alertLevel = plant::AlertLevel::Alarm; }, {{4, 65}}},
                      WiringCase{"CrewsOut", [](P p) { p.crewPool = 50; }, {{5, 65}}},
                      WiringCase{"QuietPlant", [](P) {}, {}}),
    alarms_test::ByName());

// Marks a tile's first cell so that a refresh that skips the tile leaves the mark.
struct SkipCase {
    const char* name;
    // Takes the whole simulator, not just the plant, because the cycle flags decide about skipping
    // as well.
    std::function<void(screen::Simulator&)> set;
    bool temperatureTilesDrawn;
    bool coolantTilesDrawn;
};

using S = screen::Simulator&;

class TileSkipping : public AnnunciatorFixture, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(TileSkipping, LeavesUnchangedInputsAsLastDrawn) {
    const SkipCase& c = GetParam();
    // The first refresh gives the second one a drawn state to compare with. Both flags are then
    // put in the state that permits skipping; a case may change one of them again.
    FullRefresh();
    sim.cycle.fullRedraw = false;
    sim.cycle.keysArmed = true;
    // The order matters to the loops below: entries 0 to 2 are the temperature tiles, 3 to 7 the
    // coolant level and leak tiles, and 8 is a damage tile.
    const int marked[][2] = {{1, 5}, {1, 41}, {3, 41}, {3, 5}, {2, 17}, {3, 17}, {2, 29}, {3, 29}, {1, 17}};
    // The marks go on after the full refresh, which would wipe them. These tiles' labels begin
    // with a blank, so a '#' in the first cell can only be a mark that survived.
    for (auto [r, col] : marked) io.screen.Put(r, col, '#', 0x07);
    c.set(sim);
    alarms::RefreshAnnunciator(sim);

    // The display's flag has to agree with what was drawn: 1 when the temperature tiles were
    // skipped, 0 when they were drawn.
    EXPECT_EQ(sim.display.tempsUnchanged, c.temperatureTilesDrawn ? 0 : 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(io.screen.At(marked[i][0], marked[i][1]).ch == '#', !c.temperatureTilesDrawn) << "tile " << i;
    }
    for (int i = 3; i < 8; ++i) {
        EXPECT_EQ(io.screen.At(marked[i][0], marked[i][1]).ch == '#', !c.coolantTilesDrawn) << "tile " << i;
    }
    // The damage tiles are drawn on every pass.
    EXPECT_EQ(io.screen.At(1, 17).ch, ' ');
}

// The two groups follow different rules. A moved temperature redraws all three temperature tiles,
// even the tower's, which has no case of its own in the tile tables. The coolant tiles go by the
// level: either loop below full, even at 199.9, redraws all five. Unarmed keys or a full redraw
// override both rules.
INSTANTIATE_TEST_SUITE_P(
    Passes, TileSkipping,
    ::testing::Values(SkipCase{"QuietArmedPass", [](S) {}, false, false},
                      SkipCase{"CoreTempMoved", [](S s) { s.plant.coreTemp += 1; }, true, false},
                      SkipCase{"TowerTempMoved", [](S s) { s.plant.towerTemp += 0.5f; }, true, false},
                      SkipCase{"PrimaryNotFull", [](S s) { s.plant.pcsLevel = 199.9f; }, false, true},
                      SkipCase{"SecondaryNotFull", [](S s) { s.plant.scsLevel = 150; }, false, true},
                      SkipCase{"KeysNotArmed", [](S s) { s.cycle.keysArmed = false; }, true, true},
                      SkipCase{"FullRedraw", [](S s) { s.cycle.fullRedraw = true; }, true, true}),
    alarms_test::ByName());

TEST_F(AnnunciatorFixture, AlarmTestPlaysTheFiveSoundsEachAfterAPause) {
    // The recorded tones form one list, so each sound is found by the lengths before it: the click
    // is tone 0, the rising alarm starts at 1, the falling one at 1 + 30 = 31 and the siren at 31
    // + 40 = 71.
    alarms::AlarmTest(sim);
    // Click, rising, falling, siren tones; the triple beep rings the bell.
    ASSERT_EQ(io.tones.size(), 1u + 30u + 40u + 55u);
    EXPECT_EQ(io.tones[0].hz, 1300);
    EXPECT_EQ(io.tones[1].hz, 144);
    EXPECT_EQ(io.tones[31].hz, 2999);
    EXPECT_EQ(io.tones[71].hz, 800);
    EXPECT_EQ(io.bells, 3);
    // The pause precedes the first sound and separates each from the next.
    EXPECT_NEAR(io.tones[0].at, 0.030, 0.005);
    // A tone is stamped with its start, so the click's length of one tick is added before the gap
    // is measured.
    EXPECT_NEAR(io.tones[1].at - (io.tones[0].at + 1 / platform::kTicksPerSecond), 0.030, 0.005);
}

TEST_F(AnnunciatorFixture, AlarmTestIsSilentAndInstantWithTheSoundOff) {
    p.soundOn = false;
    alarms::AlarmTest(sim);
    EXPECT_TRUE(io.tones.empty());
    EXPECT_EQ(io.bells, 0);
    // The exact zero shows that the pauses are skipped along with the sounds; a single pause would
    // have moved the clock by about 0.030.
    EXPECT_EQ(io.Now(), 0.0);
}

}  // namespace
