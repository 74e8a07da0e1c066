/*
 * Reads a file named from outside and turns each failure into one printable line. Name lengths are
 * checked before the read, then its error, then its size; success is the empty string.
 */
#include "platform/OutsideFile.h"

#include "platform/Files.h"

namespace platform {
namespace {

// The longest path and the longest name in a folder the system takes (PATH_MAX, NAME_MAX).
constexpr size_t kLongestPath = 4096;
constexpr size_t kLongestName = 255;

}  // namespace

std::string Refusal(std::string_view file, std::string_view what) {
    return platform::PrintableText(file, kOutsideLine) + ": " + platform::PrintableText(what, platform::AsciiLine(400));
}

std::string ReadOutsideFile(const std::string& file, size_t maxBytes, std::string_view limitText,
                            std::vector<uint8_t>& bytes) {
    std::string folder, base;
    platform::SplitPath(file, folder, base);
    // The path limit counts the closing null, so 4095 characters pass and 4096 do not; a name may
    // use all 255.
    if (file.size() >= kLongestPath || base.size() > kLongestName) return Refusal(file, platform::kNameTooLongReason);
    const platform::RegularFileRead read = platform::ReadRegularFile(file, maxBytes, bytes);
    if (read.error != platform::FileError::None) return Refusal(file, platform::FileErrorText(read.error));
    if (read.truncated) return Refusal(file, "larger than " + std::string(limitText));
    return {};
}

}  // namespace platform
