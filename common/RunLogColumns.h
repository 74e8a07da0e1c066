#pragma once
// The columns of the run log (--log): their names in the header line, their order in every
// line, and the one number form each keeps from the first line to the last. The simulator
// writes a log by this list; the evaluation's run report reads one back by these names.

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

namespace common {

// The hand-over's argument that names the file the run's log really went to (--log run.csv
// may have become run-2.csv beside an earlier run's): the simulator adds it, with the name,
// after its own options when it hands the run to the evaluation, which makes the report
// from that file and leaves the argument out when it starts the simulator again.
inline constexpr std::string_view kWrittenLogArgument = "--written-log";

enum class LogColumn {
    Pass,  // counts the passes, so that those in which the plant's clock stands still differ
    Day,
    Hour,
    Demand,
    Rods,
    Pcp,
    Scp,
    Acp,
    CoreTemp,
    ExchangerTemp,
    CondenserTemp,
    TowerTemp,
    OutputMw,
    OutputPct,
    Fuel,
    Damage,
    Radiation,
    Exposure,
    NetProfit,
    Score,
    Message,  // the hour's status message, or a notice of the program's own
    Events,   // what acted in the pass, each "source: words" (LogSource), joined by "; "
    // Added after the events for an exercise's grade: the coolant levels as the gauges show
    // them, the annunciator's on/off tiles (1 on, 0 off), the evacuation and the meltdown code.
    PcsLevel,
    ScsLevel,
    RcsLevel,
    PrcpOn,
    SrcpOn,
    PprvOpen,
    SprvOpen,
    TurbineTrip,
    SteamValve1Open,
    SteamValve2Open,
    Scram,
    EmergencyPower,
    AutoControl,
    Evacuating,
    Meltdown,
};

// How a column writes its value: a whole number, a real in fixed-point form with `decimals`
// places (never in exponent form), or the message as a CSV field.
struct LogForm {
    enum Kind { Whole, Fixed, Text } kind = Whole;
    int decimals = 0;
};
inline constexpr LogForm kWhole{LogForm::Whole};
constexpr LogForm Places(int decimals) { return {LogForm::Fixed, decimals}; }
inline constexpr LogForm kText{LogForm::Text};

struct LogColumnInfo {
    LogColumn column;
    std::string_view name;
    LogForm form;
};

// The columns in the order of the log's lines. The reals have the places their smallest
// steps need: whole percents, the temperatures' and the output's hundredths, the exposure's
// millionths of a rad.
inline constexpr LogColumnInfo kLogColumns[] = {
    {LogColumn::Pass, "pass", kWhole},
    {LogColumn::Day, "day", kWhole},
    {LogColumn::Hour, "hour", kWhole},
    {LogColumn::Demand, "demand_pct", Places(0)},
    {LogColumn::Rods, "rods_pct", kWhole},
    {LogColumn::Pcp, "pcp_pct", kWhole},
    {LogColumn::Scp, "scp_pct", kWhole},
    {LogColumn::Acp, "acp_pct", kWhole},
    {LogColumn::CoreTemp, "core_temp", Places(2)},
    {LogColumn::ExchangerTemp, "exchanger_temp", Places(2)},
    {LogColumn::CondenserTemp, "condenser_temp", Places(2)},
    {LogColumn::TowerTemp, "tower_temp", Places(2)},
    {LogColumn::OutputMw, "output_mw", Places(2)},
    {LogColumn::OutputPct, "output_pct", Places(0)},
    {LogColumn::Fuel, "fuel_pct", Places(3)},
    {LogColumn::Damage, "total_damage", kWhole},
    {LogColumn::Radiation, "radiation_mrad_per_hour", Places(4)},
    {LogColumn::Exposure, "exposure_rad", Places(6)},
    {LogColumn::NetProfit, "net_profit", kWhole},
    {LogColumn::Score, "score", Places(2)},
    {LogColumn::Message, "message", kText},
    {LogColumn::Events, "events", kText},
    {LogColumn::PcsLevel, "pcs_level", kWhole},
    {LogColumn::ScsLevel, "scs_level", kWhole},
    {LogColumn::RcsLevel, "rcs_level", kWhole},
    {LogColumn::PrcpOn, "prcp_on", kWhole},
    {LogColumn::SrcpOn, "srcp_on", kWhole},
    {LogColumn::PprvOpen, "pprv_open", kWhole},
    {LogColumn::SprvOpen, "sprv_open", kWhole},
    {LogColumn::TurbineTrip, "turbine_trip", kWhole},
    {LogColumn::SteamValve1Open, "steam_valve_1_open", kWhole},
    {LogColumn::SteamValve2Open, "steam_valve_2_open", kWhole},
    {LogColumn::Scram, "scram", kWhole},
    {LogColumn::EmergencyPower, "emergency_power", kWhole},
    {LogColumn::AutoControl, "auto_control", kWhole},
    {LogColumn::Evacuating, "evacuating", kWhole},
    {LogColumn::Meltdown, "meltdown", kWhole},
};
inline constexpr size_t kLogColumnCount = std::size(kLogColumns);

// Each column stands at the place of its LogColumn, so the list is indexed by them.
constexpr bool ColumnsInTheirPlaces() {
    for (size_t i = 0; i < kLogColumnCount; ++i) {
        if (kLogColumns[i].column != static_cast<LogColumn>(i)) return false;
    }
    return kLogColumnCount == static_cast<size_t>(LogColumn::Meltdown) + 1;
}
static_assert(ColumnsInTheirPlaces());

// What acted in a pass, as the events column names it before the words: a scheduled event
// of the scenario, the instructor's station, the trainee at the desk, or the automatic
// controller.
enum class LogSource { Scenario, Instructor, Operator, Controller };
inline constexpr std::string_view kLogSourceNames[] = {"scenario", "instructor", "operator", "controller"};
constexpr std::string_view LogSourceName(LogSource source) { return kLogSourceNames[static_cast<size_t>(source)]; }
// One entry of the events column: "operator: PCP 40".
inline std::string LogEntry(LogSource source, std::string_view words) {
    return std::string(LogSourceName(source)) + ": " + std::string(words);
}
// The entries of a pass are joined by this; an entry's words may hold it, so a reader splits
// only where a source's name and ": " follow.
inline constexpr std::string_view kLogEntrySeparator = "; ";
// The controller's words in the line of the pass that starts an outage.
inline constexpr std::string_view kOutageStartedWords = "outage started";

// The instructor's entry on the first line after a BACKTRACK: the day and hour the run went
// back to ("BACKTRACK to day 31 hour 0"); the reader takes the clock going back only there.
inline std::string BacktrackMark(int day, int hour) {
    return "BACKTRACK to day " + std::to_string(day) + " hour " + std::to_string(hour);
}
inline constexpr std::string_view kBacktrackMarkStart = "BACKTRACK to day ";

constexpr const LogColumnInfo& LogColumnOf(LogColumn column) { return kLogColumns[static_cast<size_t>(column)]; }
// The header name of a column ("core_temp").
constexpr std::string_view LogColumnName(LogColumn column) { return LogColumnOf(column).name; }

}  // namespace common
