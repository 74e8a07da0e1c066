#pragma once
// The annunciator panel: 30 alarm tiles on rows 1 to 5, six tile columns from column 5,
// 12 characters each. A tile's colours tell the state of one plant quantity: normal black on
// grey, caution black on brown, warning white on red, alarm blinking white on red; an on/off
// tile is lit black on green.
// The colours are the same on a monochrome display.

#include <cstdint>
#include <string_view>

#include "screen/Simulator.h"

namespace alarms {

enum class TileKind {
    Rising,   // v >= t1 caution, >= t2 warning, >= t3 alarm
    Falling,  // v <= t1 caution, <= t2 warning, <= t3 alarm
    OnOff,    // v = 1 exactly: lit on background t1 (nearest whole number)
};

// Sets colour 0 on 7, applies the rule of the kind (each later matching test overriding
// the earlier colour), prints the label at (row, col). Leaves the colour as set.
void DrawTile(screen::Simulator& sim, TileKind kind, float value, float t1, float t2, float t3, int16_t row,
              int16_t col, std::string_view label);

// The annunciator part of a display pass, called by the hourly cycle (and by actions that
// redraw panel and view) right before the selected view: computes tempsUnchanged, sets
// the Annunciator section and draws the tiles. The three temperature tiles are skipped while
// tempsUnchanged holds, the five coolant tiles while both loops are full during a normal
// armed pass; a full redraw draws every tile. The caller goes on with the status line (on a
// full redraw) and the view or the message stage.
void RefreshAnnunciator(screen::Simulator& sim);

// The ALARM TEST command and the pretest's alarm step: the five alarm sounds in turn, each
// after a short pause. Silent and instant while the sound is off; the tiles do not change.
void AlarmTest(screen::Simulator& sim);

}  // namespace alarms
