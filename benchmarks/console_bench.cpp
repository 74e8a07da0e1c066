// The instructor's console as the trainee's session serves it, over a real local socket:
// how long a change of the trainee's screen takes to show in a console's mirror, the bytes
// a displayed hour costs against the cells that changed in it, and what a console that never
// reads makes the session hold while the screen goes on changing for ten minutes of hours.
// The screens are the control room's own, from a run on the test platform. The simulator's
// CPU with two consoles attached is measured by console_cpu.sh.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "instructor/Attachment.h"
#include "platform/ConsoleSocket.h"
#include "platform/testing/TestPlatform.h"
#include "screen/Simulator.h"
#include "session/Protocol.h"
#include "simulator/ConsoleSession.h"
#include "simulator/StartUp.h"
#include "support/ScratchDirectory.h"

namespace {

// The displayed hours a recorded or measured run goes on for.
constexpr int kRunHours = 48;
// Ten minutes of displayed hours at speed 1 (a tenth of a second each).
constexpr int kTenMinutesOfHours = 6000;

struct Enough {};  // ends a run once it has shown its hours

// The plant's hours since day 0.
int HoursOf(const screen::Simulator& sim) { return sim.plant.day * 24 + sim.plant.hour; }

// The session's grid at every Present of the control room's first kRunHours displayed hours
// from the first screen of seed 7, with a few view changes among them; `each` sees it first
// and hands back the keys a served session would.
void RunControlRoom(const std::function<void(const platform::TextScreen&, int, std::vector<platform::Key>&)>& each) {
    struct Watcher : platform::WaitWatcher {
        const screen::Simulator* sim = nullptr;
        const std::function<void(const platform::TextScreen&, int, std::vector<platform::Key>&)>* each = nullptr;
        int first = -1;
        void Descriptors(std::vector<platform::WatchedDescriptor>&) override {}
        void Serve(const platform::TextScreen& grid, std::vector<platform::Key>& keys) override {
            const int hour = HoursOf(*sim);
            if (first < 0) first = hour;
            if (hour - first >= kRunHours) throw Enough{};
            (*each)(grid, hour, keys);
        }
    };
    platform::TestPlatform io{true, 30000.0f};
    // The rods and both pumps set as an operator sets them (F2 to F4), then a few views.
    double at = 0.3;
    for (const auto& [key, value] : {std::pair{2, "14\r"}, std::pair{3, "79\r"}, std::pair{4, "89\r"}}) {
        io.PushKey(platform::FunctionKey(key), at);
        for (const char* c = value; *c != '\0'; ++c)
            io.PushKey(platform::CharKey(static_cast<uint8_t>(*c)), at += 0.05);
        at += 0.5;
    }
    for (int i = 0; i < 4; ++i) io.PushKey(platform::FunctionKey(9), at += 0.8);
    screen::Simulator sim(io);
    Watcher watcher;
    watcher.sim = &sim;
    watcher.each = &each;
    io.SetWaitWatcher(&watcher);
    simulator::Options options;
    options.seed = 7;
    simulator::ApplyOptions(sim, options);
    try {
        simulator::RunSimulator(sim, nullptr, {}, {});
    } catch (const Enough&) {
    } catch (const platform::ProgramEnded&) {}
    io.SetWaitWatcher(nullptr);
}

struct Shown {
    platform::TextScreen grid;
    int hour = 0;
};

std::vector<Shown> RecordScreens() {
    std::vector<Shown> shown;
    RunControlRoom([&](const platform::TextScreen& grid, int hour, std::vector<platform::Key>&) {
        shown.push_back({grid, hour});
    });
    return shown;
}

bool SameCells(const platform::TextScreen& a, const platform::TextScreen& b) {
    return a.cells == b.cells;
}

int ChangedCells(const platform::TextScreen& now, const platform::TextScreen& before) {
    int n = 0;
    for (size_t i = 0; i < now.cells.size(); ++i)
        n += now.cells[i] != before.cells[i];
    return n;
}

// Serves the session once, after waiting (at most `ms`) for one of its descriptors.
void ServeSession(simulator::ConsoleSession& session, const platform::TextScreen& grid, int ms) {
    std::vector<platform::WatchedDescriptor> watched;
    session.Descriptors(watched);
    std::vector<int> fds;
    for (const auto& w : watched) fds.push_back(w.fd);
    std::vector<bool> ready;
    platform::WaitReadable(fds, ms, ready);
    std::vector<platform::Key> keys;
    session.Serve(grid, keys);
}

// A session offered in a folder of its own (the benchmark runs inside it).
struct Offered {
    testing_files::ScratchDirectory dir;
    simulator::ConsoleSession session;
    std::string path;
    std::string refusal;
    Offered() {
        std::filesystem::permissions(dir.Path(), std::filesystem::perms::owner_all);
        path = dir.Path().string() + "/s.sock";
        refusal = session.Offer(path);
    }
};

// Attaches `console` while the session is served: "" or why it did not.
std::string Attach(Offered& offered, instructor::Attachment& console, const platform::TextScreen& grid) {
    std::atomic<bool> done{false};
    std::string line;
    std::thread attaching([&] {
        line = console.Attach(offered.path);
        done = true;
    });
    while (!done) ServeSession(offered.session, grid, 10);
    attaching.join();
    return line;
}

// Serves the console until its mirror holds `grid`; false when the session went.
bool ServeUntilShown(instructor::Attachment& console, const platform::TextScreen& grid) {
    while (!SameCells(console.Mirror(), grid)) {
        if (!console.Connected()) return false;
        std::vector<platform::WatchedDescriptor> watched;
        console.Descriptors(watched);
        std::vector<bool> ready;
        platform::WaitReadable({watched.at(0).fd}, 1000, ready);
        std::vector<platform::Key> keys;
        console.Serve(grid, keys);
    }
    return true;
}

// From a change on the session's grid, through the session's Serve, the socket and the
// console's Serve, to the console's mirror equal to the grid: `screens` in turn.
void MirrorLatency(benchmark::State& state, const std::vector<platform::TextScreen>& screens) {
    Offered offered;
    if (!offered.refusal.empty()) {
        state.SkipWithError(offered.refusal.c_str());
        return;
    }
    instructor::Attachment console;
    const std::string line = Attach(offered, console, screens.front());
    if (!line.empty() || !ServeUntilShown(console, screens.front())) {
        state.SkipWithError(("the console did not attach: " + line).c_str());
        return;
    }
    size_t next = 1;
    double worst = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const platform::TextScreen& grid = screens[next];
        std::vector<platform::Key> keys;
        offered.session.Serve(grid, keys);
        if (!ServeUntilShown(console, grid)) {
            state.SkipWithError("the session dropped the console");
            return;
        }
        worst = std::max(worst,
                         std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        next = (next + 1) % screens.size();
    }
    state.counters["worst_ms"] = worst;
}

// The control room's screens one after the other, as each Present showed them (those that
// changed nothing left out: the mirror already holds them).
void BM_MirrorLatencyOfTheControlRoom(benchmark::State& state) {
    std::vector<platform::TextScreen> screens;
    for (const Shown& s : RecordScreens())
        if (screens.empty() || !SameCells(s.grid, screens.back())) screens.push_back(s.grid);
    state.counters["screens"] = static_cast<double>(screens.size());
    MirrorLatency(state, screens);
}
BENCHMARK(BM_MirrorLatencyOfTheControlRoom)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Every cell changed at each step: a rebuild of the trainee's screen.
void BM_MirrorLatencyOfAWholeScreen(benchmark::State& state) {
    const std::vector<Shown> shown = RecordScreens();
    platform::TextScreen a = shown.back().grid, b = a;
    for (platform::Cell& c : b.cells) {
        c.ch = static_cast<uint8_t>(c.ch ^ 0x55);
        c.attr = static_cast<uint8_t>(c.attr ^ 0x11);
    }
    MirrorLatency(state, {a, b});
}
BENCHMARK(BM_MirrorLatencyOfAWholeScreen)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A console that reads all it is sent, on a raw socket: the bytes of each kind of frame.
struct Counted {
    int fd = -1;
    session::FrameReader reader;
    double screenBytes = 0, statusBytes = 0, otherBytes = 0;
    int screenFrames = 0, statusFrames = 0, runs = 0;
    void Drain() {
        char buffer[65536];
        for (long n; (n = platform::ReadSome(fd, buffer, sizeof buffer)) > 0;)
            reader.Feed(buffer, static_cast<size_t>(n));
        while (auto m = reader.Next()) {
            const double bytes = static_cast<double>(session::EncodeFrame(*m).size());
            if (const auto* screen = std::get_if<session::Screen>(&*m)) {
                screenBytes += bytes;
                runs += static_cast<int>(screen->runs.size());
                ++screenFrames;
            } else if (std::holds_alternative<session::Status>(*m)) {
                statusBytes += bytes;
                ++statusFrames;
            } else {
                otherBytes += bytes;
            }
        }
    }
};

// The real control room with the session served at every Present and a console attached
// that reads at once: per displayed hour, what was sent against the cells that changed.
// The screen whole that a console is sent first is left out, and so is the fixed part of
// each screen frame (the frame with no cells), which is counted apart.
void BM_BytesPerDisplayedHour(benchmark::State& state) {
    for (auto _ : state) {
        Offered offered;
        if (!offered.refusal.empty()) {
            state.SkipWithError(offered.refusal.c_str());
            return;
        }
        Counted console;
        std::string why;
        console.fd = platform::ConnectConsole(offered.path, why);
        const std::string hello = session::EncodeFrame(session::Hello{});
        if (console.fd < 0 ||
            platform::SendSome(console.fd, hello.data(), hello.size()) != static_cast<long>(hello.size())) {
            state.SkipWithError(("no console: " + why).c_str());
            return;
        }
        session::Status status;
        offered.session.status = [&status] { return status; };
        platform::TextScreen before;
        bool first = true;
        double cells = 0, wholeBytes = 0;
        int firstHour = -1, lastHour = -1;
        RunControlRoom([&](const platform::TextScreen& grid, int hour, std::vector<platform::Key>& keys) {
            status.day = hour / 24;
            status.hour = hour % 24;
            offered.session.Serve(grid, keys);
            console.Drain();
            if (first) {
                wholeBytes = console.screenBytes;
                console.screenBytes = 0;
                console.screenFrames = 0;
                console.runs = 0;
                first = false;
                firstHour = hour;
            } else {
                cells += ChangedCells(grid, before);
            }
            before = grid;
            lastHour = hour;
        });
        platform::CloseDescriptor(console.fd);
        const double hours = std::max(1, lastHour - firstHour);
        const double frameOverhead = static_cast<double>(session::EncodeFrame(session::Screen{}).size());
        state.counters["hours"] = hours;
        state.counters["whole_screen_bytes"] = wholeBytes;
        state.counters["changed_cells_per_hour"] = cells / hours;
        state.counters["screen_frames_per_hour"] = console.screenFrames / hours;
        state.counters["cell_runs_per_hour"] = console.runs / hours;
        state.counters["screen_bytes_per_hour"] = console.screenBytes / hours;
        state.counters["status_bytes_per_hour"] = console.statusBytes / hours;
        state.counters["bytes_per_hour"] = (console.screenBytes + console.statusBytes + console.otherBytes) / hours;
        state.counters["frame_overhead_bytes"] = frameOverhead;
        state.counters["bytes_per_changed_cell"] =
            cells > 0 ? (console.screenBytes - frameOverhead * console.screenFrames) / cells : 0;
    }
}
BENCHMARK(BM_BytesPerDisplayedHour)->Unit(benchmark::kMillisecond)->Iterations(1);

// The resident set of this process in KiB, from /proc/self/status.
double ResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
        if (word == "VmRSS:") {
            double kib = 0;
            status >> kib;
            return kib;
        }
    return 0;
}

// A console that greets and then never reads (as one stopped with SIGSTOP), while the
// session is served through ten minutes of displayed hours of the control room's screens,
// a status each hour: the most the session holds for it, against one screen whole and one
// status, and the growth of the resident set. A second console reads all along and must
// still be shown every screen.
void BM_StoppedConsoleForTenMinutes(benchmark::State& state) {
    const std::vector<Shown> shown = RecordScreens();
    for (auto _ : state) {
        Offered offered;
        if (!offered.refusal.empty()) {
            state.SkipWithError(offered.refusal.c_str());
            return;
        }
        std::string why;
        const int stopped = platform::ConnectConsole(offered.path, why);
        const std::string hello = session::EncodeFrame(session::Hello{});
        if (stopped < 0 || platform::SendSome(stopped, hello.data(), hello.size()) != static_cast<long>(hello.size())) {
            state.SkipWithError(("no console: " + why).c_str());
            return;
        }
        instructor::Attachment reading;
        if (const std::string line = Attach(offered, reading, shown.front().grid); !line.empty()) {
            state.SkipWithError(line.c_str());
            return;
        }
        session::Status status;
        status.message = std::string(200, 'M');
        offered.session.status = [&status] { return status; };
        const double residentBefore = ResidentKiB();
        size_t most = 0;
        int hours = 0, lagging = 0;
        for (int round = 0; hours < kTenMinutesOfHours; ++round) {
            for (size_t i = 0; i < shown.size() && hours < kTenMinutesOfHours; ++i) {
                if (i > 0 && shown[i].hour != shown[i - 1].hour) ++hours;
                status.day = 1 + round * (kRunHours / 24) + shown[i].hour / 24;
                status.hour = shown[i].hour % 24;
                std::vector<platform::Key> keys;
                offered.session.Serve(shown[i].grid, keys);
                most = std::max(most, offered.session.Queued());
                if (!ServeUntilShown(reading, shown[i].grid)) ++lagging;
            }
        }
        const double growth = ResidentKiB() - residentBefore;
        // What the stopped console's socket holds: the kernel's, bounded by its buffer.
        double inSocket = 0;
        char buffer[65536];
        for (long n; (n = platform::ReadSome(stopped, buffer, sizeof buffer)) > 0;) inSocket += static_cast<double>(n);
        session::Status widest = status;
        widest.day = 999999;
        const double bound =
            static_cast<double>(session::EncodeFrame(session::ScreenChanges(shown.back().grid, nullptr)).size() +
                                session::EncodeFrame(widest).size());
        state.counters["hours"] = hours;
        state.counters["attached_at_end"] = static_cast<double>(offered.session.Attached());
        state.counters["held_most_bytes"] = static_cast<double>(most);
        state.counters["held_bound_bytes"] = bound;
        state.counters["rss_growth_kib"] = growth;
        state.counters["socket_held_bytes"] = inSocket;
        state.counters["reader_dropped"] = lagging;
        platform::CloseDescriptor(stopped);
    }
}
BENCHMARK(BM_StoppedConsoleForTenMinutes)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
