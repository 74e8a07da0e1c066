#pragma once
// Shared pieces of the plant tests: a recording double of the plant's requests, a plant
// at the start of a run, and the list of every numeric field for range checks.

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "common/Random.h"
#include "plant/InitialiseRun.h"
#include "plant/PlantEvents.h"
#include "plant/PlantHour.h"
#include "plant/PlantState.h"
#include "plant/UnattendedRun.h"

namespace planttest {

// Records every request in order. Pretest, outage and end of run return (the hour then
// stops by itself); a test that wants the plant to move on does so itself. The clock
// stands at `timeOfDay` and moves by `tickPerCall` at every reading.
struct RecordingEvents : plant::PlantEvents {
    std::vector<std::string> calls;
    float timeOfDay = 3600.0f;
    float tickPerCall = 0.0f;
    int boundaries = 0;
    int throwAtBoundary = -1;  // throw StopHour at this boundary (0 = the first)

    struct StopHour {};

    void Siren() override { calls.push_back("Siren"); }
    void SuspendKeys() override { calls.push_back("SuspendKeys"); }
    void ArmKeys() override { calls.push_back("ArmKeys"); }
    void RunPretest() override { calls.push_back("RunPretest"); }
    void StartOutage() override { calls.push_back("StartOutage"); }
    void EndRun() override { calls.push_back("EndRun"); }
    void StatusLineChanged() override { calls.push_back("StatusLineChanged"); }
    float TimeOfDay() override {
        float now = timeOfDay;
        timeOfDay += tickPerCall;
        return now;
    }
    void StepBoundary() override {
        if (boundaries++ == throwAtBoundary) throw StopHour{};
    }

    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& c : calls) n += c == name ? 1 : 0;
        return n;
    }
};

// A plant as the start-up leaves it: run settings at their start values and InitialiseRun.
inline plant::PlantState StartOfRun(common::Random& rng, float timeOfDay = 3600.0f) {
    plant::PlantState p;
    plant::SetRunSettingsToStart(p, rng);
    plant::InitialiseRun(p, rng, timeOfDay);
    return p;
}

// A hot plant running at full pump rates with the keys armed: core 400, exchanger 300,
// condenser 150 degrees, rods 30 % out.
inline void MakeRunning(plant::PlantState& p) {
    p.rodPosition = 30;
    p.pcpRate = 79;
    p.scpRate = 89;
    p.coreTemp = 400;
    p.exchangerTemp = 300;
    p.condenserTemp = 150;
}

// A plant that the automatic controller has brought from cold to full power (the pretest
// skipped) and held there for a day: output 100 %, core near 696 degrees.
inline plant::PlantState PlantAtFullPower(common::Random& rng, plant::PlantEvents& events) {
    plant::PlantState p = StartOfRun(rng);
    p.autoControl = true;
    p.autoStarted = true;
    p.autoStartPending = false;
    int hoursAtFull = 0;
    for (int hour = 0; hour < 2000 && hoursAtFull < 24; ++hour) {
        if (plant::SimulatePlantHour(p, rng, events, {true, {}}) == plant::HourEnd::Continue) {
            plant::StatusRow status;
            plant::PlantMessageStage(p, events, status);
        }
        hoursAtFull = p.outputPct == 100 ? hoursAtFull + 1 : 0;
    }
    return p;
}

// Answers the plant's requests without doing anything; the clock moves one tick a reading.
struct QuietEvents : plant::PlantEvents {
    float now = 36000.0f;
    void Siren() override {}
    void SuspendKeys() override {}
    void ArmKeys() override {}
    void RunPretest() override {}
    void StartOutage() override {}
    void EndRun() override {}
    void StatusLineChanged() override {}
    float TimeOfDay() override { return now += 1.0f / 18.2f; }
};

// The plant of the hour benchmark: brought to full power under automatic control, then run
// with demand changes and automatic damage control, and put back to that full-power plant
// every 1000 hours, before the fuel runs down far.
struct FullPowerRun {
    common::Random rng;
    QuietEvents events;
    plant::PlantState fullPower;
    plant::PlantState p;
    int hours = 0;

    explicit FullPowerRun(uint64_t seed) : rng(seed) {
        fullPower = PlantAtFullPower(rng, events);
        fullPower.demandChanges = true;
        fullPower.autoDamageControl = true;
        p = fullPower;
    }
    plant::HourEnd Hour() {
        if (++hours == 1000) {
            hours = 0;
            p = fullPower;
        }
        const plant::HourEnd end = plant::SimulatePlantHour(p, rng, events, {true, {}});
        if (end == plant::HourEnd::Continue) {
            plant::StatusRow status;
            plant::PlantMessageStage(p, events, status);
        }
        return end;
    }
};

// A 64-bit FNV-1a digest of plant states, byte by byte of every field's value, so that two
// runs agree only if every field of every digested state is bit for bit the same.
struct Digest {
    uint64_t value = 14695981039346656037ull;
    // The plant once kept a second accident value, 0 until the first accident and 1 from then
    // on; the recorded digests hold it, so the digest adds it as the plant kept it.
    bool accidentSeen = false;
    void AddAccidentSubcode(const plant::PlantState& p) {
        accidentSeen = accidentSeen || p.accidentCode != plant::AccidentCode::None;
        Add(static_cast<int16_t>(accidentSeen));
    }

    void Bytes(const void* data, size_t size) {
        const auto* b = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) value = (value ^ b[i]) * 1099511628211ull;
    }
    // clang-format off
    template <typename T>
        requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
    void Add(const T& v) {
        Bytes(&v, sizeof v);
    }
    // A flag and a code go in as the 16-bit numbers the digests were recorded with.
    void Add(bool flag) { Add(static_cast<int16_t>(flag)); }
    template <typename Code>
        requires std::is_enum_v<Code>
    void Add(Code code) {
        Add(static_cast<std::underlying_type_t<Code>>(code));
    }
    void Add(const std::array<float, 8>& a) {
        for (float v : a) Add(v);
    }
    void Add(const std::string& s) {
        Add(s.size());
        Bytes(s.data(), s.size());
    }
};

// Every field of PlantState, in the order of its declaration (a new field belongs here).
inline void AddPlant(Digest& d, const plant::PlantState& p) {
    d.Add(p.crewPool); d.Add(p.crewAssigned); d.Add(p.fuelLevel);
    d.Add(p.day); d.Add(p.soundOn); d.Add(p.runLength); d.Add(p.powerPrice); d.Add(p.speed);
    d.Add(p.delay); d.Add(p.fuelLife); d.Add(p.fuelEnrichment); d.Add(p.bestScore);
    d.Add(p.bestProfit); d.Add(p.bestOutput); d.Add(p.coreTemp); d.Add(p.exchangerTemp);
    d.Add(p.condenserTemp); d.Add(p.towerTemp); d.Add(p.prevCoreTemp);
    d.Add(p.prevExchangerTemp); d.Add(p.prevCondenserTemp); d.Add(p.prevTowerTemp);
    d.Add(p.pcsLevel); d.Add(p.scsLevel); d.Add(p.rcsLevel); d.Add(p.pcsLevelPct);
    d.Add(p.scsLevelPct); d.Add(p.rcsLevelPct); d.Add(p.rodPosition); d.Add(p.pcpRate);
    d.Add(p.scpRate); d.Add(p.acpRate); d.Add(p.prcpOn); d.Add(p.srcpOn); d.Add(p.pprvOpen);
    d.Add(p.sprvOpen); d.Add(p.towerPumpOn); d.Add(p.turbineTrip); d.Add(p.steamValve1Open);
    d.Add(p.steamValve2Open); d.Add(p.heatGeneration); d.Add(p.fuelBurned);
    d.Add(p.fuelRate); d.Add(p.thermalOutput); d.Add(p.pcsHeatRemoval);
    d.Add(p.acpHeatRemoval); d.Add(p.scsHeatTransfer); d.Add(p.turbineOutput);
    d.Add(p.prevTurbineOutput); d.Add(p.mwOutput); d.Add(p.outputPct); d.Add(p.totalPower);
    d.Add(p.coreDamage); d.Add(p.pcsDamage); d.Add(p.exchangerDamage); d.Add(p.scsDamage);
    d.Add(p.condenserDamage); d.Add(p.turbineDamage); d.Add(p.rcpDamage);
    d.Add(p.acpDamage); d.Add(p.rcsDamage); d.Add(p.componentDamage); d.Add(p.totalDamage);
    d.Add(p.repairFactor); d.Add(p.daysToRepair); d.Add(p.pcsLeak); d.Add(p.scsLeak);
    d.Add(p.containmentLeak); d.Add(p.primaryQuality); d.Add(p.secondaryQuality);
    d.Add(p.radiationLevel); d.Add(p.radiationBase); d.Add(p.radiationOutput);
    d.Add(p.damageSum); d.Add(p.radiationExposure); d.Add(p.detectorCore);
    d.Add(p.detectorPcs); d.Add(p.detectorExchanger); d.Add(p.detectorScs);
    d.Add(p.detectorBio); d.Add(p.spentFuelStore); d.Add(p.alertLevel); d.Add(p.shieldOn);
    d.Add(p.autoControl); d.Add(p.autoStartPending); d.Add(p.autoStarted);
    d.Add(p.autoShutdown); d.Add(p.reactorOff); d.Add(p.shutdownWork); d.Add(p.rampUp);
    d.Add(p.savedPcpRate); d.Add(p.savedScpRate); d.Add(p.scram); d.Add(p.emergencyPowerOn);
    d.Add(p.emergencyPowerHours); d.Add(p.failureKind); d.Add(p.failedPump);
    d.Add(p.accidentCode); d.AddAccidentSubcode(p); d.Add(p.accidentDay);
    d.Add(p.targetOutput); d.Add(p.demandChanges); d.Add(p.nextDemandChangeDay);
    d.Add(p.fuelMark); d.Add(p.autoDamageControl); d.Add(p.crewTargets);
    d.Add(p.crewPoolShown); d.Add(p.hour); d.Add(p.daysSinceMaintenance);
    d.Add(p.elapsedDays); d.Add(p.clockRunning);
    d.Add(p.refreshCounter); d.Add(p.outputSum); d.Add(p.averageOutput);
    d.Add(p.daysAtTarget); d.Add(p.currentDaysAtTarget); d.Add(p.bestDaysAtTarget);
    d.Add(p.hourlyValue); d.Add(p.powerValue); d.Add(p.leaseCost); d.Add(p.overheadCost);
    d.Add(p.laborCost); d.Add(p.repairCost); d.Add(p.damageControlCost); d.Add(p.powerCost);
    d.Add(p.netProfit); d.Add(p.prevNetProfit); d.Add(p.hourlyProfit); d.Add(p.profitDays);
    d.Add(p.profitDaysInt); d.Add(p.scorePoints); d.Add(p.score);
    d.Add(p.nrcEvents); d.Add(p.nrcEmergencies); d.Add(p.daysDownMaintenance);
    d.Add(p.maintenanceCount); d.Add(p.daysDownRefuel); d.Add(p.refuelCount);
    d.Add(p.criticalWarning); d.Add(p.auxPumpAuto); d.Add(p.auxPumpAutoStarted);
    d.Add(p.leakAlarmDone); d.Add(p.damageAlarmDone); d.Add(p.coolantAlarmDone);
    d.Add(p.lowFuelAlarmDone); d.Add(p.heavyDamageAlarmDone);
    d.Add(p.criticalFuelAlarmDone); d.Add(p.evacuating); d.Add(p.evacuationHours);
    d.Add(p.meltdownCode);
}
// clang-format on

struct FloatField {
    const char* name;
    float plant::PlantState::*field;
};
#define PLANT_FIELD(f) \
    { #f, &plant::PlantState::f }

inline const std::vector<FloatField>& FloatFields() {
    static const std::vector<FloatField> fields = {
        PLANT_FIELD(crewPool),
        PLANT_FIELD(fuelLevel),
        PLANT_FIELD(powerPrice),
        PLANT_FIELD(fuelLife),
        PLANT_FIELD(fuelEnrichment),
        PLANT_FIELD(coreTemp),
        PLANT_FIELD(exchangerTemp),
        PLANT_FIELD(condenserTemp),
        PLANT_FIELD(towerTemp),
        PLANT_FIELD(prevCoreTemp),
        PLANT_FIELD(prevExchangerTemp),
        PLANT_FIELD(prevCondenserTemp),
        PLANT_FIELD(prevTowerTemp),
        PLANT_FIELD(pcsLevel),
        PLANT_FIELD(scsLevel),
        PLANT_FIELD(rcsLevel),
        PLANT_FIELD(heatGeneration),
        PLANT_FIELD(fuelBurned),
        PLANT_FIELD(fuelRate),
        PLANT_FIELD(pcsHeatRemoval),
        PLANT_FIELD(acpHeatRemoval),
        PLANT_FIELD(scsHeatTransfer),
        PLANT_FIELD(turbineOutput),
        PLANT_FIELD(prevTurbineOutput),
        PLANT_FIELD(mwOutput),
        PLANT_FIELD(outputPct),
        PLANT_FIELD(coreDamage),
        PLANT_FIELD(pcsDamage),
        PLANT_FIELD(exchangerDamage),
        PLANT_FIELD(scsDamage),
        PLANT_FIELD(condenserDamage),
        PLANT_FIELD(turbineDamage),
        PLANT_FIELD(rcpDamage),
        PLANT_FIELD(acpDamage),
        PLANT_FIELD(rcsDamage),
        PLANT_FIELD(repairFactor),
        PLANT_FIELD(pcsLeak),
        PLANT_FIELD(scsLeak),
        PLANT_FIELD(radiationLevel),
        PLANT_FIELD(radiationBase),
        PLANT_FIELD(radiationOutput),
        PLANT_FIELD(damageSum),
        PLANT_FIELD(radiationExposure),
        PLANT_FIELD(targetOutput),
        PLANT_FIELD(fuelMark),
        PLANT_FIELD(crewPoolShown),
        PLANT_FIELD(elapsedDays),
        PLANT_FIELD(outputSum),
        PLANT_FIELD(averageOutput),
        PLANT_FIELD(daysAtTarget),
        PLANT_FIELD(currentDaysAtTarget),
        PLANT_FIELD(hourlyValue),
        PLANT_FIELD(powerValue),
        PLANT_FIELD(leaseCost),
        PLANT_FIELD(overheadCost),
        PLANT_FIELD(laborCost),
        PLANT_FIELD(repairCost),
        PLANT_FIELD(damageControlCost),
        PLANT_FIELD(profitDays),
        PLANT_FIELD(scorePoints),
        PLANT_FIELD(score),
    };
    return fields;
}

#undef PLANT_FIELD

// Every way in which the plant is outside the ranges its fields promise; empty when sound.
inline std::vector<std::string> RangeFaults(const plant::PlantState& p) {
    std::vector<std::string> faults;
    auto fault = [&faults](const std::string& what) { faults.push_back(what); };
    for (const auto& f : FloatFields()) {
        if (!std::isfinite(p.*f.field)) fault(std::string(f.name) + " not finite");
    }
    for (float v : p.crewAssigned) {
        if (!std::isfinite(v) || v < 0 || v > 100) fault("crewAssigned outside 0..100");
    }
    for (float v : p.componentDamage) {
        if (!std::isfinite(v) || v < 0) fault("componentDamage negative or not finite");
    }
    if (!std::isfinite(p.powerCost)) fault("powerCost not finite");
    auto within = [&fault](const char* name, double v, double lo, double hi) {
        if (!(v >= lo && v <= hi)) fault(std::string(name) + " = " + std::to_string(v));
    };
    within("pcsLevel", p.pcsLevel, 0, 200);
    within("scsLevel", p.scsLevel, 0, 200);
    within("rcsLevel", p.rcsLevel, -1e9, 300);  // may dip below 0 while the ACP runs
    within("rodPosition", p.rodPosition, 0, 100);
    within("pcpRate", p.pcpRate, 0, 100);
    within("scpRate", p.scpRate, 0, 100);
    within("acpRate", p.acpRate, 0, 100);
    within("pcsLevelPct", p.pcsLevelPct, 0, 100);
    within("scsLevelPct", p.scsLevelPct, 0, 100);
    within("rcsLevelPct", p.rcsLevelPct, 0, 100);
    within("coreTemp", p.coreTemp, 65, 1e30);
    within("exchangerTemp", p.exchangerTemp, 62, 1e30);
    within("condenserTemp", p.condenserTemp, 62, 1e30);
    within("crewPool", p.crewPool, 0, 100);
    within("fuelLevel", p.fuelLevel, -1e9, 100);
    within("hour", p.hour, 0, 23);
    within("alertLevel", static_cast<int16_t>(p.alertLevel), 0, 3);
    within("totalDamage", p.totalDamage, 0, 32767);
    within("primaryQuality", p.primaryQuality, 1, 3);
    within("secondaryQuality", p.secondaryQuality, 1, 3);
    const float damages[] = {p.coreDamage,    p.pcsDamage, p.exchangerDamage, p.scsDamage, p.condenserDamage,
                             p.turbineDamage, p.rcpDamage, p.acpDamage,       p.rcsDamage};
    for (float d : damages) {
        if (d < 0) fault("a damage field is negative");
    }
    return faults;
}

}  // namespace planttest
