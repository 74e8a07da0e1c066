#include "platform/Files.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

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
        default: return FileError::Other;
    }
}

FileError WriteAll(int fd, const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return FromErrno(errno);
        }
        done += static_cast<size_t>(n);
    }
    return FileError::None;
}

FileError CloseChecked(int fd, FileError soFar) {
    if (::close(fd) != 0 && soFar == FileError::None) return FromErrno(errno);
    return soFar;
}

}  // namespace

FileError ReadFileBytes(const std::string& name, std::vector<uint8_t>& bytes, bool createIfMissing) {
    bytes.clear();
    int flags = O_RDONLY | O_CLOEXEC;
    int fd = ::open(name.c_str(), flags);
    if (fd < 0 && errno == ENOENT && createIfMissing) {
        fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    }
    if (fd < 0) return FromErrno(errno);
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        return FileError::AccessDenied;
    }
    uint8_t buffer[4096];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            FileError e = FromErrno(errno);
            ::close(fd);
            return e;
        }
        if (n == 0) break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    return CloseChecked(fd, FileError::None);
}

FileError WriteFileBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
    int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return FromErrno(errno);
    return CloseChecked(fd, WriteAll(fd, bytes));
}

FileError ReplaceFileBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::string temp = name + ".new";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return FromErrno(errno);
    FileError e = WriteAll(fd, bytes);
    if (e == FileError::None && ::fsync(fd) != 0) e = FromErrno(errno);
    e = CloseChecked(fd, e);
    if (e == FileError::None && ::rename(temp.c_str(), name.c_str()) != 0) e = FromErrno(errno);
    if (e != FileError::None) ::unlink(temp.c_str());
    return e;
}

FileError DeleteFile(const std::string& name) {
    if (::unlink(name.c_str()) != 0) return FromErrno(errno);
    return FileError::None;
}

bool FileExists(const std::string& name) {
    struct stat st {};
    return ::stat(name.c_str(), &st) == 0;
}

bool IsRegularFile(const std::string& name) {
    struct stat st {};
    return ::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace platform
