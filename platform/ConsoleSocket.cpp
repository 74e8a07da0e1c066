/*
 * Offers a session on a Unix socket file and carries bytes to and from the programs that attach.
 * UseConsoleGroup comes before ListenConsole, because the group it stores decides the file's group
 * and mode there and, later, which peers AcceptConsolePeer takes. ListenConsole also stores the
 * path, which the removal at exit reads. ConnectConsole is the other end; ReadSome and SendSome
 * move bytes without blocking at either end, and WaitReadable waits on several descriptors at
 * once.
 */
#include "platform/ConsoleSocket.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/Files.h"
#include "platform/PrintableText.h"

namespace platform {
namespace {

// The socket file this program offers, for its removal at the end (a signal handler reads it).
char g_offered[sizeof(sockaddr_un{}.sun_path)] = {};
bool g_removalRegistered = false;
// The group whose members may attach besides the user (UseConsoleGroup): one for the program,
// as it offers one session.
bool g_grouped = false;
gid_t g_group = 0;

bool AddressOf(const std::string& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // The name needs room for its closing zero, which the memset has already put there, so a name
    // as long as sun_path is refused.
    if (path.empty() || path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.data(), path.size());
    return true;
}

void NonBlocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
}

// True when something accepts connections at `path`.
bool SomeoneListens(const std::string& path) {
    sockaddr_un address;
    if (!AddressOf(path, address)) return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool listening = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return listening;
}

// Whether the calling process has `group` as its own or a supplementary group.
bool ProcessInGroup(gid_t group) {
    if (::getegid() == group || ::getgid() == group) return true;
    const int count = ::getgroups(0, nullptr);
    if (count <= 0) return false;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    const int got = ::getgroups(count, groups.data());
    for (int i = 0; i < got; ++i) {
        if (groups[static_cast<size_t>(i)] == group) return true;
    }
    return false;
}

// Whether the peer's process was in `group` when it connected: its group, or one of its
// supplementary groups as the kernel keeps them for the connection.
bool PeerInGroup(int peer, const ucred& who, gid_t group) {
    if (who.gid == group) return true;
    std::vector<gid_t> groups(64);
    for (int tries = 0; tries < 2; ++tries) {
        socklen_t length = static_cast<socklen_t>(groups.size() * sizeof(gid_t));
        if (::getsockopt(peer, SOL_SOCKET, SO_PEERGROUPS, groups.data(), &length) == 0) {
            const size_t count = length / sizeof(gid_t);
            for (size_t i = 0; i < count && i < groups.size(); ++i) {
                if (groups[i] == group) return true;
            }
            return false;
        }
        if (errno != ERANGE) return false;
        // On ERANGE the kernel has written the needed size into length: 100 groups give 400 bytes,
        // hence 101 entries for the second and last try.
        groups.resize(length / sizeof(gid_t) + 1);
    }
    return false;
}

}  // namespace

// An empty name turns group access off. On an error the earlier choice stays as it was, since both
// globals are set only at the end.
std::string UseConsoleGroup(const std::string& name) {
    if (name.empty()) {
        g_grouped = false;
        return {};
    }
    std::vector<char> buffer(16384);
    group entry{};
    group* found = nullptr;
    int error = ::getgrnam_r(name.c_str(), &entry, buffer.data(), buffer.size(), &found);
    while (error == ERANGE && buffer.size() < (1u << 22)) {
        buffer.resize(buffer.size() * 4);
        error = ::getgrnam_r(name.c_str(), &entry, buffer.data(), buffer.size(), &found);
    }
    if (found == nullptr) return "Console group does not exist: " + PrintableText(name);
    // Without root, lchown in ListenConsole can only give the file to a group the process belongs
    // to, so any other is refused here with a clear reason.
    if (::geteuid() != 0 && !ProcessInGroup(found->gr_gid))
        return "Console group is not one of yours: " + PrintableText(name);
    g_group = found->gr_gid;
    g_grouped = true;
    return {};
}

std::string ListenConsole(const std::string& path, int& fd) {
    fd = -1;
    sockaddr_un address;
    if (!AddressOf(path, address)) return "Console socket name is empty or too long: " + PrintableText(path);
    std::string folder, base;
    SplitPath(path, folder, base);
    struct stat f{};
    if (::stat(folder.c_str(), &f) != 0 || !S_ISDIR(f.st_mode))
        return "Console socket's folder does not exist: " + PrintableText(folder);
    // Write permission on a folder lets its holder rename and replace entries, so the checks on
    // the socket file below hold only where others cannot write. Mode 0755 passes, 0775 does not.
    if ((f.st_uid != ::getuid() && f.st_uid != 0) || (f.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return "Console socket's folder is writable by others: " + PrintableText(folder);
    struct stat s{};
    // lstat looks at a symbolic link itself, so a link is refused as not a socket. A leftover
    // socket has to go because bind fails on an existing name.
    if (::lstat(path.c_str(), &s) == 0) {
        if (!S_ISSOCK(s.st_mode)) return "Console socket refused: not a socket: " + PrintableText(path);
        if (s.st_uid != ::getuid()) return "Console socket refused: another user's: " + PrintableText(path);
        if (SomeoneListens(path)) return "Console socket in use by a running session: " + PrintableText(path);
        ::unlink(path.c_str());
    }
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0) return "Console socket not made: " + std::string(std::strerror(errno));
    // bind creates the file under this mask, so it starts with no access for group or others. The
    // mask belongs to the whole process and is put back at once; errno is saved before later calls
    // can change it.
    const mode_t before = ::umask(0077);
    const int bound = ::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    const int saved = errno;
    ::umask(before);
    if (bound != 0) {
        ::close(listener);
        return "Console socket not made: " + PrintableText(path) + ": " + std::strerror(saved);
    }
    // The group first, so that the file is never open to another group.
    const bool grouped = !g_grouped || ::lchown(path.c_str(), static_cast<uid_t>(-1), g_group) == 0;
    // listen comes last: until then connections are refused, so nobody attaches before the group
    // and mode are set.
    if (!grouped || ::chmod(path.c_str(), g_grouped ? 0660 : 0600) != 0 || ::listen(listener, 16) != 0) {
        ::close(listener);
        ::unlink(path.c_str());
        return "Console socket not made: " + PrintableText(path);
    }
    NonBlocking(listener);
    fd = listener;
    std::memcpy(g_offered, path.c_str(), path.size() + 1);
    if (!g_removalRegistered) {
        g_removalRegistered = true;
        std::atexit(RemoveOfferedConsoleSocket);
    }
    return {};
}

void RemoveOfferedConsoleSocket() {
    if (g_offered[0] == '\0') return;
    ::unlink(g_offered);
    g_offered[0] = '\0';
}

void RemoveConsoleSocket(const std::string& path) {
    // Forgotten here so that the removal at exit does not delete a socket another program has
    // since put at this path.
    if (path == g_offered) g_offered[0] = '\0';
    struct stat s{};
    if (::lstat(path.c_str(), &s) == 0 && S_ISSOCK(s.st_mode)) ::unlink(path.c_str());
}

int AcceptConsolePeer(int listenFd) {
    // A refused peer is closed and the next one tried, so -1 means none is waiting or accept
    // failed. The caller owns the descriptor returned.
    for (;;) {
        const int peer = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (peer < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return -1;
        }
        ucred who{};
        socklen_t length = sizeof who;
        if (::getsockopt(peer, SOL_SOCKET, SO_PEERCRED, &who, &length) == 0 && length == sizeof who &&
            (who.uid == ::getuid() || who.uid == 0 || (g_grouped && PeerInGroup(peer, who, g_group))))
            return peer;
        ::close(peer);
    }
}

long ReadSome(int fd, char* into, size_t room) {
    for (;;) {
        const ssize_t n = ::recv(fd, into, room, 0);
        if (n > 0) return static_cast<long>(n);
        // End of stream becomes -1, leaving 0 to mean nothing to read yet. room must be above
        // zero, as a recv of no bytes can also return 0.
        if (n == 0) return -1;
        if (errno == EINTR) continue;
        return (errno == EAGAIN || errno == EWOULDBLOCK) ? 0 : -1;
    }
}

long SendSome(int fd, const char* data, size_t length) {
    for (;;) {
        // MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE that would end the
        // program. Fewer bytes than length may go out, and the caller keeps the rest.
        const ssize_t n = ::send(fd, data, length, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n >= 0) return static_cast<long>(n);
        if (errno == EINTR) continue;
        return (errno == EAGAIN || errno == EWOULDBLOCK) ? 0 : -1;
    }
}

void CloseDescriptor(int fd) {
    if (fd >= 0) ::close(fd);
}

int ConnectConsole(const std::string& path, std::string& why) {
    sockaddr_un address;
    if (!AddressOf(path, address)) {
        why = "socket name is empty or too long";
        return -1;
    }
    struct stat s{};
    if (::lstat(path.c_str(), &s) != 0 || !S_ISSOCK(s.st_mode)) {
        why = "no session's socket there";
        return -1;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        why = std::strerror(errno);
        if (fd >= 0) ::close(fd);
        return -1;
    }
    NonBlocking(fd);
    return fd;
}

void WaitReadable(const std::vector<int>& fds, int timeoutMs, std::vector<bool>& ready) {
    std::vector<pollfd> polled;
    for (int fd : fds) polled.push_back(pollfd{fd, POLLIN, 0});
    ready.assign(fds.size(), false);
    if (::poll(polled.data(), polled.size(), timeoutMs) <= 0) return;
    // A hang-up or error counts as ready, so that a later ReadSome can report it; after a timeout
    // or a failed poll all stay false.
    for (size_t i = 0; i < fds.size(); ++i) ready[i] = (polled[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

}  // namespace platform
