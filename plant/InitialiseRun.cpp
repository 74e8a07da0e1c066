/*
 * Gives a PlantState its starting values in two layers: the settings of a whole run, and the
 * condition of the plant at the start of each operating period. InitialiseRun reads day, runLength
 * and autoControl without resetting them, so they must be current before it is called. It leaves
 * the fuel, the calendar and the ledger alone, which lets them carry over an outage.
 */
#include "plant/InitialiseRun.h"

#include "common/Arithmetic.h"
#include "common/PlantLimits.h"
#include "plant/Damage.h"
#include "plant/FieldStore.h"

namespace plant {

void SetRunSettingsToStart(PlantState& p, common::Random& rng) {
    p.crewPool = 100;
    p.crewPoolShown = 100;
    p.crewAssigned.fill(0);
    p.fuelLevel = 100;
    p.day = 1;
    p.soundOn = true;
    p.runLength = 1000;
    p.powerPrice = 21.49f;
    p.speed = 1;
    p.delay = 0;
    p.fuelLife = 700.0f + 100.0f * rng.Next();
}

void InitialiseRun(PlantState& p, common::Random& rng, float timeOfDay) {
    using common::Fix;
    using common::Int;
    p.pcsLevel = 200;
    p.scsLevel = 200;
    p.rcsLevel = 300;
    p.coreTemp = common::kColdCore;
    p.exchangerTemp = common::kColdExchanger;
    p.condenserTemp = 62;

    p.leakAlarmDone = false;
    p.damageAlarmDone = false;
    p.coolantAlarmDone = false;
    p.lowFuelAlarmDone = false;
    p.heavyDamageAlarmDone = false;
    p.criticalFuelAlarmDone = false;
    p.daysSinceMaintenance = 0;

    p.rodPosition = 0;
    p.pcpRate = 0;
    p.scpRate = 0;
    p.acpRate = 0;
    p.emergencyPowerOn = false;

    // AUTO survives the reset, but its start-up has to be gone through again for the cold plant.
    if (p.autoControl) {
        p.autoStartPending = true;
        p.autoStarted = false;
    }

    p.turbineTrip = false;
    p.accidentCode = AccidentCode::None;
    // The failure of the accident goes with it: every outage ends here, and its crews have
    // the pumps and their power back before the plant starts again.
    p.failureKind = FailureKind::None;
    p.failedPump = FailedPump::None;
    p.autoShutdown = false;
    p.shieldOn = false;
    p.steamValve1Open = false;
    p.steamValve2Open = false;
    p.targetOutput = 100;
    p.emergencyPowerHours = 72;

    // Comes before the draws below, so that they are taken from the reseeded generator.
    rng.SeedFromTime(timeOfDay);

    p.nextDemandChangeDay = W16(15 + Int(10 * rng.Next()));
    double r = rng.Next();
    // The offset puts the accident at least 30 days ahead. On day 1 of a 1000-day run a draw of
    // 0.125 gives 525 + 31 = day 556, while 0.5 gives day 2131, after the run has ended.
    p.accidentDay = W16(Fix(r * (p.runLength + 3200.0) + p.day + 30));

    p.primaryQuality = DrawConditionClass(rng);
    p.secondaryQuality = DrawConditionClass(rng);
}

}  // namespace plant
