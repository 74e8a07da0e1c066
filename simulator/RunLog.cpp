#include "simulator/RunLog.h"

#include <charconv>

#include "common/HighScores.h"
#include "common/NumberText.h"
#include "common/RunFile.h"
#include "operator/Document.h"
#include "platform/Files.h"
#include "platform/LogFile.h"
#include "platform/PrintableText.h"
#include "screen/Screen.h"

namespace simulator {
namespace {

// Longest notice the message line holds.
constexpr size_t kMessageWidth = 56;
// Seconds the notice of a stopped log holds before the cycle goes on.
constexpr int16_t kNoticeSeconds = 3;

// The shortest text that reads back as the same value.
template <typename T>
std::string Number(T value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// What a log must never be: the game's files in the working directory, and the programs
// beside the running one.
std::vector<std::string> ProgramFiles() {
    std::vector<std::string> files = {common::kHighScoreFile, common::kRunFile, op::kViewerProgram, op::kHelpFile,
                                      op::kManualFile};
    const std::string self = platform::RunningProgramPath();
    if (!self.empty()) {
        files.push_back(self);
        const std::string folder = self.substr(0, self.rfind('/') + 1);
        for (const char* program : {"TALVERN.001", "TALVERN.002", op::kViewerProgram, op::kHelpFile, op::kManualFile})
            files.push_back(folder + program);
    }
    return files;
}

}  // namespace

std::string CsvField(const std::string& text) {
    const bool plain = text.find_first_of(",\"\r\n") == std::string::npos &&
                       (text.empty() || (text.front() != ' ' && text.back() != ' '));
    if (plain) return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::string RunLogHeader() {
    return "day,hour,demand_pct,rods_pct,pcp_pct,scp_pct,acp_pct,core_temp,exchanger_temp,"
           "condenser_temp,tower_temp,output_mw,output_pct,fuel_pct,total_damage,"
           "radiation_mrad_per_hour,exposure_rad,net_profit,score,message";
}

std::string RunLogLine(const plant::PlantState& p, const std::string& message) {
    std::string line;
    auto add = [&](const std::string& field) {
        if (!line.empty()) line += ',';
        line += field;
    };
    add(Number(p.day));
    add(Number(p.hour));
    add(Number(p.targetOutput));
    add(Number(p.rodPosition));
    add(Number(p.pcpRate));
    add(Number(p.scpRate));
    add(Number(p.acpRate));
    add(Number(p.coreTemp));
    add(Number(p.exchangerTemp));
    add(Number(p.condenserTemp));
    add(Number(p.towerTemp));
    add(Number(p.mwOutput));
    add(Number(p.outputPct));
    add(Number(p.fuelLevel));
    add(Number(p.totalDamage));
    add(Number(p.radiationLevel));
    add(Number(p.radiationExposure));
    add(Number(p.netProfit));
    add(Number(p.score));
    line += ',';
    line += CsvField(common::TrimRight(common::TrimLeft(message)));
    return line;
}

std::string RunLog::Open(const std::string& path) {
    auto file = std::make_shared<platform::LogFile>();
    const std::string reason = file->Open(path, ProgramFiles(), RunLogHeader());
    const std::string shown = platform::PrintableText(path);
    if (!reason.empty()) return "TALVERN.001: cannot open the log file '" + shown + "': " + reason;
    const std::string failure = Open([file](const std::string& text) { return file->Write(text); });
    if (!failure.empty()) return "TALVERN.001: cannot write the log file '" + shown + "': " + failure;
    return {};
}

std::string RunLog::Open(Sink sink) {
    const std::string reason = sink(RunLogHeader() + "\n");
    sink_ = reason.empty() ? std::move(sink) : Sink{};
    return reason;
}

void RunLog::WriteHour(screen::Simulator& sim) {
    if (!sink_) return;
    const std::string reason = sink_(RunLogLine(sim.plant, sim.screen.shownMessage) + "\n");
    if (reason.empty()) return;
    // The file is closed with the last copy of the sink.
    sink_ = {};
    sim.screen.messageText = ("Run Log Stopped: " + reason).substr(0, kMessageWidth);
    sim.screen.messagePause = kNoticeSeconds;
    screen::ShowMessage(sim);
}

}  // namespace simulator
