#pragma once
// Every quantity of the simulated plant and of the run: settings, modes, clock, damage,
// radiation, money, score and records. What the control room keeps for itself (the view,
// the cycle's section, the idle and elapsed clocks) is in its own state. One record for the life of the simulator;
// every part of it reads and writes the fields directly. Numbers are int16_t, int32_t, float or double; a flag is a
// bool and a code an enum class below, each stored as its number.

#include <array>
#include <cstdint>

namespace plant {

// Component indices of crewAssigned and componentDamage (index 0 unused).
enum Component : int {
    kCore = 1,
    kPrimarySystem = 2,
    kExchanger = 3,
    kSecondarySystem = 4,
    kCondenser = 5,
    kReservePumps = 6,
    kTurbine = 7,
};

// The radiation alert of the plant: the RADIATION! tile's colours and the repair time's
// factor (the level plus one).
enum class AlertLevel : int16_t {
    Normal = 0,
    Caution = 1,  // radiation above 10
    Warning = 2,  // radiation above 100, or a leak in the containment building
    Alarm = 3,    // radiation above 300: the automatic damage control puts the shield on
};

// What the outage asks for: repairs, refuelling, both, or nothing (it still runs).
enum class ShutdownWork : int16_t {
    None = 0,
    Repairs = 1,
    Refuelling = 2,
    RepairsAndRefuelling = 3,
};
// The outage refuels the core.
constexpr bool Refuels(ShutdownWork work) {
    return work == ShutdownWork::Refuelling || work == ShutdownWork::RepairsAndRefuelling;
}
// The work a cold plant's outage asks for: repairs for damage, refuelling for a low core.
constexpr ShutdownWork WorkFor(bool repairs, bool refuelling) {
    if (repairs) return refuelling ? ShutdownWork::RepairsAndRefuelling : ShutdownWork::Repairs;
    return refuelling ? ShutdownWork::Refuelling : ShutdownWork::None;
}

// What has failed after a training accident.
enum class FailureKind : int16_t {
    None = 0,
    PumpPowerLoss = 1,  // both coolant pumps stop, until the emergency power runs them
    OnePump = 2,        // the pump failedPump names stops
};
enum class FailedPump : int16_t {
    None = 0,
    Primary = 1,
    Secondary = 2,
};

// The random accident of the operating period. Its two codes act alike: only that an
// accident is on record counts (a meltdown after it, no end of the run by the dose). A
// training accident may be a loss of coolant instead.
enum class AccidentCode : int16_t {
    None = 0,
    CodeOne = 1,
    CodeTwo = 2,
    LossOfCoolant = 3,  // the primary loop leaks more every hour
};

// How the run's core ended, as the run file records it.
enum class MeltdownCode : int16_t {
    None = 0,
    Meltdown = 1,
    MeltdownAfterAccident = 2,  // the core melted in a run with an accident on record
};

struct PlantState {
    // Run settings (start values from the simulator's start-up, not touched by InitialiseRun).
    float crewPool = 0;
    std::array<float, 8> crewAssigned{};  // 1..7
    float fuelLevel = 0;
    int16_t day = 0;
    bool soundOn = false;
    int16_t runLength = 0;
    float powerPrice = 0;
    int16_t speed = 0;
    int16_t delay = 0;
    float fuelLife = 0;
    float fuelEnrichment = 0;
    int32_t bestScore = 0;
    int32_t bestProfit = 0;
    int32_t bestOutput = 0;

    // Thermal and hydraulic state.
    float coreTemp = 0;
    float exchangerTemp = 0;
    float condenserTemp = 0;
    float towerTemp = 0;
    float prevCoreTemp = 0;
    float prevExchangerTemp = 0;
    float prevCondenserTemp = 0;
    float prevTowerTemp = 0;
    float pcsLevel = 0;
    float scsLevel = 0;
    float rcsLevel = 0;
    int16_t pcsLevelPct = 0;
    int16_t scsLevelPct = 0;
    int16_t rcsLevelPct = 0;
    int16_t rodPosition = 0;
    int16_t pcpRate = 0;
    int16_t scpRate = 0;
    int16_t acpRate = 0;
    bool prcpOn = false;
    bool srcpOn = false;
    bool pprvOpen = false;
    bool sprvOpen = false;
    bool towerPumpOn = false;
    bool turbineTrip = false;
    bool steamValve1Open = false;
    bool steamValve2Open = false;
    float heatGeneration = 0;
    float fuelBurned = 0;
    float fuelRate = 0;
    int16_t thermalOutput = 0;
    float pcsHeatRemoval = 0;
    float acpHeatRemoval = 0;
    float scsHeatTransfer = 0;
    float turbineOutput = 0;
    float prevTurbineOutput = 0;
    float mwOutput = 0;
    float outputPct = 0;
    int32_t totalPower = 0;

    // Damage, leaks and radiation.
    float coreDamage = 0;
    float pcsDamage = 0;
    float exchangerDamage = 0;
    float scsDamage = 0;
    float condenserDamage = 0;
    float turbineDamage = 0;
    float rcpDamage = 0;
    float acpDamage = 0;
    float rcsDamage = 0;
    std::array<float, 8> componentDamage{};  // 1..7
    int16_t totalDamage = 0;
    float repairFactor = 0;
    int16_t daysToRepair = 0;
    float pcsLeak = 0;
    float scsLeak = 0;
    bool containmentLeak = false;
    int16_t primaryQuality = 0;
    int16_t secondaryQuality = 0;
    float radiationLevel = 0;
    float radiationBase = 0;
    float radiationOutput = 0;
    float damageSum = 0;
    float radiationExposure = 0;
    int16_t detectorCore = 0;
    int16_t detectorPcs = 0;
    int16_t detectorExchanger = 0;
    int16_t detectorScs = 0;
    int16_t detectorBio = 0;
    int16_t spentFuelStore = 0;
    AlertLevel alertLevel = AlertLevel::Normal;
    bool shieldOn = false;

    // Modes, events and demand.
    bool autoControl = false;
    bool autoStartPending = false;
    bool autoStarted = false;
    bool autoShutdown = false;
    bool reactorOff = false;
    ShutdownWork shutdownWork = ShutdownWork::None;
    bool rampUp = false;
    int16_t savedPcpRate = 0;
    int16_t savedScpRate = 0;
    bool scram = false;
    bool emergencyPowerOn = false;
    int16_t emergencyPowerHours = 0;
    // Set only by the accident of a run with training failures; InitialiseRun clears them.
    FailureKind failureKind = FailureKind::None;
    FailedPump failedPump = FailedPump::None;
    AccidentCode accidentCode = AccidentCode::None;
    int16_t accidentDay = 0;
    float targetOutput = 0;
    bool demandChanges = false;
    int16_t nextDemandChangeDay = 0;
    float fuelMark = 0;
    bool autoDamageControl = false;
    int16_t crewTargets = 0;
    float crewPoolShown = 0;

    // Clock.
    int16_t hour = 0;
    int16_t daysSinceMaintenance = 0;
    float elapsedDays = 0;
    bool clockRunning = false;
    int16_t refreshCounter = 0;

    // Economics, records and score.
    float outputSum = 0;
    float averageOutput = 0;
    float daysAtTarget = 0;
    float currentDaysAtTarget = 0;
    int16_t bestDaysAtTarget = 0;
    float hourlyValue = 0;
    float powerValue = 0;
    float leaseCost = 0;
    float overheadCost = 0;
    float laborCost = 0;
    float repairCost = 0;
    float damageControlCost = 0;
    double powerCost = 0;
    int32_t netProfit = 0;
    int32_t prevNetProfit = 0;
    int32_t hourlyProfit = 0;
    float profitDays = 0;
    int16_t profitDaysInt = 0;
    float scorePoints = 0;
    float score = 0;
    int16_t nrcEvents = 0;
    int16_t nrcEmergencies = 0;
    int16_t daysDownMaintenance = 0;
    int16_t maintenanceCount = 0;
    int16_t daysDownRefuel = 0;
    int16_t refuelCount = 0;

    // Message latches and run-ending state of the message stage and the end of the run.
    int16_t criticalWarning = 0;
    bool auxPumpAuto = false;
    bool auxPumpAutoStarted = false;
    bool leakAlarmDone = false;
    bool damageAlarmDone = false;
    bool coolantAlarmDone = false;
    bool lowFuelAlarmDone = false;
    bool heavyDamageAlarmDone = false;
    bool criticalFuelAlarmDone = false;
    bool evacuating = false;
    int16_t evacuationHours = 0;
    MeltdownCode meltdownCode = MeltdownCode::None;
};

}  // namespace plant
