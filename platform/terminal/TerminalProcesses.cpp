#include "platform/terminal/TerminalProcesses.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/Files.h"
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

std::string ExecutablePath() { return RunningProgramPath(); }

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

    IgnoreInterrupts();
    pid_t pid = 0;
    int failed = ::posix_spawn(&pid, argv[0].c_str(), nullptr, &attributes, args.data(), environ);
    posix_spawnattr_destroy(&attributes);
    int result = -1;
    if (failed == 0) {
        int status = 0;
        pid_t done;
        do {
            done = ::waitpid(pid, &status, 0);
        } while (done < 0 && errno == EINTR);
        if (done == pid) {
            if (WIFEXITED(status)) result = WEXITSTATUS(status);
            else if (WIFSIGNALED(status)) result = 128 + WTERMSIG(status);
        }
    }
    CatchInterrupts();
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
