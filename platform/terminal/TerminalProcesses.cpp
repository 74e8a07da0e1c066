#include "platform/terminal/TerminalProcesses.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <optional>

#include "platform/terminal/TerminalRestore.h"

extern char** environ;

namespace platform::terminal {
namespace {

std::vector<char*> ArgumentVector(const std::vector<std::string>& argv) {
    std::vector<char*> out;
    for (const std::string& a : argv) out.push_back(const_cast<char*>(a.c_str()));
    out.push_back(nullptr);
    return out;
}

}  // namespace

std::string SiblingPath(const std::string& executable, const std::string& program) {
    size_t slash = executable.rfind('/');
    if (slash == std::string::npos) return program;
    return executable.substr(0, slash + 1) + program;
}

std::string BaseName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

int ExecProgram(const std::string& path, const std::vector<std::string>& arguments) {
    std::vector<std::string> all{path};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv = ArgumentVector(all);
    ::execv(path.c_str(), argv.data());
    return errno;
}

namespace {

using Clock = std::chrono::steady_clock;

// How long a child has to end after an ending signal passed on to it, before it is killed.
constexpr auto kChildEndingTime = std::chrono::seconds(2);
// A child that stops again within this time of being continued is not continued again.
constexpr auto kStopsAgainAt = std::chrono::seconds(1);

// The signals the program waits for while a child runs, instead of having them handled.
sigset_t ChildWaitSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGCHLD, SIGCONT, SIGTSTP}) sigaddset(&set, sig);
    return set;
}

// The child and its own process group, if it made one (a shell does).
void SignalChild(pid_t pid, int sig) {
    ::kill(-pid, sig);
    ::kill(pid, sig);
}

// Hands the terminal's foreground to the child's process group, when this program has it (a
// program sent to the background must not take the terminal from the shell).
void GiveTerminalTo(pid_t pid) {
    const int fd = TerminalDescriptor();
    const pid_t group = ::getpgid(pid);
    if (fd < 0 || group <= 0 || ::tcgetpgrp(fd) != ::getpgrp()) return;
    ::tcsetpgrp(fd, group);  // SIGTTOU is blocked by the caller
}

// Takes the terminal's foreground back for this program's group from the child `pid` that
// made a group of its own and did not give it back (killed, say): when the foreground is that
// group, or a group no process is left in. Any other group (the shell's, when this program
// was sent to the background) keeps it.
void TakeTerminalBack(pid_t pid) {
    const int fd = TerminalDescriptor();
    if (fd < 0) return;
    const pid_t now = ::tcgetpgrp(fd);
    if (now <= 0 || now == ::getpgrp()) return;
    if (now == pid || (::kill(-now, 0) < 0 && errno == ESRCH)) ::tcsetpgrp(fd, ::getpgrp());
}

// Blocks until a child's state changes (SIGCHLD) or the deadline; false once it has passed.
bool AwaitChildChange(Clock::time_point deadline) {
    const auto left = deadline - Clock::now();
    if (left <= Clock::duration::zero()) return false;
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
    const timespec wait{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
    sigset_t chld;
    sigemptyset(&chld);
    sigaddset(&chld, SIGCHLD);
    ::sigtimedwait(&chld, nullptr, &wait);
    return true;
}

// Passes `sig` on to the child, continues it should it be stopped, and waits for its end at
// most kChildEndingTime; then it is killed and waited for.
void EndChild(pid_t pid, int sig) {
    SignalChild(pid, sig);
    SignalChild(pid, SIGCONT);
    const auto deadline = Clock::now() + kChildEndingTime;
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid || (done < 0 && errno != EINTR)) return;
        if (!AwaitChildChange(deadline)) break;
    }
    SignalChild(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
}

// Whether a stop of this program would be noticed (and undone) by a shell: its parent is in
// the same session, in another process group. Otherwise nobody could continue it.
bool StopCanBeUndone() {
    const pid_t parent = ::getppid();
    return ::getsid(parent) == ::getsid(0) && ::getpgid(parent) != ::getpgrp();
}

// The operator's Ctrl-Z (or a SIGTSTP sent to this program) while the child runs: the child
// stops first (a curses child puts the terminal back as it stops), at most a second is given,
// then this program stops, so that the shell's prompt comes after both. It returns when this
// program is continued; the child's stop report then tells the caller to continue it.
// `childStopped`: its stop has been reported already.
void StopWithChild(pid_t pid, bool typed, bool childStopped) {
    if (!typed) SignalChild(pid, SIGTSTP);
    const auto deadline = Clock::now() + kStopsAgainAt;
    while (!childStopped) {
        siginfo_t changed{};
        if (::waitid(P_PID, static_cast<id_t>(pid), &changed, WSTOPPED | WEXITED | WNOHANG | WNOWAIT) < 0 &&
            errno != EINTR) {
            return;
        }
        if (changed.si_pid == pid || !AwaitChildChange(deadline)) break;
    }
    if (StopCanBeUndone()) ::kill(::getpid(), SIGSTOP);
}

// Takes `sig` if it is pending (it is blocked), without waiting.
bool TakePending(int sig, siginfo_t* info = nullptr) {
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, sig);
    const timespec none{0, 0};
    return ::sigtimedwait(&only, info, &none) == sig;
}

// Waits for the child with the signals of ChildWaitSignals blocked: its end gives its status;
// a stop of its own is continued (with the terminal given back to it), unless it stops again
// at once, when it is ended (kChildStopped); an ending signal for this program is passed on
// to the child, and the program ends once the child has.
int WaitForChild(pid_t pid) {
    const sigset_t waited = ChildWaitSignals();
    bool continued = false;  // this program was stopped and continued with its child
    std::optional<Clock::time_point> lastContinued;
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WUNTRACED | WNOHANG);
        if (done < 0 && errno != EINTR) return -1;
        if (done == pid) {
            if (WIFEXITED(status)) return WEXITSTATUS(status);
            if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
            if (WIFSTOPPED(status)) {
                // Stopped with this program (Ctrl-Z, then fg) or by itself: continued. One that
                // stops by itself again as soon as it runs would leave the operator waiting.
                // After the operator's Ctrl-Z this program stops too before it goes on.
                siginfo_t stop{};
                if (TakePending(SIGTSTP, &stop)) {
                    StopWithChild(pid, stop.si_code == SI_KERNEL, true);
                    continued = true;
                }
                if (TakePending(SIGCONT)) continued = true;
                const auto now = Clock::now();
                if (!continued && lastContinued && now - *lastContinued < kStopsAgainAt) {
                    EndChild(pid, SIGHUP);
                    return kChildStopped;
                }
                continued = false;
                GiveTerminalTo(pid);
                SignalChild(pid, SIGCONT);
                lastContinued = now;
            }
            continue;
        }
        siginfo_t info{};
        const int sig = ::sigwaitinfo(&waited, &info);
        if (sig == SIGCONT) continued = true;
        if (sig == SIGTSTP) StopWithChild(pid, info.si_code == SI_KERNEL, false);
        if (sig == SIGTERM || sig == SIGHUP || sig == SIGINT) {
            // A Ctrl-C typed at the terminal has reached the child as well: it is the child's.
            if (sig == SIGINT && info.si_code == SI_KERNEL) continue;
            EndChild(pid, sig);
            if (sig != SIGINT && AsksBeforeEnding() && EndAskedBy() == 0) {
                // The program keeps its work before it ends: it is asked, and the terminal
                // stays handed back.
                TakeTerminalBack(pid);
                AskToEnd(sig);
                return 128 + sig;
            }
            TakeTerminalBack(pid);
            EndBySignalAfterChild(sig);
        }
    }
}

}  // namespace

int RunAndWait(const std::vector<std::string>& argv) {
    if (argv.empty() || argv[0].empty()) return -1;
    std::vector<char*> args = ArgumentVector(argv);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGQUIT);
    sigaddset(&defaults, SIGXFSZ);  // ignored by the programs: an outgrown file-size limit is a full disk to them
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    sigset_t mask;
    sigemptyset(&mask);
    posix_spawnattr_setsigmask(&attributes, &mask);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    // From before the child exists until it has ended, the ending signals are waited for, not
    // handled: none can end this program and leave the child on the terminal.
    sigset_t blocked = ChildWaitSignals(), previous;
    sigaddset(&blocked, SIGTTOU);  // for handing the terminal's foreground to and fro
    ::sigprocmask(SIG_BLOCK, &blocked, &previous);
    IgnoreInterrupts();
    int result = -1;
    {
        pid_t pid = 0;
        const int failed = ::posix_spawn(&pid, argv[0].c_str(), nullptr, &attributes, args.data(), environ);
        if (failed == 0) {
            result = WaitForChild(pid);
            TakeTerminalBack(pid);
        }
    }
    posix_spawnattr_destroy(&attributes);
    CatchInterrupts();
    // Drops what only mattered while the child ran (its SIGCHLD, a SIGCONT); an ending signal
    // that came after the child's end is then handled as usual.
    sigset_t stale;
    sigemptyset(&stale);
    sigaddset(&stale, SIGCHLD);
    sigaddset(&stale, SIGCONT);
    sigaddset(&stale, SIGTSTP);
    timespec now{0, 0};
    while (::sigtimedwait(&stale, nullptr, &now) > 0) {}
    ::sigprocmask(SIG_SETMASK, &previous, nullptr);
    return result;
}

std::string ShellFromEnvironment() {
    const char* shell = std::getenv("SHELL");
    struct stat st {};
    if (shell != nullptr && shell[0] == '/' && ::stat(shell, &st) == 0 && S_ISREG(st.st_mode) &&
        ::access(shell, X_OK) == 0) {
        return shell;
    }
    return "/bin/sh";
}

}  // namespace platform::terminal
