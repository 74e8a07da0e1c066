#pragma once
// Every quantity of the simulated plant and of the run: settings, modes, clock, damage,
// radiation, money, score and records. What the control room keeps for itself (the view,
// the cycle's section, the idle and elapsed clocks) is in its own state. One record for the life of the simulator; every
// part of it reads and writes the fields directly. Widths are those of the original
// record: int16_t, int32_t, float, double; a flag is an int16_t holding 0 or 1.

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

struct PlantState {
    // Run settings (start values from the simulator's start-up, not touched by InitialiseRun).
    float crewPool = 0;
    std::array<float, 8> crewAssigned{};  // 1..7
    float fuelLevel = 0;
    int16_t day = 0;
    int16_t soundOn = 0;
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
    int16_t prcpOn = 0;
    int16_t srcpOn = 0;
    int16_t pprvOpen = 0;
    int16_t sprvOpen = 0;
    int16_t towerPumpOn = 0;
    int16_t turbineTrip = 0;
    int16_t steamValve1Open = 0;
    int16_t steamValve2Open = 0;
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
    int16_t containmentLeak = 0;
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
    int16_t alertLevel = 0;
    int16_t shieldOn = 0;

    // Modes, events and demand.
    int16_t autoControl = 0;
    int16_t autoStartPending = 0;
    int16_t autoStarted = 0;
    int16_t autoShutdown = 0;
    int16_t reactorOff = 0;
    int16_t shutdownWork = 0;
    int16_t rampUp = 0;
    int16_t savedPcpRate = 0;
    int16_t savedScpRate = 0;
    int16_t scram = 0;
    int16_t emergencyPowerOn = 0;
    int16_t emergencyPowerHours = 0;
    // Set only by the accident of a run with training failures; InitialiseRun clears them.
    int16_t failureKind = 0;
    int16_t failedPump = 0;
    int16_t accidentCode = 0;
    int16_t accidentSubcode = 0;
    int16_t accidentDay = 0;
    float targetOutput = 0;
    int16_t demandChanges = 0;
    int16_t nextDemandChangeDay = 0;
    float fuelMark = 0;
    int16_t autoDamageControl = 0;
    int16_t crewTargets = 0;
    float crewPoolShown = 0;

    // Clock.
    int16_t hour = 0;
    int16_t daysSinceMaintenance = 0;
    float elapsedDays = 0;
    int16_t clockRunning = 0;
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
    int16_t auxPumpAuto = 0;
    int16_t auxPumpAutoStarted = 0;
    int16_t leakAlarmDone = 0;
    int16_t damageAlarmDone = 0;
    int16_t coolantAlarmDone = 0;
    int16_t lowFuelAlarmDone = 0;
    int16_t heavyDamageAlarmDone = 0;
    int16_t criticalFuelAlarmDone = 0;
    int16_t evacuating = 0;
    int16_t evacuationHours = 0;
    int16_t meltdownCode = 0;
};

}  // namespace plant
