#pragma once
// One judged session of one trainee, as the records database keeps it: who sat at the desk,
// when, what the run started from, how the evaluation judged it, and the files that show it.
// Every text here is outside input by the time it is read back, and is checked as such.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace trainees {

// What the run started from: the cold plant, a snapshot or a scenario file.
enum class StartKind { Cold, Snapshot, Scenario };

// How one criterion of an exercise came out.
enum class CriterionOutcome { Met, NotMet, FailedExercise };

struct CriterionResult {
    std::string id;
    std::string title;
    CriterionOutcome outcome = CriterionOutcome::NotMet;
    double score = 0.0;             // 0 to 100
    std::optional<int32_t> hour;    // the exercise's hour it was met or failed at

    bool operator==(const CriterionResult&) const = default;
};

// The grade of an exercise that has criteria; a run without criteria has none.
struct Grade {
    double total = 0.0;  // 0 to 100
    bool passed = false;
    std::vector<CriterionResult> criteria;

    bool operator==(const Grade&) const = default;
};

// A file the session left (journal, log, report): its path as given and its SHA-256 in
// lowercase hex; both empty when the session has no such file.
struct SessionFile {
    std::string path;
    std::string sha256;

    bool operator==(const SessionFile&) const = default;
};

struct SessionRecord {
    std::string runId;         // a UUID in lowercase hex with its four dashes
    std::string trainee;       // printable, 1 to 40 characters
    std::string className;     // printable, at most 40 characters, may be empty
    std::string startedUtc;    // YYYY-MM-DDTHH:MM:SSZ
    std::string endedUtc;      // YYYY-MM-DDTHH:MM:SSZ
    std::string programVersion;
    StartKind start = StartKind::Cold;
    std::string startFile;     // the snapshot or scenario named at the start ("" when cold)
    std::string startSha256;   // its SHA-256, "" while it is not known
    std::string exercise;      // the exercise's title ("" for a run from the cold start)
    int64_t seed = 0;
    bool failures = false;
    int32_t verdictNumber = 0;
    std::string verdictTitle;
    // The summary's figures.
    int32_t days = 0;
    double powerMwh = 0.0;
    double profit = 0.0;
    double score = 0.0;
    double exposureRad = 0.0;
    int32_t outages = 0;
    std::optional<Grade> grade;
    SessionFile journal;
    SessionFile log;
    SessionFile report;

    bool operator==(const SessionRecord&) const = default;
};

const char* StartKindName(StartKind kind);            // "cold", "snapshot", "scenario"
const char* CriterionOutcomeName(CriterionOutcome o);  // "met", "not met", "failed"

// The longest trainee or class name.
inline constexpr size_t kLongestName = 40;

// Why a name cannot be a trainee's or a class's ("" when it can): empty (for a trainee),
// longer than kLongestName, or holding a byte that is not printable ASCII.
std::string NameFault(const std::string& name, bool mayBeEmpty);

// Why a record cannot be stored as it is ("" when it can): a field out of its form or range.
std::string RecordFault(const SessionRecord& record);

// A fresh run id (a version 4 UUID) from 16 random bytes the caller draws.
std::string RunIdFromBytes(const uint8_t (&bytes)[16]);

}  // namespace trainees
