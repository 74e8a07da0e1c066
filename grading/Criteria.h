#pragma once
// What an exercise is for, as its trainer writes it: a pass mark and the criteria a session
// is graded against. Each criterion is one of four kinds:
// - Limit: a parameter stays inside a band (a lowest and/or a highest value, both inside
//   the band); `allowedHours` outside it are forgiven.
// - Task: after a cue (one of the exercise's scheduled events, or a condition that comes
//   true), a required action (a command with its words, or a condition such as a set point
//   "rods >= 90") within `withinHours`.
// - Never: a condition or an ending that fails the whole exercise when it happens.
// - Reach: the output within `tolerance` percent of the demand by `withinHours` after the
//   start, held for `holdHours` hours in a row.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "grading/Condition.h"

namespace grading {

enum class CriterionKind { Limit, Task, Never, Reach };

// What can happen to the plant that a `never` criterion may name.
enum class Ending { Meltdown, Evacuation, TurbineTrip, LethalDose, ForcedOutage };

// The names in files ("limit", "meltdown", ...) and back.
std::string_view CriterionKindName(CriterionKind kind);
std::optional<CriterionKind> CriterionKindNamed(std::string_view name);
std::optional<Ending> EndingNamed(std::string_view name);

// A point of the plant's clock.
struct Moment {
    int day = 0;
    int hour = 0;
    int Hours() const { return day * 24 + hour; }
    bool operator==(const Moment&) const = default;
};

struct Criterion {
    std::string id;
    std::string title;  // printable, at most kTitleMaxLength characters
    double weight = 1;  // > 0
    CriterionKind kind = CriterionKind::Limit;

    // Limit.
    Parameter parameter = Parameter::CoreTemp;
    std::optional<double> min;
    std::optional<double> max;
    int allowedHours = 0;

    // Task: the cue is a scheduled event (its id and the moment it is scheduled for) or a
    // condition; the action is a command's words or a condition.
    std::string cueEvent;
    Moment cueAt;
    std::optional<Condition> cueCondition;
    std::string actionCommand;
    std::optional<Condition> actionCondition;
    int withinHours = 0;  // Task and Reach

    // Never: a condition or an ending.
    std::optional<Condition> condition;
    std::optional<Ending> ending;

    // Reach.
    double tolerance = 5;
    int holdHours = 1;
};

inline constexpr size_t kTitleMaxLength = 60;

struct Criteria {
    double passMark = 0;  // 0..100
    std::vector<Criterion> criteria;
};

}  // namespace grading
