#pragma once
// Text from outside (an argument, an environment value, a file name, a field of a file) on
// its way into a line the programs print: control characters in it would be obeyed by the
// terminal (a changed title, a hidden cursor, colours left on), so they are shown instead.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// How PrintableText shows a text.
struct PrintableForm {
    // UTF-8 characters other than control characters are kept; without it every byte past
    // printable ASCII is shown.
    bool keepUtf8 = true;
    // A backslash is shown as \\, so that a shown \xNN cannot be told from one in the text.
    bool doubleBackslash = false;
    // A byte shown becomes this character; with '\0' it is written as \xNN.
    char replacement = '\0';
    // At most this many bytes (3 or more); a longer text is cut before a whole character or
    // \xNN and ends in "...".
    size_t limit = std::string_view::npos;
};

// For a line on a UTF-8 terminal: control characters and bytes of no character as \xNN.
inline constexpr PrintableForm kTerminalText{};
// Every byte that is not printable ASCII as \xNN and a backslash doubled, so that the text
// can be read back exactly from what is shown.
inline constexpr PrintableForm kEveryByteShown{false, true};
// Printable ASCII only, every other byte '?', at most `limit` bytes: a line that fits where
// each byte takes one place.
constexpr PrintableForm AsciiLine(size_t limit) { return {false, false, '?', limit}; }

// `text` in the form given. By default every control character (C0, DEL, and the C1 range,
// whether as single bytes or UTF-8 encoded), every invisible format character
// (IsInvisibleFormat) and every byte that is no part of a valid UTF-8 character is written
// as \xNN; printable ASCII and other UTF-8 characters are kept.
std::string PrintableText(std::string_view text, const PrintableForm& form = kTerminalText);

// The length of the well-formed UTF-8 character that starts at `text[i]` (a lead byte of
// 0xC2 or more), or 0 when none does; `code` gets its code point. A character of code 0xA0
// or more is printable; one below is a C1 control.
size_t Utf8CharacterLength(std::string_view text, size_t i, uint32_t& code);

// Whether a printable code point (0xA0 or more) is one of the invisible format characters
// that change how the text around it is shown: the bidirectional marks, embeddings,
// overrides and isolates (one would turn the rest of a line around), the zero-width
// characters, the soft hyphen, the word joiners, the byte order mark and the tags. Outside
// text shows them as bytes (PrintableText) or as a replacement (a report page).
bool IsInvisibleFormat(uint32_t code);

}  // namespace platform
