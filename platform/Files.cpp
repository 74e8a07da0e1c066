#include "platform/Files.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

FileError WriteAll(int fd, const uint8_t* data, size_t length) {
    while (length > 0) {
        ssize_t n = ::write(fd, data, length);
        if (n < 0) {
            if (errno == EINTR) continue;
            return FromErrno(errno);
        }
        if (n == 0) return FileError::DiskFull;
        data += n;
        length -= static_cast<size_t>(n);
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
        if (FileError e = WriteAll(to, buffer, static_cast<size_t>(n)); e != FileError::None) return e;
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

// Where the file named `name` really lives: the name itself, or for a link the file it
// leads to. `exists` tells whether there is a file there to replace.
FileError RealLocation(const std::string& name, std::string& target, bool& exists) {
    target = name;
    exists = false;
    struct stat link {};
    if (::lstat(name.c_str(), &link) != 0) return errno == ENOENT ? FileError::None : FromErrno(errno);
    if (S_ISLNK(link.st_mode)) {
        char* real = ::realpath(name.c_str(), nullptr);
        if (real == nullptr) return StatFailure(name, errno);
        target = real;
        std::free(real);
    }
    exists = true;
    return FileError::None;
}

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

// The rename is on disk only once the folder is.
void SyncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Puts bytes at the start of a file through a temporary file renamed over it; keepTail keeps
// what the old file held beyond them.
FileError Replace(const std::string& name, const std::vector<uint8_t>& bytes, const FileStep& step, bool keepTail) {
    std::string target;
    bool exists = false;
    if (FileError e = RealLocation(name, target, exists); e != FileError::None) return e;

    Descriptor old;
    struct stat st {};
    if (exists) {
        // Opened for writing only to learn whether the user may write it: it is not changed.
        if (FileError e = OpenRegular(target, O_RDWR | O_NOFOLLOW, old.fd, st); e != FileError::None) return e;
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
    if (FileError e = WriteAll(temp.Fd(), bytes.data(), bytes.size()); e != FileError::None) return e;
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

const char* FileErrorText(FileError error) {
    switch (error) {
        case FileError::None: return "no error";
        case FileError::NotFound: return "file not found";
        case FileError::PathNotFound: return "path not found";
        case FileError::AccessDenied: return "access denied";
        case FileError::WriteProtected: return "write protected";
        case FileError::DiskFull: return "disk full";
        case FileError::DeviceIO: return "device error";
        case FileError::NotRegular: return "not a regular file";
        case FileError::Other: break;
    }
    return "input/output error";
}

FileError ReplaceFileBytes(const std::string& name, const std::vector<uint8_t>& bytes, const FileStep& step) {
    return Replace(name, bytes, step, true);
}

FileError ReplaceWholeFile(const std::string& name, const std::vector<uint8_t>& bytes, const FileStep& step) {
    return Replace(name, bytes, step, false);
}

FileError ReadFileBytes(const std::string& name, std::vector<uint8_t>& bytes, bool createIfMissing, size_t limit) {
    bytes.clear();
    Descriptor file;
    struct stat st {};
    FileError e = OpenRegular(name, O_RDONLY, file.fd, st);
    if (e == FileError::NotFound && createIfMissing) {
        // Exclusive and not through a link: a name planted meanwhile is refused, not used.
        int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, kNewFileMode);
        if (fd < 0) return errno == EEXIST ? FileError::NotRegular : FromErrno(errno);
        return ::close(fd) == 0 ? FileError::None : FromErrno(errno);
    }
    if (e != FileError::None) return e;
    bytes.resize(limit);
    size_t done = 0;
    while (done < limit) {
        ssize_t n = ::read(file.fd, bytes.data() + done, limit - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            bytes.clear();
            return FromErrno(errno);
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    bytes.resize(done);
    return FileError::None;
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
    result.error = ReadFileBytes(name, bytes, false, maxBytes + 1);
    result.truncated = bytes.size() > maxBytes;
    if (result.truncated) bytes.resize(maxBytes);
    return result;
}

bool FileExists(const std::string& name) {
    struct stat st {};
    return ::stat(name.c_str(), &st) == 0;
}

bool IsRegularFile(const std::string& name) {
    struct stat st {};
    return ::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat first {}, second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

void RemovePendingTemporaryFile() {
    if (g_pending.armed) {
        ::unlink(g_pending.path);
        g_pending.armed = 0;
    }
}

}  // namespace platform
