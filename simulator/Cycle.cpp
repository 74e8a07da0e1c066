#include "simulator/Cycle.h"

#include "alarms/DisplayPass.h"
#include "alarms/MessageStage.h"
#include "common/TimeOfDay.h"
#include "operator/Keys.h"
#include "operator/MenuBar.h"
#include "plant/PassEvents.h"
#include "plant/PlantHour.h"
#include "screen/KeyTrap.h"
#include "screen/ViewPanel.h"
#include "simulator/CycleEvents.h"
#include "simulator/EndRun.h"
#include "simulator/Instructor.h"

namespace simulator {
namespace {

using screen::CycleEntry;

constexpr double kIdleSeconds = 15.0;

// Seconds from `since` to now on the time-of-day clock, over one midnight at most.
double SecondsSince(screen::Simulator& sim, double since) {
    return common::SecondsSince(since, static_cast<double>(sim.io.TimeOfDay()));
}

struct Cycle {
    screen::Simulator& sim;
    RunLog* log = nullptr;
    CycleEvents events{sim};
    bool pacePending = false;
    bool hourToLog = false;

    void LogHour() {
        if (!hourToLog) return;
        hourToLog = false;
        if (sim.passEnded) sim.passEnded(sim.display.logEvents);
        if (log) {
            log->WriteHour(sim);
        } else {
            sim.display.logEvents.clear();
        }
    }

    // The start of an hour after a screen rebuild: the view's window and the menu bar.
    CycleEntry BeginHour() {
        sim.cycle.fullRedraw = false;
        if (sim.display.viewSelect != screen::View::Gauges) screen::OpenWindowAnimation(sim);
        op::DrawMenuBar(sim);
        return CycleEntry::CheckIdle;
    }

    // After 15 idle seconds the automatic view cycling takes the next view, as the F6 (from
    // view 5) or F9 action would; the action resumes the cycle at that view.
    CycleEntry CheckIdle() {
        plant::PlantState& p = sim.plant;
        if (SecondsSince(sim, sim.display.lastKeyTime) > kIdleSeconds) {
            sim.display.lastKeyTime = sim.io.TimeOfDay();
            if (p.day > 7 && !p.shieldOn && sim.display.autoView) {
                if (sim.display.viewSelect == screen::View::RadiationDetectors) {
                    op::ReturnToGaugesAction(sim);
                } else {
                    op::NextViewAction(sim);
                }
            }
        }
        return CycleEntry::SimulateHour;
    }

    // The rest of the last displayed hour's pace, waited on the keyboard. Runs in the
    // PlantHour section, so an action started here resumes at an hour that has not begun yet.
    void PaceWait() {
        if (!pacePending) return;
        pacePending = false;
        for (;;) {
            const double remaining = kDisplayedHourSeconds - SecondsSince(sim, sim.cycle.paceStart);
            if (remaining <= 0) return;
            if (!sim.keysEnabled) {
                sim.io.WaitTicks(remaining * platform::kTicksPerSecond);
                screen::EndIfAsked(sim);
                return;
            }
            if (op::HandleHeldAction(sim)) continue;
            const auto key = sim.io.WaitKey(remaining);
            // Asked to end during the wait: before the hour begins.
            screen::EndIfAsked(sim);
            if (!key) return;
            op::HandleKey(sim, *key);
        }
    }

    // The plant computation of the hour and the display decision, after the backtrack point
    // of a midnight and the trainer's events due at the hour's start.
    CycleEntry SimulateHour() {
        plant::PlantState& p = sim.plant;
        sim.cycle.cyclePhase = screen::CycleSection::PlantHour;
        PaceWait();
        StartOfHour(sim);
        const plant::PlantState before = p;
        // What the controller did in a pass that went through (not one that started an
        // outage, which sets the plant afresh).
        const auto noteMoves = [&] {
            for (std::string& m : plant::ControllerMoves(before, p)) sim.display.logEvents.push_back(std::move(m));
        };
        const plant::HourEnd end =
            plant::SimulatePlantHour(p, sim.rng, events, plant::HourInput{sim.cycle.keysArmed, sim.training});
        if (end != plant::HourEnd::OutageStarted) noteMoves();
        switch (end) {
            case plant::HourEnd::Continue: break;
            case plant::HourEnd::OutageStarted:
                // The pass that starts an outage has its line, with the plant as the outage
                // left it.
                sim.display.logEvents.push_back(plant::OutageStartedEntry());
                hourToLog = true;
                LogHour();
                return events.afterOutage;
            // The hour that completes the final shutdown ends the run; it has its line. An
            // hour left unfinished by QUIT has none: its gauges were never shown.
            case plant::HourEnd::RunEnded: hourToLog = true; return CycleEntry::EndRun;
        }
        hourToLog = true;
        if (plant::HourIsShown(p)) return CycleEntry::DisplayPass;
        LogHour();
        return CycleEntry::SimulateHour;
    }

    // The display pass: the annunciator (and the status line after a rebuild), paced from
    // its start.
    CycleEntry DisplayPass() {
        pacePending = true;
        sim.cycle.paceStart = sim.io.TimeOfDay();
        return alarms::DisplayPassStart(sim);
    }

    CycleEntry ViewPass() {
        alarms::DrawSelectedView(sim);
        return CycleEntry::MessageStage;
    }

    // The message stage: schematic, status message, alarms and the end-of-run tests. A
    // returnAfterView left over from an action ends the stage at once; the cycle then simply
    // goes on with the next hour.
    CycleEntry MessageStage() {
        ShowEventMessages(sim);
        const CycleEntry next = alarms::RunMessageStage(sim).value_or(CycleEntry::CheckIdle);
        LogHour();
        return next;
    }
};

}  // namespace

std::string RunCycle(screen::Simulator& sim, CycleEntry from, const CycleWatch& watch, RunLog* log) {
    sim.checkKeys = &op::PollKeys;
    Cycle cycle{sim, log};
    sim.finishHour = [&cycle] { cycle.LogHour(); };
    struct Unhook {
        screen::Simulator& sim;
        ~Unhook() { sim.finishHour = {}; }
    } unhook{sim};
    CycleEntry next = from;
    for (;;) {
        if (watch && !watch(next)) return {};
        try {
            if (next != CycleEntry::EndRun) screen::EndIfAsked(sim);
            switch (next) {
                case CycleEntry::BeginHour: next = cycle.BeginHour(); break;
                case CycleEntry::CheckIdle: next = cycle.CheckIdle(); break;
                case CycleEntry::SimulateHour: next = cycle.SimulateHour(); break;
                case CycleEntry::DisplayPass: next = cycle.DisplayPass(); break;
                case CycleEntry::ViewPass: next = cycle.ViewPass(); break;
                case CycleEntry::MessageStage: next = cycle.MessageStage(); break;
                case CycleEntry::EndRun: cycle.LogHour(); return EndRun(sim);
            }
        } catch (const screen::CycleJump& jump) {
            next = jump.to;
        }
    }
}

}  // namespace simulator
