#pragma once
// The page viewer: one document on the 80 x 25 screen, a title row above the text and a
// key row below it. The program PAGEVIEW.EXE is RunPager over the terminal backend; the
// simulator starts it for its help text and its manual.

#include <string>

#include "platform/Platform.h"
#include "viewer/DocumentLines.h"

namespace viewer {

struct Pager {
    std::string title;  // the file name as given
    Document document;
    int top = 0;  // index of the line shown on the first text row
};

// The highest top line: the last screen ends with the last line.
int LastTop(const Pager& pager);

enum class KeyOutcome { Stay, Leave };
// Up and Down move one line, Page Up and Page Down one screen (in a paged document to the
// previous or next page's start from any line), Home and End to the start and the end; Esc,
// Q and q leave. Every other key is ignored.
KeyOutcome HandleKey(Pager& pager, platform::Key key);

// Draws the whole screen: title row, the text from `top`, key row.
void DrawPager(platform::TextScreen& screen, const Pager& pager, bool colour);

// Shows `fileName` until the operator leaves. A file that cannot be shown gives one line
// naming it and the reason, and a key ends the viewer. Returns the exit status: 0 after
// the file was shown, 1 when it could not be.
int RunPager(platform::Platform& io, const std::string& fileName);

}  // namespace viewer
