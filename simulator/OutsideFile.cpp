/*
 * Reads a file from outside into bytes up to a size limit, and turns any failure into one
 * printable line that names the file; an empty result means success.
 */
#include "simulator/OutsideFile.h"

#include "platform/Files.h"

namespace simulator {

std::string PrintableLine(std::string_view text, size_t limit) {
    std::string line;
    for (char c : text) {
        // Tested before adding, so 200 characters at limit 200 stay whole, while 201 keep 197 and
        // the dots; `limit` must be at least 3.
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

std::string ReadOutsideFile(const std::string& file, size_t maxBytes, std::string_view limitText,
                            std::vector<uint8_t>& bytes) {
    const platform::RegularFileRead read = platform::ReadRegularFile(file, maxBytes, bytes);
    if (read.error != platform::FileError::None) return Refusal(file, platform::FileErrorText(read.error));
    if (read.truncated) return Refusal(file, "larger than " + std::string(limitText));
    return {};
}

}  // namespace simulator
