#pragma once
// A control room started as the simulator starts it, with an exercise (a scenario, a
// snapshot resumed), the instructor's station installed and the run log kept in memory;
// and the record of a run by which two runs are compared hour for hour.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/testing/TestPlatform.h"
#include "simulator/Cycle.h"
#include "simulator/Exercise.h"
#include "simulator/Instructor.h"
#include "simulator/RunLog.h"
#include "simulator/StartUp.h"

namespace instructortest {

// The plant, the generator, the training options and the events to come, as text.
inline std::string Record(const screen::Simulator& sim) {
    simulator::Snapshot s;
    s.plant = sim.plant;
    s.random = sim.rng.State();
    s.training = sim.training;
    s.pending = sim.pendingEvents;
    return simulator::EncodeSnapshot(s);
}

// A log line without its pass number (a resumed run counts its passes from 1).
inline std::string WithoutPass(const std::string& line) { return line.substr(line.find(',') + 1); }

inline void TypeLine(platform::TestPlatform& io, const std::string& line, double at = -1.0) {
    for (char c : line) io.PushKey(platform::CharKey(static_cast<uint8_t>(c)), at);
}

// The test platform that also notes every wait of a second or more and every wait for a key
// without limit: how long, what the message line and the hour gauge showed, and whether a
// key ended it.
struct WatchedPlatform : platform::TestPlatform {
    using TestPlatform::TestPlatform;
    struct Wait {
        double seconds;
        std::string messageLine;  // row 23, columns 1 to 56
        bool endedByKey;
        std::string hourShown;  // the hour gauge's figure (row 16, columns 41 to 46)
    };
    std::vector<Wait> waits;
    std::optional<platform::Key> WaitKey(double seconds) override {
        const bool noted = seconds < 0 || seconds >= 1;
        std::string line = noted ? screen.Text(23, 1, 56) : std::string();
        std::string hour = noted ? screen.Text(16, 41, 6) : std::string();
        hour.erase(0, hour.find_first_not_of(' '));
        hour.erase(hour.find_last_not_of(' ') + 1);
        std::optional<platform::Key> key = TestPlatform::WaitKey(seconds);
        if (noted) waits.push_back({seconds, std::move(line), key.has_value(), std::move(hour)});
        return key;
    }
};

struct ControlRoom {
    WatchedPlatform io{true, 30000.0f};
    screen::Simulator sim{io};
    simulator::InstructorStation station;
    simulator::RunLog log;
    std::vector<std::string> lines;  // the log's lines, the header first
    bool ended = false;              // the run ended in the hand-over

    explicit ControlRoom(const simulator::Exercise& exercise) : station(exercise.info) {
        log.Open([this](const std::string& text) {
            lines.push_back(text);
            return std::string();
        });
        simulator::PrepareStartUp(sim, exercise);
        simulator::StartSimulator(sim);
        sim.instructor = &station;
        simulator::StartExercise(sim, exercise);
    }

    // Runs the cycle from the display pass while `goOn` (asked before every section) holds
    // or until the run ends.
    void Run(const std::function<bool(screen::CycleEntry)>& goOn) {
        try {
            simulator::RunCycle(sim, screen::CycleEntry::DisplayPass, goOn, &log);
        } catch (const platform::ProgramEnded&) {
            ended = true;
        }
    }

    // F7 and a line typed at once.
    void Command(const std::string& line) {
        io.PushKey(platform::FunctionKey(7));
        TypeLine(io, line + "\r");
    }
};

inline simulator::Exercise Resumed(const std::string& file) {
    simulator::Exercise e;
    simulator::Snapshot s;
    const std::string refusal = simulator::ReadSnapshot(file, s);
    EXPECT_EQ(refusal, "");
    e.info = s.scenario;
    e.resume = s;
    e.resumeFile = file;
    return e;
}

}  // namespace instructortest
