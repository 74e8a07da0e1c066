#pragma once
// A run of the control room on the test platform with a console session served from its
// waits, for the tests of the session against consoles and peers: the clock moves a little
// at every poll (so that a console's keys land at step boundaries too), the trainee's keys
// are a script's, and the run's log is what a test compares with a run without consoles.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/RunFile.h"
#include "journal/Journal.h"
#include "journal/JournalPlatform.h"
#include "platform/testing/TestPlatform.h"
#include "screen/Simulator.h"
#include "simulator/ConsoleSession.h"
#include "simulator/ConsoleStatus.h"
#include "simulator/Exercise.h"
#include "simulator/Launch.h"
#include "simulator/RunJournal.h"
#include "simulator/RunLog.h"
#include "simulator/StartUp.h"

namespace console_run {

struct RunningClockPlatform : platform::TestPlatform {
    using TestPlatform::TestPlatform;
    std::optional<platform::Key> ReadKey() override {
        Advance(0.0005);
        if (Now() > 4 * 3600) throw std::runtime_error("the run did not end");
        return TestPlatform::ReadKey();
    }
};

// The keys of `text`, a hundredth of a second apart from `at`.
inline void Type(platform::TestPlatform& io, double at, const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i)
        io.PushKey(platform::CharKey(static_cast<uint8_t>(text[i])), at + 0.01 * static_cast<double>(i));
}

// The session served from the waits; `onServe` sees each grid first (a console acting on
// what it is shown).
struct Served : platform::WaitWatcher {
    simulator::ConsoleSession& session;
    std::function<void(const platform::TextScreen&)> onServe;
    explicit Served(simulator::ConsoleSession& s) : session(s) {}
    void Descriptors(std::vector<platform::WatchedDescriptor>& into) override { session.Descriptors(into); }
    void Serve(const platform::TextScreen& grid, std::vector<platform::Key>& keys) override {
        if (onServe) onServe(grid);
        session.Serve(grid, keys);
    }
};

struct Run {
    std::function<void(platform::TestPlatform&)> script;  // the trainee's keys
    simulator::ConsoleSession* session = nullptr;         // none: a run without consoles
    std::function<void(const platform::TextScreen&)> onServe = {};
    std::string* journal = nullptr;               // the run's journal, when given
    const screen::Simulator** running = nullptr;  // the context while it runs, when given
};

// The run's log, from a fresh plant of seed 7 to the hand-over to the evaluation.
inline std::string RunLogOf(const Run& run) {
    RunningClockPlatform io{true, 30000.0f};
    run.script(io);
    std::optional<Served> served;
    if (run.session != nullptr) {
        served.emplace(*run.session);
        served->onServe = run.onServe;
        io.SetWaitWatcher(&*served);
    }
    std::string out;
    simulator::RunLog log;
    log.Open([&out](const std::string& text) {
        out += text;
        return std::string();
    });
    simulator::JournalHeader header;
    header.seed = 7;
    simulator::RecordingPlatform recording(
        io,
        [&run](const std::string& text) {
            if (run.journal != nullptr) *run.journal += text;
            return std::string();
        },
        header);
    screen::Simulator sim(recording);
    recording.where = [&sim] {
        return simulator::JournalPoint{sim.plant.day, sim.plant.hour, screen::SectionNumber(sim.cycle.cyclePhase)};
    };
    if (run.running != nullptr) *run.running = &sim;
    simulator::Options options;
    options.seed = 7;
    simulator::ApplyOptions(sim, options);
    if (run.session != nullptr) run.session->status = [&sim] { return simulator::ConsoleStatus(sim, "", "", 1); };
    try {
        simulator::RunSimulator(sim, &log, {}, {});
    } catch (const platform::ProgramEnded& e) {
        EXPECT_EQ(e.program, "TALVERN.002");
    }
    io.SetWaitWatcher(nullptr);
    if (run.session != nullptr) run.session->status = {};  // the run's status is gone with it
    if (run.running != nullptr) *run.running = nullptr;
    return out;
}

// A recorded run played back without a screen and without a console: its log, how it ended
// ("" when it did not come to its end) and the run file its end would write.
struct Replayed {
    std::string log, how;
    std::vector<uint8_t> runFile;
};
inline Replayed ReplayHeadless(const std::string& journalText, const simulator::Exercise& exercise = {}) {
    Replayed out;
    simulator::Journal journal;
    EXPECT_EQ(simulator::ParseJournal(journalText, journal), "");
    simulator::ReplayingPlatform replaying(nullptr, journal);
    screen::Simulator again(replaying);
    replaying.where = [&again] {
        return simulator::JournalPoint{again.plant.day, again.plant.hour, screen::SectionNumber(again.cycle.cyclePhase)};
    };
    simulator::Options options;
    options.seed = 7;
    simulator::ApplyOptions(again, options);
    simulator::RunLog log;
    log.Open([&out](const std::string& text) {
        out.log += text;
        return std::string();
    });
    try {
        simulator::RunSimulator(again, &log, {}, exercise);
    } catch (const simulator::ReplayFinished& f) {
        out.how = f.how;
        out.runFile = common::EncodeRunRecord(simulator::EndOfReplayRecord(again));
    }
    return out;
}

}  // namespace console_run
