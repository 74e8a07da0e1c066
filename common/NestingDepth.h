#pragma once
// How deep a trainer's file nests, measured on its text before any parser sees it: the JSON
// and TOML libraries descend one call per level, so a file of a few hundred kilobytes that
// opens a hundred thousand levels would end the program on its stack. Our formats nest a few
// levels (a snapshot four, a scenario two); anything past kNestingLimit is refused with the
// line where it goes too deep.

#include <cstddef>
#include <string>
#include <string_view>

namespace common {

inline constexpr int kNestingLimit = 16;

// "" when no value of the JSON text lies deeper than kNestingLimit objects and lists, else
// "line <n>: nested deeper than 16 levels". Texts in quotes are passed over.
std::string JsonTooDeep(std::string_view text);

// The same for a TOML text: a table header's and a key's dotted parts, inline tables and
// arrays all count as levels, added up as the parser would nest them.
std::string TomlTooDeep(std::string_view text);

}  // namespace common
