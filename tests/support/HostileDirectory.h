#pragma once
// A working directory as a careless or hostile user may leave it for the programs: the one
// file the test is about replaced by a directory, a FIFO, a link to a device, a link to
// nothing, a link to a file elsewhere, a read-only file, and so on; and a folder outside the
// working directory that nothing may touch. Snapshots of both folders (names, kinds, bytes,
// modes, link targets) let a test assert exactly what changed.

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "support/FileSizeLimit.h"
#include "support/ScratchDirectory.h"

namespace testing_files {

enum class Setup {
    Regular,  // a file of exactly the format's size
    Absent,
    Empty,
    Short,  // 5 bytes
    Long,   // the format's size and 8 bytes more
    Directory,
    Fifo,
    DeviceLink,         // a link to /dev/zero
    DanglingLink,       // a link to a name outside that does not exist
    LinkElsewhere,      // a link to a regular file outside
    ReadOnlyFile,       // mode 0444
    ReadOnlyDirectory,  // the working directory is 0555
    PlantedTemporary,   // "<name>.new" a link to a file outside
    StaleTemporary,     // "<name>.new" left by someone else, read-only
    FullDisk,           // a regular file, and no file may grow past 4 bytes
    ForeignLink,        // a link to a regular file outside, made by another user ("nobody")
    ForeignFile,        // a regular file of the format's size made by another user ("nobody")
    WritableByOthers,   // a regular file of the format's size that anybody may write
    Huge,               // the format's bytes and a sparse tail: 1 GiB in all
};

inline constexpr uint64_t kHugeSize = uint64_t{1} << 30;

// Whether the tests can act as another user (they run as root): the cases that need a file of
// someone else's are skipped otherwise.
inline bool CanActAsAnotherUser() { return ::geteuid() == 0; }
inline bool Possible(Setup s) {
    return (s != Setup::ForeignLink && s != Setup::ForeignFile) || CanActAsAnotherUser();
}

// Whether the case only means something to a user whom permissions bind; such cases run in
// a child process as "nobody" when the tests run as root.
inline bool NeedsPermissions(Setup s) { return s == Setup::ReadOnlyFile || s == Setup::ReadOnlyDirectory; }

struct Entry {
    char kind = '?';             // f file, d directory, l link, p FIFO
    std::vector<uint8_t> bytes;  // of a large file only its first 4 KiB
    uint64_t size = 0;
    unsigned mode = 0;
    std::string target;  // of a link
    bool operator==(const Entry&) const = default;
};
using Snapshot = std::map<std::string, Entry>;

inline Snapshot Take(const std::filesystem::path& folder) {
    Snapshot out;
    for (const auto& item : std::filesystem::directory_iterator(folder)) {
        struct stat st {};
        if (::lstat(item.path().c_str(), &st) != 0) continue;
        Entry e;
        e.mode = st.st_mode & 07777;
        if (S_ISLNK(st.st_mode)) {
            e.kind = 'l';
            e.target = std::filesystem::read_symlink(item.path()).string();
        } else if (S_ISDIR(st.st_mode)) {
            e.kind = 'd';
        } else if (S_ISFIFO(st.st_mode)) {
            e.kind = 'p';
        } else if (S_ISREG(st.st_mode)) {
            e.kind = 'f';
            e.size = static_cast<uint64_t>(st.st_size);
            e.bytes = e.size <= (1u << 20) ? ReadBytes(item.path().string()) : ReadPrefix(item.path().string(), 4096);
        }
        out[item.path().filename().string()] = e;
    }
    return out;
}

// The mode a file the programs create gets: 0644 less the umask.
inline unsigned NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0644u & ~mask;
}

// What replacing `name` with `record` makes of the two snapshots: the file (for a link to a
// file elsewhere, that file) holds the record and, with keepTail, whatever the old file
// held past it; a name that was not there becomes a new file.
inline void ExpectReplaced(Snapshot& here, Snapshot& outside, Setup s, const std::string& name,
                           const std::vector<uint8_t>& record, bool keepTail = true) {
    Entry& file = s == Setup::LinkElsewhere ? outside["elsewhere"] : here[name];
    std::vector<uint8_t> bytes = record;
    if (keepTail && file.bytes.size() > bytes.size())
        bytes.insert(bytes.end(), file.bytes.begin() + static_cast<long>(record.size()), file.bytes.end());
    if (file.kind == '?') file = Entry{'f', {}, 0, NewFileMode(), ""};
    file.bytes = bytes;
    file.size = bytes.size();
}

// The bytes a prepared file holds: 0xA0, 0xA1, ... so that any byte kept or moved shows.
inline std::vector<uint8_t> Pattern(size_t n) {
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(0xA0 + i);
    return bytes;
}

class HostileDirectory {
  public:
    HostileDirectory() {
        std::random_device seed;
        for (;;) {
            outside_ = std::filesystem::temp_directory_path() / ("talvern-outside-" + std::to_string(seed()));
            if (std::filesystem::create_directory(outside_)) break;
        }
    }
    ~HostileDirectory() {
        std::error_code ignored;
        std::filesystem::permissions(dir_.Path(), std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(outside_, ignored);
    }
    HostileDirectory(const HostileDirectory&) = delete;
    HostileDirectory& operator=(const HostileDirectory&) = delete;

    const std::filesystem::path& Here() const { return dir_.Path(); }
    const std::filesystem::path& Outside() const { return outside_; }
    std::string OutsideFile() const { return (outside_ / "elsewhere").string(); }  // see ExpectReplaced

    // Prepares `name` (the format is `size` bytes long) and, for the temporary-name cases, a
    // regular file of the format's size under `name`.
    void Prepare(Setup s, const std::string& name, size_t size) {
        namespace fs = std::filesystem;
        const std::string temp = name + ".new";
        switch (s) {
            case Setup::Regular:
            case Setup::FullDisk: WriteBytes(name, Pattern(size)); break;
            case Setup::Absent: break;
            case Setup::Empty: WriteBytes(name, {}); break;
            case Setup::Short: WriteBytes(name, Pattern(5)); break;
            case Setup::Long: WriteBytes(name, Pattern(size + 8)); break;
            case Setup::Directory: fs::create_directory(name); break;
            case Setup::Fifo: ::mkfifo(name.c_str(), 0644); break;
            case Setup::DeviceLink: fs::create_symlink("/dev/zero", name); break;
            case Setup::DanglingLink: fs::create_symlink(outside_ / "missing", name); break;
            case Setup::LinkElsewhere:
                WriteBytes(OutsideFile(), Pattern(size + 3));
                ::chmod(OutsideFile().c_str(), 0640);
                fs::create_symlink(OutsideFile(), name);
                break;
            case Setup::ForeignLink: {
                WriteBytes(OutsideFile(), Pattern(size + 3));
                // Made by "nobody" in a folder anyone may write for the moment, as in a shared
                // game directory.
                struct stat folder {};
                ::stat(dir_.Path().c_str(), &folder);
                ::chmod(dir_.Path().c_str(), 0777);
                const pid_t child = ::fork();
                if (child == 0) {
                    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(1);
                    ::_exit(::symlink(OutsideFile().c_str(), name.c_str()) == 0 ? 0 : 1);
                }
                int status = 0;
                ::waitpid(child, &status, 0);
                ::chmod(dir_.Path().c_str(), folder.st_mode & 07777);
                break;
            }
            case Setup::ForeignFile: {
                // Made by "nobody" in a shared folder, in a child process as above.
                struct stat folder {};
                ::stat(dir_.Path().c_str(), &folder);
                ::chmod(dir_.Path().c_str(), 0777);
                const std::vector<uint8_t> bytes = Pattern(size);
                const pid_t child = ::fork();
                if (child == 0) {
                    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(1);
                    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0755);
                    ::_exit(fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size())
                                ? 0
                                : 1);
                }
                int status = 0;
                ::waitpid(child, &status, 0);
                ::chmod(dir_.Path().c_str(), folder.st_mode & 07777);
                break;
            }
            case Setup::WritableByOthers:
                WriteBytes(name, Pattern(size));
                ::chmod(name.c_str(), 0757);
                break;
            case Setup::Huge: {
                WriteBytes(name, Pattern(size));
                [[maybe_unused]] const int grown = ::truncate(name.c_str(), static_cast<off_t>(kHugeSize));
                break;
            }
            case Setup::ReadOnlyFile:
                WriteBytes(name, Pattern(size));
                ::chmod(name.c_str(), 0444);
                break;
            case Setup::ReadOnlyDirectory:
                WriteBytes(name, Pattern(size));
                readOnlyHere_ = true;
                break;
            case Setup::PlantedTemporary:
                WriteBytes(name, Pattern(size));
                WriteBytes(OutsideFile(), Pattern(3));
                fs::create_symlink(OutsideFile(), temp);
                break;
            case Setup::StaleTemporary:
                WriteBytes(name, Pattern(size));
                WriteBytes(temp, Pattern(2));
                ::chmod(temp.c_str(), 0400);
                if (::geteuid() == 0) {  // another user's, where the tests may make it so
                    [[maybe_unused]] const int given = ::chown(temp.c_str(), 65534, 65534);
                }
                break;
        }
    }

    // Runs `body` under the case's conditions: with the working directory made read-only
    // where the case says so, and as "nobody" (in a child process) when the tests run as root
    // and the case is about permissions. Returns what `body` returned (0..255).
    int Run(Setup s, const std::function<int()>& body) {
        if (!(NeedsPermissions(s) && ::geteuid() == 0)) {
            if (readOnlyHere_) ::chmod(dir_.Path().c_str(), 0555);
            std::optional<FileSizeLimit> full;
            if (s == Setup::FullDisk) full.emplace(4);
            const int result = body();
            full.reset();
            if (readOnlyHere_) ::chmod(dir_.Path().c_str(), 0755);
            return result;
        }
        // Everything the case prepared becomes nobody's, as a user's own game directory is.
        for (const auto& item : std::filesystem::directory_iterator(dir_.Path())) {
            if (::lchown(item.path().c_str(), 65534, 65534) != 0) return 255;
        }
        if (::chown(dir_.Path().c_str(), 65534, 65534) != 0) return 255;
        if (readOnlyHere_) ::chmod(dir_.Path().c_str(), 0555);
        const pid_t child = ::fork();
        if (child == 0) {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(254);
            ::_exit(body() & 0xFF);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        if (readOnlyHere_) ::chmod(dir_.Path().c_str(), 0755);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 253;
    }

  private:
    ScratchDirectory dir_;
    std::filesystem::path outside_;
    bool readOnlyHere_ = false;
};

}  // namespace testing_files
