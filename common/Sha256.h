#pragma once
// SHA-256 of a file's bytes, for a journal that names the file its run started from: a
// replay is exact only from the same bytes.

#include <cstdint>
#include <string>
#include <string_view>

namespace common {

// The digest of `bytes` as 64 lower-case hexadecimal digits.
std::string Sha256Hex(std::string_view bytes);

}  // namespace common
