#include "simulator/SessionRecording.h"

#include <cstdlib>
#include <string>

#include "common/RunLogColumns.h"
#include "simulator/RunLog.h"

namespace simulator {
namespace {

constexpr double Flag(bool on) { return on ? 1.0 : 0.0; }

void Happened(SessionRecording& r, const plant::PlantState& p, grading::Ending ending) {
    r.record.happenings.push_back({{p.day, p.hour}, ending});
}

}  // namespace

grading::HourRecord HourOfPlant(const plant::PlantState& p) {
    using grading::Parameter;
    grading::HourRecord h;
    h.at = {p.day, p.hour};
    // The line's fields in the order of the columns; the message, last, is not read.
    const std::string line = RunLogLine(0, p, "");
    std::vector<double> fields;
    size_t from = 0;
    for (size_t i = 0; i + 1 < common::kLogColumnCount; ++i) {
        const size_t comma = line.find(',', from);
        fields.push_back(std::strtod(line.substr(from, comma - from).c_str(), nullptr));
        from = comma + 1;
    }
    const auto column = [&](common::LogColumn c) { return fields[static_cast<size_t>(c)]; };
    for (const grading::ParameterInfo& info : grading::kParameters) {
        for (const common::LogColumnInfo& c : common::kLogColumns) {
            if (c.name == info.name) h.values[static_cast<size_t>(info.parameter)] = column(c.column);
        }
    }
    const auto set = [&](Parameter parameter, double v) { h.values[static_cast<size_t>(parameter)] = v; };
    set(Parameter::PcsLevel, p.pcsLevelPct);
    set(Parameter::ScsLevel, p.scsLevelPct);
    set(Parameter::RcsLevel, p.rcsLevelPct);
    set(Parameter::PrcpOn, Flag(p.prcpOn));
    set(Parameter::SrcpOn, Flag(p.srcpOn));
    set(Parameter::PprvOpen, Flag(p.pprvOpen));
    set(Parameter::SprvOpen, Flag(p.sprvOpen));
    set(Parameter::TurbineTrip, Flag(p.turbineTrip));
    set(Parameter::SteamValve1Open, Flag(p.steamValve1Open));
    set(Parameter::SteamValve2Open, Flag(p.steamValve2Open));
    set(Parameter::Scram, Flag(p.scram));
    set(Parameter::EmergencyPower, Flag(p.emergencyPowerOn));
    set(Parameter::AutoControl, Flag(p.autoControl));
    return h;
}

SessionRecording StartRecording(const plant::UnattendedRun& run) {
    SessionRecording r;
    r.evacuating = run.plant.evacuating;
    r.turbineTrip = run.plant.turbineTrip;
    r.meltdown = run.plant.meltdownCode != plant::MeltdownCode::None;
    r.outages = run.outages;
    r.fuel = run.plant.fuelLevel;
    return r;
}

void RecordPass(SessionRecording& r, const plant::UnattendedRun& run) {
    const plant::PlantState& p = run.plant;
    grading::AddHour(r.record, HourOfPlant(p));
    if (run.outages > r.outages && p.fuelLevel <= r.fuel) {
        Happened(r, p, grading::Ending::ForcedOutage);
    }
    if (p.evacuating && !r.evacuating) Happened(r, p, grading::Ending::Evacuation);
    if (p.turbineTrip && !r.turbineTrip) Happened(r, p, grading::Ending::TurbineTrip);
    const bool meltdown = p.meltdownCode != plant::MeltdownCode::None;
    if (meltdown && !r.meltdown) Happened(r, p, grading::Ending::Meltdown);
    r.evacuating = p.evacuating;
    r.turbineTrip = p.turbineTrip;
    r.meltdown = meltdown;
    r.outages = run.outages;
    r.fuel = p.fuelLevel;
}

void RecordEnding(SessionRecording& r, const plant::UnattendedRun& run, plant::RunOutcome outcome) {
    if (outcome == plant::RunOutcome::LethalDose) Happened(r, run.plant, grading::Ending::LethalDose);
    if (outcome == plant::RunOutcome::Meltdown && !r.meltdown) Happened(r, run.plant, grading::Ending::Meltdown);
}

}  // namespace simulator
