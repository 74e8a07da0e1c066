#pragma once
// A peer of another user at a console socket: a forked child that drops to `nobody` (with
// the supplementary groups asked for), connects, writes one byte and tells the test it has,
// then waits for a byte of the session. Its status says what the session did: it took the
// peer and spoke (Accepted), or closed it with the child's byte still unread (ClosedUnread).
// The child is always waited for; one still there when the test fails is killed first.
// Only root can be another user: AsNobodyPossible says whether the test may run.

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace testing_peers {

enum class PeerEnd { Accepted = 0, ClosedUnread = 1, ClosedAfterReading = 2, NotConnected = 3, NotDropped = 4, Lost = 5 };

inline const char* Name(PeerEnd e) {
    switch (e) {
        case PeerEnd::Accepted: return "accepted";
        case PeerEnd::ClosedUnread: return "closed with its byte unread";
        case PeerEnd::ClosedAfterReading: return "closed after reading";
        case PeerEnd::NotConnected: return "could not connect";
        case PeerEnd::NotDropped: return "could not become nobody";
        case PeerEnd::Lost: return "lost";
    }
    return "?";
}

inline std::optional<gid_t> GroupId(const char* name) {
    const group* g = ::getgrnam(name);
    if (g == nullptr) return std::nullopt;
    return g->gr_gid;
}

// Why the test cannot run here ("" when it can).
inline std::string AsNobodyImpossible() {
    if (::geteuid() != 0) return "only root can connect as another user";
    if (::getpwnam("nobody") == nullptr) return "no user nobody";
    return {};
}

// Runs `child` in a forked child as nobody with `groups` as its supplementary groups; it
// ends with its status (the child's code must call _exit).
class NobodyChild {
  public:
    NobodyChild() = default;
    NobodyChild(const NobodyChild&) = delete;
    NobodyChild& operator=(const NobodyChild&) = delete;
    ~NobodyChild() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }

    // False when the fork failed.
    bool Start(const std::vector<gid_t>& groups, const std::function<int()>& child) {
        const passwd* nobody = ::getpwnam("nobody");
        if (nobody == nullptr) return false;
        const uid_t uid = nobody->pw_uid;
        const gid_t gid = nobody->pw_gid;
        pid_ = ::fork();
        if (pid_ < 0) return false;
        if (pid_ == 0) {
            ::alarm(30);  // nothing it waits for may keep it for ever
            if (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
                ::_exit(static_cast<int>(PeerEnd::NotDropped));
            ::_exit(child());
        }
        return true;
    }

    PeerEnd Wait() {
        int status = 0;
        if (pid_ <= 0 || ::waitpid(pid_, &status, 0) != pid_) return PeerEnd::Lost;
        pid_ = -1;
        return WIFEXITED(status) && WEXITSTATUS(status) <= static_cast<int>(PeerEnd::Lost)
                   ? static_cast<PeerEnd>(WEXITSTATUS(status))
                   : PeerEnd::Lost;
    }

  private:
    pid_t pid_ = -1;
};

// The peer's part: connects to `path`, writes `bytes`, says so on `ready`, then waits for
// one byte of the session.
inline int ConnectWriteAndWait(const std::string& path, const std::string& bytes, int ready) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
        return static_cast<int>(PeerEnd::NotConnected);
    if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        return static_cast<int>(PeerEnd::NotConnected);
    if (::write(ready, "r", 1) != 1) return static_cast<int>(PeerEnd::Lost);
    char c = 0;
    const ssize_t n = ::read(fd, &c, 1);
    if (n == 1) return static_cast<int>(PeerEnd::Accepted);
    // A socket closed with bytes in it that were never read resets the connection.
    if (n < 0 && errno == ECONNRESET) return static_cast<int>(PeerEnd::ClosedUnread);
    return static_cast<int>(PeerEnd::ClosedAfterReading);
}

// A peer as nobody in `groups` at the socket `path`, sending `bytes`: `serve` is called once
// the peer has connected and written (it accepts, or not, and answers a taken peer with a
// byte); then how the peer ended.
inline PeerEnd PeerAsNobody(const std::string& path, const std::vector<gid_t>& groups, const std::string& bytes,
                            const std::function<void()>& serve) {
    int ready[2];
    if (::pipe(ready) != 0) return PeerEnd::Lost;
    NobodyChild child;
    const bool started = child.Start(groups, [&] {
        ::close(ready[0]);
        return ConnectWriteAndWait(path, bytes, ready[1]);
    });
    ::close(ready[1]);
    char r = 0;
    const bool connected = started && ::read(ready[0], &r, 1) == 1;
    ::close(ready[0]);
    if (connected) serve();
    return started ? child.Wait() : PeerEnd::Lost;
}

}  // namespace testing_peers
