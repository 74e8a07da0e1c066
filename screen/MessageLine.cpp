/*
 * Prints one-line messages on row 23 and waits out their pauses. Callers leave the text in
 * messageText and any wait in messagePause; showing it prints the text, remembers it in
 * shownMessage, waits, then empties both inputs, so a message has to be composed again for each
 * showing. A key that ends a pause is first offered to HoldConsoleKey, which keeps the
 * instructor's actions for later.
 */
#include "screen/MessageLine.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/NumberText.h"
#include "platform/Glyphs.h"
#include "screen/ColourScheme.h"
#include "screen/ConsoleKeys.h"

namespace screen {

using platform::Colour;

namespace {

std::string Quality(int16_t q) {
    switch (q) {
        case 1: return "GOOD";
        case 2: return "FAIR";
        case 3: return "POOR";
        default: return "";
    }
}

}  // namespace

// A 20-character text starts at column (56 - 20) / 2 = 18; from 55 characters on the result falls
// below 1 and is raised to column 1.
int MessageColumn(std::string_view text) {
    int column =
        static_cast<int>(std::floor((static_cast<double>(kMessageWidth) - static_cast<double>(text.size())) / 2.0));
    return std::max(column, 1);
}

namespace {

void PrintMessage(Simulator& sim) {
    DisplayState& st = sim.display;
    // Texts of equal length start at the same column, so the new one covers the old exactly; any
    // other length needs the blanking first. shownMessage is set afterwards because
    // ClearCommandArea empties it.
    if (st.messageText.size() != st.shownMessage.size()) ClearCommandArea(sim);
    st.shownMessage = st.messageText;

    platform::TextScreen& s = sim.Grid();
    s.SetForeground(PaletteOf(st).message);
    s.Locate(23, MessageColumn(st.messageText));
    s.Print(st.messageText);
}

}  // namespace

void ShowMessage(Simulator& sim) {
    DisplayState& st = sim.display;
    PrintMessage(sim);
    // The pause ends early on a key; that key is used up by the pause and does not reach
    // whatever reads the keyboard next.
    if (st.messagePause > 0) PauseForKey(sim, st.messagePause);
    st.messagePause = 0;
    st.messageText.clear();
}

bool PauseForKey(Simulator& sim, double seconds) {
    const std::optional<platform::Key> key = sim.io.WaitKey(seconds);
    if (key) HoldConsoleKey(sim, *key);
    return key.has_value();
}

void ShowStationNotice(Simulator& sim) {
    DisplayState& st = sim.display;
    PrintMessage(sim);
    // The desk has room for a single trainee key, so with one already held the notice skips its
    // wait rather than overwrite it.
    if (st.messagePause > 0 && !sim.desk.heldKey) {
        const std::optional<platform::Key> key = sim.io.WaitKey(st.messagePause);
        if (key && !HoldConsoleKey(sim, *key)) {
            sim.desk.heldKey = key;
            sim.desk.heldKeyNumber = sim.io.LastKeyTaken();
        }
    }
    st.messagePause = 0;
    st.messageText.clear();
}

bool MessageShown(Simulator& sim) {
    const std::string& shown = sim.display.shownMessage;
    return sim.Grid().Text(23, MessageColumn(shown), static_cast<int>(shown.size())) == shown;
}

void ClearCommandArea(Simulator& sim) {
    sim.display.shownMessage.clear();
    platform::TextScreen& s = sim.Grid();
    s.SetColour(sim.display.textColour, Colour::Black);
    const std::string blanks(54, ' ');
    s.Locate(23, 1);
    s.Print(blanks);
    s.Locate(24, 1);
    s.Print(blanks);
}

void ComposePlantSummary(Simulator& sim) {
    using common::NumberText;
    const plant::PlantState& p = sim.plant;
    const char d[] = {static_cast<char>(platform::glyph::kDegree), ' ', ' ', '\0'};
    std::string& text = sim.display.messageText;
    text.clear();
    text.reserve(64);
    text.append(NumberText(p.outputPct)).append("%  ");
    for (float temperature : {p.coreTemp, p.exchangerTemp, p.condenserTemp, p.towerTemp})
        text.append(NumberText(temperature)).append(d);
    text.append(NumberText(static_cast<float>(std::floor(p.fuelLevel)))).append("%     ");
}

// With two four-letter ratings the line is 47 characters long and starts at column 4; a rating
// outside 1 to 3 leaves its place empty.
void ComposeSystemCondition(Simulator& sim) {
    sim.display.messageText = "Primary System: " + Quality(sim.plant.primaryQuality) +
                              "     Secondary System: " + Quality(sim.plant.secondaryQuality);
    sim.display.messagePause = 5;
}

}  // namespace screen
