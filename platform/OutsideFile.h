#pragma once
// Files a trainer gives the simulator (snapshots, scenarios): read only when regular and
// not larger than their format allows, and refused with one line, the file's name and what
// is wrong, made fit for a terminal, since both may hold anything.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/PrintableText.h"

namespace platform {

// A name or a text from a trainer's file in a line: every byte that is not printable ASCII
// becomes '?', and at most 200 characters are kept (the cut is marked with "...").
inline constexpr platform::PrintableForm kOutsideLine = platform::AsciiLine(200);

// "<file>: <what>", both made printable.
std::string Refusal(std::string_view file, std::string_view what);

// Reads the whole file into `bytes` when it is a regular file of at most maxBytes (named
// in the refusal as `limitText`, "1 MiB"); returns an empty string or the refusal.
std::string ReadOutsideFile(const std::string& file, size_t maxBytes, std::string_view limitText,
                            std::vector<uint8_t>& bytes);

}  // namespace platform
