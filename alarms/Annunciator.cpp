/*
 * Turns plant quantities into the coloured tiles of the panel. Rule tables pair a tile with a
 * function that reads its value and with thresholds; DrawRules walks a table, and DrawRule passes
 * each entry with its computed place and label to DrawTile, which picks the colours.
 * RefreshAnnunciator settles tempsUnchanged first, returns if the display is unseen, and otherwise
 * draws the tables group by group. No record of drawn tiles is kept here, so a group that is
 * skipped stays on the screen as it was last printed.
 */
#include "alarms/Annunciator.h"

#include <array>

#include "alarms/AlarmSounds.h"
#include "common/Arithmetic.h"
#include "common/PlantLimits.h"

namespace alarms {

using platform::Colour;

namespace {

// clang-format off
enum Tile : int {
    // An enumerator's value is both its index in kTileLabels and its place on the panel, so
    // inserting or moving one shifts every tile after it. Each line of five here is one tile
    // column, read from top to bottom.
    kCoreTemp, kCoreDamage, kCoreLow, kRodDamage, kLowFuel,
    kPcsDamage, kPcsLow, kPcsLeak, kPprValve, kPrcpOn,
    kScsDamage, kScsLow, kScsLeak, kSprValve, kSrcpOn,
    kConvrTemp, kConvrDamage, kCdserTemp, kCdserDamage, kAcpActive,
    kTurbOverload, kTurbDamage, kTurbTrip, kSteamValve1, kSteamValve2,
    kRcpDamage, kAcpDamage, kRcsLow, kRadiation, kDamageControl,
};
// clang-format on

// The labels, 12 characters each, in the order of the tiles above: column by column of the
// panel, tiles 1-5 in column 5, 6-10 in column 17, ... 26-30 in column 65, rows 1 to 5.
constexpr std::array<const char*, 30> kTileLabels = {
    " CORE TEMPR ", " CORE DAMGE ", " CORE C.LOW ", " ROD DAMAGE ", "  LOW FUEL  ", " PCS DAMAGE ",
    " PCS  C.LOW ", "  PCS LEAK  ", " PPR  VALVE ", "  PRCP  ON  ", " SCS DAMAGE ", " SCS  C.LOW ",
    "  SCS LEAK  ", " SPR  VALVE ", "  SRCP  ON  ", " CONVR TEMP ", " CONVR DMGE ", " CDSER TEMP ",
    " CDSER DMGE ", " ACP ACTIVE ", " TURB OVRLD ", " TURB DAMGE ", " TURB  TRIP ", " STM VALV#1 ",
    " STM VALV#2 ", " RCP DAMAGE ", " ACP DAMAGE ", " RCS  C.LOW ", " RADIATION! ", " DMG CONTRL ",
};
// Ties the table size to the last enumerator, 29 + 1 = 30. Only the count is checked: the order of
// the labels has to be kept in step with the enum by hand.
static_assert(kTileLabels.size() == kDamageControl + 1, "one label for each tile");

// A tile's place follows from its label number: five to a tile column, columns 12 apart.
int16_t TileRow(int tile) { return static_cast<int16_t>(tile % 5 + 1); }
// The integer division drops the remainder and so selects the tile column. kSteamValve1 is 23: row
// 23 % 5 + 1 = 4, column 5 + 12 * 4 = 53.
int16_t TileColumn(int tile) { return static_cast<int16_t>(5 + 12 * (tile / 5)); }

// One table entry: which tile, how its value is judged, and where the value comes from.
struct TileRule {
    int tile;
    TileKind kind;
    // A plain function pointer, so the lambdas in the tables cannot capture anything; they get the
    // plant as an argument and read it afresh at each drawing. Flags and levels are converted to
    // float to fit this one signature.
    float (*value)(const plant::PlantState&);
    // DrawTile tests these in order and the last match wins, so the mildest limit belongs in t1:
    // ascending for Rising, descending for Falling. OnOff reads t1 alone, and the tables fill the
    // other two with 0.
    float t1, t2, t3;
};

using P = plant::PlantState;

// An on/off tile's t1 is the background it is lit in.
constexpr float kLitGreen = static_cast<float>(platform::Colour::Green);

// The refresh draws these groups in this order. The temperature tiles: redrawn only when a
// temperature moved.
constexpr TileRule kTemperatureTiles[] = {
    {kCoreTemp, TileKind::Rising, [](const P& p) { return p.coreTemp; }, common::kCoreTempTile, 750, 800},
    {kConvrTemp, TileKind::Rising, [](const P& p) { return p.exchangerTemp; }, common::kExchangerTempTile, 475, 525},
    {kCdserTemp, TileKind::Rising, [](const P& p) { return p.condenserTemp; }, common::kCondenserTempTile, 275, 375},
};

// The coolant tiles: redrawn while a loop is not full, or on an unarmed or full redraw.
constexpr TileRule kCoolantTiles[] = {
    {kCoreLow, TileKind::Falling, [](const P& p) { return p.pcsLevel; }, 159, 129, 109},
    {kPcsLow, TileKind::Falling, [](const P& p) { return p.pcsLevel; }, common::kLoopLowTile, 149, 124},
    {kPcsLeak, TileKind::Rising, [](const P& p) { return p.pcsLeak; }, 1, 5, 10},
    {kScsLow, TileKind::Falling, [](const P& p) { return p.scsLevel; }, common::kLoopLowTile, 149, 124},
    {kScsLeak, TileKind::Rising, [](const P& p) { return p.scsLeak; }, 1, 5, 10},
};

// The damage and device tiles: every pass.
constexpr TileRule kDamageAndDeviceTiles[] = {
    {kCoreDamage, TileKind::Rising, [](const P& p) { return p.coreDamage; }, 5, 10, 20},
    {kRodDamage, TileKind::Rising, [](const P& p) { return p.coreDamage; }, 7, 13, 25},
    {kLowFuel, TileKind::Falling, [](const P& p) { return p.fuelLevel; }, 12, 11, 10},
    {kPcsDamage, TileKind::Rising, [](const P& p) { return p.pcsDamage; }, 5, 10, 20},
    {kPprValve, TileKind::OnOff, [](const P& p) { return static_cast<float>(p.pprvOpen); }, kLitGreen, 0, 0},
    {kPrcpOn, TileKind::OnOff, [](const P& p) { return static_cast<float>(p.prcpOn); }, kLitGreen, 0, 0},
    {kScsDamage, TileKind::Rising, [](const P& p) { return p.scsDamage; }, 5, 10, 20},
    {kSprValve, TileKind::OnOff, [](const P& p) { return static_cast<float>(p.sprvOpen); }, kLitGreen, 0, 0},
    {kSrcpOn, TileKind::OnOff, [](const P& p) { return static_cast<float>(p.srcpOn); }, kLitGreen, 0, 0},
    {kConvrDamage, TileKind::Rising, [](const P& p) { return p.exchangerDamage; }, 5, 10, 20},
    {kCdserDamage, TileKind::Rising, [](const P& p) { return p.condenserDamage; }, 5, 10, 20},
};

// The turbine and reserve tiles: every pass, after the auxiliary pump tile.
constexpr TileRule kTurbineAndReserveTiles[] = {
    {kTurbOverload, TileKind::Rising, [](const P& p) { return p.outputPct; }, common::kOutputTile, 110, 120},
    {kTurbDamage, TileKind::Rising, [](const P& p) { return p.turbineDamage; }, 5, 10, 20},
    {kTurbTrip, TileKind::OnOff, [](const P& p) { return static_cast<float>(p.turbineTrip); }, kLitGreen, 0, 0},
    {kSteamValve1, TileKind::OnOff, [](const P& p) { return static_cast<float>(p.steamValve1Open); }, kLitGreen, 0, 0},
    {kSteamValve2, TileKind::OnOff, [](const P& p) { return static_cast<float>(p.steamValve2Open); }, kLitGreen, 0, 0},
    {kRcpDamage, TileKind::Rising, [](const P& p) { return p.rcpDamage; }, 5, 10, 20},
    {kAcpDamage, TileKind::Rising, [](const P& p) { return p.acpDamage; }, 5, 10, 20},
    {kRcsLow, TileKind::Falling, [](const P& p) { return p.rcsLevel; }, 99, 49, 9},
};

// Last, the radiation alert level 0..3 maps onto the four colours; damage control is lit
// while crews are out.
constexpr TileRule kRadiationAndCrewTiles[] = {
    {kRadiation, TileKind::Rising, [](const P& p) { return static_cast<float>(static_cast<int16_t>(p.alertLevel)); }, 1,
     2, 3},
    {kDamageControl, TileKind::OnOff, [](const P& p) { return p.crewPool < 100 ? 1.0f : 0.0f; }, kLitGreen, 0, 0},
};

// The bridge from a table entry to DrawTile: the value is read here, at drawing time, and place
// and label both follow from the tile number.
void DrawRule(screen::Simulator& sim, const TileRule& rule) {
    DrawTile(sim, rule.kind, rule.value(sim.plant), rule.t1, rule.t2, rule.t3, TileRow(rule.tile),
             TileColumn(rule.tile), kTileLabels[static_cast<size_t>(rule.tile)]);
}

// N is deduced from the array, so tables of different lengths share this loop, and the order
// within a table is the drawing order.
template <size_t N>
void DrawRules(screen::Simulator& sim, const TileRule (&rules)[N]) {
    for (const TileRule& rule : rules) DrawRule(sim, rule);
}

// ACP ACTIVE: lit green while the auxiliary pump runs, black on red when it runs damaged.
void DrawAuxPumpTile(screen::Simulator& sim) {
    const P& p = sim.plant;
    platform::TextScreen& s = sim.Grid();
    // This tile depends on two quantities, the rate and the damage, which a TileRule with its
    // single value cannot express. It therefore sets its colours by hand, starting from the same
    // grey as DrawTile.
    s.SetColour(Colour::Black, Colour::Grey);
    if (p.acpRate > 0) s.SetColour(Colour::Black, Colour::Green);
    // Comes after the green test to override it. A running pump with damage 14 stays green and
    // with 15 turns red; a stopped pump stays grey whatever its damage.
    if (p.acpRate > 0 && p.acpDamage >= 15) s.SetColour(Colour::Black, Colour::Red);
    s.Locate(TileRow(kAcpActive), TileColumn(kAcpActive));
    s.Print(kTileLabels[kAcpActive]);
}

}  // namespace

void DrawTile(screen::Simulator& sim, TileKind kind, float value, float t1, float t2, float t3, int16_t row,
              int16_t col, std::string_view label) {
    platform::TextScreen& s = sim.Grid();
    s.SetColour(Colour::Black, Colour::Grey);
    switch (kind) {
        case TileKind::Rising:
            // The tests are separate ifs, not an else chain, and must run from mild to severe.
            // With the damage limits 5, 10, 20 a value of 12 sets brown, then white on red, and
            // fails the third test, so it ends as a steady warning.
            if (value >= t1) s.SetColour(Colour::Black, Colour::Brown);
            if (value >= t2) s.SetColour(Colour::White, Colour::Red);
            if (value >= t3) s.SetColour(platform::Blinking{Colour::White}, Colour::Red);
            break;
        case TileKind::Falling:
            // The mirror image, with limits that count as reached from above. For the fuel limits
            // 12, 11, 10 a level of 11 passes the first two tests and shows the warning; 10 adds
            // the blinking.
            if (value <= t1) s.SetColour(Colour::Black, Colour::Brown);
            if (value <= t2) s.SetColour(Colour::White, Colour::Red);
            if (value <= t3) s.SetColour(platform::Blinking{Colour::White}, Colour::Red);
            break;
        case TileKind::OnOff:
            // The background colour number travels in a float field and is converted back to an
            // integer here. A value other than exactly 1 leaves the tile grey.
            if (value == 1) s.SetColour(platform::Ink(Colour::Black), common::Store<int16_t>(t1));
            break;
    }
    s.Locate(row, col);
    s.Print(label);
}

void RefreshAnnunciator(screen::Simulator& sim) {
    P& p = sim.plant;
    // Worked out before the unseen test, so the flag is up to date even after a pass that draws
    // nothing. The tower temperature counts although it has no tile. A full redraw or unarmed keys
    // make the flag false, which forces the temperature tiles to be drawn even if no reading
    // moved.
    sim.display.tempsUnchanged = p.coreTemp == p.prevCoreTemp && p.exchangerTemp == p.prevExchangerTemp &&
                                 p.condenserTemp == p.prevCondenserTemp && p.towerTemp == p.prevTowerTemp &&
                                 !sim.cycle.fullRedraw && sim.cycle.keysArmed;
    if (sim.display.unseen) return;

    if (!sim.display.tempsUnchanged) DrawRules(sim, kTemperatureTiles);
    // A loop is full at 200. One loop at 199 is enough to redraw all five tiles, including those
    // of the other loop.
    if (p.pcsLevel < 200 || p.scsLevel < 200 || !sim.cycle.keysArmed || sim.cycle.fullRedraw)
        DrawRules(sim, kCoolantTiles);
    DrawRules(sim, kDamageAndDeviceTiles);
    DrawAuxPumpTile(sim);
    DrawRules(sim, kTurbineAndReserveTiles);
    DrawRules(sim, kRadiationAndCrewTiles);
}

void AlarmTest(screen::Simulator& sim) {
    // The sound functions do not look at soundOn themselves, so this test has to stand before the
    // loop; it skips the pauses as well.
    if (!sim.plant.soundOn) return;
    // The five functions share one signature, so a table of pointers gives the playing order. The
    // pause comes before each sound, the first included.
    void (*const sounds[])(screen::Simulator&) = {ClickTone, RisingAlarm, FallingAlarm, Siren, TripleBeep};
    for (auto sound : sounds) {
        AlarmPause(sim);
        sound(sim);
    }
}

}  // namespace alarms
