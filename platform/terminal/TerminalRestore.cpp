#include "platform/terminal/TerminalRestore.h"

#include "platform/ConsoleSocket.h"
#include "platform/Files.h"
#include "platform/WriteAll.h"

#include <curses.h>
#include <fcntl.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace platform::terminal {
namespace {

// Signal handlers can reach nothing but globals; this is the one place of the backend that
// keeps state outside the platform object, and only what the handlers need.
struct RestoreState {
    int fd = -1;
    bool haveModes = false;
    termios modes{};
    char reset[512] = {};
    size_t resetLength = 0;
    int savedStderr = -1;
    volatile sig_atomic_t taken = 0;
    volatile sig_atomic_t stderrQuiet = 0;
    void (*handBack)() = nullptr;
    bool installed = false;
    // Asking first: the first SIGHUP or SIGTERM is noted here and wakes the waits through
    // the pipe; the program ends when it has kept its work.
    volatile sig_atomic_t askFirst = 0;
    volatile sig_atomic_t endAsked = 0;
    int wake[2] = {-1, -1};
};
RestoreState g_state;

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

void PutStderrBack() {
    if (g_state.stderrQuiet && g_state.savedStderr >= 0) {
        ::dup2(g_state.savedStderr, STDERR_FILENO);
        g_state.stderrQuiet = 0;
    }
}

// Async-signal-safe: write, tcsetattr and dup2 only.
void RestoreFromSignal() {
    if (g_state.taken) {
        g_state.taken = 0;
        if (g_state.fd >= 0) {
            WriteAll(g_state.fd, g_state.reset, g_state.resetLength);
            if (g_state.haveModes) ::tcsetattr(g_state.fd, TCSANOW, &g_state.modes);
        }
    }
    PutStderrBack();
}

void OnEndingSignal(int sig) {
    int savedErrno = errno;
    RemovePendingTemporaryFile();
    RemoveOfferedConsoleSocket();
    RestoreFromSignal();
    // SA_RESETHAND has put the default action back; the signal is blocked inside the handler,
    // so it takes effect the moment the handler returns (a fault re-executes and faults again).
    ::raise(sig);
    errno = savedErrno;
}

void Wake() {
    static const char kByte = 1;
    if (g_state.wake[1] >= 0) WriteAll(g_state.wake[1], &kByte, 1);
}

void OnAskingSignal(int sig) {
    if (g_state.askFirst && g_state.endAsked == 0) {
        const int savedErrno = errno;
        g_state.endAsked = sig;
        Wake();
        errno = savedErrno;
        return;
    }
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(sig, &fallback, nullptr);
    OnEndingSignal(sig);
}

void OnExit() {
    if (g_state.taken && g_state.handBack) g_state.handBack();
    PutStderrBack();
}

void Catch(int sig) {
    struct sigaction action {};
    action.sa_handler = OnEndingSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    ::sigaction(sig, &action, nullptr);
}

// A string capability of the terminal's description; null when the terminal has none.
const char* Capability(const char* name) {
    char* text = tigetstr(const_cast<char*>(name));
    return text == reinterpret_cast<char*>(-1) ? nullptr : text;
}

void Append(std::string& out, const char* capability) {
    if (const char* text = Capability(capability)) out += WithoutPadding(text);
}

// The modes a program (a child, or one before us) may have left on: mouse reporting in
// each of its forms, focus events and bracketed paste (xterm's private modes, which a
// terminal without them ignores), insert mode, a hidden cursor, the keypad's application
// mode. Turned off, they are the terminal as a shell expects it.
void AppendModesOff(std::string& out) {
    out += "\x1b[?1000l\x1b[?1001l\x1b[?1002l\x1b[?1003l\x1b[?1005l\x1b[?1006l\x1b[?1015l";  // mouse
    out += "\x1b[?1004l";                                                                    // focus events
    out += "\x1b[?2004l";                                                                    // bracketed paste
    Append(out, "rmir");
    Append(out, "cnorm");
    Append(out, "rmkx");
}

}  // namespace

void RememberTerminal(int fd) {
    g_state.fd = fd;
    g_state.haveModes = fd >= 0 && ::tcgetattr(fd, &g_state.modes) == 0;
}

void FlowControlOff(int fd) {
    termios modes{};
    if (fd < 0 || ::tcgetattr(fd, &modes) != 0) return;
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
    ::tcsetattr(fd, TCSANOW, &modes);
}

std::string WithoutPadding(const std::string& capability) {
    std::string out;
    for (size_t i = 0; i < capability.size(); ++i) {
        if (capability[i] == '$' && i + 1 < capability.size() && capability[i + 1] == '<') {
            const size_t end = capability.find('>', i + 2);
            if (end != std::string::npos && capability.find_first_not_of("0123456789.*/", i + 2) == end) {
                i = end;
                continue;
            }
        }
        out += capability[i];
    }
    return out;
}

std::string ComposeResetSequence() {
    std::string out;
    Append(out, "sgr0");
    AppendModesOff(out);
    const char* leaveScreen = Capability("rmcup");
    if (leaveScreen != nullptr && *leaveScreen) {
        out += WithoutPadding(leaveScreen);
    } else {
        // No alternate screen: leave the prompt below the last row, as endwin does.
        if (const char* move = Capability("cup")) out += WithoutPadding(tiparm(move, LINES - 1, 0));
        out += "\r\n";
    }
    return out;
}

void SetResetSequence(const std::string& sequence) {
    size_t n = std::min(sequence.size(), sizeof g_state.reset);
    g_state.resetLength = 0;  // never a half-copied sequence for a handler arriving now
    std::memcpy(g_state.reset, sequence.data(), n);
    g_state.resetLength = n;
}

void SetTerminalTaken(bool taken) { g_state.taken = taken ? 1 : 0; }

void QuietStderr() {
    if (g_state.stderrQuiet || !::isatty(STDERR_FILENO)) return;
    if (g_state.savedStderr < 0) g_state.savedStderr = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (g_state.savedStderr < 0) return;
    int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0) return;
    ::dup2(null, STDERR_FILENO);
    ::close(null);
    g_state.stderrQuiet = 1;
}

void RestoreStderr() { PutStderrBack(); }

void InstallExitHandlers(void (*handBack)()) {
    g_state.handBack = handBack;
    if (g_state.installed) return;
    g_state.installed = true;
    for (int sig : kEndingSignals) Catch(sig);
    // A file that outgrows the user's file-size limit is a full disk to the programs (the
    // write fails and is reported), not a kill that would leave a temporary file behind.
    std::signal(SIGXFSZ, SIG_IGN);
    std::atexit(OnExit);
}

void AskBeforeEnding() {
    if (g_state.askFirst) return;
    if (::pipe2(g_state.wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_state.wake[0] = g_state.wake[1] = -1;
        return;  // without a way to wake the waits the program ends as before
    }
    g_state.askFirst = 1;
    for (int sig : {SIGHUP, SIGTERM}) {
        struct sigaction action {};
        action.sa_handler = OnAskingSignal;
        sigemptyset(&action.sa_mask);
        // Other calls go on after it; the poll of a wait never restarts, and the pipe wakes
        // one that had not begun yet.
        action.sa_flags = SA_RESTART;
        ::sigaction(sig, &action, nullptr);
    }
}

bool AsksBeforeEnding() { return g_state.askFirst != 0; }

int EndAskedBy() { return g_state.endAsked; }

void AskToEnd(int sig) {
    if (!g_state.askFirst) {
        ::raise(sig);
        return;
    }
    if (g_state.endAsked == 0) {
        g_state.endAsked = sig;
        Wake();
    }
}

int WakeDescriptor() { return g_state.wake[0]; }

void RestoreAfterChild() {
    static const char kStringTerminator[] = "\x1b\\";
    if (g_state.fd >= 0) {
        WriteAll(g_state.fd, kStringTerminator, sizeof kStringTerminator - 1);
        WriteAll(g_state.fd, g_state.reset, g_state.resetLength);
        if (g_state.haveModes) ::tcsetattr(g_state.fd, TCSANOW, &g_state.modes);
    }
    PutStderrBack();
}

void EndBySignal(int sig) {
    std::signal(sig, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, sig);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(sig);
    std::_Exit(128 + sig);
}

void IgnoreInterrupts() { std::signal(SIGQUIT, SIG_IGN); }

void CatchInterrupts() { Catch(SIGQUIT); }

int TerminalDescriptor() { return g_state.fd; }

std::string ComposeModesOffSequence() {
    std::string out;
    AppendModesOff(out);
    return out;
}

std::string ComposeAfterChildSequence() {
    std::string out = "\x1b\\";  // ST
    Append(out, "is2");
    Append(out, "sgr0");
    AppendModesOff(out);
    return out;
}

void WriteToTerminal(const std::string& text) {
    if (g_state.fd >= 0) WriteAll(g_state.fd, text.data(), text.size());
}

void EndBySignalAfterChild(int sig) {
    RestoreAfterChild();
    EndBySignal(sig);
}

}  // namespace platform::terminal
