#pragma once
// The control-room screen's shared operations: regions, colour scheme, the box routine, the
// view panel, the message line, the centred banner, the status line and the elapsed clock.

#include <cstdint>
#include <string_view>

#include "screen/Simulator.h"

namespace screen {

// Chooses the colour or monochrome scheme (monoDisplay, textColour). Called once at start-up.
void ChooseColourScheme(Simulator& sim, bool colour);

// Sets the foreground for a temperature (colour scheme only; monochrome leaves it).
void TemperatureColour(Simulator& sim, float t);

// The view panel (rows 7-22, columns 1-50) cleared to grey on black; ResetViewPanel also
// updates the elapsed clock and, with the gauge view selected, draws the empty gauges.
void ClearViewPanel(Simulator& sim);
void ResetViewPanel(Simulator& sim);
// A view's title on row 8 from `column`, 15 on 1 (0 on 7 on a monochrome display), without
// a line end. The reports and the radiation view open with it.
void DrawViewTitle(Simulator& sim, int column, std::string_view title);
// Eight boxes growing from the middle of the view panel to its full size, each presented
// and held about 15 ms.
void OpenWindowAnimation(Simulator& sim);

// Prints messageText centred on the message line (row 23), clearing the command area first
// when its length differs from the message shown. With messagePause > 0 it then waits that
// many seconds or until a key, which the wait uses up. Empties messageText.
void ShowMessage(Simulator& sim);
// Whether the message line still shows shownMessage where ShowMessage put it. Prompts,
// entries, answers and notices write over row 23 without telling anyone; the message stage
// asks this so that a message someone else wiped comes back.
bool MessageShown(Simulator& sim);
// Empties shownMessage and blanks columns 1-54 of rows 23 and 24.
void ClearCommandArea(Simulator& sim);
// Prints text on the cursor's row starting at column INT((80 - length) / 2), then a line end.
void CentreText(Simulator& sim, std::string_view text);
// " REPAIRS ", " REFUELING " or " REPAIRS/REFUELING " on row 10 by shutdownWork.
void ShowCentreBanner(Simulator& sim);
// Put the output, temperatures and fuel line, or the equipment condition line (with a
// five-second pause), into messageText.
void ComposePlantSummary(Simulator& sim);
void ComposeSystemCondition(Simulator& sim);
// elapsedTimeText (hh:mm:ss) and elapsedSeconds from runStartClock; until the first hour
// has been counted (clockRunning 0) the start is moved to now.
void UpdateElapsedClock(Simulator& sim);
// The eight mode indicators of row 6.
void DrawStatusLine(Simulator& sim);

// The view changes; each returns whether the view changed (a refused change buzzes). The
// key actions around them (suspend, flush, resume at the new view) belong to the operator's
// key handling.
bool NextView(Simulator& sim);
bool PreviousView(Simulator& sim);
bool ReturnToGauges(Simulator& sim);

// Clears the screen and draws what does not change from hour to hour; sets fullRedraw.
// The caller continues with the display pass.
void RebuildScreen(Simulator& sim);

}  // namespace screen
