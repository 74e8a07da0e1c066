#include "operator/DamageControl.h"

#include <algorithm>
#include <string>

#include "common/Arithmetic.h"
#include "common/NumberText.h"
#include "operator/EditLine.h"
#include "operator/Keys.h"
#include "plant/Components.h"
#include "platform/Glyphs.h"
#include "screen/MessageLine.h"
#include "screen/ViewPanel.h"

namespace op {

using platform::Colour;

namespace {

// Column 50 is the right edge of the window the list is drawn in (the single-line frame of
// the opening window). A line is blanked from its end to the edge, so a shorter marker
// leaves nothing of a longer one, and the edge is drawn again where a longer line (a
// three-digit force beside two-digit damage) had written over it. Beyond it (columns 51 to
// 80) a shorter line gives the schematic back the cells a longer one covered.
constexpr int kWindowEdge = 50;
constexpr char kEdgeCharacter = platform::glyph::kSingleVertical;
constexpr uint8_t kEdgeAttribute = platform::MakeAttr(Colour::White, Colour::Black);
constexpr float kShownDamage = 5;   // from here a component is bright and can be chosen
constexpr size_t kForceLength = 3;  // "100"

void Prompt(screen::Simulator& sim) {
    platform::TextScreen& s = sim.Grid();
    const Colour text = sim.display.textColour;
    screen::ClearCommandArea(sim);
    s.Locate(23, 2);
    s.SetColour(text, Colour::Black);
    s.Print("Enter The Reference # To Repair Or <");
    s.SetForeground(Colour::White);
    s.Print("CR");
    s.SetForeground(text);
    s.Print("> To Abort ");
}

// Components are counted from 1 and take every second row: 1 is on row 9, 7 on row 21.
int ListRow(size_t k) { return 7 + 2 * static_cast<int>(k); }

void RestoreBeyondEdge(platform::TextScreen& s, const CellsBeyondEdge& under, size_t k, int from) {
    // The lower bound is raised to column 51, so a caller may pass any start, and 0 restores the
    // whole stretch. Column 58 maps to index 7 and column 80 to index 29, the last of the 30
    // cells.
    for (int c = std::max(from, kWindowEdge + 1); c <= platform::kColumns; ++c) {
        s.At(ListRow(k), c) = under[k - 1][static_cast<size_t>(c - kWindowEdge - 1)];
    }
}

}  // namespace

CellsBeyondEdge TakeCellsBeyondEdge(const platform::TextScreen& s) {
    CellsBeyondEdge cells{};
    for (size_t k = 1; k <= cells.size(); ++k) {
        for (int c = kWindowEdge + 1; c <= platform::kColumns; ++c) {
            cells[k - 1][static_cast<size_t>(c - kWindowEdge - 1)] = s.At(ListRow(k), c);
        }
    }
    return cells;
}

void DrawDamageList(screen::Simulator& sim, const std::string& totalText, const CellsBeyondEdge* under) {
    platform::TextScreen& s = sim.Grid();
    plant::PlantState& p = sim.plant;
    const Colour text = sim.display.textColour;
    s.SetColour(text, Colour::Black);
    sim.desk.savedCursorRow = s.row;
    sim.desk.savedCursorColumn = s.column;
    DiscardTypeAhead(sim);
    const CellsBeyondEdge now = under ? CellsBeyondEdge{} : TakeCellsBeyondEdge(s);
    const CellsBeyondEdge& beyond = under ? *under : now;

    screen::DrawViewTitle(sim, 19, " Damage Control ");
    s.SetColour(text, Colour::Black);
    const std::string total = common::TrimLeft(totalText);
    for (size_t k = 1; k <= plant::ComponentTable.size(); ++k) {
        const plant::RepairableComponent& c = plant::ComponentTable[k - 1];
        const float damage = p.*c.damage;
        const int row = ListRow(k);
        const std::string damageText = common::PlaceField(s, row, 4, 5, common::NumberText(damage), "%");
        s.SetForeground(damage >= kShownDamage ? Colour::White : text);
        s.Print(std::string(c.label) + common::TrimLeft(damageText) + " of " + total + "%");
        if (p.crewAssigned[k] > 0 && damage > 0) {
            s.SetForeground(Colour::Green);
            s.Print(" <-REPAIRS (" + common::Unsigned(common::NumberText(p.crewAssigned[k])) + ")");
            s.SetForeground(text);
        }
        if (s.row == row && s.column <= kWindowEdge) {
            common::PrintInField(s, "", kWindowEdge - 1);
            s.Put(row, kWindowEdge, kEdgeCharacter, kEdgeAttribute);
        }
        if (s.row == row) RestoreBeyondEdge(s, beyond, k, s.column);
    }
}

void AssignRepairForce(screen::Simulator& sim, int k) {
    plant::PlantState& p = sim.plant;
    platform::TextScreen& s = sim.Grid();
    float& assigned = p.crewAssigned[static_cast<size_t>(k)];
    for (;;) {
        screen::ClearCommandArea(sim);
        const float available = assigned + p.crewPoolShown;
        s.Locate(23, 2);
        const LineEntry entry = EditLine(
            sim, "Enter The % Of Repair Force To Use (" + common::Unsigned(common::NumberText(available)) + ") ",
            kForceLength, EntryMode::DigitsOnly);
        // Enter on an empty field and Esc take the crew off, as 0 does.
        const float v = entry.end != EntryEnd::Text ? 0.0f : static_cast<float>(common::Val(entry.text));
        if (v < 0 || v > available) continue;
        if (v > assigned + p.crewPool) {
            screen::ClearCommandArea(sim);
            s.Locate(23, 6);
            s.Print("Not Enough Manpower Available");
            screen::PauseForKey(sim, 3.0);
            continue;
        }
        if (v > assigned) {
            p.crewPool = static_cast<float>(p.crewPool - common::Int(static_cast<double>(v) - assigned));
        } else {
            p.crewPool = static_cast<float>(p.crewPool + common::Int(static_cast<double>(assigned) - v));
        }
        assigned = v;
        p.crewPoolShown = p.crewPool;
        return;
    }
}

void DamageControlScreen(screen::Simulator& sim) {
    plant::PlantState& p = sim.plant;
    BeginKeyAction(sim);
    // The total is taken once: it stands while the screen is open.
    const std::string totalText = common::RightAlign(common::NumberText(p.totalDamage), 5);
    screen::OpenWindowAnimation(sim);
    // Taken before the first list is drawn and used for every redraw, so it still holds the
    // schematic when the screen closes.
    const CellsBeyondEdge under = TakeCellsBeyondEdge(sim.Grid());
    for (;;) {
        DrawDamageList(sim, totalText, &under);
        int k = 0;
        do {
            Prompt(sim);
            const platform::Key key = WaitForKey(sim);
            if (key.code == platform::kEnter || key.code == platform::kEsc) {
                for (size_t row = 1; row <= under.size(); ++row) RestoreBeyondEdge(sim.Grid(), under, row, 0);
                screen::ClearViewPanel(sim);
                screen::ClearCommandArea(sim);
                screen::ResetViewPanel(sim);
                sim.cycle.keysArmed = false;
                sim.display.viewChanged = true;
                ResumeCycle(sim);
                return;
            }
            // Any key that is not a digit becomes 0, which the loop refuses. The range test comes
            // first in that condition, so componentDamage is read only for 1 to 7. A refused key
            // brings the prompt again without redrawing the list.
            k = key.code >= '0' && key.code <= '9' ? key.code - '0' : 0;
        } while (k < 1 || k > 7 || p.componentDamage[static_cast<size_t>(k)] < kShownDamage);
        AssignRepairForce(sim, k);
    }
}

}  // namespace op
