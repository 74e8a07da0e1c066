// A small program on the terminal backend for the end-to-end tests of the backend: it draws a
// known screen (box and shade characters, colours, the last cell of the screen), then shows
// every key it receives on row 10 until 'q'. An optional first argument exercises one more
// service first: tone, child, sleep, flush, cursor, restart, or replace NAME.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "platform/terminal/TerminalPlatform.h"

namespace {

using platform::Platform;

std::string ProcessId() {
    std::ifstream stat("/proc/self/stat");
    std::string pid;
    stat >> pid;
    return pid;
}

void Show(Platform& io, int row, const std::string& text) {
    io.screen.SetColour(7, 0);
    io.screen.Locate(row, 1);
    io.screen.Print(text + std::string(40 - std::min<size_t>(text.size(), 40), ' '));
}

void DrawKnownScreen(Platform& io, const std::string& mode) {
    platform::TextScreen& s = io.screen;
    s.SetColour(7, 0);
    s.Clear();
    s.cursorVisible = false;
    s.Locate(1, 1);
    s.Print("PROBE READY");
    s.Locate(1, 20);
    s.Print("MODE " + mode);
    s.Locate(1, 40);
    s.Print("PID " + ProcessId());
    s.Locate(2, 1);
    s.Print(std::string("COLOUR ") + (io.ColourDisplay() ? "1" : "0"));
    // A double-line box drawn cell by cell, as the box routine does.
    const char* box[] = {"\xC9\xCD\xCD\xCD\xCD\xBB", "\xBA\xB0\xB1\xB2\xDB\xBA", "\xC8\xCD\xCD\xCD\xCD\xBC"};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 6; ++c) s.Put(3 + r, 1 + c, static_cast<uint8_t>(box[r][c]), platform::MakeAttr(15, 1));
    }
    s.Locate(4, 10);
    s.Print("\xDA\xC4\xC2\xC4\xBF\xB3\xC0\xC4\xC1\xC4\xD9");
    s.Locate(7, 1);
    s.Print("\xDC\xDF\xF0\xF8\xF9\xFA\x1A\x1B\x01\x7F\xE1\x82|");
    s.Locate(8, 1);
    s.SetColour(6, 0);
    s.Print("BROWN");
    s.Locate(8, 10);
    s.SetColour(16 + 12, 0);
    s.Print("BLINK");
    s.Locate(8, 20);
    s.SetColour(14, 1);
    s.Print("YELLOWONBLUE");
    s.SetColour(7, 0);
    Show(io, 10, "KEY 0: none");
    // The screen's last cell: the terminal must not scroll when it is written.
    s.Locate(25, 77);
    s.Print("LAST");
}

void Sounds(Platform& io) {
    io.Tone(1300, 1);
    for (int i = 0; i < 10; ++i) {
        io.Tone(144, 0.3);
        io.Tone(444, 0.3);
        io.Tone(744, 0.3);
    }
    io.Bell();
}

void Children(Platform& io) {
    int ok = io.RunChild({"/bin/true"});
    int scribbled = io.RunChild({"/bin/sh", "-c", "printf 'SCRIBBLE\\n'; exit 3"});
    int missing = io.RunChild({"/nonexistent/program"});
    Show(io, 12, "CHILD " + std::to_string(ok) + " " + std::to_string(scribbled) + " " + std::to_string(missing));
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "plain";
    std::unique_ptr<Platform> io = platform::CreateTerminalPlatform();
    DrawKnownScreen(*io, mode);
    io->Present();

    if (mode == "tone") {
        Sounds(*io);
        Show(*io, 12, "TONE DONE");
    } else if (mode == "child") {
        Children(*io);
    } else if (mode == "sleep" || mode == "flush") {
        Show(*io, 12, "SLEEPING");
        io->WaitTicks(91);
        if (mode == "flush") io->FlushKeyboard();
        Show(*io, 12, mode == "flush" ? "FLUSHED" : "AWAKE");
    } else if (mode == "cursor") {
        io->screen.cursorVisible = true;
        io->screen.Locate(20, 33);
    } else if (mode == "restart") {
        io->Restart();
    } else if (mode == "replace" && argc > 2) {
        io->ReplaceWith(argv[2]);
    }

    for (int count = 1;; ++count) {
        std::optional<platform::Key> key = io->WaitKey(-1);
        if (!key) continue;
        if (key->code == 'q') io->Exit(0);
        if (key->code == '!') std::exit(4);
        if (key->code == '#') return 5;
        int row = io->screen.row, column = io->screen.column;
        Show(*io, 10,
             "KEY " + std::to_string(count) + ": " + std::to_string(key->code) + " " + std::to_string(key->scan));
        io->screen.Locate(row, column);
    }
}
