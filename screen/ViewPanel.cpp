/*
 * Draws the view panel's shared parts: the cleared area, titles, the opening window and the outage
 * banner. Callers choose the view first, since the reset draws the gauge frame according to
 * viewSelect. The text helpers rely on the screen's current cursor row and colours.
 */
#include "screen/ViewPanel.h"

#include <algorithm>
#include <cmath>

#include "common/Box.h"
#include "screen/ColourScheme.h"
#include "screen/Gauges.h"
#include "screen/StatusLine.h"

namespace screen {

using platform::Colour;

namespace {

// The opening-window effect holds each box about 15 ms.
constexpr double kWindowStepTicks = 0.015 * platform::kTicksPerSecond;

}  // namespace

void ClearViewPanel(Simulator& sim) {
    common::DrawBox(sim.Grid(), {7, 1, 22, 50}, common::Frame::Hidden, platform::MakeAttr(Colour::Black, Colour::Black),
                    platform::MakeAttr(Colour::Grey, Colour::Black));
}

void ResetViewPanel(Simulator& sim) {
    ClearViewPanel(sim);
    UpdateElapsedClock(sim);
    if (sim.display.viewSelect == View::Gauges) DrawGaugeFrame(sim);
}

void DrawViewTitle(Simulator& sim, int column, std::string_view title) {
    platform::TextScreen& s = sim.Grid();
    TitleColour(sim);
    s.Locate(8, column);
    s.Print(title);
}

void OpenWindowAnimation(Simulator& sim) {
    // Height, width and left column of the box, each as an offset: the first is drawn from row 14,
    // column 25 to row 15, column 26.
    int a = 1, b = 1, c = 25;
    for (int top = 14; top >= 7; --top) {
        if (b > 48) b = 48;
        if (a > 14) a = 14;
        // The last box is set outright to rows 7-22, columns 1-50; by stepping alone, c would have
        // reached -3.
        if (top == 7) {
            c = 1;
            b = 49;
            a = 15;
        }
        int bottom = a + top;
        int right = b + c;
        common::DrawBox(sim.Grid(), {top, c, bottom, right}, common::Frame::Single,
                        platform::MakeAttr(Colour::White, Colour::Black),
                        platform::MakeAttr(Colour::Grey, Colour::Black));
        // The wait presents the box first, so each step is seen.
        sim.io.WaitTicks(kWindowStepTicks);
        c -= 4;
        b += 8;
        a += 2;
    }
}

void CentreText(Simulator& sim, std::string_view text) {
    platform::TextScreen& s = sim.Grid();
    // Centred on the 80-column screen, not the panel: the 9 characters of " REPAIRS " give 35.5,
    // so column 35. Texts over 78 characters give 0 or less and start at column 1.
    int column = static_cast<int>(std::floor((80.0 - static_cast<double>(text.size())) / 2.0));
    s.Locate(s.row, std::max(column, 1));
    s.PrintLine(text);
}

void ShowCentreBanner(Simulator& sim) {
    const char* text = " REPAIRS ";
    if (sim.plant.shutdownWork == plant::ShutdownWork::Refuelling)
        text = " REFUELING ";
    else if (sim.plant.shutdownWork == plant::ShutdownWork::RepairsAndRefuelling)
        text = " REPAIRS/REFUELING ";
    platform::TextScreen& s = sim.Grid();
    s.SetColour(Colour::White, Colour::Blue);
    // Only the row matters here, as CentreText works out the column itself.
    s.Locate(10, 1);
    CentreText(sim, text);
    s.SetColour(Colour::White, Colour::Black);
}

}  // namespace screen
