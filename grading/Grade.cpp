/*
 * Grades a recorded session by sending each criterion to the function for its kind, then combines
 * the scores into a weighted total and a verdict. The functions read the record's hours, events
 * and happenings without changing them, and several stop at the first match, so the hours and
 * events must be in time order. AddHour is the one function here that changes a record, and runs
 * while it is being built. The text functions at the end turn results into the lines shown to
 * people.
 */
#include "grading/Grade.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace grading {
namespace {

// For the all-or-nothing results; the cue stays empty here and GradeTask fills it in.
CriterionResult Scored(bool met, std::optional<Moment> at) {
    return {met ? Outcome::Met : Outcome::NotMet, met ? 1.0 : 0.0, at, std::nullopt};
}

// Both bounds belong to the band, and a bound that is not set does not limit.
bool Inside(const Criterion& c, const HourRecord& h) {
    const double v = h.values[static_cast<size_t>(c.parameter)];
    return (!c.min || v >= *c.min) && (!c.max || v <= *c.max);
}

CriterionResult GradeLimit(const Criterion& c, const SessionRecord& record) {
    // With no hours nothing went outside the band, and returning here keeps the share below from
    // dividing by zero.
    if (record.hours.empty()) return {Outcome::Met, 1.0, std::nullopt, std::nullopt};
    int outside = 0;
    std::optional<Moment> failedAt;
    for (const HourRecord& h : record.hours) {
        if (Inside(c, h)) continue;
        ++outside;
        // True once, at the hour that goes past the allowance: with allowedHours 2 it is the third
        // hour outside, however many follow.
        if (outside == c.allowedHours + 1) failedAt = h.at;
    }
    if (failedAt) return {Outcome::NotMet, 0.0, failedAt, std::nullopt};
    const double total = static_cast<double>(record.hours.size());
    // Allowed hours keep the criterion met but still lower its score: 2 outside out of 10 gives
    // 0.8.
    return {Outcome::Met, (total - outside) / total, std::nullopt, std::nullopt};
}

// Whether a command given as `given` is the command `required` names: the same words, or
// the required words followed by an argument ("TARGET 80" is "TARGET").
bool SameCommand(const std::string& given, const std::string& required) {
    // The length is checked first, so the character after the required words can be read below. It
    // must be a blank: "TARGETS" is not "TARGET".
    if (given.size() < required.size() || given.compare(0, required.size(), required) != 0) return false;
    return given.size() == required.size() || given[required.size()] == ' ';
}

// A cue condition takes precedence over a scheduled event. For an event, its own entry in the log
// decides; without one, the scheduled time stands in: a cue set for day 2 hour 6 (hour 54) in a
// session with hours 52 and 55 falls on 55.
std::optional<Moment> CueOf(const Criterion& c, const SessionRecord& record) {
    if (c.cueCondition) {
        for (const HourRecord& h : record.hours) {
            if (Holds(*c.cueCondition, h.values)) return h.at;
        }
        return std::nullopt;
    }
    for (const SessionEvent& e : record.events) {
        if (e.source == Source::Scenario && e.words == c.cueEvent) return e.at;
    }
    // The event acts at the first hour the session reaches at or after its time.
    for (const HourRecord& h : record.hours) {
        if (h.at.Hours() >= c.cueAt.Hours()) return h.at;
    }
    return std::nullopt;
}

CriterionResult GradeTaskAfter(const Criterion& c, const SessionRecord& record, const std::optional<Moment>& cue) {
    if (!cue) return {Outcome::Met, 1.0, std::nullopt, std::nullopt};
    const int from = cue->Hours();
    const int until = from + c.withinHours;
    // Both ends count: a cue at hour 50 with withinHours 3 accepts hours 50 to 53. An action
    // condition that is already true at the cue's hour is therefore met at once.
    const auto inWindow = [&](const Moment& m) { return m.Hours() >= from && m.Hours() <= until; };
    if (c.actionCondition) {
        for (const HourRecord& h : record.hours) {
            if (inWindow(h.at) && Holds(*c.actionCondition, h.values)) return Scored(true, h.at);
        }
        return Scored(false, std::nullopt);
    }
    for (const SessionEvent& e : record.events) {
        // Set points carry another kind and do not match here; they are graded through an action
        // condition on the parameter instead.
        if (e.source == Source::Operator && e.kind == "command" && inWindow(e.at) &&
            SameCommand(e.words, c.actionCommand)) {
            return Scored(true, e.at);
        }
    }
    return Scored(false, std::nullopt);
}

CriterionResult GradeTask(const Criterion& c, const SessionRecord& record) {
    const std::optional<Moment> cue = CueOf(c, record);
    CriterionResult result = GradeTaskAfter(c, record, cue);
    // Recorded whatever the outcome, so that a task not met still shows when its cue came.
    result.cue = cue;
    return result;
}

CriterionResult GradeNever(const Criterion& c, const SessionRecord& record) {
    std::optional<Moment> first;
    // A condition and an ending may both be set; the earlier of the two becomes the result's hour.
    const auto earliest = [&](const Moment& m) {
        if (!first || m.Hours() < first->Hours()) first = m;
    };
    if (c.condition) {
        for (const HourRecord& h : record.hours) {
            if (Holds(*c.condition, h.values)) {
                earliest(h.at);
                break;
            }
        }
    }
    if (c.ending) {
        for (const Happening& happening : record.happenings) {
            if (happening.ending == *c.ending) earliest(happening.at);
        }
    }
    if (first) return {Outcome::FailedExercise, 0.0, first, std::nullopt};
    return {Outcome::Met, 1.0, std::nullopt, std::nullopt};
}

bool OnDemand(const Criterion& c, const HourRecord& h) {
    const double output = h.values[static_cast<size_t>(Parameter::OutputPct)];
    const double demand = h.values[static_cast<size_t>(Parameter::DemandPct)];
    // The margin scales with the demand: at demand 80 and tolerance 5 it is 4, so outputs from 76
    // to 84 count. At demand 0 the output must be exactly 0.
    return std::fabs(output - demand) <= demand * c.tolerance / 100.0;
}

CriterionResult GradeReach(const Criterion& c, const SessionRecord& record) {
    const std::vector<HourRecord>& hours = record.hours;
    if (hours.empty()) return Scored(false, std::nullopt);
    // Limits where the run starts, not where it ends: from first hour 10 with withinHours 12, a
    // 3-hour run may start at 22 and finish at 24.
    const int latestStart = hours.front().at.Hours() + c.withinHours;
    // At least one hour is needed; a hold of 0 would be met at the first hour without looking at
    // the output.
    const size_t hold = static_cast<size_t>(std::max(c.holdHours, 1));
    for (size_t i = 0; i < hours.size() && hours[i].at.Hours() <= latestStart; ++i) {
        size_t held = 0;
        // The hours must also follow one another on the clock: hours 5, 6 and 8 make a run of two.
        // A run cut off by the end of the session is not met.
        while (i + held < hours.size() && held < hold && OnDemand(c, hours[i + held]) &&
               (held == 0 || hours[i + held].at.Hours() == hours[i + held - 1].at.Hours() + 1)) {
            ++held;
        }
        if (held == hold) return Scored(true, hours[i].at);
    }
    return Scored(false, std::nullopt);
}

}  // namespace

// A second entry for the same hour replaces the first, so the hour is counted once in GradeLimit's
// share and does not break a run in GradeReach. Only the last entry is compared.
void AddHour(SessionRecord& record, const HourRecord& hour) {
    if (!record.hours.empty() && record.hours.back().at == hour.at) {
        record.hours.back() = hour;
    } else {
        record.hours.push_back(hour);
    }
}

CriterionResult GradeCriterion(const Criterion& criterion, const SessionRecord& record) {
    switch (criterion.kind) {
        case CriterionKind::Limit: return GradeLimit(criterion, record);
        case CriterionKind::Task: return GradeTask(criterion, record);
        case CriterionKind::Never: return GradeNever(criterion, record);
        case CriterionKind::Reach: return GradeReach(criterion, record);
    }
    return {};
}

// Weights 1 and 3 with scores 1.0 and 0.5 give 100 x 2.5 / 4 = 62.5. A failed exercise blocks the
// pass but leaves the total as computed. Against a pass mark of 70, 69.96 passes and 69.94 does
// not, since both sides are rounded to tenths.
Grade GradeSession(const Criteria& criteria, const SessionRecord& record) {
    Grade grade;
    double weights = 0;
    double scored = 0;
    bool failed = false;
    for (const Criterion& c : criteria.criteria) {
        grade.results.push_back(GradeCriterion(c, record));
        weights += c.weight;
        scored += c.weight * grade.results.back().score;
        failed = failed || grade.results.back().outcome == Outcome::FailedExercise;
    }
    grade.total = weights > 0 ? 100.0 * scored / weights : 0.0;
    // Compared as shown, so that a total shown as the pass mark passes.
    grade.passed = !failed && std::round(grade.total * 10) >= std::round(criteria.passMark * 10);
    return grade;
}

std::string TotalText(double total) {
    char text[16];
    // Rounded in the same way as in the pass check, so the printed tenth is the one that was
    // compared.
    std::snprintf(text, sizeof text, "%.1f", std::round(total * 10) / 10);
    return text;
}

std::string_view OutcomeText(Outcome outcome) {
    switch (outcome) {
        case Outcome::Met: return "met";
        case Outcome::NotMet: return "not met";
        case Outcome::FailedExercise: return "failed the exercise";
    }
    return "";
}

std::string_view VerdictText(const Grade& grade) { return grade.passed ? "PASSED" : "NOT PASSED"; }

std::string MomentText(const Moment& at) {
    char text[32];
    std::snprintf(text, sizeof text, "day %d %02d:00", at.day, at.hour);
    return text;
}

std::string GradeLine(const Criteria& criteria, const Grade& grade) {
    return "grade " + TotalText(grade.total) + ", pass mark " + TotalText(criteria.passMark) + ": " +
           std::string(VerdictText(grade));
}

std::string CriterionLine(const Criterion& criterion, const CriterionResult& result) {
    char score[16];
    std::snprintf(score, sizeof score, "%.2f", result.score);
    std::string line = criterion.id + ": " + std::string(OutcomeText(result.outcome)) + ", score " + score;
    // Results without an hour, such as a limit that was kept, end at the score.
    if (result.at) line += ", " + MomentText(*result.at);
    return line;
}

}  // namespace grading
