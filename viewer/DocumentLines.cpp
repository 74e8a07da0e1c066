#include "viewer/DocumentLines.h"

#include "platform/Files.h"
#include "platform/Glyphs.h"

namespace viewer {
namespace {

constexpr uint8_t kTab = '\t', kLineFeed = '\n', kReturn = '\r', kFormFeed = '\f';

// Builds the screen lines one character at a time.
struct Layout {
    Document document;
    std::string line;
    size_t pageStart = 0;  // index of the first line of the current page

    void EndLine() {
        document.lines.push_back(line);
        line.clear();
    }
    void Put(uint8_t ch) {
        if (line.size() == static_cast<size_t>(kTextColumns)) EndLine();
        line.push_back(static_cast<char>(ch));
    }
    void Tab() {
        do Put(' ');
        while (line.size() % kTabWidth != 0 && line.size() < static_cast<size_t>(kTextColumns));
    }
    // Blank lines up to the next screen boundary, counted from the start of the page.
    void FillPage() {
        while ((document.lines.size() - pageStart) % kPageRows != 0) document.lines.emplace_back();
        pageStart = document.lines.size();
    }
    void FormFeed() {
        if (!line.empty()) EndLine();
        document.paged = true;
        FillPage();
    }
};

std::string FailureText(platform::FileError error) {
    switch (error) {
        case platform::FileError::NotRegular: return "not a regular file";
        case platform::FileError::NotFound: return "no such file";
        case platform::FileError::PathNotFound: return "no such folder";
        case platform::FileError::AccessDenied: return "access denied";
        case platform::FileError::DeviceIO: return "read error";
        default: return "cannot be read";
    }
}

}  // namespace

Document LayOutText(const std::vector<uint8_t>& bytes) {
    Layout out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        uint8_t ch = bytes[i];
        if (ch == kLineFeed) {
            out.EndLine();
        } else if (ch == kReturn && i + 1 < bytes.size() && bytes[i + 1] == kLineFeed) {
            // CR LF ends a line like LF alone.
        } else if (ch == kTab) {
            out.Tab();
        } else if (ch == kFormFeed) {
            out.FormFeed();
        } else if (ch < 32 || ch == 127) {
            out.Put(platform::glyph::kMiddleDot);
        } else {
            out.Put(ch);
        }
    }
    if (!out.line.empty()) out.EndLine();
    // The last topic of a paged text gets a screen of its own as well.
    if (out.document.paged) out.FillPage();
    return out.document;
}

LoadResult LoadDocument(const std::string& fileName) {
    LoadResult result;
    std::vector<uint8_t> bytes;
    platform::RegularFileRead read = platform::ReadRegularFile(fileName, kMaxDocumentBytes, bytes);
    if (read.error != platform::FileError::None) {
        result.failure = FailureText(read.error);
        return result;
    }
    result.document = LayOutText(bytes);
    result.truncated = read.truncated;
    return result;
}

}  // namespace viewer
