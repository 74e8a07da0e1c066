#include "platform/LogFile.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

std::string Reason(int e) {
    if (e == ELOOP) return "it is a symbolic link";
    return std::strerror(e);
}

}  // namespace

std::string LogFile::Open(const std::string& name) {
    Close();
    if (name.empty()) return std::strerror(ENOENT);
    // A write past the file-size limit then fails like one on a full disk instead of ending
    // the program with the terminal still set up. Children get the default back.
    std::signal(SIGXFSZ, SIG_IGN);
    // A new file only; an existing one is opened without creating or emptying it, to tell a
    // regular file from anything else. Non-blocking, so that a FIFO does not hang the open.
    // Tried twice in case the file goes away in between.
    for (int attempt = 0; attempt < 2; ++attempt) {
        int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) {
            fd_ = fd;
            return {};
        }
        if (errno != EEXIST) return Reason(errno);
        fd = ::open(name.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) {
            if (errno == ENOENT) continue;
            if (errno == ENXIO) return "it is not a regular file";  // a FIFO with no reader
            return Reason(errno);
        }
        struct stat st {};
        const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
        ::close(fd);
        return regular ? kFileExists : "it is not a regular file";
    }
    return Reason(ENOENT);
}

std::string LogFile::Write(const std::string& text) {
    if (fd_ < 0) return std::strerror(EBADF);
    const off_t start = ::lseek(fd_, 0, SEEK_CUR);
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int e = errno;
            // The part that went in is taken out again, so the file ends with a whole text.
            if (done > 0 && start >= 0 && ::ftruncate(fd_, start) == 0) ::lseek(fd_, start, SEEK_SET);
            return Reason(e);
        }
        done += static_cast<size_t>(n);
    }
    return {};
}

void LogFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace platform
