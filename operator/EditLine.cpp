#include "operator/EditLine.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "common/NumberText.h"
#include "operator/Keys.h"
#include "screen/ColourScheme.h"

namespace op {
namespace {

constexpr uint8_t kFullBlock = 219;

// The character a key puts into the field, or 0 when the field refuses it.
char Accepted(platform::Key key, bool digitsOnly) {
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
    if (digitsOnly) return (digit || numberSign || c == 'Q') ? c : 0;
    return (c == ' ' || digit || numberSign || (c >= 'A' && c <= 'Z')) ? c : 0;
}

bool IsRecallKey(platform::Key key) {
    return key.Extended() &&
           (key.scan == platform::scan::F1 || key.scan == platform::scan::F2 || key.scan == platform::scan::F3);
}

}  // namespace

void EditLine(screen::Simulator& sim) {
    DeskState& k = sim.desk;
    platform::TextScreen& s = sim.Grid();
    screen::ChooseColourScheme(sim, !sim.display.monoDisplay);

    if (!k.entryText.empty()) {
        s.Print(k.entryText);
        k.entryText.clear();
    }
    const int row = s.row;
    const int first = s.column;
    int column = first;
    const size_t maxLength = k.entryMaxLength > 0 ? static_cast<size_t>(k.entryMaxLength) : 0;
    const std::string emptyField(maxLength + 1, ' ');
    s.Print(emptyField);

    auto blankAt = [&](int c) {
        s.Locate(row, c);
        s.Print(" ");
    };
    // The field holds at most maxLength characters of the entry: a longer recalled entry is
    // cut to what fits, so what shows is what counts.
    auto shownLength = [&] { return IsMark(k.entryText) ? size_t{0} : std::min(k.entryText.size(), maxLength); };

    for (bool drawCursor = true;;) {
        if (drawCursor) {
            s.Locate(row, column);
            s.SetForeground(31);
            s.Print(std::string(1, static_cast<char>(kFullBlock)));
            s.SetForeground(15);
        }
        drawCursor = true;
        const platform::Key key = WaitForKey(sim);
        if (!key.Extended() && key.code == platform::kEnter) break;
        if (!key.Extended() && key.code == platform::kEsc) {
            k.entryText = kEscMark;
            break;
        }
        // A recalled mark stands for the whole field: the first key that edits it drops it.
        const bool markInField = IsMark(k.entryText);
        if ((!key.Extended() && key.code == platform::kBackspace) ||
            (key.Extended() && key.scan == platform::scan::Left)) {
            if (markInField) {
                k.entryText.clear();
            } else if (!k.entryText.empty()) {
                k.entryText.pop_back();
                const int end = first + static_cast<int>(shownLength());
                if (end < column) {
                    blankAt(column);
                    column = end;
                }
            }
            continue;
        }
        if (!markInField && k.entryText.size() >= maxLength) {
            drawCursor = false;
            continue;
        }
        if (IsRecallKey(key)) {
            // The field is cleared first so that nothing of a longer earlier text stays in it.
            k.entryText = k.lastEntry;
            if (!IsMark(k.entryText)) k.entryText.resize(shownLength());
            s.Locate(row, first);
            s.Print(emptyField);
            s.Locate(row, first);
            s.Print(std::string_view(k.entryText).substr(0, shownLength()));
            column = first + static_cast<int>(shownLength());
            continue;
        }
        const char c = Accepted(key, k.digitsOnly != 0);
        if (c == 0) {
            blankAt(column);
            continue;
        }
        if (markInField) k.entryText.clear();
        k.entryText.push_back(c);
        s.Locate(row, column);
        s.Print(std::string(1, c));
        ++column;
    }

    k.entryText = common::TrimRight(common::TrimLeft(k.entryText));
    k.digitsOnly = 0;
    s.SetColour(sim.display.textColour, platform::Colour::Black);
    blankAt(column);
    if (k.entryText.empty()) k.entryText = kEnterMark;
    k.lastEntry = k.entryText;
}

}  // namespace op
