#include "platform/OutsideFile.h"

#include "platform/Files.h"

namespace platform {

std::string Refusal(std::string_view file, std::string_view what) {
    return platform::PrintableText(file, kOutsideLine) + ": " + platform::PrintableText(what, platform::AsciiLine(400));
}

std::string ReadOutsideFile(const std::string& file, size_t maxBytes, std::string_view limitText,
                            std::vector<uint8_t>& bytes) {
    const platform::RegularFileRead read = platform::ReadRegularFile(file, maxBytes, bytes);
    if (read.error != platform::FileError::None) return Refusal(file, platform::FileErrorText(read.error));
    if (read.truncated) return Refusal(file, "larger than " + std::string(limitText));
    return {};
}

}  // namespace platform
