/*
 * Hands the screen to an external text viewer to show a document, and puts up framed notices when
 * the viewer is missing or fails. F1 enters at HelpAction, which opens the key action, passes
 * through ShowDocumentForRebuild to ShowDocument and ends in a rebuild. ShowDocument does not
 * restore what its boxes covered, so its caller has to rebuild the screen.
 */
#include "operator/HelpAndManual.h"

#include <string>

#include "common/Box.h"
#include "operator/Keys.h"
#include "platform/Files.h"
#include "screen/ColourScheme.h"
#include "screen/MessageLine.h"

namespace op {

using platform::Colour;

namespace {

// A double-framed box of `lines` (all the same width) from (top, column).
void DrawFramed(screen::Simulator& sim, int top, int column, std::initializer_list<std::string> lines) {
    const int width = static_cast<int>(lines.begin()->size());
    const int height = static_cast<int>(lines.size());
    // The frame adds one cell on each side: three lines of 19 characters from (11, 31) end at row
    // 15, column 51.
    common::PrintBox(sim.Grid(), {top, column, top + height + 1, column + width + 1}, common::Frame::Double, lines);
}

// "  THE " + the name padded to 12 + " ".
std::string NameLine(const std::string& name) {
    // Cut or padded to 12, the name gives 6 + 12 + 1 = 19 characters, the width of the notice's
    // other lines.
    std::string padded = name.substr(0, 12);
    padded.resize(12, ' ');
    return "  THE " + padded + " ";
}

}  // namespace

void ShowNotice(screen::Simulator& sim, const std::string& title, const std::string& line) {
    screen::TitleColour(sim);
    DrawFramed(sim, 11, 31, {title, line, "  (PRESS ANY KEY)  "});
    WaitForKey(sim);
}

void ShowChildNotice(screen::Simulator& sim, const std::string& title, int status) {
    if (status == -1) ShowNotice(sim, title, " CANNOT BE STARTED ");
    if (status == platform::kChildStopped) ShowNotice(sim, title, " STOPPED AND ENDED ");
}

void ShowDocument(screen::Simulator& sim, const std::string& file) {
    screen::TitleColour(sim);
    DrawFramed(sim, 12, 32, {"     STANDBY     "});
    if (platform::IsRegularFile(kViewerProgram) && !platform::BelongsToUser(kViewerProgram)) {
        // Someone else's program (or one anybody may change) never runs with the user's rights.
        sim.display.messageText = kViewerNotOurs;
        sim.display.messagePause = kViewerNotOursSeconds;
        screen::ShowMessage(sim);
    } else if (platform::IsRegularFile(kViewerProgram)) {
        // The STANDBY box must be shown before RunChild, which returns only when the viewer is
        // done.
        sim.io.Present();
        const int status = sim.io.RunChild({std::string("./") + kViewerProgram, file});
        ShowChildNotice(sim, NameLine(kViewerProgram), status);
    } else {
        ShowNotice(sim, NameLine(kViewerProgram), " FILE IS NOT FOUND ");
    }
    // The boxes leave the title colours set.
    sim.Grid().SetColour(sim.display.textColour, Colour::Black);
}

void ShowDocumentForRebuild(screen::Simulator& sim, const std::string& file) {
    ShowDocument(sim, file);
    sim.cycle.keysArmed = false;
}

void HelpAction(screen::Simulator& sim) {
    BeginKeyAction(sim);
    ShowDocumentForRebuild(sim, kHelpFile);
    ContinueWithRebuild(sim);
}

}  // namespace op
