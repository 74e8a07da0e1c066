#pragma once
// Files in the working directory, opened, used and closed inside one call. Both programs
// encode and decode the bytes field by field themselves (common/Bytes.h).
//
// The working directory is outside input: a name there may be a link, a device, a FIFO or
// another user's file. Only regular files (or links that lead to one) are read, never more
// than the caller's limit, and files are only ever replaced through a temporary file of a
// fresh name, created exclusively beside the file's real location and renamed over it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// Why a file operation failed, in the terms the evaluation program's error screen uses.
enum class FileError {
    None,
    NotFound,        // no such file
    PathNotFound,    // a folder on the way is missing
    AccessDenied,    // permission, or the name is a directory
    WriteProtected,  // read-only file system
    DiskFull,
    DeviceIO,
    Other,
    NotRegular,      // a device, FIFO or socket, or a link that leads to none of our files
};

// The error in a few words for a line on standard error ("disk full", "not a regular file").
const char* FileErrorText(FileError error);

// Reads at most `limit` bytes from the start of the file. With createIfMissing an absent
// name is created empty (and reads as no bytes), as the programs' read/write opens do; a
// link that leads nowhere is refused rather than having its target created.
FileError ReadFileBytes(const std::string& name, std::vector<uint8_t>& bytes, bool createIfMissing,
                        size_t limit);

// Called after each step of a replacement (temporary created, written and flushed,
// renamed); the tests interrupt a replacement there by throwing.
using FileStep = std::function<void()>;

// Puts `bytes` at the start of the file: they and whatever the old file held beyond them
// go into a new temporary file beside the file's real location (a link is followed to the
// file it names), which is flushed and renamed over it, so a failed or interrupted write
// leaves the old contents in place. An existing file keeps its permissions and must be one
// the user may write.
FileError ReplaceFileBytes(const std::string& name, const std::vector<uint8_t>& bytes, const FileStep& step = {});
// The same for a file that is all of `bytes` (a report the program writes anew): nothing of
// the old file stays.
FileError ReplaceWholeFile(const std::string& name, const std::vector<uint8_t>& bytes, const FileStep& step = {});
FileError DeleteFile(const std::string& name);

// Reads a text file named by the operator (the page viewer's document): only a regular file
// is opened, so a FIFO, a device or a directory is refused without being waited on, and at
// most maxBytes are read. Anything but a regular file, a directory included, is NotRegular
// here. `truncated` tells that the file goes on past the bytes read.
struct RegularFileRead {
    FileError error = FileError::None;
    bool truncated = false;
};
RegularFileRead ReadRegularFile(const std::string& name, size_t maxBytes, std::vector<uint8_t>& bytes);
bool FileExists(const std::string& name);
// True when `name` is a regular file (a link is followed); false for a directory, a device,
// a FIFO or nothing at all. The simulator looks for the help viewer with it.
bool IsRegularFile(const std::string& name);
// True when both names lead to one existing file (a link is followed).
bool SameFile(const std::string& a, const std::string& b);

// Removes the temporary file of a replacement in progress, if there is one. Safe to call
// from a signal handler; the terminal backend's handlers call it before the program ends.
void RemovePendingTemporaryFile();

}  // namespace platform
