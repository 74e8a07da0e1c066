#pragma once
// Text from outside (an argument, an environment value, a file name) on its way into a line
// the programs print on the terminal: control characters in it would be obeyed by the
// terminal (a changed title, a hidden cursor, colours left on), so they are shown instead.

#include <string>
#include <string_view>

namespace platform {

// `text` with every control character (C0, DEL, and the C1 range, whether as single bytes or
// UTF-8 encoded) and every byte that is no part of a valid UTF-8 character written as \xNN;
// printable ASCII and other UTF-8 characters are kept.
std::string PrintableText(std::string_view text);

}  // namespace platform
