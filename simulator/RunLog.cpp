#include "simulator/RunLog.h"

#include <charconv>
#include <cstdio>

#include "common/HighScores.h"
#include "common/NumberText.h"
#include "common/RunFile.h"
#include "operator/HelpAndManual.h"
#include "platform/Files.h"
#include "platform/LogFile.h"
#include "platform/PrintableText.h"
#include "screen/MessageLine.h"

namespace simulator {
namespace {

// Longest notice the message line holds.
constexpr size_t kMessageWidth = 56;
// Seconds the notice of a stopped log holds before the cycle goes on.
constexpr int16_t kNoticeSeconds = 3;

// Names tried after the first before the log gives up.
constexpr int kMaxLogNames = 9999;

// A whole number.
std::string Number(int64_t value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// A real in fixed-point form with `decimals` places, never in exponent form, so a column
// reads the same way from its first line to its last.
std::string Fixed(float value, int decimals) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                      std::chars_format::fixed, decimals);
    if (result.ec != std::errc{}) return "nan";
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
    return "pass,day,hour,demand_pct,rods_pct,pcp_pct,scp_pct,acp_pct,core_temp,exchanger_temp,"
           "condenser_temp,tower_temp,output_mw,output_pct,fuel_pct,total_damage,"
           "radiation_mrad_per_hour,exposure_rad,net_profit,score,message";
}

std::string RunLogLine(int64_t pass, const plant::PlantState& p, const std::string& message) {
    std::string line;
    auto add = [&](const std::string& field) {
        if (!line.empty()) line += ',';
        line += field;
    };
    // The plant's reals with the places their smallest steps need: whole percents, the
    // temperatures' and the output's hundredths, the exposure's millionths of a rad.
    add(Number(pass));
    add(Number(p.day));
    add(Number(p.hour));
    add(Fixed(p.targetOutput, 0));
    add(Number(p.rodPosition));
    add(Number(p.pcpRate));
    add(Number(p.scpRate));
    add(Number(p.acpRate));
    add(Fixed(p.coreTemp, 2));
    add(Fixed(p.exchangerTemp, 2));
    add(Fixed(p.condenserTemp, 2));
    add(Fixed(p.towerTemp, 2));
    add(Fixed(p.mwOutput, 2));
    add(Fixed(p.outputPct, 0));
    add(Fixed(p.fuelLevel, 3));
    add(Number(p.totalDamage));
    add(Fixed(p.radiationLevel, 4));
    add(Fixed(p.radiationExposure, 6));
    add(Number(p.netProfit));
    add(Fixed(p.score, 2));
    line += ',';
    line += CsvField(common::TrimRight(common::TrimLeft(message)));
    return line;
}

std::string NumberedLogName(const std::string& path, int n) {
    if (n <= 1) return path;
    const size_t base = path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1;
    size_t dot = path.find_last_of('.');
    // A name that starts with its only dot (".log") has no extension.
    if (dot == std::string::npos || dot <= base) dot = path.size();
    return path.substr(0, dot) + "-" + std::to_string(n) + path.substr(dot);
}

std::string CreateNumberedFile(platform::LogFile& file, const std::string& path, const std::string& what,
                               const std::string& firstLine, std::string& name, bool& followsEarlier) {
    followsEarlier = false;
    for (int n = 1; n <= kMaxLogNames; ++n) {
        name = NumberedLogName(path, n);
        const std::string reason = file.Open(name, ProgramFiles(), firstLine);
        if (reason == platform::kFileExists) {
            followsEarlier = true;
            continue;
        }
        if (!reason.empty()) {
            return "TALVERN.001: cannot open the " + what + " '" + platform::PrintableText(name) + "': " + reason;
        }
        return {};
    }
    return "TALVERN.001: cannot open the " + what + " '" + platform::PrintableText(path) + "': every numbered name is taken";
}

std::string RunLog::Open(const std::string& path) {
    auto file = std::make_shared<platform::LogFile>();
    std::string name;
    const std::string failure = CreateNumberedFile(*file, path, "log file", RunLogHeader(), name, followsEarlier_);
    if (!failure.empty()) return failure;
    name_ = name;
    const std::string written = Open([file](const std::string& text) { return file->Write(text); });
    if (!written.empty()) return "TALVERN.001: cannot write the log file '" + platform::PrintableText(name) + "': " + written;
    return {};
}

bool OpenHeadlessLog(RunLog& log, const std::string& path) {
    if (path.empty()) return true;
    const std::string failure = log.Open(path);
    if (failure.empty()) return true;
    std::fprintf(stderr, "%s\n", failure.c_str());
    return false;
}

std::string RunLog::Open(Sink sink) {
    const std::string reason = sink(RunLogHeader() + "\n");
    sink_ = reason.empty() ? std::move(sink) : Sink{};
    return reason;
}

std::string RunLog::WriteLine(const plant::PlantState& p, const std::string& message) {
    if (!sink_) return {};
    const std::string reason = sink_(RunLogLine(++passes_, p, message) + "\n");
    // The file is closed with the last copy of the sink.
    if (!reason.empty()) sink_ = {};
    return reason;
}

void RunLog::WriteHour(screen::Simulator& sim) {
    const std::string reason = WriteLine(sim.plant, sim.display.shownMessage);
    if (reason.empty()) return;
    sim.display.messageText = ("Run Log Stopped: " + reason).substr(0, kMessageWidth);
    sim.display.messagePause = kNoticeSeconds;
    screen::ShowMessage(sim);
}

}  // namespace simulator
