#pragma once
// A file the program writes line by line while it runs (the simulator's run log): opened
// once by a name the operator gave, kept open, and written straight through to the system
// so that every line is in the file as soon as it is written.

#include <string>
#include <vector>

namespace platform {

// What LogFile::Open answers for a name that an earlier log (or any regular file) holds.
inline constexpr const char* kFileExists = "the file exists";

// Why `name` cannot be made a new file of the program's ("" when the name is free): one of
// `untouchable` (named or reached another way), a symbolic link, a device, FIFO or folder,
// or an existing file (kFileExists). Nothing is created or opened.
std::string NewFileRefusal(const std::string& name, const std::vector<std::string>& untouchable = {});

class LogFile {
  public:
    LogFile() = default;
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;
    ~LogFile() { Close(); }

    // Creates `name` new (folders on the way must exist); an existing file is never
    // replaced. A symbolic link as the last part of the name is not followed, and a device,
    // FIFO or folder is not touched. Nor is any of `untouchable` (the program's own files),
    // whether named the same way (the same name in the same folder) or reached another way
    // (the same file), nor an existing file with anything in it unless its first line is
    // `firstLine`. An existing regular file that may be an earlier log (empty, or beginning
    // with `firstLine`) gives kFileExists. Returns "" when open, else why not. From then on a
    // write past the process's file-size limit fails (SIGXFSZ is ignored).
    std::string Open(const std::string& name, const std::vector<std::string>& untouchable = {},
                     const std::string& firstLine = {});
    // Writes all of `text`; returns "" when written, else why not: the file then ends as it
    // did before (no part of the text stays) and stays open.
    std::string Write(const std::string& text);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

// The n-th name of a numbered file (n from 1): `path` itself, then the number before the
// extension (run.csv, run-2.csv; run, run-2).
std::string NumberedLogName(const std::string& path, int n);

// Creates the first free name of `path` (NumberedLogName) in `file`, passing over earlier
// runs' files (empty, or beginning with `firstLine`; `followsEarlier` tells that there was
// one) and refusing anything else at a name, and `untouchable` (the program's own files)
// under any name. Returns "" with `name` the file's name, or the line that says why the
// `what` ("log file") could not be made. The run log and the journal are made so.
std::string CreateNumberedFile(LogFile& file, const std::string& path, const std::vector<std::string>& untouchable,
                               const std::string& what, const std::string& firstLine, std::string& name,
                               bool& followsEarlier);

}  // namespace platform
