#pragma once
// The grade of a session against an exercise's criteria: a pure function of the two.
//
// Each criterion scores between 0 and 1:
// - Limit: the share of the session's hours inside the band. It is met while the hours
//   outside are at most `allowedHours`; past that it is not met and scores 0, and its hour
//   is the hour that used up the allowance.
// - Task: 1 when the action comes at the cue's hour or within `withinHours` after it (its
//   hour is the action's), else 0. A command counts only when the operator gave it; a
//   condition counts whoever brought the plant there. A cue that never came leaves nothing
//   to do: met, scored 1, with no hour.
// - Never: 1 unless its condition held in one of the hours or its ending happened; then 0,
//   it fails the whole exercise, and its hour is the first such hour.
// - Reach: 1 when, starting at most `withinHours` after the session's first hour, the
//   output stays within `tolerance` percent of the demand (|output - demand| <= demand x
//   tolerance / 100) for `holdHours` hours in a row; its hour is the first of them.
// The total is the mean of the scores weighted by the criteria's weights, times 100. The
// session passes when the total is at least the pass mark and no `never` criterion failed.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "grading/Criteria.h"
#include "grading/SessionRecord.h"

namespace grading {

enum class Outcome { Met, NotMet, FailedExercise };

struct CriterionResult {
    Outcome outcome = Outcome::Met;
    double score = 0;          // 0..1
    std::optional<Moment> at;  // the hour it was met or failed, where it has one
    std::optional<Moment> cue;  // a task's: the hour its cue came
};

struct Grade {
    std::vector<CriterionResult> results;  // one per criterion, in their order
    double total = 0;                      // 0..100
    bool passed = false;
};

Grade GradeSession(const Criteria& criteria, const SessionRecord& record);
CriterionResult GradeCriterion(const Criterion& criterion, const SessionRecord& record);

// The total as it is shown: one decimal ("87.5").
std::string TotalText(double total);
// "met", "not met", "failed the exercise".
std::string_view OutcomeText(Outcome outcome);
// "PASSED" or "NOT PASSED".
std::string_view VerdictText(const Grade& grade);
// A point of the clock as the trainer reads it: "day 31 05:00".
std::string MomentText(const Moment& at);
// The grade in one line: "grade 87.5, pass mark 70: PASSED".
std::string GradeLine(const Criteria& criteria, const Grade& grade);
// One criterion in one line: "rods-in: met, score 1.00, day 31 05:00".
std::string CriterionLine(const Criterion& criterion, const CriterionResult& result);

}  // namespace grading
