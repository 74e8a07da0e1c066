#pragma once
// Files in the working directory, opened, used and closed inside one call. Both programs
// encode and decode the bytes field by field themselves (common/Bytes.h).
//
// The working directory is outside input: a name there may be a link, a device, a FIFO or
// another user's file. Only regular files (or links that lead to one) are read, never more
// than the caller's limit, and files are only ever replaced through a temporary file of a
// fresh name, created exclusively beside the file's real location and renamed over it.
//
// The programs' own files (the run file, the high-score file) are held to two more rules: a
// symbolic link is followed only when it is the user's own or root's (every link on the way),
// so that someone else who may write into the folder cannot point them at another file; and
// a file larger than kLargestGameFile is not one of them, so it is neither read nor copied.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct stat;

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
    NotRegular,     // a device, FIFO or socket, or a link that leads to none of our files
    NotOurs,        // far larger than any file the programs write
    AlreadyExists,  // an exclusive creation found the name taken
};

// The error in a few words for a message ("not a regular file", "disk full", ...).
const char* FileErrorText(FileError e);

// The largest file the programs take for one of their own files (theirs are a few bytes).
inline constexpr uint64_t kLargestGameFile = 64 * 1024;

// Reads at most `limit` bytes from the start of one of the programs' own files. With
// createIfMissing an absent name is created empty (and reads as no bytes), as the programs'
// read/write opens do; a link that leads nowhere is refused rather than having its target
// created. Another user's link is NotRegular, a file past kLargestGameFile NotOurs.
FileError ReadFileBytes(const std::string& name, std::vector<uint8_t>& bytes, bool createIfMissing, size_t limit);

// Called after each step of a replacement (temporary created, written and flushed,
// renamed); the tests interrupt a replacement there by throwing.
using FileStep = std::function<void()>;

// Puts `bytes` at the start of one of the programs' own files: they and whatever the old
// file held beyond them go into a new temporary file beside the file's real location (the
// user's own link is followed to the file it names), which is flushed and renamed over it,
// so a failed or interrupted write leaves the old contents in place. An existing file keeps
// its permissions and must be one the user may write; one past kLargestGameFile is NotOurs
// and stays as it is.
FileError ReplaceFileBytes(const std::string& name, const std::vector<uint8_t>& bytes, const FileStep& step = {});
// Makes `bytes` the whole file (a snapshot, a report), created or replaced as
// ReplaceFileBytes does (a temporary beside the real location, flushed and renamed over it;
// an existing file keeps its permissions; the same link rule, but nothing of the old file is
// kept, whatever its size), so that a reader finds the old file or the new one, never a part.
FileError WriteWholeFile(const std::string& name, const std::vector<uint8_t>& bytes, const FileStep& step = {});
// Creates `name` holding `bytes`, written and flushed under a temporary name first and put in
// place only if the name is still free: AlreadyExists when anything (a link included) is
// there, which is then left as it was.
FileError CreateFileBytes(const std::string& name, const std::vector<uint8_t>& bytes);

// The one rule for a file written at a name the user gave (a snapshot, a report, a log, a
// journal): never one of the programs' own files (`ownFiles`, by the same name in the same
// folder, whether it is there yet or not, or by being the same file), never a symbolic link,
// a device, a FIFO or a folder, and only in a folder that exists. "" when the name may be
// written, else the reason in the same few words for every writer:
inline constexpr const char* kOwnFileReason = "it is one of the program's own files";
inline constexpr const char* kLinkReason = "it is a symbolic link";
inline constexpr const char* kNotRegularReason = "it is not a regular file";
inline constexpr const char* kFolderReason = "it is a folder";
inline constexpr const char* kNameTooLongReason = "the name is too long";
inline constexpr const char* kNoFolderReason = "its folder does not exist";
inline constexpr const char* kNotAFolderReason = "its folder is not a folder";
std::string WriteTargetProblem(const std::string& name, const std::vector<std::string>& ownFiles);
// Whether `name` names one of `files` by its folder and last part (whether that file is there
// yet or not: the run file exists only at the end of a run), or, given `file` (what is found
// at the name), is one of them under another name.
bool IsOneOf(const std::string& name, const struct stat* file, const std::vector<std::string>& files);
// Makes `bytes` the whole file `name` under that rule, as WriteWholeFile does: "" when
// written, else the reason (a FileErrorText for a failed write).
std::string WriteUserFile(const std::string& name, const std::vector<uint8_t>& bytes,
                          const std::vector<std::string>& ownFiles);

// What one of the programs' own files is, by the same rules as the read: None with its size
// and whether the user owns it, or why it cannot be read (NotFound when absent).
struct GameFileFacts {
    FileError error = FileError::NotFound;
    uint64_t size = 0;
    bool ownedByUser = false;
};
GameFileFacts InspectGameFile(const std::string& name);
FileError DeleteFile(const std::string& name);

// Where a database file the user names really is, by the game files' link rule (only the
// user's own or root's links are followed) but of any size: None with the final path and
// its size when it is a regular file, NotFound (with the path it would be created at) when
// nothing is there, or why it is refused. The trainee records open the path it gives.
struct DatabaseFileFacts {
    FileError error = FileError::NotFound;
    std::string path;
    uint64_t size = 0;
};
DatabaseFileFacts InspectDatabaseFile(const std::string& name);

// Reads a text file named by the operator (the page viewer's document): only a regular file
// is opened, so a FIFO, a device or a directory is refused without being waited on, and at
// most maxBytes are read. Anything but a regular file, a directory included, is NotRegular
// here. `truncated` tells that the file goes on past the bytes read.
struct RegularFileRead {
    FileError error = FileError::None;
    bool truncated = false;
};
RegularFileRead ReadRegularFile(const std::string& name, size_t maxBytes, std::vector<uint8_t>& bytes);
// The same for a file the program itself left for its next start: a link is never followed
// and another user's file is not read. `link` or `othersFile` says why it was refused
// (error NotRegular or AccessDenied).
struct OwnFileRead {
    FileError error = FileError::None;
    bool truncated = false;
    bool link = false;
    bool othersFile = false;
};
OwnFileRead ReadOwnRegularFile(const std::string& name, size_t maxBytes, std::vector<uint8_t>& bytes);
bool FileExists(const std::string& name);
// True when something (a dangling link included) has that name.
bool NameTaken(const std::string& name);
// True when `name` is a regular file (a link is followed); false for a directory, a device,
// a FIFO or nothing at all. The simulator looks for the help viewer with it.
bool IsRegularFile(const std::string& name);
// True when `name` is a regular file that the user may trust to run or show: it, and every
// link on the way to it, belongs to the user or to root, and nobody else may write it. A
// program in a shared folder that someone else made, or may change, is not started.
bool BelongsToUser(const std::string& name);
// True when both names lead to one existing file (a link is followed).
bool SameFile(const std::string& a, const std::string& b);
// A path's folder ("." when it names none, "/" for the root) and its last part.
void SplitPath(const std::string& path, std::string& folder, std::string& base);

// The running program's own executable (from /proc/self/exe), or "" when it cannot be told.
std::string RunningProgramPath();

// The files a run makes before it has its screen (its log, its journal): a start refused
// before the terminal is taken (no terminal, one that cannot place the cursor, a log that
// cannot be made) removes them again, so that no empty journal or header-only log is left
// to push the next run to another name. Once the run has its screen they stay.
void MadeForTheStart(const std::string& name);
void StartTaken();
void RemoveWhatTheStartMade();

// Removes the temporary file of a replacement in progress, if there is one. Safe to call
// from a signal handler; the terminal backend's handlers call it before the program ends.
void RemovePendingTemporaryFile();

}  // namespace platform
