#pragma once
// The one list of PlantState's fields, by name and in groups, for the code that stores a
// plant and reads it back (the snapshot of a run). Each field says what a stored value may
// be beyond its type: any value (a real must still be finite), a flag (a bool, stored as 0
// or 1) or a range the plant rules keep it in (a code, an enum, is stored as its number). Ranges are given only where
// every rule and command that writes the field keeps it there, so that a plant the program made always reads back.
// Each field also names the version of the stored format it came in, so that a file
// written before it still reads.
//
// The control room's own bookkeeping (the cycle section, the redraw and return marks, the
// idle clock, the view and its cycling, the key arming, the profit-days text and the run's
// clock) is not part of the plant and is not listed.

#include <cstdint>
#include <limits>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "plant/PlantState.h"

namespace plant {

// The values a field may hold besides being of its type; both ends belong to the range.
struct FieldRange {
    double lowest = -std::numeric_limits<double>::infinity();
    double highest = std::numeric_limits<double>::infinity();
};
inline constexpr FieldRange kAnyValue{};
inline constexpr FieldRange kFlag{0, 1};
constexpr FieldRange Between(double lowest, double highest) { return {lowest, highest}; }

// The record a member belongs to and the member's type.
template <typename MemberPointer>
struct MemberOf;
template <typename Owner, typename Member>
struct MemberOf<Member Owner::*> {
    using Record = Owner;
    using Type = Member;
};

// The version of a stored format that every field of its first version came in.
inline constexpr int kFirstVersion = 1;

// One field of a stored record: its name, its range and the version of the stored format
// it came in. Member is &Record::name (&PlantState::coreTemp). A file of an earlier version
// has no such field: reading it, the field is given the value a record made afresh holds
// (the member's initializer, which says so where the field is declared).
template <auto Member>
struct Field {
    using Record = typename MemberOf<decltype(Member)>::Record;
    using Type = std::remove_cvref_t<typename MemberOf<decltype(Member)>::Type>;
    static constexpr auto member = Member;
    std::string_view name;
    FieldRange range;
    int since = kFirstVersion;

    static Type& Of(Record& r) { return r.*Member; }
    static const Type& Of(const Record& r) { return r.*Member; }
    // The field's value before the version it came in.
    static Type Absent() { return Record{}.*Member; }
};

// A named group of fields, stored together.
template <typename... Fields>
struct FieldGroup {
    std::string_view name;
    std::tuple<Fields...> fields;
};
template <typename... Fields>
constexpr FieldGroup<Fields...> Group(std::string_view name, Fields... fields) {
    return {name, std::tuple<Fields...>{fields...}};
}

// Calls f(field) for every field of the group, in list order.
template <typename Group, typename F>
constexpr void ForEachField(const Group& group, F&& f) {
    std::apply([&](const auto&... field) { (f(field), ...); }, group.fields);
}

// The name of a field is the member's own name, so the two cannot differ. Every field
// below came with the first version of a stored plant; a field added later is listed with
// TALVERN_FIELD_SINCE and the version of the snapshot that first stores it.
// clang-format off
#define TALVERN_FIELD(member, range) Field<&PlantState::member>{#member, range, kFirstVersion}
#define TALVERN_FIELD_SINCE(member, range, version) Field<&PlantState::member>{#member, range, version}

inline constexpr auto kSettingsFields = Group(
    "settings",
    TALVERN_FIELD(crewPool, kAnyValue),
    TALVERN_FIELD(crewAssigned, kAnyValue),  // components 1..7
    TALVERN_FIELD(fuelLevel, Between(-10000, 100)),  // refuelling counts up from it to 100
    TALVERN_FIELD(day, Between(1, INT16_MAX)),
    TALVERN_FIELD(soundOn, kFlag),
    TALVERN_FIELD(runLength, Between(1, 2000)),
    TALVERN_FIELD(powerPrice, kAnyValue),
    TALVERN_FIELD(speed, Between(1, 5)),
    TALVERN_FIELD(delay, Between(0, 5)),
    TALVERN_FIELD(fuelLife, kAnyValue),
    TALVERN_FIELD(fuelEnrichment, kAnyValue),
    TALVERN_FIELD(bestScore, kAnyValue),
    TALVERN_FIELD(bestProfit, kAnyValue),
    TALVERN_FIELD(bestOutput, kAnyValue));

// Pump rates are not ranged: a worn pump's rate may be below 0 until the next hour's stop,
// and the controller raises the auxiliary pump without a limit.
inline constexpr auto kThermalFields = Group(
    "thermal",
    TALVERN_FIELD(coreTemp, kAnyValue),
    TALVERN_FIELD(exchangerTemp, kAnyValue),
    TALVERN_FIELD(condenserTemp, kAnyValue),
    TALVERN_FIELD(towerTemp, kAnyValue),
    TALVERN_FIELD(prevCoreTemp, kAnyValue),
    TALVERN_FIELD(prevExchangerTemp, kAnyValue),
    TALVERN_FIELD(prevCondenserTemp, kAnyValue),
    TALVERN_FIELD(prevTowerTemp, kAnyValue),
    TALVERN_FIELD(pcsLevel, kAnyValue),
    TALVERN_FIELD(scsLevel, kAnyValue),
    TALVERN_FIELD(rcsLevel, kAnyValue),
    TALVERN_FIELD(pcsLevelPct, kAnyValue),
    TALVERN_FIELD(scsLevelPct, kAnyValue),
    TALVERN_FIELD(rcsLevelPct, kAnyValue),
    TALVERN_FIELD(rodPosition, Between(0, 100)),
    TALVERN_FIELD(pcpRate, kAnyValue),
    TALVERN_FIELD(scpRate, kAnyValue),
    TALVERN_FIELD(acpRate, kAnyValue),
    TALVERN_FIELD(prcpOn, kFlag),
    TALVERN_FIELD(srcpOn, kFlag),
    TALVERN_FIELD(pprvOpen, kFlag),
    TALVERN_FIELD(sprvOpen, kFlag),
    TALVERN_FIELD(towerPumpOn, kFlag),
    TALVERN_FIELD(turbineTrip, kFlag),
    TALVERN_FIELD(steamValve1Open, kFlag),
    TALVERN_FIELD(steamValve2Open, kFlag),
    TALVERN_FIELD(heatGeneration, kAnyValue),
    TALVERN_FIELD(fuelBurned, kAnyValue),
    TALVERN_FIELD(fuelRate, kAnyValue),
    TALVERN_FIELD(thermalOutput, kAnyValue),
    TALVERN_FIELD(pcsHeatRemoval, kAnyValue),
    TALVERN_FIELD(acpHeatRemoval, kAnyValue),
    TALVERN_FIELD(scsHeatTransfer, kAnyValue),
    TALVERN_FIELD(turbineOutput, kAnyValue),
    TALVERN_FIELD(prevTurbineOutput, kAnyValue),
    TALVERN_FIELD(mwOutput, kAnyValue),
    TALVERN_FIELD(outputPct, kAnyValue),
    TALVERN_FIELD(totalPower, kAnyValue));

inline constexpr auto kDamageFields = Group(
    "damage",
    TALVERN_FIELD(coreDamage, kAnyValue),
    TALVERN_FIELD(pcsDamage, kAnyValue),
    TALVERN_FIELD(exchangerDamage, kAnyValue),
    TALVERN_FIELD(scsDamage, kAnyValue),
    TALVERN_FIELD(condenserDamage, kAnyValue),
    TALVERN_FIELD(turbineDamage, kAnyValue),
    TALVERN_FIELD(rcpDamage, kAnyValue),
    TALVERN_FIELD(acpDamage, kAnyValue),
    TALVERN_FIELD(rcsDamage, kAnyValue),
    TALVERN_FIELD(componentDamage, kAnyValue),  // components 1..7
    TALVERN_FIELD(totalDamage, kAnyValue),
    TALVERN_FIELD(repairFactor, kAnyValue),
    TALVERN_FIELD(daysToRepair, kAnyValue),
    TALVERN_FIELD(pcsLeak, kAnyValue),
    TALVERN_FIELD(scsLeak, kAnyValue),
    TALVERN_FIELD(containmentLeak, kFlag),
    TALVERN_FIELD(primaryQuality, Between(1, 3)),
    TALVERN_FIELD(secondaryQuality, Between(1, 3)),
    TALVERN_FIELD(radiationLevel, kAnyValue),
    TALVERN_FIELD(radiationBase, kAnyValue),
    TALVERN_FIELD(radiationOutput, kAnyValue),
    TALVERN_FIELD(damageSum, kAnyValue),
    TALVERN_FIELD(radiationExposure, kAnyValue),
    TALVERN_FIELD(detectorCore, kAnyValue),
    TALVERN_FIELD(detectorPcs, kAnyValue),
    TALVERN_FIELD(detectorExchanger, kAnyValue),
    TALVERN_FIELD(detectorScs, kAnyValue),
    TALVERN_FIELD(detectorBio, kAnyValue),
    TALVERN_FIELD(spentFuelStore, Between(0, 43)),
    TALVERN_FIELD(alertLevel, Between(0, 3)),
    TALVERN_FIELD(shieldOn, kFlag));

inline constexpr auto kModesFields = Group(
    "modes",
    TALVERN_FIELD(autoControl, kFlag),
    TALVERN_FIELD(autoStartPending, kFlag),
    TALVERN_FIELD(autoStarted, kFlag),
    TALVERN_FIELD(autoShutdown, kFlag),
    TALVERN_FIELD(reactorOff, kFlag),
    TALVERN_FIELD(shutdownWork, Between(0, 3)),
    TALVERN_FIELD(rampUp, kFlag),
    TALVERN_FIELD(savedPcpRate, kAnyValue),
    TALVERN_FIELD(savedScpRate, kAnyValue),
    TALVERN_FIELD(scram, kFlag),
    TALVERN_FIELD(emergencyPowerOn, kFlag),
    TALVERN_FIELD(emergencyPowerHours, Between(0, 72)),
    TALVERN_FIELD(failureKind, Between(0, 2)),
    TALVERN_FIELD(failedPump, Between(0, 2)),
    TALVERN_FIELD(accidentCode, Between(0, 3)),
    TALVERN_FIELD(accidentDay, kAnyValue),
    TALVERN_FIELD(targetOutput, kAnyValue),
    TALVERN_FIELD(demandChanges, kFlag),
    TALVERN_FIELD(nextDemandChangeDay, kAnyValue),
    TALVERN_FIELD(fuelMark, kAnyValue),
    TALVERN_FIELD(autoDamageControl, kFlag),
    TALVERN_FIELD(crewTargets, Between(0, 7)),
    TALVERN_FIELD(crewPoolShown, kAnyValue));

inline constexpr auto kClockFields = Group(
    "clock",
    TALVERN_FIELD(hour, Between(0, 23)),
    TALVERN_FIELD(daysSinceMaintenance, kAnyValue),
    TALVERN_FIELD(elapsedDays, kAnyValue),
    TALVERN_FIELD(clockRunning, kFlag),
    TALVERN_FIELD(refreshCounter, kAnyValue));

inline constexpr auto kEconomyFields = Group(
    "economy",
    TALVERN_FIELD(outputSum, kAnyValue),
    TALVERN_FIELD(averageOutput, kAnyValue),
    TALVERN_FIELD(daysAtTarget, kAnyValue),
    TALVERN_FIELD(currentDaysAtTarget, kAnyValue),
    TALVERN_FIELD(bestDaysAtTarget, kAnyValue),
    TALVERN_FIELD(hourlyValue, kAnyValue),
    TALVERN_FIELD(powerValue, kAnyValue),
    TALVERN_FIELD(leaseCost, kAnyValue),
    TALVERN_FIELD(overheadCost, kAnyValue),
    TALVERN_FIELD(laborCost, kAnyValue),
    TALVERN_FIELD(repairCost, kAnyValue),
    TALVERN_FIELD(damageControlCost, kAnyValue),
    TALVERN_FIELD(powerCost, kAnyValue),
    TALVERN_FIELD(netProfit, kAnyValue),
    TALVERN_FIELD(prevNetProfit, kAnyValue),
    TALVERN_FIELD(hourlyProfit, kAnyValue),
    TALVERN_FIELD(profitDays, kAnyValue),
    TALVERN_FIELD(profitDaysInt, kAnyValue),
    TALVERN_FIELD(scorePoints, kAnyValue),
    TALVERN_FIELD(score, kAnyValue),
    TALVERN_FIELD(nrcEvents, kAnyValue),
    TALVERN_FIELD(nrcEmergencies, kAnyValue),
    TALVERN_FIELD(daysDownMaintenance, kAnyValue),
    TALVERN_FIELD(maintenanceCount, kAnyValue),
    TALVERN_FIELD(daysDownRefuel, kAnyValue),
    TALVERN_FIELD(refuelCount, kAnyValue));

// criticalWarning is counted up by the evacuation command, so it is no flag.
inline constexpr auto kLatchFields = Group(
    "latches",
    TALVERN_FIELD(criticalWarning, kAnyValue),
    TALVERN_FIELD(auxPumpAuto, kFlag),
    TALVERN_FIELD(auxPumpAutoStarted, kFlag),
    TALVERN_FIELD(leakAlarmDone, kFlag),
    TALVERN_FIELD(damageAlarmDone, kFlag),
    TALVERN_FIELD(coolantAlarmDone, kFlag),
    TALVERN_FIELD(lowFuelAlarmDone, kFlag),
    TALVERN_FIELD(heavyDamageAlarmDone, kFlag),
    TALVERN_FIELD(criticalFuelAlarmDone, kFlag),
    TALVERN_FIELD(evacuating, kFlag),
    TALVERN_FIELD(evacuationHours, kAnyValue),
    TALVERN_FIELD(meltdownCode, Between(0, 2)));
// clang-format on

#undef TALVERN_FIELD
#undef TALVERN_FIELD_SINCE

// Every group, in the order a stored plant lists them.
inline constexpr auto kPlantFieldGroups = std::tuple{kSettingsFields, kThermalFields, kDamageFields, kModesFields,
                                                     kClockFields,    kEconomyFields, kLatchFields};

// Calls f(group) for every group, in order.
template <typename F>
constexpr void ForEachFieldGroup(F&& f) {
    std::apply([&](const auto&... group) { (f(group), ...); }, kPlantFieldGroups);
}

// A flag's range is the two numbers it is stored as.
static_assert([] {
    bool flagsAreZeroOrOne = true;
    ForEachFieldGroup([&](const auto& group) {
        ForEachField(group, [&](const auto& field) {
            if constexpr (std::is_same_v<typename std::remove_cvref_t<decltype(field)>::Type, bool>) {
                flagsAreZeroOrOne = flagsAreZeroOrOne && field.range.lowest == 0 && field.range.highest == 1;
            }
        });
    });
    return flagsAreZeroOrOne;
}());

// A field that stored plants once held and the plant no longer keeps: a stored plant may
// still name it in its group, with a value in its range, which is then not used.
struct RetiredField {
    std::string_view group;
    std::string_view name;
    FieldRange range;
};
// The accident's second value: 0 before the first accident, then 1; no rule read it.
inline constexpr RetiredField kRetiredFields[] = {{"modes", "accidentSubcode", Between(0, 1)}};

// How many fields the list has.
constexpr int PlantFieldCount() {
    int n = 0;
    ForEachFieldGroup([&](const auto& group) { ForEachField(group, [&](const auto&) { ++n; }); });
    return n;
}

}  // namespace plant
