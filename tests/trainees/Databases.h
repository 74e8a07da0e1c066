#pragma once
// The databases the store's tests run against: an SQLite file in a scratch folder, and a
// PostgreSQL server of Debian's package that the test program starts once in a temporary
// folder, as the unprivileged user "nobody" when the tests run as root, listening on a Unix
// socket in that folder only. Where the package is missing, the server's cases are skipped.
// Also the small process helpers the tests use: a program run with an argument vector,
// and a child that keeps a program's input open.

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testing_db {

// The user the server runs as: none (ourselves) unless we are root.
inline const passwd* ServerUser() {
    if (::geteuid() != 0) return nullptr;
    return ::getpwnam("nobody");
}

// Runs `argv` (the first its program's path) and returns its exit status (-1 when it could
// not be run or was killed), its output in `output` when given. As another user when `as`.
inline int RunProgram(const std::vector<std::string>& argv, const passwd* as = nullptr, std::string* output = nullptr,
                      const std::string& input = "") {
    int out[2];
    int in[2];
    if (::pipe(out) != 0) return -1;
    if (::pipe(in) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        ::dup2(out[1], 2);
        ::close(in[0]);
        ::close(in[1]);
        ::close(out[0]);
        ::close(out[1]);
        if (as && (::setgid(as->pw_gid) != 0 || ::setuid(as->pw_uid) != 0)) ::_exit(126);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    if (!input.empty()) {
        ssize_t ignored = ::write(in[1], input.data(), input.size());
        (void)ignored;
    }
    ::close(in[1]);
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (output) *output = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The first of `names` that is a program on this machine, or "".
inline std::string FindProgram(const std::vector<std::string>& names) {
    for (const std::string& n : names) {
        if (::access(n.c_str(), X_OK) == 0) return n;
    }
    return "";
}

inline std::string PostgresBin() {
    for (const char* v : {"15", "16", "17", "14", "13"}) {
        const std::string bin = std::string("/usr/lib/postgresql/") + v + "/bin/";
        if (::access((bin + "initdb").c_str(), X_OK) == 0 && ::access((bin + "psql").c_str(), X_OK) == 0) return bin;
    }
    return "";
}

// One PostgreSQL server for the whole test program, started on first use.
class PostgresServer {
  public:
    static PostgresServer& Get() {
        static PostgresServer server;
        return server;
    }
    // Why there is no server ("" when there is one).
    const std::string& Missing() const { return missing_; }

    // A fresh, empty database on the server: its name.
    std::string NewDatabase() {
        const std::string name = "records" + std::to_string(++databases_);
        Sql("postgres", "CREATE DATABASE " + name);
        return name;
    }
    std::string Url(const std::string& database) const {
        return "postgresql://talvern@/" + database + "?host=" + dir_;
    }
    // Runs SQL text of the test's own through psql; its output.
    std::string Sql(const std::string& database, const std::string& sql, int* status = nullptr) const {
        std::string out;
        const int rc = RunProgram({bin_ + "psql", "-X", "-q", "-t", "-A", "-v", "ON_ERROR_STOP=1", "-h", dir_, "-U",
                                   "talvern", "-d", database, "-c", sql},
                                  nullptr, &out);
        if (status) *status = rc;
        return out;
    }
    bool Stop() { return Control({"-m", "fast", "-w", "stop"}); }
    bool Start() {
        return Control({"-w", "-l", dir_ + "/server.log", "-o", "-k " + dir_ + " -c listen_addresses= -F", "start"});
    }
    ~PostgresServer() {
        if (missing_.empty()) Stop();
        if (!dir_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(dir_, ignored);
        }
    }

  private:
    PostgresServer() {
        bin_ = PostgresBin();
        if (bin_.empty()) {
            missing_ = "PostgreSQL is not installed (Debian's postgresql package): the server's cases are skipped";
            return;
        }
        char pattern[] = "/tmp/talvern-pg-XXXXXX";
        if (!::mkdtemp(pattern)) {
            missing_ = "no temporary folder for the PostgreSQL server";
            return;
        }
        dir_ = pattern;
        const passwd* user = ServerUser();
        if (user && ::chown(dir_.c_str(), user->pw_uid, user->pw_gid) != 0) {
            missing_ = "cannot hand the server's folder to nobody";
            return;
        }
        std::string out;
        if (RunProgram({bin_ + "initdb", "-D", dir_ + "/data", "-U", "talvern", "--auth=trust", "-E", "UTF8",
                        "--no-sync", "--no-instructions"},
                       user, &out) != 0) {
            missing_ = "initdb failed: " + out;
            return;
        }
        if (!Start()) {
            missing_ = "the PostgreSQL server did not start";
            return;
        }
    }
    bool Control(std::vector<std::string> args) {
        std::vector<std::string> argv = {bin_ + "pg_ctl", "-D", dir_ + "/data"};
        argv.insert(argv.end(), args.begin(), args.end());
        std::string out;
        return RunProgram(argv, ServerUser(), &out) == 0;
    }

    std::string bin_;
    std::string dir_;
    std::string missing_;
    int databases_ = 0;
};

// A program that keeps running with its input open until Close: the SQLite shell holding a
// lock, for instance. The first line it prints is waited for.
class HeldProgram {
  public:
    HeldProgram(const std::vector<std::string>& argv, const std::string& input) {
        int in[2];
        int out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            ::close(in[0]);
            ::close(in[1]);
            ::close(out[0]);
            ::close(out[1]);
            std::vector<char*> args;
            for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            ::execv(args[0], args.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        input_ = in[1];
        output_ = out[0];
        ssize_t ignored = ::write(input_, input.data(), input.size());
        (void)ignored;
        char c = 0;
        while (::read(output_, &c, 1) == 1 && c != '\n') firstLine_ += c;
    }
    const std::string& FirstLine() const { return firstLine_; }
    void Close() {
        if (pid_ <= 0) return;
        ::close(input_);
        ::close(output_);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }
    ~HeldProgram() { Close(); }

  private:
    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    std::string firstLine_;
};

}  // namespace testing_db
