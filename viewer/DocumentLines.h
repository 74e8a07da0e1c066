#pragma once
// A text file laid out for the 80-column page viewer: its bytes turned into screen lines
// once, when it is loaded, so that paging and drawing only index into them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace viewer {

inline constexpr int kTextColumns = 80;
// Rows 2 to 24 show the text; row 1 is the title row and row 25 the key row.
inline constexpr int kPageRows = 23;
inline constexpr int kTabWidth = 8;
// A help text or manual is a few dozen kilobytes; anything past this is not shown.
inline constexpr size_t kMaxDocumentBytes = 1024 * 1024;

struct Document {
    // Each line is at most kTextColumns code page 437 characters, all of them printable.
    std::vector<std::string> lines;
    // A form feed starts a new page: the page before it is filled with blank lines to a
    // whole number of screens, so that Page Down brings each topic to the top on its own.
    bool paged = false;
};

// Lays out the bytes of a text file (ASCII or code page 437, lines ended by LF or CR LF):
// tabs expanded to every eighth column, lines longer than the screen wrapped onto the next
// line, control characters shown as a middle dot, a form feed breaking the page.
Document LayOutText(const std::vector<uint8_t>& bytes);

// The document of a file, or the reason it cannot be shown ("no such file", "not a regular
// file", ...) in `failure`.
struct LoadResult {
    Document document;
    std::string failure;  // empty when the file was read
    bool truncated = false;
};
LoadResult LoadDocument(const std::string& fileName);

}  // namespace viewer
