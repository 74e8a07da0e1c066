#include "instructor/Console.h"

#include <cstdio>

#include "instructor/Attachment.h"

namespace instructor {
namespace {

using platform::Colour;

enum class Page { Trainee, Session };

constexpr const char kUsage[] =
    "Usage: TALVERN.003 PATH\n"
    "The instructor's console: attaches to the session a simulator offers with\n"
    "--console PATH. F1 the trainee's screen, F2 the session, F FREEZE, R RUN,\n"
    "M a message to the trainee, Esc or Q quits.\n";

// Outside text made printable in the grid's characters.
std::string Shown(const std::string& text, size_t longest) {
    std::string out;
    for (unsigned char c : text.substr(0, longest)) out += (c >= 0x20 && c <= 0x7e) ? static_cast<char>(c) : '?';
    return out;
}

std::string Figure(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

void DrawTrainee(platform::Platform& io, const Attachment& a) {
    io.screen.cells = a.Mirror().cells;
    io.screen.row = a.Mirror().row;
    io.screen.column = a.Mirror().column;
    io.screen.cursorVisible = a.Mirror().cursorVisible;
}

void Line(platform::TextScreen& s, int row, const std::string& label, const std::string& value) {
    s.SetColour(Colour::LightCyan, Colour::Black);
    s.Locate(row, 3);
    s.Print(label);
    s.SetColour(Colour::White, Colour::Black);
    s.Locate(row, 24);
    s.Print(value.substr(0, 56));
}

void DrawSession(platform::Platform& io, const Attachment& a, const std::string& entry, bool entering) {
    platform::TextScreen& s = io.screen;
    s.SetColour(Colour::White, Colour::Black);
    s.Clear();
    s.cursorVisible = entering;
    s.SetColour(Colour::Yellow, Colour::Blue);
    s.Locate(1, 1);
    s.Print(std::string(80, ' '));
    s.Locate(1, 3);
    s.Print("TALVERN.003  Instructor's Console");
    const session::Status& st = a.Status();
    Line(s, 4, "Exercise", st.exercise.empty() ? "(free run)" : Shown(st.exercise, 56));
    Line(s, 5, "Trainee", st.trainee.empty() ? "(not named)" : Shown(st.trainee, 56));
    Line(s, 6, "Day / hour", std::to_string(st.day) + " / " + std::to_string(st.hour));
    Line(s, 7, "Output", Figure(st.output, 1) + " %");
    Line(s, 8, "Core temperature", Figure(st.coreTemperature, 1) + " C");
    Line(s, 9, "Delay", Figure(st.delay, 0));
    Line(s, 10, "Speed", Figure(st.speed, 0));
    Line(s, 11, "Status message", Shown(st.message, 56));
    s.SetColour(Colour::Grey, Colour::Black);
    s.Locate(14, 3);
    s.Print("F1 Trainee's screen   F2 Session   F FREEZE   R RUN   M Message");
    s.Locate(15, 3);
    s.Print("Esc or Q Quit");
    if (entering) {
        s.SetColour(Colour::White, Colour::Black);
        s.Locate(18, 3);
        s.Print("Message to the trainee (Enter sends, Esc cancels):");
        s.SetColour(Colour::Black, Colour::Grey);
        s.Locate(19, 3);
        s.Print(entry + std::string(session::kMaxMessageText - entry.size(), ' '));
        s.Locate(19, 3 + static_cast<int>(entry.size()));
    }
}

bool Is(platform::Key key, char lower) {
    return key.code == static_cast<uint8_t>(lower) || key.code == static_cast<uint8_t>(lower - 'a' + 'A');
}

}  // namespace

int ConsoleMain(const std::vector<std::string>& arguments, std::unique_ptr<platform::Platform> (*createPlatform)()) {
    if (arguments.size() == 1 && arguments[0] == "--help") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (arguments.size() != 1 || arguments[0].empty() || arguments[0][0] == '-') {
        std::fputs(kUsage, stderr);
        return 2;
    }
    Attachment attachment;
    if (const std::string refusal = attachment.Attach(arguments[0]); !refusal.empty()) {
        std::fprintf(stderr, "TALVERN.003: %s\n", refusal.c_str());
        return 2;
    }
    std::unique_ptr<platform::Platform> io = createPlatform();
    io->SetWaitWatcher(&attachment);
    Page page = Page::Trainee;
    bool entering = false;
    std::string entry;
    int status = 0;
    for (;;) {
        if (!attachment.Connected()) {
            status = 1;
            break;
        }
        if (page == Page::Trainee)
            DrawTrainee(*io, attachment);
        else
            DrawSession(*io, attachment, entry, entering);
        const std::optional<platform::Key> got = io->WaitKey(-1);
        if (io->EndAsked()) break;
        if (!got || *got == kRedrawKey) continue;
        const platform::Key key = *got;
        if (entering) {
            if (key.code == platform::kEsc) {
                entering = false;
            } else if (key.code == platform::kEnter) {
                attachment.Send(session::Action{.kind = session::ActionKind::Message, .text = entry});
                entering = false;
            } else if (key.code == platform::kBackspace) {
                if (!entry.empty()) entry.pop_back();
            } else if (key.code >= 0x20 && key.code <= 0x7e && entry.size() < session::kMaxMessageText) {
                entry += static_cast<char>(key.code);
            }
            if (!entering) entry.clear();
            continue;
        }
        if (key.code == platform::kEsc || Is(key, 'q')) break;
        if (key == platform::FunctionKey(1)) page = Page::Trainee;
        if (key == platform::FunctionKey(2)) page = Page::Session;
        if (Is(key, 'f')) attachment.Send(session::Action{.kind = session::ActionKind::Freeze});
        if (Is(key, 'r')) attachment.Send(session::Action{.kind = session::ActionKind::Run});
        if (Is(key, 'm')) {
            page = Page::Session;
            entering = true;
        }
    }
    io->SetWaitWatcher(nullptr);
    io.reset();
    if (status != 0) std::fprintf(stderr, "TALVERN.003: %s\n", attachment.Ended().c_str());
    return status;
}

}  // namespace instructor
