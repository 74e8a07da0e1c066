#pragma once
// The plant's quantities a trainer's criteria may name: the run log's numeric columns by
// their header names, the coolant levels, and the on/off states the annunciator shows (a
// flag is 1 when on, 0 when off). A session's record keeps one value of each per hour.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "common/RunLogColumns.h"

namespace grading {

enum class Parameter {
    DemandPct,
    RodsPct,
    PcpPct,
    ScpPct,
    AcpPct,
    CoreTemp,
    ExchangerTemp,
    CondenserTemp,
    TowerTemp,
    OutputMw,
    OutputPct,
    FuelPct,
    TotalDamage,
    Radiation,
    Exposure,
    NetProfit,
    Score,
    PcsLevel,  // the coolant levels in percent, as the gauges show them
    ScsLevel,
    RcsLevel,
    PrcpOn,  // the annunciator's on/off tiles
    SrcpOn,
    PprvOpen,
    SprvOpen,
    TurbineTrip,
    SteamValve1Open,
    SteamValve2Open,
    Scram,
    EmergencyPower,
    AutoControl,
};

struct ParameterInfo {
    Parameter parameter;
    std::string_view name;
};

using common::LogColumn;
using common::LogColumnName;

// The names in the order of the enum; those of the log's columns are the log's own.
inline constexpr ParameterInfo kParameters[] = {
    {Parameter::DemandPct, LogColumnName(LogColumn::Demand)},
    {Parameter::RodsPct, LogColumnName(LogColumn::Rods)},
    {Parameter::PcpPct, LogColumnName(LogColumn::Pcp)},
    {Parameter::ScpPct, LogColumnName(LogColumn::Scp)},
    {Parameter::AcpPct, LogColumnName(LogColumn::Acp)},
    {Parameter::CoreTemp, LogColumnName(LogColumn::CoreTemp)},
    {Parameter::ExchangerTemp, LogColumnName(LogColumn::ExchangerTemp)},
    {Parameter::CondenserTemp, LogColumnName(LogColumn::CondenserTemp)},
    {Parameter::TowerTemp, LogColumnName(LogColumn::TowerTemp)},
    {Parameter::OutputMw, LogColumnName(LogColumn::OutputMw)},
    {Parameter::OutputPct, LogColumnName(LogColumn::OutputPct)},
    {Parameter::FuelPct, LogColumnName(LogColumn::Fuel)},
    {Parameter::TotalDamage, LogColumnName(LogColumn::Damage)},
    {Parameter::Radiation, LogColumnName(LogColumn::Radiation)},
    {Parameter::Exposure, LogColumnName(LogColumn::Exposure)},
    {Parameter::NetProfit, LogColumnName(LogColumn::NetProfit)},
    {Parameter::Score, LogColumnName(LogColumn::Score)},
    {Parameter::PcsLevel, LogColumnName(LogColumn::PcsLevel)},
    {Parameter::ScsLevel, LogColumnName(LogColumn::ScsLevel)},
    {Parameter::RcsLevel, LogColumnName(LogColumn::RcsLevel)},
    {Parameter::PrcpOn, LogColumnName(LogColumn::PrcpOn)},
    {Parameter::SrcpOn, LogColumnName(LogColumn::SrcpOn)},
    {Parameter::PprvOpen, LogColumnName(LogColumn::PprvOpen)},
    {Parameter::SprvOpen, LogColumnName(LogColumn::SprvOpen)},
    {Parameter::TurbineTrip, LogColumnName(LogColumn::TurbineTrip)},
    {Parameter::SteamValve1Open, LogColumnName(LogColumn::SteamValve1Open)},
    {Parameter::SteamValve2Open, LogColumnName(LogColumn::SteamValve2Open)},
    {Parameter::Scram, LogColumnName(LogColumn::Scram)},
    {Parameter::EmergencyPower, LogColumnName(LogColumn::EmergencyPower)},
    {Parameter::AutoControl, LogColumnName(LogColumn::AutoControl)},
};
inline constexpr size_t kParameterCount = std::size(kParameters);

constexpr bool ParametersInTheirPlaces() {
    for (size_t i = 0; i < kParameterCount; ++i) {
        if (kParameters[i].parameter != static_cast<Parameter>(i)) return false;
    }
    return kParameterCount == static_cast<size_t>(Parameter::AutoControl) + 1;
}
static_assert(ParametersInTheirPlaces());

constexpr std::string_view ParameterName(Parameter p) { return kParameters[static_cast<size_t>(p)].name; }

// The set points' short names, as the operator sets them: "rods" for rods_pct, "pcp",
// "scp", "acp" for the pumps' rates and "demand" for demand_pct.
inline constexpr std::array<ParameterInfo, 5> kSetPointNames = {{
    {Parameter::RodsPct, "rods"},
    {Parameter::PcpPct, "pcp"},
    {Parameter::ScpPct, "scp"},
    {Parameter::AcpPct, "acp"},
    {Parameter::DemandPct, "demand"},
}};

// The parameter of a name (a full name or a set point's short one), or none.
constexpr std::optional<Parameter> ParameterNamed(std::string_view name) {
    for (const ParameterInfo& info : kParameters) {
        if (info.name == name) return info.parameter;
    }
    for (const ParameterInfo& info : kSetPointNames) {
        if (info.name == name) return info.parameter;
    }
    return std::nullopt;
}

}  // namespace grading
