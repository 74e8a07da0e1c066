#pragma once
// Files in the working directory, opened, used and closed inside one call. Both programs
// encode and decode the bytes field by field themselves (common/Bytes.h).

#include <cstdint>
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
};

// Reads the whole file. With createIfMissing an absent file is created empty (and reads as
// no bytes), as the programs' read/write opens do.
FileError ReadFileBytes(const std::string& name, std::vector<uint8_t>& bytes, bool createIfMissing);
// Opens the file for read/write (creating it), writes bytes from offset 0 and closes it.
// Bytes beyond the written length stay as they were.
FileError WriteFileBytes(const std::string& name, const std::vector<uint8_t>& bytes);
// Writes bytes into a new file beside `name`, then renames it over `name`: a failed or
// interrupted write leaves the old contents in place.
FileError ReplaceFileBytes(const std::string& name, const std::vector<uint8_t>& bytes);
FileError DeleteFile(const std::string& name);
bool FileExists(const std::string& name);
// True when `name` is a regular file (a link is followed); false for a directory, a device,
// a FIFO or nothing at all. The simulator looks for the help viewer with it.
bool IsRegularFile(const std::string& name);

}  // namespace platform
