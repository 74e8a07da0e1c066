#include "plant/InitialiseRun.h"

#include "common/Arithmetic.h"
#include "plant/Damage.h"

namespace plant {

void SetRunSettingsToStart(PlantState& p, common::Random& rng) {
    p.crewPool = 100;
    p.crewPoolShown = 100;
    p.crewAssigned.fill(0);
    p.fuelLevel = 100;
    p.day = 1;
    p.soundOn = 1;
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
    p.coreTemp = 65;
    p.exchangerTemp = 62;
    p.condenserTemp = 62;

    p.leakAlarmDone = 0;
    p.damageAlarmDone = 0;
    p.coolantAlarmDone = 0;
    p.lowFuelAlarmDone = 0;
    p.heavyDamageAlarmDone = 0;
    p.criticalFuelAlarmDone = 0;
    p.daysSinceMaintenance = 0;

    p.rodPosition = 0;
    p.pcpRate = 0;
    p.scpRate = 0;
    p.acpRate = 0;
    p.emergencyPowerOn = 0;

    if (p.autoControl) {
        p.autoStartPending = 1;
        p.autoStarted = 0;
    }

    p.turbineTrip = 0;
    p.accidentCode = 0;
    // The failure of the accident goes with it: every outage ends here, and its crews have
    // the pumps and their power back before the plant starts again.
    p.failureKind = 0;
    p.failedPump = 0;
    p.autoShutdown = 0;
    p.shieldOn = 0;
    p.steamValve1Open = 0;
    p.steamValve2Open = 0;
    p.targetOutput = 100;
    p.emergencyPowerHours = 72;

    rng.SeedFromTime(timeOfDay);

    p.nextDemandChangeDay = common::Store<int16_t>(15 + Int(10 * rng.Next()));
    double r = rng.Next();
    p.accidentDay = common::Store<int16_t>(Fix(r * (p.runLength + 3200.0) + p.day + 30));

    p.primaryQuality = DrawConditionClass(rng);
    p.secondaryQuality = DrawConditionClass(rng);
}

}  // namespace plant
