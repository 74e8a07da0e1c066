/*
 * Turns a trainer's scheduled events into changes of the plant state. One table gives each kind
 * its file name and its sort of value, and the lookups, the file check and the log text all read
 * it. RunUnattended hands its pending list to ApplyDueEvents before it computes the hour; that
 * call acts on the due events, takes them off the list and returns their log names and messages.
 * ApplyEventsAtClock does the same with a stricter test of time, and both run through ApplyEvents.
 */
#include "plant/Scenario.h"

#include <array>
#include <cmath>
#include <map>
#include <utility>

#include "plant/Damage.h"
#include "plant/ReactorModel.h"

namespace plant {
namespace {

struct KindRow {
    EventKind kind;
    std::string_view name;
    EventValue value;
};

// A kind added to EventKind needs a row here and a larger array size, or RowOf treats it as the
// last row, a message.
constexpr std::array<KindRow, 8> kKinds = {{
    {EventKind::PumpPowerLoss, "pump-power-loss", EventValue::None},
    {EventKind::PrimaryPumpFailure, "primary-pump-failure", EventValue::None},
    {EventKind::SecondaryPumpFailure, "secondary-pump-failure", EventValue::None},
    {EventKind::LossOfCoolant, "loss-of-coolant", EventValue::None},
    {EventKind::TurbineTrip, "turbine-trip", EventValue::None},
    {EventKind::Accident, "accident", EventValue::None},
    {EventKind::Demand, "demand", EventValue::Number},
    {EventKind::Message, "message", EventValue::Text},
}};

const KindRow& RowOf(EventKind kind) {
    for (const KindRow& row : kKinds) {
        if (row.kind == kind) return row;
    }
    return kKinds.back();
}

void ApplyFailureEvent(PlantState& p, common::Random& rng, FailureForm form) {
    // While an accident code is set, a further failure records nothing new but still reaches
    // ApplyFailure.
    if (p.accidentCode == AccidentCode::None) RecordAccident(p, rng);
    ApplyFailure(p, form);
}

}  // namespace

std::string_view EventKindName(EventKind kind) { return RowOf(kind).name; }

std::optional<EventKind> EventKindNamed(std::string_view name) {
    for (const KindRow& row : kKinds) {
        if (row.name == name) return row.kind;
    }
    return std::nullopt;
}

EventValue ValueOfKind(EventKind kind) { return RowOf(kind).value; }

std::optional<std::string> EventProblem(const ScheduledEvent& e) {
    if (e.day < 1) return "day out of range 1..32767";
    if (e.hour < 0 || e.hour > 23) return "hour out of range 0..23";
    const EventValue value = ValueOfKind(e.kind);
    if (value == EventValue::Number) {
        // Written as a negated range so that NaN, for which both comparisons are false, is refused
        // too. 80 passes; 80.5 fails because its floor is 80.
        if (!(e.value >= kLowestDemand && e.value <= kHighestDemand) || e.value != std::floor(e.value)) {
            return "value is not a whole percent " + std::to_string(kLowestDemand) + ".." +
                   std::to_string(kHighestDemand);
        }
    } else if (e.value != 0) {
        return "value given to an event that takes none";
    }
    if (value == EventValue::Text) {
        if (e.text.empty()) return "value is an empty text";
        if (e.text.size() > kEventTextMaxLength) {
            return "value is longer than " + std::to_string(kEventTextMaxLength) + " characters";
        }
        // Bytes from 0x80 up are refused whether char is signed (they are negative, below 0x20) or
        // unsigned (above 0x7E), so no multi-byte UTF-8 gets through.
        for (char c : e.text) {
            if (c < 0x20 || c > 0x7E) return "value has a character that is not printable ASCII";
        }
    } else if (!e.text.empty()) {
        return "value given to an event that takes none";
    }
    return std::nullopt;
}

// Day 1 hour 0 is 0 and day 2 hour 3 is 27. Day 32767 gives values near 786,000, more than 16 bits
// hold.
int32_t HoursOf(int32_t day, int32_t hour) { return (day - 1) * 24 + hour; }

bool EventAtClock(const PlantState& p, const ScheduledEvent& e) {
    return HoursOf(e.day, e.hour) <= HoursOf(p.day, p.hour);
}

bool EventBeforeClock(const PlantState& p, const ScheduledEvent& e) {
    return e.day < p.day || (e.day == p.day && e.hour < p.hour);
}

std::optional<size_t> FirstEventPastHourLimit(const std::vector<ScheduledEvent>& events) {
    std::map<std::pair<int16_t, int16_t>, int> perHour;
    for (size_t i = 0; i < events.size(); ++i) {
        // Counts by day and hour, so the list needs no order; the seventeenth event at one hour is
        // the first returned.
        if (++perHour[{events[i].day, events[i].hour}] > kMostEventsPerHour) return i;
    }
    return std::nullopt;
}

bool EventDue(const PlantState& p, const ScheduledEvent& e) {
    // The clock runs in a pass as the hour's computation moves it (AdvanceClock).
    const bool clockRuns = !p.scram && p.fuelLevel < 100;
    // With the clock at day 3 hour 23 (71) and running, an event at day 4 hour 0 (72) acts now;
    // after a scram it waits.
    return HoursOf(e.day, e.hour) <= HoursOf(p.day, p.hour) + (clockRuns ? 1 : 0);
}

std::string EventText(const ScheduledEvent& e) {
    std::string text(EventKindName(e.kind));
    switch (ValueOfKind(e.kind)) {
        case EventValue::None: break;
        case EventValue::Number: text += " " + std::to_string(static_cast<int>(e.value)); break;
        case EventValue::Text: text += " " + e.text; break;
    }
    return text;
}

namespace {

AppliedEvents ApplyEvents(PlantState& p, common::Random& rng, std::vector<ScheduledEvent>& pending,
                          const TrainingOptions& training, bool (*due)(const PlantState&, const ScheduledEvent&)) {
    AppliedEvents applied;
    std::vector<ScheduledEvent> later;
    for (ScheduledEvent& e : pending) {
        if (!due(p, e)) {
            later.push_back(std::move(e));
            continue;
        }
        ++applied.count;
        // Named before the switch, because a message's text is moved out there and would be
        // missing from the log.
        applied.acted.push_back(EventText(e));
        switch (e.kind) {
            case EventKind::PumpPowerLoss: ApplyFailureEvent(p, rng, FailureForm::PumpPowerLoss); break;
            case EventKind::PrimaryPumpFailure: ApplyFailureEvent(p, rng, FailureForm::PrimaryPumpFailure); break;
            case EventKind::SecondaryPumpFailure: ApplyFailureEvent(p, rng, FailureForm::SecondaryPumpFailure); break;
            case EventKind::LossOfCoolant: ApplyFailureEvent(p, rng, FailureForm::LossOfCoolant); break;
            case EventKind::TurbineTrip: TripTurbine(p); break;
            case EventKind::Accident:
                // An event that finds the accident already struck changes nothing, yet it is
                // counted, named and removed like the others.
                if (p.accidentCode == AccidentCode::None) StrikeAccident(p, rng, training);
                break;
            case EventKind::Demand: p.targetOutput = e.value; break;
            case EventKind::Message: applied.messages.push_back(std::move(e.text)); break;
        }
    }
    pending = std::move(later);
    return applied;
}

}  // namespace

AppliedEvents ApplyDueEvents(PlantState& p, common::Random& rng, std::vector<ScheduledEvent>& pending,
                             const TrainingOptions& training) {
    return ApplyEvents(p, rng, pending, training, EventDue);
}

AppliedEvents ApplyEventsAtClock(PlantState& p, common::Random& rng, std::vector<ScheduledEvent>& pending,
                                 const TrainingOptions& training) {
    return ApplyEvents(p, rng, pending, training, EventAtClock);
}

}  // namespace plant
