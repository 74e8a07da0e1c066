#include "operator/EditLine.h"

#include <string>
#include <string_view>

#include "common/NumberText.h"
#include "operator/Keys.h"
#include "platform/Colour.h"
#include "platform/Glyphs.h"

namespace op {
namespace {

// The character a key puts into the field, or 0 when the field refuses it.
char Accepted(platform::Key key, EntryMode mode) {
    char c = 0;
    if (key.Extended()) {
        if (key.scan == platform::scan::Home) c = ' ';
    } else {
        c = static_cast<char>(key.code);
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c == '/') c = '-';
    }
    const bool digit = c >= '0' && c <= '9';
    const bool numberSign = c == '-' || c == '.';
    if (mode == EntryMode::DigitsOnly) return (digit || numberSign || c == 'Q') ? c : 0;
    // '_' for a snapshot's name.
    return (c == ' ' || c == '_' || digit || numberSign || (c >= 'A' && c <= 'Z')) ? c : 0;
}

bool IsRecallKey(platform::Key key) {
    return key.Extended() &&
           (key.scan == platform::scan::F1 || key.scan == platform::scan::F2 || key.scan == platform::scan::F3);
}

}  // namespace

LineEntry EditLine(screen::Simulator& sim, std::string_view prompt, size_t maxLength, EntryMode mode) {
    DeskState& k = sim.desk;
    platform::TextScreen& s = sim.Grid();

    if (!prompt.empty()) s.Print(prompt);
    const int row = s.row;
    const int first = s.column;
    int column = first;
    const std::string emptyField(maxLength + 1, ' ');
    s.Print(emptyField);

    auto blankAt = [&](int c) {
        s.Locate(row, c);
        s.Print(" ");
    };

    // The field's characters; a recalled Empty or Esc stands for the whole (empty) field
    // until the first key that edits it.
    std::string text;
    EntryEnd recalled = EntryEnd::Text;
    bool escaped = false;
    for (bool drawCursor = true;;) {
        if (drawCursor) {
            s.Locate(row, column);
            // The cursor: a blinking white block; the typed text is bright white.
            s.SetForeground(platform::Blinking{platform::Colour::White});
            s.Print(std::string(1, platform::glyph::kFullBlock));
            s.SetForeground(platform::Colour::White);
        }
        drawCursor = true;
        const platform::Key key = WaitForKey(sim);
        if (!key.Extended() && key.code == platform::kEnter) break;
        if (!key.Extended() && key.code == platform::kEsc) {
            escaped = true;
            break;
        }
        const bool endInField = recalled != EntryEnd::Text;
        if ((!key.Extended() && key.code == platform::kBackspace) ||
            (key.Extended() && key.scan == platform::scan::Left)) {
            if (endInField) {
                recalled = EntryEnd::Text;
            } else if (!text.empty()) {
                text.pop_back();
                const int end = first + static_cast<int>(text.size());
                if (end < column) {
                    blankAt(column);
                    column = end;
                }
            }
            continue;
        }
        if (!endInField && text.size() >= maxLength) {
            drawCursor = false;
            continue;
        }
        if (IsRecallKey(key)) {
            // The field holds at most maxLength characters: a longer recalled entry is cut to
            // what fits, so what shows is what counts. The field is cleared first so that
            // nothing of a longer earlier text stays in it.
            text = k.lastEntry.text.substr(0, maxLength);
            recalled = k.lastEntry.end;
            s.Locate(row, first);
            s.Print(emptyField);
            s.Locate(row, first);
            s.Print(text);
            column = first + static_cast<int>(text.size());
            continue;
        }
        const char c = Accepted(key, mode);
        if (c == 0) {
            blankAt(column);
            continue;
        }
        recalled = EntryEnd::Text;
        text.push_back(c);
        s.Locate(row, column);
        s.Print(std::string(1, c));
        ++column;
    }

    s.SetColour(sim.display.textColour, platform::Colour::Black);
    blankAt(column);
    LineEntry entry;
    if (escaped) {
        entry.end = EntryEnd::Esc;
    } else if (recalled != EntryEnd::Text) {
        entry.end = recalled;
    } else {
        entry.text = common::TrimRight(common::TrimLeft(text));
        if (entry.text.empty()) entry.end = EntryEnd::Empty;
    }
    k.lastEntry = entry;
    return entry;
}

}  // namespace op
