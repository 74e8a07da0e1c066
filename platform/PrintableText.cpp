/*
 * Turns arbitrary bytes into text fit for display in one pass from left to right. PrintableText
 * has Utf8CharacterLength judge bytes from 0x80 up and IsInvisibleFormat reject characters that
 * hide or reorder text. What passes is copied whole; the rest goes out byte by byte, as the
 * replacement or through Escape.
 */
#include "platform/PrintableText.h"

#include <cstdint>

namespace platform {
namespace {

void Escape(std::string& out, uint8_t byte) {
    static const char kHex[] = "0123456789abcdef";
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 15];
}

}  // namespace

size_t Utf8CharacterLength(std::string_view text, size_t i, uint32_t& code) {
    const uint8_t lead = static_cast<uint8_t>(text[i]);
    size_t length = 0;
    uint32_t minimum = 0;
    // 0xC0 and 0xC1 could only begin overlong forms, and leads above 0xF4 only codes past
    // 0x10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2, code = lead & 0x1Fu, minimum = 0x80;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, code = lead & 0x0Fu, minimum = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, code = lead & 0x07u, minimum = 0x10000;
    else
        return 0;
    if (i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        const uint8_t next = static_cast<uint8_t>(text[i + k]);
        if ((next & 0xC0) != 0x80) return 0;
        code = (code << 6) | (next & 0x3Fu);
    }
    // Overlong forms and surrogates end here: E0 80 80 decodes to 0, below the minimum 0x800.
    // `code` is already overwritten by then, so callers must test the length first.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

bool IsInvisibleFormat(uint32_t code) {
    return code == 0xAD || code == 0x61C || code == 0x180E || (code >= 0x200B && code <= 0x200F) ||
           (code >= 0x2028 && code <= 0x202E) || (code >= 0x2060 && code <= 0x206F) || code == 0xFEFF ||
           (code >= 0xFFF9 && code <= 0xFFFB) || (code >= 0xE0000 && code <= 0xE007F);
}

std::string PrintableText(std::string_view text, const PrintableForm& form) {
    std::string out;
    out.reserve(text.size());
    // Where the text is cut if it does not fit: the end of the last whole piece shown that
    // leaves room for the marker.
    const bool limited = form.limit != std::string_view::npos;
    const size_t room = limited && form.limit > 3 ? form.limit - 3 : 0;
    size_t cut = 0;
    // Stops once the output passes the limit, so a huge text is not walked to its end.
    for (size_t i = 0; i < text.size() && (!limited || out.size() <= form.limit);) {
        const uint8_t byte = static_cast<uint8_t>(text[i]);
        uint32_t code = 0;
        const size_t length = byte >= 0x80 && form.keepUtf8 ? Utf8CharacterLength(text, i, code) : 0;
        if (byte >= 0x20 && byte < 0x7F) {
            if (byte == '\\' && form.doubleBackslash) out += '\\';
            out += static_cast<char>(byte);
            ++i;
        } else if (length > 0 && code >= 0xA0 && !IsInvisibleFormat(code)) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            // A control character, or a byte of no character: each of its bytes shown.
            const size_t shown = length > 0 ? length : 1;
            for (size_t k = 0; k < shown; ++k) {
                if (form.replacement != '\0')
                    out += form.replacement;
                else
                    Escape(out, static_cast<uint8_t>(text[i + k]));
            }
            i += shown;
        }
        // Output only grows, so the last cut recorded is the longest that fits. With limit 10,
        // room is 7: eleven letters become seven and "...", while ten stay whole.
        if (out.size() <= room) cut = out.size();
    }
    if (limited && out.size() > form.limit) {
        out.resize(cut);
        out += "...";
    }
    return out;
}

}  // namespace platform
