#include "platform/terminal/TerminalKeys.h"

#include <curses.h>

#include "platform/Cp437.h"

namespace platform::terminal {
namespace {

// Scan codes of the keys no program binds; they still count as a key press (the evaluation
// program's "any key" screens).
constexpr uint8_t kScanInsert = 82, kScanDelete = 83, kScanF11 = 133, kScanF12 = 134, kScanShiftTab = 15;

struct Sequence {
    const char* text;
    int code;
};

constexpr Sequence kAlternatives[] = {
    // xterm and VT100 style F1..F4, old xterm and rxvt F1..F5, the Linux virtual terminal F1..F5.
    {"\033OP", KEY_F(1)},
    {"\033OQ", KEY_F(2)},
    {"\033OR", KEY_F(3)},
    {"\033OS", KEY_F(4)},
    {"\033[11~", KEY_F(1)},
    {"\033[12~", KEY_F(2)},
    {"\033[13~", KEY_F(3)},
    {"\033[14~", KEY_F(4)},
    {"\033[15~", KEY_F(5)},
    {"\033[[A", KEY_F(1)},
    {"\033[[B", KEY_F(2)},
    {"\033[[C", KEY_F(3)},
    {"\033[[D", KEY_F(4)},
    {"\033[[E", KEY_F(5)},
    {"\033[17~", KEY_F(6)},
    {"\033[18~", KEY_F(7)},
    {"\033[19~", KEY_F(8)},
    {"\033[20~", KEY_F(9)},
    {"\033[21~", KEY_F(10)},
    // Cursor keys in normal and in application mode.
    {"\033[A", KEY_UP},
    {"\033[B", KEY_DOWN},
    {"\033[C", KEY_RIGHT},
    {"\033[D", KEY_LEFT},
    {"\033OA", KEY_UP},
    {"\033OB", KEY_DOWN},
    {"\033OC", KEY_RIGHT},
    {"\033OD", KEY_LEFT},
    // Home and End as xterm, VT220, rxvt and the Linux virtual terminal send them.
    {"\033[H", KEY_HOME},
    {"\033OH", KEY_HOME},
    {"\033[1~", KEY_HOME},
    {"\033[7~", KEY_HOME},
    {"\033[F", KEY_END},
    {"\033OF", KEY_END},
    {"\033[4~", KEY_END},
    {"\033[8~", KEY_END},
    {"\033[5~", KEY_PPAGE},
    {"\033[6~", KEY_NPAGE},
    {"\033[2~", KEY_IC},
    {"\033[3~", KEY_DC},
    {"\033OM", KEY_ENTER},
};

std::optional<Key> TranslateKeyCode(uint32_t code) {
    if (code >= static_cast<uint32_t>(KEY_F(1)) && code <= static_cast<uint32_t>(KEY_F(10))) {
        return FunctionKey(static_cast<int>(code) - KEY_F(1) + 1);
    }
    switch (code) {
        case KEY_F(11): return ExtendedKey(kScanF11);
        case KEY_F(12): return ExtendedKey(kScanF12);
        case KEY_UP: return ExtendedKey(scan::Up);
        case KEY_DOWN: return ExtendedKey(scan::Down);
        case KEY_LEFT: return ExtendedKey(scan::Left);
        case KEY_RIGHT: return ExtendedKey(scan::Right);
        case KEY_HOME:
        case KEY_A1:
        case KEY_FIND:  // xterm's description calls the Home key's ESC [ 1 ~ "find"
            return ExtendedKey(scan::Home);
        case KEY_END:
        case KEY_C1:
        case KEY_SELECT:  // and the End key's ESC [ 4 ~ "select"
            return ExtendedKey(scan::End);
        case KEY_PPAGE:
        case KEY_A3: return ExtendedKey(scan::PageUp);
        case KEY_NPAGE:
        case KEY_C3: return ExtendedKey(scan::PageDown);
        case KEY_IC: return ExtendedKey(kScanInsert);
        case KEY_DC: return ExtendedKey(kScanDelete);
        case KEY_BTAB: return ExtendedKey(kScanShiftTab);
        case KEY_BACKSPACE: return CharKey(kBackspace);
        case KEY_ENTER: return CharKey(kEnter);
        default: return std::nullopt;
    }
}

}  // namespace

void DefineAlternativeKeySequences() {
    for (const Sequence& s : kAlternatives) {
        if (key_defined(s.text) == 0) define_key(s.text, s.code);
    }
}

std::optional<Key> TranslateInput(bool functionKey, uint32_t ch) {
    if (functionKey) return TranslateKeyCode(ch);
    if (ch == '\n' || ch == '\r') return CharKey(kEnter);
    if (ch == 127 || ch == 8) return CharKey(kBackspace);
    if (ch == 0) return std::nullopt;  // Ctrl-@ would read as an extended key without a scan code
    if (ch < 0x80) return CharKey(static_cast<uint8_t>(ch));
    if (auto code = UnicodeToCp437(static_cast<char32_t>(ch))) return CharKey(*code);
    return std::nullopt;
}

}  // namespace platform::terminal
