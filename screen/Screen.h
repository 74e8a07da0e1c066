#pragma once
// The control-room screen's shared operations: regions, colour scheme, the box routine, the
// view panel, the message line, the centred banner, the status line and the elapsed clock.

#include <cstdint>
#include <string_view>

#include "screen/Simulator.h"

namespace screen {

// Chooses the colour or monochrome scheme (monoDisplay, textColour).
void ChooseColourScheme(Simulator& sim, bool colour);

// Sets the foreground for a temperature (colour scheme only; monochrome leaves it).
void TemperatureColour(Simulator& sim, float t);

// Frames and/or clears a rectangle straight in display memory. Styles: 1 single, 2 double,
// 3 double horizontal with single vertical, 4 single horizontal with double vertical, any
// other value v: every border character is v. fillColour 0 leaves the interior untouched.
// The cursor is not moved.
void DrawBox(platform::TextScreen& screen, int16_t fillColour, int16_t style, int16_t borderColour,
             int16_t page, int16_t top, int16_t left, int16_t bottom, int16_t right);

void ClearViewPanel(Simulator& sim);
void ResetViewPanel(Simulator& sim);
void OpenWindowAnimation(Simulator& sim);

void ShowMessage(Simulator& sim);
void ClearCommandArea(Simulator& sim);
void CentreText(Simulator& sim, std::string_view text);
void ShowCentreBanner(Simulator& sim);
void ComposePlantSummary(Simulator& sim);
void ComposeSystemCondition(Simulator& sim);
void UpdateElapsedClock(Simulator& sim);
void DrawStatusLine(Simulator& sim);

// The view changes; each leaves cyclePhase at the phase of the new view. The key actions
// around them (suspend, flush, resume) belong to the operator's key handling.
void NextView(Simulator& sim);
void PreviousView(Simulator& sim);
void ReturnToGauges(Simulator& sim);

// Clears the screen and draws what does not change from hour to hour; sets fullRedraw.
// The caller continues with the display pass.
void RebuildScreen(Simulator& sim);

}  // namespace screen
