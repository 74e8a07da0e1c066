/*
 * Draws framed rectangles into the cells of a text screen. DrawBox takes its border characters
 * from GlyphsOf and puts each cell directly, while PrintBox has it lay down the frame and a blank
 * interior in the screen's current attribute. PrintBox then prints its lines over that interior,
 * so the frame has to come first.
 */
#include "common/Box.h"

#include <algorithm>
#include <string>

#include "platform/Glyphs.h"

namespace common {
namespace {

struct FrameGlyphs {
    char topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};

FrameGlyphs GlyphsOf(Frame frame) {
    using namespace platform::glyph;
    switch (frame) {
        case Frame::Single:
            return {kSingleTopLeft,     kSingleTopRight,   kSingleBottomLeft,
                    kSingleBottomRight, kSingleHorizontal, kSingleVertical};
        case Frame::Double:
            return {kDoubleTopLeft,     kDoubleTopRight,   kDoubleBottomLeft,
                    kDoubleBottomRight, kDoubleHorizontal, kDoubleVertical};
        case Frame::DoubleHorizontal:
            return {kTopLeftDoubleH,     kTopRightDoubleH,  kBottomLeftDoubleH,
                    kBottomRightDoubleH, kDoubleHorizontal, kSingleVertical};
        case Frame::DoubleVertical:
            return {kTopLeftDoubleV,     kTopRightDoubleV,  kBottomLeftDoubleV,
                    kBottomRightDoubleV, kSingleHorizontal, kDoubleVertical};
        case Frame::Hidden: break;
    }
    // Hidden ends here, so its border cells are still written, with character 0 in the border
    // attribute.
    return {0, 0, 0, 0, 0, 0};
}

}  // namespace

void DrawBox(platform::TextScreen& screen, Box box, Frame frame, uint8_t borderAttr,
             std::optional<uint8_t> interiorAttr) {
    // The box is a copy, so putting its corners in order leaves the caller's box unchanged.
    if (box.top > box.bottom) std::swap(box.top, box.bottom);
    if (box.left > box.right) std::swap(box.left, box.right);
    const FrameGlyphs g = GlyphsOf(frame);

    auto edge = [&](int row, char first, char last) {
        screen.Put(row, box.left, first, borderAttr);
        if (box.left == box.right) return;
        for (int c = box.left + 1; c < box.right; ++c) screen.Put(row, c, g.horizontal, borderAttr);
        screen.Put(row, box.right, last, borderAttr);
    };
    edge(box.top, g.topLeft, g.topRight);
    // Without this return a one-row box would have its top corners overwritten by the bottom ones.
    if (box.top == box.bottom) return;
    for (int r = box.top + 1; r < box.bottom; ++r) {
        screen.Put(r, box.left, g.vertical, borderAttr);
        if (box.left == box.right) continue;
        if (interiorAttr)
            for (int c = box.left + 1; c < box.right; ++c) screen.Put(r, c, ' ', *interiorAttr);
        screen.Put(r, box.right, g.vertical, borderAttr);
    }
    edge(box.bottom, g.bottomLeft, g.bottomRight);
}

void PrintBox(platform::TextScreen& screen, Box box, Frame frame, std::initializer_list<std::string> lines) {
    DrawBox(screen, box, frame, screen.attr, screen.attr);
    int row = box.top + 1;
    // Lines are neither cut nor counted against the interior; the caller passes ones that fit.
    for (const std::string& line : lines) {
        screen.Locate(row++, box.left + 1);
        screen.Print(line);
    }
    // The bottom-right corner once more, so the cursor ends where printing leaves it.
    screen.Locate(box.bottom, box.right);
    // Built by length, so a hidden frame's character 0 still prints as one character.
    screen.Print(std::string(1, GlyphsOf(frame).bottomRight));
}

}  // namespace common
