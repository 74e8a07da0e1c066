#include "platform/Files.h"

#include "platform/WriteAll.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

// New files get these permissions (less the umask); a replaced file keeps its own.
constexpr mode_t kNewFileMode = 0644;

FileError FromErrno(int e) {
    switch (e) {
        case 0: return FileError::None;
        case ENOENT: return FileError::NotFound;
        case ENOTDIR: return FileError::PathNotFound;
        case EACCES:
        case EPERM:
        case EISDIR:
        case EBUSY:
        case ETXTBSY: return FileError::AccessDenied;
        case EROFS: return FileError::WriteProtected;
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return FileError::DiskFull;
        case EIO: return FileError::DeviceIO;
        case ELOOP:
        case ENXIO:
        case ENODEV: return FileError::NotRegular;
        default: return FileError::Other;
    }
}

// What a name we were given may be: a directory is the access error it always was, anything
// else that is not a regular file is refused before it is opened.
FileError KindOf(const struct stat& st) {
    if (S_ISREG(st.st_mode)) return FileError::None;
    if (S_ISDIR(st.st_mode)) return FileError::AccessDenied;
    return FileError::NotRegular;
}

// Why stat(name) failed: a name that is there only as a link leads nowhere usable.
FileError StatFailure(const std::string& name, int error) {
    struct stat link {};
    if (error == ENOENT && ::lstat(name.c_str(), &link) == 0) return FileError::NotRegular;
    return FromErrno(error);
}

// Opens an existing regular file without blocking (a FIFO swapped in after the check
// would otherwise hang the open) and makes sure the opened file is the one checked.
FileError OpenRegular(const std::string& name, int flags, int& fd, struct stat& st) {
    fd = -1;
    if (::stat(name.c_str(), &st) != 0) return StatFailure(name, errno);
    if (FileError kind = KindOf(st); kind != FileError::None) return kind;
    fd = ::open(name.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return FromErrno(errno);
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_dev != st.st_dev ||
        opened.st_ino != st.st_ino) {
        ::close(fd);
        fd = -1;
        return FileError::NotRegular;
    }
    return FileError::None;
}

// Copies what `from` holds beyond `offset` to the end of `to`.
FileError CopyTail(int from, off_t offset, int to) {
    uint8_t buffer[4096];
    for (;;) {
        ssize_t n = ::pread(from, buffer, sizeof buffer, offset);
        if (n < 0) {
            if (errno == EINTR) continue;
            return FromErrno(errno);
        }
        if (n == 0) return FileError::None;
        if (FileError e = FromErrno(WriteAll(to, buffer, static_cast<size_t>(n)).error); e != FileError::None) return e;
        offset += n;
    }
}

// The temporary file of the replacement in progress, for the signal handlers: they can
// reach nothing but globals. Changed only with every signal blocked, so a handler never
// sees a half-written name or one that mkostemp tried and found taken by someone else.
struct PendingTemporary {
    char path[PATH_MAX] = {};
    volatile sig_atomic_t armed = 0;
};
PendingTemporary g_pending;

class SignalsBlocked {
  public:
    SignalsBlocked() {
        sigset_t all;
        sigfillset(&all);
        ::sigprocmask(SIG_BLOCK, &all, &previous_);
    }
    ~SignalsBlocked() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }
    SignalsBlocked(const SignalsBlocked&) = delete;
    SignalsBlocked& operator=(const SignalsBlocked&) = delete;

  private:
    sigset_t previous_{};
};

// A fresh file "<base>.XXXXXX" in `folder`, created exclusively (never through a link,
// never a name that exists), removed again unless it was renamed into place.
class TemporaryFile {
  public:
    TemporaryFile(const std::string& folder, const std::string& base) {
        const std::string pattern = folder + "/" + base + ".XXXXXX";
        SignalsBlocked blocked;
        if (pattern.size() >= sizeof g_pending.path) {
            error_ = FileError::Other;
            return;
        }
        std::memcpy(g_pending.path, pattern.c_str(), pattern.size() + 1);
        fd_ = ::mkostemp(g_pending.path, O_CLOEXEC);
        if (fd_ < 0) {
            error_ = FromErrno(errno);
            return;
        }
        g_pending.armed = 1;
        path_ = g_pending.path;
    }
    ~TemporaryFile() {
        if (fd_ >= 0) ::close(fd_);
        if (path_.empty()) return;
        SignalsBlocked blocked;
        ::unlink(path_.c_str());
        g_pending.armed = 0;
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    FileError Error() const { return error_; }
    int Fd() const { return fd_; }

    FileError SyncAndClose() {
        FileError e = ::fsync(fd_) == 0 ? FileError::None : FromErrno(errno);
        if (::close(fd_) != 0 && e == FileError::None) e = FromErrno(errno);
        fd_ = -1;
        return e;
    }

    FileError RenameOver(const std::string& target) {
        SignalsBlocked blocked;
        if (::rename(path_.c_str(), target.c_str()) != 0) return FromErrno(errno);
        g_pending.armed = 0;
        path_.clear();
        return FileError::None;
    }

    // Puts the file in place under `target` only if that name is free.
    FileError PlaceExclusively(const std::string& target) {
        SignalsBlocked blocked;
        if (::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
            g_pending.armed = 0;
            path_.clear();
            return FileError::None;
        }
        if (errno == EEXIST) return FileError::AlreadyExists;
        if (errno != EINVAL && errno != ENOSYS) return FromErrno(errno);
        // A file system without that rename: a hard link is just as exclusive; the
        // temporary name then goes with the destructor.
        if (::link(path_.c_str(), target.c_str()) == 0) return FileError::None;
        return errno == EEXIST ? FileError::AlreadyExists : FromErrno(errno);
    }

  private:
    int fd_ = -1;
    std::string path_;
    FileError error_ = FileError::None;
};

class Descriptor {
  public:
    Descriptor() = default;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int fd = -1;
};

// Where one of the programs' own files named `name` really lives: the name itself, or for
// a link the file it leads to, hop by hop. Every link on the way must be the user's own or
// root's; a link someone else made is refused as not leading to one of our files. The
// result is no link (at the time of the check): it is opened with O_NOFOLLOW, so a link put
// there meanwhile is refused too. `exists` tells whether there is a file there.
FileError TrustedLocation(const std::string& name, std::string& target, bool& exists) {
    target = name;
    exists = false;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat link {};
        if (::lstat(target.c_str(), &link) != 0) {
            if (errno == ENOENT) return hop == 0 ? FileError::None : FileError::NotRegular;
            return FromErrno(errno);
        }
        if (!S_ISLNK(link.st_mode)) {
            exists = true;
            return FileError::None;
        }
        if (link.st_uid != ::geteuid() && link.st_uid != 0) return FileError::NotRegular;
        char buffer[PATH_MAX];
        const ssize_t n = ::readlink(target.c_str(), buffer, sizeof buffer);
        if (n < 0) return FromErrno(errno);
        if (static_cast<size_t>(n) >= sizeof buffer) return FileError::NotRegular;
        std::string next(buffer, static_cast<size_t>(n));
        if (next.empty()) return FileError::NotRegular;
        if (next[0] != '/') {
            const size_t slash = target.rfind('/');
            if (slash != std::string::npos) next = target.substr(0, slash + 1) + next;
        }
        target = next;
    }
    return FileError::NotRegular;  // a loop of links
}

// The rename is on disk only once the folder is.
void SyncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Reads an opened file from where it stands to its end, at most `limit` bytes; nothing is
// kept after a failed read. The buffer grows with what the file holds, from its size as it
// stood (`st`), never to more than the limit: a few bytes read under a large limit take a
// few bytes.
FileError ReadOpened(int fd, const struct stat& st, size_t limit, std::vector<uint8_t>& bytes) {
    constexpr size_t kFirstBuffer = 4096;
    const size_t told = static_cast<uint64_t>(st.st_size) < limit ? static_cast<size_t>(st.st_size) + 1 : limit;
    bytes.resize(std::min(limit, std::max(told, kFirstBuffer)));
    size_t done = 0;
    while (done < limit) {
        if (done == bytes.size()) bytes.resize(std::min(limit, bytes.size() * 2));
        ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            bytes.clear();
            return FromErrno(errno);
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    bytes.resize(done);
    bytes.shrink_to_fit();
    return FileError::None;
}

// Bytes read with a limit of one past maxBytes cut back to maxBytes: true when the file went
// on past them.
bool CutAtBound(std::vector<uint8_t>& bytes, size_t maxBytes) {
    if (bytes.size() <= maxBytes) return false;
    bytes.resize(maxBytes);
    return true;
}

// Reads at most `limit` bytes from the start of a regular file. For one of the programs'
// own files (`ours`) the link and size rules hold as well.
FileError ReadBytes(const std::string& name, std::vector<uint8_t>& bytes, bool createIfMissing, size_t limit,
                    bool ours) {
    bytes.clear();
    std::string target = name;
    bool exists = true;
    if (ours) {
        if (FileError e = TrustedLocation(name, target, exists); e != FileError::None) return e;
    }
    Descriptor file;
    struct stat st {};
    FileError e = exists ? OpenRegular(target, O_RDONLY | (ours ? O_NOFOLLOW : 0), file.fd, st) : FileError::NotFound;
    if (e == FileError::NotFound && createIfMissing) {
        // Exclusive and not through a link: a name planted meanwhile is refused, not used.
        int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, kNewFileMode);
        if (fd < 0) return errno == EEXIST ? FileError::NotRegular : FromErrno(errno);
        return ::close(fd) == 0 ? FileError::None : FromErrno(errno);
    }
    if (e != FileError::None) return e;
    if (ours && static_cast<uint64_t>(st.st_size) > kLargestGameFile) return FileError::NotOurs;
    return ReadOpened(file.fd, st, limit, bytes);
}

// The replacement of ReplaceFileBytes and WriteWholeFile: with keepTail (one of the
// programs' own files) the old file's bytes beyond `bytes` go into the new file too.
FileError Replace(const std::string& name, const std::vector<uint8_t>& bytes, bool keepTail, const FileStep& step) {
    std::string target;
    bool exists = false;
    if (FileError e = TrustedLocation(name, target, exists); e != FileError::None) return e;

    Descriptor old;
    struct stat st {};
    if (exists) {
        // Opened for writing only to learn whether the user may write it: it is not changed.
        if (FileError e = OpenRegular(target, O_RDWR | O_NOFOLLOW, old.fd, st); e != FileError::None) return e;
        // Not one of the game files: nothing of it is copied. A whole-file write (a snapshot,
        // a report) keeps nothing of the old file, whatever its size.
        if (keepTail && static_cast<uint64_t>(st.st_size) > kLargestGameFile) return FileError::NotOurs;
    }
    std::string folder, base;
    SplitPath(target, folder, base);
    TemporaryFile temp(folder, base);
    if (temp.Error() != FileError::None) return temp.Error();
    if (step) step();

    if (exists) {
        if (::fchmod(temp.Fd(), st.st_mode & 07777) != 0) return FromErrno(errno);
        // Kept where the user may (root, or a group the user is in); otherwise the new file is
        // the user's, as a file the user wrote anew would be.
        [[maybe_unused]] const int kept = ::fchown(temp.Fd(), st.st_uid, st.st_gid);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        if (::fchmod(temp.Fd(), kNewFileMode & ~mask) != 0) return FromErrno(errno);
    }
    if (FileError e = FromErrno(WriteAll(temp.Fd(), bytes.data(), bytes.size()).error); e != FileError::None) return e;
    if (exists && keepTail) {
        if (FileError e = CopyTail(old.fd, static_cast<off_t>(bytes.size()), temp.Fd()); e != FileError::None) return e;
    }
    if (FileError e = temp.SyncAndClose(); e != FileError::None) return e;
    if (step) step();

    if (FileError e = temp.RenameOver(target); e != FileError::None) return e;
    SyncFolder(folder);
    if (step) step();
    return FileError::None;
}

}  // namespace

void SplitPath(const std::string& path, std::string& folder, std::string& base) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        folder = ".";
        base = path;
    } else {
        folder = slash == 0 ? "/" : path.substr(0, slash);
        base = path.substr(slash + 1);
    }
}

const char* FileErrorText(FileError e) {
    switch (e) {
        case FileError::None: return "no error";
        case FileError::NotFound: return "file not found";
        case FileError::PathNotFound: return "path not found";
        case FileError::AccessDenied: return "access denied";
        case FileError::WriteProtected: return "write protected";
        case FileError::DiskFull: return "disk full";
        case FileError::DeviceIO: return "device error";
        case FileError::NotRegular: return "not a regular file";
        case FileError::NotOurs: return "far too large to be one of the program's files";
        case FileError::AlreadyExists: return "the name is taken";
        case FileError::Other: break;
    }
    return "input/output error";
}

FileError ReplaceFileBytes(const std::string& name, const std::vector<uint8_t>& bytes, const FileStep& step) {
    return Replace(name, bytes, true, step);
}

FileError WriteWholeFile(const std::string& name, const std::vector<uint8_t>& bytes, const FileStep& step) {
    return Replace(name, bytes, false, step);
}

FileError ReadFileBytes(const std::string& name, std::vector<uint8_t>& bytes, bool createIfMissing, size_t limit) {
    return ReadBytes(name, bytes, createIfMissing, limit, true);
}

FileError CreateFileBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::string folder, base;
    SplitPath(name, folder, base);
    TemporaryFile temp(folder, base);
    if (temp.Error() != FileError::None) return temp.Error();
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(temp.Fd(), kNewFileMode & ~mask) != 0) return FromErrno(errno);
    if (FileError e = FromErrno(WriteAll(temp.Fd(), bytes.data(), bytes.size()).error); e != FileError::None) return e;
    if (FileError e = temp.SyncAndClose(); e != FileError::None) return e;
    if (FileError e = temp.PlaceExclusively(name); e != FileError::None) return e;
    SyncFolder(folder);
    return FileError::None;
}

namespace {

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

bool IsOneOf(const std::string& name, const struct stat* file, const std::vector<std::string>& files) {
    std::string folder, base;
    SplitPath(name, folder, base);
    struct stat where {};
    const bool folderKnown = ::stat(folder.c_str(), &where) == 0;
    for (const std::string& path : files) {
        std::string otherFolder, otherBase;
        SplitPath(path, otherFolder, otherBase);
        struct stat there {};
        if (folderKnown && otherBase == base && ::stat(otherFolder.c_str(), &there) == 0 && SameFile(where, there))
            return true;
        struct stat st {};
        if (file != nullptr && ::stat(path.c_str(), &st) == 0 && SameFile(st, *file)) return true;
    }
    return false;
}

std::string WriteTargetProblem(const std::string& name, const std::vector<std::string>& ownFiles) {
    if (name.size() >= PATH_MAX) return kNameTooLongReason;
    std::string folder, base;
    SplitPath(name, folder, base);
    if (base.size() > NAME_MAX) return kNameTooLongReason;
    if (base.empty()) return kFolderReason;
    struct stat st {};
    if (::lstat(name.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) return kLinkReason;
        if (S_ISDIR(st.st_mode)) return kFolderReason;
        if (!S_ISREG(st.st_mode)) return kNotRegularReason;
        if (IsOneOf(name, &st, ownFiles)) return kOwnFileReason;
        return {};
    }
    if (errno == ENAMETOOLONG) return kNameTooLongReason;
    struct stat where {};
    if (::stat(folder.c_str(), &where) != 0) {
        if (errno == ENAMETOOLONG) return kNameTooLongReason;
        if (errno == ENOENT) return kNoFolderReason;
        if (errno == ENOTDIR) return kNotAFolderReason;
    } else if (!S_ISDIR(where.st_mode)) {
        return kNotAFolderReason;
    }
    if (IsOneOf(name, nullptr, ownFiles)) return kOwnFileReason;
    return {};
}

std::string WriteUserFile(const std::string& name, const std::vector<uint8_t>& bytes,
                          const std::vector<std::string>& ownFiles) {
    if (std::string problem = WriteTargetProblem(name, ownFiles); !problem.empty()) return problem;
    const FileError e = WriteWholeFile(name, bytes);
    if (e == FileError::None) return {};
    // Planted meanwhile: the rule's own words.
    if (std::string problem = WriteTargetProblem(name, ownFiles); !problem.empty()) return problem;
    return FileErrorText(e);
}

GameFileFacts InspectGameFile(const std::string& name) {
    GameFileFacts facts;
    std::string target;
    bool exists = false;
    facts.error = TrustedLocation(name, target, exists);
    if (facts.error != FileError::None) return facts;
    struct stat st {};
    if (!exists || ::stat(target.c_str(), &st) != 0) {
        facts.error = exists ? FromErrno(errno) : FileError::NotFound;
        return facts;
    }
    facts.error = KindOf(st);
    if (facts.error == FileError::None && static_cast<uint64_t>(st.st_size) > kLargestGameFile) {
        facts.error = FileError::NotOurs;
    }
    facts.size = static_cast<uint64_t>(st.st_size);
    facts.ownedByUser = st.st_uid == ::geteuid();
    return facts;
}

DatabaseFileFacts InspectDatabaseFile(const std::string& name) {
    DatabaseFileFacts facts;
    bool exists = false;
    facts.error = TrustedLocation(name, facts.path, exists);
    if (facts.error != FileError::None) return facts;
    struct stat st {};
    if (!exists) {
        facts.error = FileError::NotFound;
        return facts;
    }
    if (::stat(facts.path.c_str(), &st) != 0) {
        facts.error = FromErrno(errno);
        return facts;
    }
    facts.error = KindOf(st);
    facts.size = static_cast<uint64_t>(st.st_size);
    return facts;
}

FileError DeleteFile(const std::string& name) {
    if (::unlink(name.c_str()) != 0) return FromErrno(errno);
    return FileError::None;
}

RegularFileRead ReadRegularFile(const std::string& name, size_t maxBytes, std::vector<uint8_t>& bytes) {
    RegularFileRead result;
    struct stat st {};
    if (::stat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        bytes.clear();
        result.error = FileError::NotRegular;
        return result;
    }
    // One byte past the bound tells whether the file goes on.
    result.error = ReadBytes(name, bytes, false, maxBytes + 1, false);
    result.truncated = CutAtBound(bytes, maxBytes);
    return result;
}

OwnFileRead ReadOwnRegularFile(const std::string& name, size_t maxBytes, std::vector<uint8_t>& bytes) {
    OwnFileRead result;
    bytes.clear();
    struct stat st {};
    if (::lstat(name.c_str(), &st) != 0) {
        result.error = FromErrno(errno);
        return result;
    }
    if (S_ISLNK(st.st_mode)) {
        result.link = true;
        result.error = FileError::NotRegular;
        return result;
    }
    if (!S_ISREG(st.st_mode)) {
        result.error = FileError::NotRegular;
        return result;
    }
    if (st.st_uid != ::geteuid()) {
        result.othersFile = true;
        result.error = FileError::AccessDenied;
        return result;
    }
    Descriptor file;
    file.fd = ::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file.fd < 0) {
        result.link = errno == ELOOP;
        result.error = errno == ELOOP ? FileError::NotRegular : FromErrno(errno);
        return result;
    }
    struct stat opened {};
    if (::fstat(file.fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_dev != st.st_dev ||
        opened.st_ino != st.st_ino || opened.st_uid != ::geteuid()) {
        result.error = FileError::NotRegular;
        return result;
    }
    // One byte past the bound tells whether the file goes on.
    result.error = ReadOpened(file.fd, opened, maxBytes + 1, bytes);
    if (result.error == FileError::None) result.truncated = CutAtBound(bytes, maxBytes);
    return result;
}

bool NameTaken(const std::string& name) {
    struct stat st {};
    return ::lstat(name.c_str(), &st) == 0;
}

bool FileExists(const std::string& name) {
    struct stat st {};
    return ::stat(name.c_str(), &st) == 0;
}

bool IsRegularFile(const std::string& name) {
    struct stat st {};
    return ::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string RunningProgramPath() {
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return {};
    std::string path(buffer, static_cast<size_t>(n));
    // A program rebuilt while it runs shows as deleted; its path still names the new build.
    const std::string deleted = " (deleted)";
    if (path.size() > deleted.size() && path.ends_with(deleted)) path.resize(path.size() - deleted.size());
    return path;
}

bool BelongsToUser(const std::string& name) {
    std::string target;
    bool exists = false;
    if (TrustedLocation(name, target, exists) != FileError::None || !exists) return false;
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    return (st.st_uid == ::geteuid() || st.st_uid == 0) && (st.st_mode & S_IWOTH) == 0;
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat first {
    }, second{};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

namespace {
std::vector<std::string> g_madeForTheStart;
}  // namespace

void MadeForTheStart(const std::string& name) { g_madeForTheStart.push_back(name); }

void StartTaken() { g_madeForTheStart.clear(); }

void RemoveWhatTheStartMade() {
    for (const std::string& name : g_madeForTheStart) ::unlink(name.c_str());
    g_madeForTheStart.clear();
}

void RemovePendingTemporaryFile() {
    if (g_pending.armed) {
        ::unlink(g_pending.path);
        g_pending.armed = 0;
    }
}

}  // namespace platform
