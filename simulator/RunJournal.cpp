#include "simulator/RunJournal.h"

#include <array>

#include <cstdio>

#include "platform/Files.h"
#include "screen/MessageLine.h"
#include "simulator/Launch.h"
#include "simulator/OutsideFile.h"
#include "simulator/RunLog.h"
#include "simulator/StartUp.h"

namespace simulator {
namespace {

std::function<JournalPoint()> PointOf(screen::Simulator& sim) {
    return [&sim] { return JournalPoint{sim.plant.day, sim.plant.hour, sim.cycle.cyclePhase}; };
}

// A journal that began from a snapshot or a scenario needs that start to replay.
std::string StartRefusal(const std::string& file, const JournalStart& start) {
    if (start.from == JournalStart::From::New) return {};
    const char* what = start.from == JournalStart::From::Snapshot ? "snapshot" : "scenario";
    return "TALVERN.001: " + Refusal(file, std::string("line 5: the run began from the ") + what + " '" + start.name +
                                               "', and this program starts no replay from a " + what);
}

// Reads the journal of a replay: 0, or the status with its line.
int ReadReplay(const std::string& file, Journal& journal, std::string& line) {
    bool fileError = false;
    line = ReadJournal(file, journal, fileError);
    if (!line.empty()) return fileError ? 1 : 2;
    line = StartRefusal(file, journal.header.start);
    return line.empty() ? 0 : 2;
}

Options ReplayOptions(const Options& options, const JournalHeader& header) {
    Options o = options;
    o.failures = header.failures;
    o.seed = header.seed;
    o.replayFile.clear();
    o.speed.reset();
    o.headless = false;
    return o;
}

}  // namespace

// The message line.
constexpr int kMessageRow = 23;

void ShowNotice(screen::Simulator& sim, const std::string& text, int16_t pause) {
    platform::TextScreen& s = sim.Grid();
    const int row = s.row, column = s.column;
    const uint8_t attr = s.attr;
    const std::string pending = sim.display.messageText;
    const int16_t pendingPause = sim.display.messagePause;
    // A notice that stands for a while gives the message row back afterwards: the plant may
    // be handed over with a question open there (a set point half typed), which must show.
    std::array<platform::Cell, platform::kColumns> before{};
    for (int col = 1; col <= platform::kColumns; ++col) before[static_cast<size_t>(col - 1)] = s.At(kMessageRow, col);
    sim.display.messageText = text.substr(0, screen::kMessageWidth);
    sim.display.messagePause = pause;
    screen::ShowMessage(sim);
    if (pause > 0) {
        for (int col = 1; col <= platform::kColumns; ++col) {
            const platform::Cell& cell = before[static_cast<size_t>(col - 1)];
            s.Put(kMessageRow, col, cell.ch, cell.attr);
        }
        sim.io.Present();
    }
    sim.display.messageText = pending;
    sim.display.messagePause = pendingPause;
    s.Locate(row, column);
    s.attr = attr;
}

int RunJournal::Prepare(const Options& options, std::string& line) {
    if (!options.replayFile.empty()) {
        Journal journal;
        if (const int status = ReadReplay(options.replayFile, journal, line); status != 0) return status;
        replay_ = std::move(journal);
        speed_ = options.speed.value_or(1);
    }
    if (!options.recordFile.empty()) {
        std::string name;
        bool followsEarlier = false;
        const std::string failure = OpenJournalFile(options.recordFile, sink_, name, followsEarlier);
        if (failure.empty()) platform::MadeForTheStart(name);
        // As with the log: a later run of the session goes on without a journal and says
        // why; a first run that cannot have the journal asked for does not start.
        if (!failure.empty() && followsEarlier) {
            notice_ = "No Journal: " + failure.substr(failure.find(": ") + 2);
        } else if (!failure.empty()) {
            line = failure;
            return 1;
        }
        header_.failures = options.failures;
        header_.seed = options.seed;
    }
    return 0;
}

Options RunJournal::RunOptions(const Options& options) const {
    return replay_ ? ReplayOptions(options, replay_->header) : options;
}

platform::Platform& RunJournal::Platform(platform::Platform& io) {
    if (replay_) {
        replaying_ = std::make_unique<ReplayingPlatform>(&io, std::move(*replay_), speed_);
        replay_.reset();
        return *replaying_;
    }
    if (sink_) {
        header_.colour = io.ColourDisplay();
        recording_ = std::make_unique<RecordingPlatform>(io, std::move(sink_), header_);
        if (!recording_->Active()) notice_ = "No Journal: it could not be written";
        return *recording_;
    }
    return io;
}

void RunJournal::Attach(screen::Simulator& sim) {
    if (recording_) {
        recording_->where = PointOf(sim);
        recording_->onStopped = [&sim](const std::string& reason) { ShowNotice(sim, "Journal Stopped: " + reason); };
    }
    if (replaying_) {
        replaying_->where = PointOf(sim);
        replaying_->onTakeOver = [&sim](const std::string&) { ShowNotice(sim, kTakeOverMessage, kTakeOverSeconds); };
    }
}

int HeadlessReplayMain(const Options& options) {
    Journal journal;
    std::string line;
    if (const int status = ReadReplay(options.replayFile, journal, line); status != 0) {
        std::fprintf(stderr, "%s\n", line.c_str());
        return status;
    }
    const Options runOptions = ReplayOptions(options, journal.header);
    RunLog log;
    if (!OpenHeadlessLog(log, runOptions.logFile)) return 1;
    ReplayingPlatform io(nullptr, std::move(journal));
    screen::Simulator sim(io);
    ApplyOptions(sim, runOptions);
    io.where = PointOf(sim);
    const std::string file = platform::PrintableText(options.replayFile, kOutsideLine);
    const plant::PlantState& p = sim.plant;
    try {
        const std::string failure = RunSimulator(sim, log.Active() ? &log : nullptr, {});
        std::fprintf(stderr, "%s\n", failure.c_str());
        return 1;
    } catch (const ReplayFinished& finished) {
        std::printf("replay of %s: day %d, score %.2f, total power %d MWh, net profit $%d, meltdown %d, ended by %s\n",
                    file.c_str(), p.day, static_cast<double>(p.score), static_cast<int>(p.totalPower),
                    static_cast<int>(p.netProfit), static_cast<int>(p.meltdownCode), finished.how.c_str());
        return std::fflush(stdout) == 0 ? 0 : 1;
    } catch (const ReplayStopped& stopped) {
        std::fprintf(stderr, "TALVERN.001: replay of %s stopped on day %d, hour %d: %s%s\n", file.c_str(), p.day,
                     p.hour, stopped.why.c_str(), stopped.left ? "" : ", before the run's end; no run file written");
        return stopped.left ? 2 : 1;
    }
}

}  // namespace simulator
