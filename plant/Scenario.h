#pragma once
// Events a trainer schedules for a run: failures, the accident, a demand and messages for
// the trainee, each at a day and hour of the plant's clock. They act through the same plant
// rules as the random failures of a run.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Random.h"
#include "plant/PlantState.h"
#include "plant/TrainingOptions.h"

namespace plant {

enum class EventKind {
    PumpPowerLoss,         // both coolant pumps stop until EMERGENCY POWER
    PrimaryPumpFailure,    // the primary coolant pump stops
    SecondaryPumpFailure,  // the secondary coolant pump stops
    LossOfCoolant,         // the primary loop leaks more every hour
    TurbineTrip,           // the turbine trips and both bypass valves open
    Accident,              // the random accident of the operating period, as on its day
    Demand,                // value: the demanded output in percent
    Message,               // text: shown to the trainee on the message line
};

struct ScheduledEvent {
    int16_t day = 1;
    int16_t hour = 0;
    EventKind kind = EventKind::Message;
    float value = 0;   // Demand only
    std::string text;  // Message only
    bool operator==(const ScheduledEvent&) const = default;
};

// The kind's name in scenario and snapshot files ("pump-power-loss", ...), and back.
std::string_view EventKindName(EventKind kind);
std::optional<EventKind> EventKindNamed(std::string_view name);

// What an event's `value` is: a number (Demand), a text (Message) or nothing at all.
enum class EventValue { None, Number, Text };
EventValue ValueOfKind(EventKind kind);

// A message fits the message line and is printable ASCII; a demand is a whole percent the
// TARGET command accepts.
inline constexpr size_t kEventTextMaxLength = 54;
inline constexpr int kLowestDemand = 20;
inline constexpr int kHighestDemand = 104;

// The most events one hour of a run may hold: a message holds the control room for five
// seconds, so an hour's messages end within a minute and a half.
inline constexpr int kMostEventsPerHour = 16;
// The position of the first event that is one more than kMostEventsPerHour at its day and
// hour, or nothing.
std::optional<size_t> FirstEventPastHourLimit(const std::vector<ScheduledEvent>& events);

// What is wrong with an event read from a file, in a few words ("hour out of range 0..23"),
// or nothing. Its kind is known; a field its kind has no use for must be at its default.
std::optional<std::string> EventProblem(const ScheduledEvent& event);

// Whether the pass about to start ends with the plant's clock at or past the event's day
// and hour: the clock moves an hour in a pass unless it stands still (a scram, fresh fuel),
// so an event acts at the start of the pass that ends on its hour, and the first hour shown
// that reads its day and hour shows what it did.
bool EventDue(const PlantState& p, const ScheduledEvent& event);
// Whether the plant's clock itself reads the event's day and hour or later: the events an
// exercise's first screen shows.
bool EventAtClock(const PlantState& p, const ScheduledEvent& event);
// Whether the event's day and hour lie before the plant's clock (its time has passed).
bool EventBeforeClock(const PlantState& p, const ScheduledEvent& event);

// Hours since the start of day 1.
int32_t HoursOf(int32_t day, int32_t hour);

// What the due events did that the control room shows: the messages, in order.
struct AppliedEvents {
    int count = 0;
    std::vector<std::string> messages;
    // Every event applied, as the run log names it (EventText), in order.
    std::vector<std::string> acted;
};

// An event as the run log names it: its kind, and its value when it has one
// ("loss-of-coolant", "demand 80", "message Drill: pump 1 fails now").
std::string EventText(const ScheduledEvent& event);

// At the start of an hour: applies, in list order, every event of `pending` whose day and
// hour have come, and removes it, so each event acts once (an event whose time passed
// during an outage acts at the first hour after it).
// - A failure (the first four kinds) is the accident of the operating period when none has
//   struck yet (RecordAccident: its code, one NRC emergency), and then sets its failure
//   (ApplyFailure); a later failure replaces an earlier one's selectors.
// - Accident: StrikeAccident with the run's training options, unless this operating
//   period's accident has already struck.
// - TurbineTrip: TripTurbine. Demand: targetOutput. Message: only returned.
AppliedEvents ApplyDueEvents(PlantState& p, common::Random& rng, std::vector<ScheduledEvent>& pending,
                             const TrainingOptions& training);
// The same for the events at the plant's clock or before it, at the start of an exercise:
// an event at a snapshot's own clock shows on the first screen.
AppliedEvents ApplyEventsAtClock(PlantState& p, common::Random& rng, std::vector<ScheduledEvent>& pending,
                                 const TrainingOptions& training);

}  // namespace plant
