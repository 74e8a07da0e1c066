/*
 * Turns arbitrary bytes into one bounded, printable line.
 */
#include "simulator/Refusal.h"

namespace simulator {

std::string PrintableLine(std::string_view text, size_t limit) {
    std::string line;
    for (char c : text) {
        // Tested before appending, so text of exactly `limit` characters stays whole; with limit
        // 5, "abcdef" becomes "ab...".
        if (line.size() == limit) {
            line.replace(line.size() - 3, 3, "...");
            break;
        }
        line += c >= 0x20 && c <= 0x7E ? c : '?';
    }
    return line;
}

std::string Refusal(std::string_view file, std::string_view what) {
    return PrintableLine(file) + ": " + PrintableLine(what, 400);
}

}  // namespace simulator
