#include "platform/LogFile.h"

#include "platform/Files.h"
#include "platform/PrintableText.h"
#include "platform/WriteAll.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace platform {
namespace {

// Names tried after the first before a numbered file gives up.
constexpr int kMaxLogNames = 9999;

std::string Reason(int e) {
    if (e == ELOOP) return kLinkReason;
    // Past the file-size limit or the quota, as on a full disk: the words every writer uses.
    if (e == ENOSPC || e == EFBIG || e == EDQUOT) return FileErrorText(FileError::DiskFull);
    return std::strerror(e);
}


// An existing file is emptied only when it is empty already or begins with `firstLine`.
bool LooksLikeOurLog(int fd, const struct stat& st, const std::string& firstLine) {
    if (st.st_size == 0) return true;
    if (firstLine.empty()) return true;
    const std::string wanted = firstLine + "\n";
    std::string got(wanted.size(), '\0');
    size_t done = 0;
    while (done < got.size()) {
        const ssize_t n = ::pread(fd, got.data() + done, got.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    return done == got.size() && got == wanted;
}

}  // namespace

std::string LogFile::Open(const std::string& name, const std::vector<std::string>& untouchable,
                          const std::string& firstLine) {
    Close();
    if (name.empty()) return std::strerror(ENOENT);
    // In the words every writer uses; what is found at the name is looked at again below.
    if (std::string problem = WriteTargetProblem(name, untouchable); !problem.empty()) return problem;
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
        // Read as well, for its first line; a log the user may not read is not taken.
        fd = ::open(name.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) {
            if (errno == ENOENT) continue;
            if (errno == ENXIO) return kNotRegularReason;  // a FIFO with no reader
            return Reason(errno);
        }
        struct stat st {};
        const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
        const std::string refusal = !regular                             ? kNotRegularReason
                                    : IsOneOf(name, &st, untouchable)     ? kOwnFileReason
                                    : !LooksLikeOurLog(fd, st, firstLine) ? "it is not a log this program wrote"
                                                                          : "";
        ::close(fd);
        // An earlier log is never emptied: the caller takes the next free name.
        return refusal.empty() ? kFileExists : refusal;
    }
    return Reason(ENOENT);
}

std::string NewFileRefusal(const std::string& name, const std::vector<std::string>& untouchable) {
    if (name.empty()) return std::strerror(ENOENT);
    if (IsOneOf(name, nullptr, untouchable)) return kOwnFileReason;
    struct stat st {};
    if (::lstat(name.c_str(), &st) != 0) return errno == ENOENT ? "" : Reason(errno);
    if (S_ISLNK(st.st_mode)) return Reason(ELOOP);
    if (!S_ISREG(st.st_mode)) return kNotRegularReason;
    if (IsOneOf(name, &st, untouchable)) return kOwnFileReason;
    return kFileExists;
}

std::string LogFile::Write(const std::string& text) {
    if (fd_ < 0) return std::strerror(EBADF);
    const off_t start = ::lseek(fd_, 0, SEEK_CUR);
    const WriteOutcome outcome = WriteAll(fd_, text.data(), text.size());
    if (outcome.error == 0) return {};
    // The part that went in is taken out again, so the file ends with a whole text.
    if (outcome.written > 0 && start >= 0 && ::ftruncate(fd_, start) == 0) ::lseek(fd_, start, SEEK_SET);
    return Reason(outcome.error);
}

void LogFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

std::string NumberedLogName(const std::string& path, int n) {
    if (n <= 1) return path;
    const size_t base = path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1;
    size_t dot = path.find_last_of('.');
    // A name that starts with its only dot (".log") has no extension.
    if (dot == std::string::npos || dot <= base) dot = path.size();
    return path.substr(0, dot) + "-" + std::to_string(n) + path.substr(dot);
}

std::string CreateNumberedFile(LogFile& file, const std::string& path, const std::vector<std::string>& untouchable,
                               const std::string& what, const std::string& firstLine, std::string& name,
                               bool& followsEarlier) {
    followsEarlier = false;
    for (int n = 1; n <= kMaxLogNames; ++n) {
        name = NumberedLogName(path, n);
        const std::string reason = file.Open(name, untouchable, firstLine);
        if (reason == kFileExists) {
            followsEarlier = true;
            continue;
        }
        if (!reason.empty()) {
            return "TALVERN.001: cannot open the " + what + " '" + PrintableText(name) + "': " + reason;
        }
        return {};
    }
    return "TALVERN.001: cannot open the " + what + " '" + PrintableText(path) +
           "': every numbered name is taken";
}

}  // namespace platform
