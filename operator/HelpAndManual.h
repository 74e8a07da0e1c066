#pragma once
// Help and the operator's manual, shown by the text viewer PAGEVIEW.EXE from the working
// directory as a child program; the control room waits and is rebuilt afterwards.

#include <cstdint>
#include <string>

#include "screen/Simulator.h"

namespace op {

inline constexpr const char* kViewerProgram = "PAGEVIEW.EXE";
inline constexpr const char* kHelpFile = "TALVERN.HLP";
inline constexpr const char* kManualFile = "TALVERN.DOC";

// What the message line says, for five seconds or until a key, when the viewer in the
// working directory is another user's (or a link someone else made, or a file others may
// write): it is not started.
inline constexpr const char* kViewerNotOurs = "PAGEVIEW.EXE is not a program of this user; not started";
inline constexpr int16_t kViewerNotOursSeconds = 5;

// The STANDBY box, then the viewer started as {"./PAGEVIEW.EXE", file} (an argument
// vector: nothing typed reaches a shell) and waited for. A viewer that is not a regular
// file in the working directory gives the not-found notice, one that cannot be started a
// notice saying so; either waits for a key. One that does not belong to the user
// (platform::BelongsToUser) gives kViewerNotOurs on the message line. Returns with the colour at textColour on black; the
// caller rebuilds the screen.
void ShowDocument(screen::Simulator& sim, const std::string& file);

// A 21-wide framed notice on rows 11 to 15 from column 31, in the title colours
// (screen::TitleColour): `title` and `line` (19 characters each) above "  (PRESS ANY KEY)  ",
// then a wait for one key. The shell command uses it for a shell that cannot be started.
void ShowNotice(screen::Simulator& sim, const std::string& title, const std::string& line);

// The notice under `title` for a child program that did not come to its own end, by the
// status RunChild gave: -1 " CANNOT BE STARTED ", kChildStopped (it stopped itself again as
// soon as it was continued and has been ended) " STOPPED AND ENDED "; nothing for any other.
void ShowChildNotice(screen::Simulator& sim, const std::string& title, int status);

// ShowDocument, then keysArmed := 0: the keys come back at the first message stage after
// the rebuild that follows (F1, HELP, DOCS and DOCUMENTATION).
void ShowDocumentForRebuild(screen::Simulator& sim, const std::string& file);

// F1: BeginKeyAction, the help file, keysArmed := 0, then the rebuild; never returns.
[[noreturn]] void HelpAction(screen::Simulator& sim);

}  // namespace op
