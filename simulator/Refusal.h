#pragma once
// The one line that refuses a file from outside (a snapshot, a scenario): the file's name
// and what is wrong, made fit for a terminal, since both may hold anything.

#include <cstddef>
#include <string>
#include <string_view>

namespace simulator {

// Every byte that is not printable ASCII becomes '?'; at most `limit` characters are kept
// (the cut is marked with "...").
std::string PrintableLine(std::string_view text, size_t limit = 200);

// "<file>: <what>", both made printable.
std::string Refusal(std::string_view file, std::string_view what);

}  // namespace simulator
