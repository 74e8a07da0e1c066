/*
 * Turns passes of the plant into CSV lines and hands them to a sink, a callable that writes text
 * and answers with an empty string or the reason it failed. One column table drives both the
 * header and the lines, so their columns keep the same order. Open writes the header and keeps the
 * sink; after that WriteHour takes the plant and the cycle's pending events to WriteLine. The
 * first failed write drops the sink: the run goes on without a log, and the message line says why.
 */
#include "simulator/RunLog.h"

#include <charconv>
#include <cstdio>

#include "common/HighScores.h"
#include "common/NumberText.h"
#include "common/ProgramFiles.h"
#include "common/RunFile.h"
#include "common/RunLogColumns.h"
#include "platform/Cp437.h"
#include "platform/Files.h"
#include "platform/LogFile.h"
#include "platform/PrintableText.h"
#include "screen/MessageLine.h"

namespace simulator {
namespace {

// Seconds the notice of a stopped log holds before the cycle goes on.
constexpr int16_t kNoticeSeconds = 3;

// A whole number.
std::string Number(int64_t value) {
    char buffer[32];
    // The result needs no check: the longest 64-bit number takes 20 characters with its sign.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// A real in fixed-point form with `decimals` places, never in exponent form, so a column
// reads the same way from its first line to its last.
std::string Fixed(double value, int decimals) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    // Fixed form writes out every digit, so a value such as 1e100 does not fit the 64 characters
    // and is logged as "nan".
    if (result.ec != std::errc{}) return "nan";
    return std::string(buffer, result.ptr);
}

}  // namespace

std::string CsvField(const std::string& text) {
    // A comma, quote or line break would split the field or the line, and some readers strip outer
    // blanks, so these texts are quoted. Inner quotes are doubled: a "b" becomes "a ""b""".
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
    std::string header;
    for (const common::LogColumnInfo& info : common::kLogColumns) {
        if (!header.empty()) header += ',';
        header += info.name;
    }
    return header;
}

namespace {

// The plant's figure in a number column.
double ColumnValue(common::LogColumn column, int64_t pass, const plant::PlantState& p) {
    using C = common::LogColumn;
    switch (column) {
        case C::Pass: return static_cast<double>(pass);
        case C::Day: return p.day;
        case C::Hour: return p.hour;
        case C::Demand: return p.targetOutput;
        case C::Rods: return p.rodPosition;
        case C::Pcp: return p.pcpRate;
        case C::Scp: return p.scpRate;
        case C::Acp: return p.acpRate;
        case C::CoreTemp: return p.coreTemp;
        case C::ExchangerTemp: return p.exchangerTemp;
        case C::CondenserTemp: return p.condenserTemp;
        case C::TowerTemp: return p.towerTemp;
        case C::OutputMw: return p.mwOutput;
        case C::OutputPct: return p.outputPct;
        case C::Fuel: return p.fuelLevel;
        case C::Damage: return p.totalDamage;
        case C::Radiation: return p.radiationLevel;
        case C::Exposure: return p.radiationExposure;
        case C::NetProfit: return p.netProfit;
        case C::Score: return p.score;
        case C::PcsLevel: return p.pcsLevelPct;
        case C::ScsLevel: return p.scsLevelPct;
        case C::RcsLevel: return p.rcsLevelPct;
        case C::PrcpOn: return p.prcpOn;
        case C::SrcpOn: return p.srcpOn;
        case C::PprvOpen: return p.pprvOpen;
        case C::SprvOpen: return p.sprvOpen;
        case C::TurbineTrip: return p.turbineTrip;
        case C::SteamValve1Open: return p.steamValve1Open;
        case C::SteamValve2Open: return p.steamValve2Open;
        case C::Scram: return p.scram;
        case C::EmergencyPower: return p.emergencyPowerOn;
        case C::AutoControl: return p.autoControl;
        case C::Evacuating: return p.evacuating;
        case C::Meltdown: return static_cast<double>(p.meltdownCode);
        // Text columns have no figure; RunLogLine and RunLogFigures sort them out before they ask
        // for one.
        case C::Message:
        case C::Events: break;
    }
    return 0;
}

// A number column's figure as the line writes it (not for the text columns).
std::string FigureText(const common::LogColumnInfo& info, int64_t pass, const plant::PlantState& p) {
    if (info.form.kind == common::LogForm::Fixed) return Fixed(ColumnValue(info.column, pass, p), info.form.decimals);
    // The cast drops the fraction without rounding: 99.9 is logged as 99.
    return Number(static_cast<int64_t>(ColumnValue(info.column, pass, p)));
}

}  // namespace

// Each figure goes through its log text and back, so it carries the log's rounding: 3.14159 in a
// column of two decimals comes back as 3.14. The array is indexed by column; text columns stay 0,
// and so does the pass, which is not known here.
std::array<double, common::kLogColumnCount> RunLogFigures(const plant::PlantState& p) {
    std::array<double, common::kLogColumnCount> figures{};
    for (const common::LogColumnInfo& info : common::kLogColumns) {
        if (info.form.kind == common::LogForm::Text) continue;
        const std::string text = FigureText(info, 0, p);
        double value = 0;
        std::from_chars(text.data(), text.data() + text.size(), value);
        figures[static_cast<size_t>(info.column)] = value;
    }
    return figures;
}

std::string RunLogEvents(const std::vector<std::string>& events) {
    std::string text;
    for (const std::string& e : events) {
        if (!text.empty()) text += common::kLogEntrySeparator;
        text += e;
    }
    // Converted once after joining, so the entries and the separator are both taken as CP437.
    return platform::Cp437ToUtf8(text);
}

std::string RunLogLine(int64_t pass, const plant::PlantState& p, const std::string& message,
                       const std::vector<std::string>& events) {
    std::string line;
    for (const common::LogColumnInfo& info : common::kLogColumns) {
        // The comma depends on text being there already, so the first column must not write an
        // empty field, or the line would lose a comma against the header.
        if (!line.empty()) line += ',';
        if (info.form.kind != common::LogForm::Text) {
            line += FigureText(info, pass, p);
        } else if (info.column == common::LogColumn::Message) {
            // Trimmed while still CP437, then converted, and quoted last, so that the quotes
            // enclose the final text.
            line += CsvField(platform::Cp437ToUtf8(common::TrimRight(common::TrimLeft(message))));
        } else {
            line += CsvField(RunLogEvents(events));
        }
    }
    return line;
}

std::string RunLog::Open(const std::string& path) {
    // Shared, because the sink made below holds the file and must keep it open after this function
    // returns.
    auto file = std::make_shared<platform::LogFile>();
    std::string name;
    const std::string failure = platform::CreateNumberedFile(*file, path, common::ProgramFiles(), "log file", RunLogHeader(), name, followsEarlier_);
    if (!failure.empty()) return failure;
    // Set before the header is written, so the name stays known even if that write fails.
    name_ = name;
    const std::string written = Open([file](const std::string& text) { return file->Write(text); });
    if (!written.empty())
        return "TALVERN.001: cannot write the log file '" + platform::PrintableText(name) + "': " + written;
    return {};
}

bool OpenHeadlessLog(RunLog& log, const std::string& path) {
    // No log asked for counts as success; only a log that was asked for and cannot be opened stops
    // the caller.
    if (path.empty()) return true;
    const std::string failure = log.Open(path);
    if (failure.empty()) return true;
    std::fprintf(stderr, "%s\n", failure.c_str());
    return false;
}

std::string RunLog::Open(Sink sink) {
    // The header doubles as a trial write: a sink that refuses it is not kept, and later lines are
    // then skipped without a message.
    const std::string reason = sink(RunLogHeader() + "\n");
    sink_ = reason.empty() ? std::move(sink) : Sink{};
    return reason;
}

std::string RunLog::WriteLine(const plant::PlantState& p, const std::string& message,
                              const std::vector<std::string>& events) {
    // Comes before the sink test, so the recording still gets its figures when no log is open or
    // the log has stopped.
    if (recording) grading::AddLogLine(*recording, RunLogFigures(p), RunLogEvents(events));
    if (!sink_) return {};
    // The pass number goes up only while a sink is there, and the header is not counted.
    const std::string reason = sink_(RunLogLine(++passes_, p, message, events) + "\n");
    // The file is closed with the last copy of the sink.
    if (!reason.empty()) sink_ = {};
    return reason;
}

void RunLog::WriteHour(screen::Simulator& sim) {
    const std::vector<std::string> events = std::move(sim.display.logEvents);
    // A moved-from vector has no guaranteed content; clearing it makes sure the next pass starts
    // without these events. They are gone from the display even if the write fails.
    sim.display.logEvents.clear();
    const std::string reason = WriteLine(sim.plant, sim.display.logMessage, events);
    if (reason.empty()) return;
    // Reached once per failure, as WriteLine has dropped the sink and answers with an empty string
    // from then on. The text is cut to the width of the message line.
    sim.display.messageText = ("Run Log Stopped: " + reason).substr(0, screen::kMessageWidth);
    sim.display.messagePause = kNoticeSeconds;
    screen::ShowMessage(sim);
}

}  // namespace simulator
