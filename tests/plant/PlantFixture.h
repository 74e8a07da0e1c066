#pragma once
// Shared pieces of the plant tests: a recording double of the plant's requests, a plant
// at the start of a run, a digest of every field, and range checks of the fields.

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
#include "plant/PlantFields.h"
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

// Answers the plant's requests without doing anything, with no keyboard; the clock moves
// one tick a reading.
struct QuietEvents : plant::PlantEvents {
    QuietEvents() { keysCanWait = false; }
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
};
// clang-format on

// Calls f(field) for every field of PlantState, in the order of plant/PlantFields.h (which is
// the order of the declaration).
template <typename F>
void ForEveryField(F&& f) {
    plant::ForEachFieldGroup([&](const auto& group) { plant::ForEachField(group, f); });
}

// Every field of PlantState, the retired accident subcode after accidentCode.
inline void AddPlant(Digest& d, const plant::PlantState& p) {
    ForEveryField([&](const auto& field) {
        d.Add(field.Of(p));
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(field)>,
                                     plant::Field<&plant::PlantState::accidentCode>>)
            d.AddAccidentSubcode(p);
    });
}

// Every way in which the plant is outside the ranges its fields promise; empty when sound.
inline std::vector<std::string> RangeFaults(const plant::PlantState& p) {
    std::vector<std::string> faults;
    auto fault = [&faults](const std::string& what) { faults.push_back(what); };
    ForEveryField([&](const auto& field) {
        if constexpr (std::is_same_v<typename std::remove_cvref_t<decltype(field)>::Type, float>) {
            if (!std::isfinite(field.Of(p))) fault(std::string(field.name) + " not finite");
        }
    });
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
