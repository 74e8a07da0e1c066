#include "viewer/Pager.h"

#include <algorithm>
#include <string>

#include "platform/Glyphs.h"

namespace viewer {

using platform::Colour;

namespace {

constexpr int kTitleRow = 1, kFirstTextRow = 2, kKeyRow = 25;
std::string KeyLegend() {
    return std::string(" ") + platform::glyph::kArrowUp + platform::glyph::kArrowDown +
           " Line   PgUp PgDn Page   Home End   Esc Q Leave";
}

// The control room's colours: text in its normal colour, the bars like a report title.
struct Colours {
    uint8_t text;
    uint8_t bar;
};
Colours ColoursFor(bool colour) {
    return colour ? Colours{platform::MakeAttr(Colour::LightCyan, Colour::Black),
                            platform::MakeAttr(Colour::White, Colour::Blue)}
                  : Colours{platform::MakeAttr(Colour::Grey, Colour::Black),
                            platform::MakeAttr(Colour::Black, Colour::Grey)};
}

// Writes text at a row in one attribute, cut at `width`, and fills the rest of the span.
void PutSpan(platform::TextScreen& screen, int row, int column, int width, const std::string& text, uint8_t attr) {
    for (int i = 0; i < width; ++i) {
        uint8_t ch = i < static_cast<int>(text.size()) ? static_cast<uint8_t>(text[static_cast<size_t>(i)]) : ' ';
        screen.Put(row, column + i, ch, attr);
    }
}

std::string PositionText(const Pager& pager) {
    int count = static_cast<int>(pager.document.lines.size());
    if (count == 0) return "(empty) ";
    int last = std::min(pager.top + kPageRows, count);
    return "Lines " + std::to_string(pager.top + 1) + "-" + std::to_string(last) + " of " + std::to_string(count) + " ";
}

int Clamp(const Pager& pager, int top) { return std::clamp(top, 0, LastTop(pager)); }

// The top line `pages` screens on (back when negative). In a paged document every
// screen-sized block starts a page (a topic, or a topic's next screen): Page Down and Page Up
// go from the block whose line is on the first text row to the next or previous block's
// start, whatever line the operator has scrolled to. Any other text moves a screen at a time.
int PageTop(const Pager& pager, int pages) {
    if (!pager.document.paged) return pager.top + pages * kPageRows;
    return (pager.top / kPageRows + pages) * kPageRows;
}

}  // namespace

int LastTop(const Pager& pager) { return std::max(0, static_cast<int>(pager.document.lines.size()) - kPageRows); }

KeyOutcome HandleKey(Pager& pager, platform::Key key) {
    if (!key.Extended()) {
        if (key.code == platform::kEsc || key.code == 'Q' || key.code == 'q') return KeyOutcome::Leave;
        return KeyOutcome::Stay;
    }
    switch (key.scan) {
        case platform::scan::Up: pager.top = Clamp(pager, pager.top - 1); break;
        case platform::scan::Down: pager.top = Clamp(pager, pager.top + 1); break;
        case platform::scan::PageUp: pager.top = Clamp(pager, PageTop(pager, -1)); break;
        case platform::scan::PageDown: pager.top = Clamp(pager, PageTop(pager, 1)); break;
        case platform::scan::Home: pager.top = 0; break;
        case platform::scan::End: pager.top = LastTop(pager); break;
        default: break;
    }
    return KeyOutcome::Stay;
}

void DrawPager(platform::TextScreen& screen, const Pager& pager, bool colour) {
    Colours colours = ColoursFor(colour);
    std::string position = PositionText(pager);
    int titleWidth = kTextColumns - static_cast<int>(position.size());
    PutSpan(screen, kTitleRow, 1, titleWidth, " " + pager.title, colours.bar);
    PutSpan(screen, kTitleRow, titleWidth + 1, static_cast<int>(position.size()), position, colours.bar);
    const std::vector<std::string>& lines = pager.document.lines;
    for (int i = 0; i < kPageRows; ++i) {
        size_t index = static_cast<size_t>(pager.top + i);
        PutSpan(screen, kFirstTextRow + i, 1, kTextColumns, index < lines.size() ? lines[index] : std::string(),
                colours.text);
    }
    PutSpan(screen, kKeyRow, 1, kTextColumns, KeyLegend(), colours.bar);
}

int RunPager(platform::Platform& io, const std::string& fileName) {
    io.screen.cursorVisible = false;
    LoadResult loaded = LoadDocument(fileName);
    Colours colours = ColoursFor(io.ColourDisplay());
    if (!loaded.failure.empty()) {
        io.screen.attr = colours.text;
        io.screen.Clear();
        PutSpan(io.screen, 12, 1, kTextColumns, "Cannot open " + fileName + ": " + loaded.failure, colours.text);
        PutSpan(io.screen, 14, 1, kTextColumns, "Press any key", colours.text);
        io.WaitKey(-1);
        return 1;
    }
    Pager pager{fileName, std::move(loaded.document), 0};
    if (loaded.truncated) pager.document.lines.push_back("[only the first megabyte of the file is shown]");
    for (;;) {
        DrawPager(io.screen, pager, io.ColourDisplay());
        std::optional<platform::Key> key = io.WaitKey(-1);
        if (key && HandleKey(pager, *key) == KeyOutcome::Leave) return 0;
    }
}

}  // namespace viewer
