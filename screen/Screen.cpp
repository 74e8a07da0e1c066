/*
 * Draws the shared parts of the control screen on the text grid and keeps the display state that
 * goes with them. Messages take two steps: a compose function or another caller fills messageText,
 * then ShowMessage prints it, remembers it in shownMessage and empties it. A view change sets
 * viewSelect first and then resets the panel, because the reset reads viewSelect to decide whether
 * to draw the gauges. A rebuild clears the whole grid before the status line, the schematic frame
 * and the panel are drawn.
 */
#include "screen/Screen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/Box.h"
#include "common/NumberText.h"
#include "common/TimeOfDay.h"
#include "platform/Glyphs.h"
#include "screen/Gauges.h"
#include "screen/SchematicFrame.h"
#include "screen/RefusalBuzz.h"

namespace screen {
namespace {

// The opening-window effect holds each box about 15 ms.
constexpr double kWindowStepTicks = 0.015 * platform::kTicksPerSecond;

// A whole number as the status line writes it: no leading blank.
std::string Digits(int value) { return std::to_string(value); }

// A rating outside 1 to 3 gives an empty string, so the condition line then shows its label with
// nothing after it.
std::string Quality(int16_t q) {
    switch (q) {
        case 1: return "GOOD";
        case 2: return "FAIR";
        case 3: return "POOR";
        default: return "";
    }
}

// Only a flag of exactly 1 lights the label. The background is the one DrawStatusLine has set, and
// onColour and offColour must have been chosen before the call.
void Indicator(platform::TextScreen& s, const DisplayState& st, int column, const char* text, int16_t flag) {
    s.SetForeground(flag == 1 ? st.onColour : st.offColour);
    s.Locate(6, column);
    s.Print(text);
}

// Where a message of that length starts on the message line: centred in 56 columns.
int MessageColumn(std::string_view text) {
    // A 20-character text starts at floor(36 / 2) = 18. From 55 characters on the result is 0 or
    // less, and the lower limit of 1 keeps the position on the screen.
    int column = static_cast<int>(std::floor((56.0 - static_cast<double>(text.size())) / 2.0));
    return std::max(column, 1);
}

}  // namespace

void ChooseColourScheme(Simulator& sim, bool colour) {
    sim.display.monoDisplay = colour ? 0 : 1;
    sim.display.textColour = colour ? 11 : 7;
}

// Bands are tested from hot to cold with strict comparisons, so 620 gives 12 and exactly 212 falls
// through to 11. The coldest band also sets the background to 0; the others keep the current one.
void TemperatureColour(Simulator& sim, float t) {
    if (sim.display.monoDisplay) return;
    platform::TextScreen& s = sim.Grid();
    if (t > 1399) s.SetForeground(15);
    else if (t > 1099) s.SetForeground(7);
    else if (t > 699) s.SetForeground(4);
    else if (t > 599) s.SetForeground(12);
    else if (t > 499) s.SetForeground(13);
    else if (t > 399) s.SetForeground(14);
    else if (t > 299) s.SetForeground(10);
    else if (t > 212) s.SetForeground(2);
    else if (t > 129) s.SetForeground(11);
    else if (t > 79) s.SetForeground(3);
    else s.SetColour(9, 0);
}

void ClearViewPanel(Simulator& sim) {
    using platform::Colour;
    common::DrawBox(sim.Grid(), {7, 1, 22, 50}, common::Frame::Hidden, platform::MakeAttr(Colour::Black, Colour::Black),
                    platform::MakeAttr(Colour::Grey, Colour::Black));
}

void ResetViewPanel(Simulator& sim) {
    ClearViewPanel(sim);
    UpdateElapsedClock(sim);
    if (sim.display.viewSelect == 1) DrawGaugeFrame(sim);
}

// The title colours stay in force afterwards, so the caller has to set its own before printing
// more.
void DrawViewTitle(Simulator& sim, int column, std::string_view title) {
    platform::TextScreen& s = sim.Grid();
    if (sim.display.monoDisplay)
        s.SetColour(0, 7);
    else
        s.SetColour(15, 1);
    s.Locate(8, column);
    s.Print(title);
}

void OpenWindowAnimation(Simulator& sim) {
    // a is the box height and b its width, both as distances from the top left corner, and c is
    // the left column. The first box spans rows 14-15 and columns 25-26, the second rows 13-16 and
    // columns 21-30.
    int a = 1, b = 1, c = 25;
    for (int top = 14; top >= 7; --top) {
        if (b > 48) b = 48;
        if (a > 14) a = 14;
        // By the last step c has run down to -3, so the final box is set outright: rows 7-22,
        // columns 1-50, the full panel.
        if (top == 7) {
            c = 1;
            b = 49;
            a = 15;
        }
        int bottom = a + top;
        int right = b + c;
        common::DrawBox(sim.Grid(), {top, c, bottom, right}, common::Frame::Single,
                        platform::MakeAttr(platform::Colour::White, platform::Colour::Black),
                        platform::MakeAttr(platform::Colour::Grey, platform::Colour::Black));
        // The wait presents the box first, so each step is seen.
        sim.io.WaitTicks(kWindowStepTicks);
        c -= 4;
        b += 8;
        a += 2;
    }
}

void ShowMessage(Simulator& sim) {
    DisplayState& st = sim.display;
    // Texts of equal length start in the same column and cover each other completely, so blanking
    // is needed only when the length changes. An empty messageText therefore wipes a message that
    // is still shown.
    if (st.messageText.size() != st.shownMessage.size()) ClearCommandArea(sim);
    // This has to follow the clearing, which empties shownMessage.
    st.shownMessage = st.messageText;

    platform::TextScreen& s = sim.Grid();
    s.SetForeground(st.monoDisplay ? 15 : 14);
    s.Locate(23, MessageColumn(st.messageText));
    s.Print(st.messageText);

    // The pause ends early on a key; that key is used up by the pause and does not reach
    // whatever reads the keyboard next.
    if (st.messagePause > 0) sim.io.WaitKey(st.messagePause);
    // The pause holds for one message only; left set, it would delay the next one too.
    st.messagePause = 0;
    st.messageText.clear();
}

bool MessageShown(Simulator& sim) {
    const std::string& shown = sim.display.shownMessage;
    // The column is worked out again from the remembered text, so this and ShowMessage must both
    // use MessageColumn.
    return sim.Grid().Text(23, MessageColumn(shown), static_cast<int>(shown.size())) == shown;
}

void ClearCommandArea(Simulator& sim) {
    sim.display.shownMessage.clear();
    platform::TextScreen& s = sim.Grid();
    s.SetColour(sim.display.textColour, 0);
    const std::string blanks(54, ' ');
    s.Locate(23, 1);
    s.Print(blanks);
    s.Locate(24, 1);
    s.Print(blanks);
}

void CentreText(Simulator& sim, std::string_view text) {
    platform::TextScreen& s = sim.Grid();
    // Only the cursor's row counts; its column is replaced. The 11 characters of " REFUELING "
    // start at floor(69 / 2) = 34.
    int column = static_cast<int>(std::floor((80.0 - static_cast<double>(text.size())) / 2.0));
    s.Locate(s.row, std::max(column, 1));
    s.PrintLine(text);
}

void ShowCentreBanner(Simulator& sim) {
    // Any shutdownWork other than 2 or 3 shows this text.
    const char* text = " REPAIRS ";
    if (sim.plant.shutdownWork == 2) text = " REFUELING ";
    else if (sim.plant.shutdownWork == 3) text = " REPAIRS/REFUELING ";
    platform::TextScreen& s = sim.Grid();
    s.SetColour(15, 1);
    s.Locate(10, 1);
    CentreText(sim, text);
    s.SetColour(15, 0);
}

void ComposePlantSummary(Simulator& sim) {
    using common::NumberText;
    const plant::PlantState& p = sim.plant;
    const std::string d = std::string(1, platform::glyph::kDegree) + "  ";
    // The fuel level is rounded down, so 99.9 shows as 99. The trailing blanks count towards the
    // length and move the visible text a little to the left when it is centred.
    sim.display.messageText = NumberText(p.outputPct) + "%  " + NumberText(p.coreTemp) + d +
                             NumberText(p.exchangerTemp) + d + NumberText(p.condenserTemp) + d +
                             NumberText(p.towerTemp) + d +
                             NumberText(static_cast<float>(std::floor(p.fuelLevel))) + "%     ";
}

void ComposeSystemCondition(Simulator& sim) {
    sim.display.messageText = "Primary System: " + Quality(sim.plant.primaryQuality) +
                             "     Secondary System: " + Quality(sim.plant.secondaryQuality);
    // ShowMessage uses up this pause, so the two calls belong together.
    sim.display.messagePause = 5;
}

void UpdateElapsedClock(Simulator& sim) {
    plant::PlantState& p = sim.plant;
    const float now = sim.io.TimeOfDay();
    if (p.clockRunning == 0) sim.display.runStartClock = now;
    // One midnight crossing is allowed for; a longer run is measured modulo one day.
    const float e = common::SecondsSinceInFloat(sim.display.runStartClock, now);
    sim.display.elapsedSeconds = e;
    sim.display.elapsedTimeText = common::ClockText(static_cast<double>(e));
}

void DrawStatusLine(Simulator& sim) {
    DisplayState& st = sim.display;
    const plant::PlantState& p = sim.plant;
    // Both colours are derived afresh from monoDisplay before the first label, since every label
    // below uses one of them.
    st.onColour = st.monoDisplay ? 15 : 12;
    st.offColour = st.monoDisplay ? 7 : 8;

    platform::TextScreen& s = sim.Grid();
    s.SetColour(p.autoControl == 1 ? st.onColour : st.offColour, 0);
    s.Locate(6, 4);
    s.Print("AUTO");
    // Speed and delay are values, not switches, so they are always written in the lit colour.
    s.SetForeground(st.onColour);
    s.Locate(6, 9);
    s.Print("S=" + Digits(p.speed));
    s.Locate(6, 14);
    s.Print("D=" + Digits(p.delay));
    Indicator(s, st, 19, "SOUND", p.soundOn);
    Indicator(s, st, 25, "VIEW", sim.display.autoView);
    Indicator(s, st, 30, "DMGCTL", p.autoDamageControl);
    Indicator(s, st, 37, "DEMAND", p.demandChanges);
    Indicator(s, st, 44, "SHIELD", p.shieldOn);
}

bool NextView(Simulator& sim) {
    if (sim.plant.shieldOn == 1) {
        RefusalBuzz(sim);
        return false;
    }
    sim.display.viewSelect = static_cast<int16_t>(sim.display.viewSelect + 1);
    // The step runs through views 2 to 5 and back to 2; from the gauges, view 1, it leads to 2.
    // The gauges themselves are reached through ReturnToGauges.
    if (sim.display.viewSelect > 5 || sim.display.viewSelect < 2) sim.display.viewSelect = 2;
    ResetViewPanel(sim);
    sim.display.viewChanged = 1;
    ComposePlantSummary(sim);
    ShowMessage(sim);
    return true;
}

bool PreviousView(Simulator& sim) {
    sim.display.viewSelect = static_cast<int16_t>(sim.display.viewSelect - 1);
    // Going down from 2 gives 1 and from the gauges 0; both wrap to 5.
    if (sim.display.viewSelect <= 1 || sim.display.viewSelect > 5) sim.display.viewSelect = 5;
    ResetViewPanel(sim);
    sim.display.viewChanged = 1;
    return true;
}

bool ReturnToGauges(Simulator& sim) {
    if (sim.display.viewSelect == 1) {
        RefusalBuzz(sim);
        return false;
    }
    // Must come before ResetViewPanel, which draws the empty gauges only when it finds view 1
    // selected.
    sim.display.viewSelect = 1;
    ClearCommandArea(sim);
    ResetViewPanel(sim);
    sim.display.viewChanged = 0;
    return true;
}

void RebuildScreen(Simulator& sim) {
    sim.display.lastKeyTime = sim.io.TimeOfDay();
    platform::TextScreen& s = sim.Grid();
    s.SetColour(sim.display.textColour, 0);
    // Everything drawn below depends on coming after this. shownMessage keeps its text although
    // the line is wiped, which MessageShown detects by comparing it with the grid.
    s.Clear();
    DrawStatusLine(sim);
    DrawSchematicFrame(sim);
    ResetViewPanel(sim);
    sim.cycle.fullRedraw = 1;
}

}  // namespace screen
