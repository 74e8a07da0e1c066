/*
 * Turns session records into rows of text values and back, and keeps them in two tables, sessions
 * and criteria, through whichever database connection the location selects. A location is opened
 * and its schema migrated before a store object exists, so the store's methods can count on the
 * tables. Writing checks the record first, then inserts the session and its criteria in one
 * transaction. The reads share one query routine that checks each stored field again and hands
 * back either the complete list or none. The column lists, the value builder and the readers agree
 * by position alone, so a change to one must be made in the others.
 */
#include "trainees/RecordStore.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>

#include "trainees/Connection.h"

namespace trainees {

namespace {

// The sessions table's columns in the order of a record's values.
const char* const kSessionColumns =
    "run_id, trainee, class_name, started_utc, ended_utc, program_version, start_kind, start_file,"
    " start_sha256, exercise, seed, failures, verdict_number, verdict_title, days, power_mwh, profit,"
    " score, exposure_rad, outages, journal_path, journal_sha256, log_path, log_sha256, report_path,"
    " report_sha256, grade, passed";
// Must equal both the names in kSessionColumns and the values SessionValues builds: 26 plain ones,
// then grade and passed. With a different count the INSERT would have unequal columns and values.
constexpr size_t kSessionColumnCount = 28;

// The first two form the key, which Select cuts off before ReadCriterion sees the rest, so they
// must stay in front.
const char* const kCriterionColumns = "run_id, position, criterion_id, title, outcome, score, hour";

// Numbers from 1, as the engines' parameters do: a count of 3 gives "$1, $2, $3", and 0 gives an
// empty text.
std::string Placeholders(size_t count) {
    std::string text;
    for (size_t i = 1; i <= count; ++i) text += (i > 1 ? ", $" : "$") + std::to_string(i);
    return text;
}

// A real in the text both engines read back to the same double.
std::string RealText(double x) {
    // The longest finite result is 24 characters, such as -1.7976931348623157e+308, so nothing is
    // cut off.
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", x);
    return buffer;
}

std::string IntText(int64_t n) { return std::to_string(n); }

// Builds the parameters in the order of kSessionColumns; the position of each value is its only
// link to its column.
Row SessionValues(const SessionRecord& r) {
    Row v = {r.runId, r.trainee, r.className, r.startedUtc, r.endedUtc, r.programVersion,
             std::string(StartKindName(r.start)), r.startFile, r.startSha256, r.exercise, IntText(r.seed),
             IntText(r.failures ? 1 : 0), IntText(r.verdictNumber), r.verdictTitle, IntText(r.days),
             RealText(r.powerMwh), RealText(r.profit), RealText(r.score), RealText(r.exposureRad),
             IntText(r.outages), r.journal.path, r.journal.sha256, r.log.path, r.log.sha256, r.report.path,
             r.report.sha256};
    // Both branches add two values, so an ungraded session still fills all its columns, with NULL
    // for grade and passed.
    if (r.grade) {
        v.push_back(RealText(r.grade->total));
        v.push_back(IntText(r.grade->passed ? 1 : 0));
    } else {
        v.push_back(std::nullopt);
        v.push_back(std::nullopt);
    }
    return v;
}

// Reads stored values back, each checked for its form; false names the field in `fault`.
struct RowReader {
    // Keeps a reference, not a copy: the row must outlive the reader.
    explicit RowReader(const Row& r) : row(r) {}
    const Row& row;
    size_t next = 0;
    // Holds the first field that failed. Later failures do not replace it, so callers may read
    // every field and check once at the end.
    std::string fault;

    const Value& Take(const char* field) {
        // Static, so the reference handed back for a row that is too short stays valid after the
        // return.
        static const Value kMissing;
        if (next >= row.size()) {
            if (fault.empty()) fault = field;
            return kMissing;
        }
        return row[next++];
    }
    // For columns that may not be NULL: NULL becomes a fault and reads as "". A column where NULL
    // has a meaning goes through Take instead.
    std::string Text(const char* field) {
        const Value& v = Take(field);
        if (!v) {
            if (fault.empty()) fault = field;
            return "";
        }
        return *v;
    }
    bool Integer(const char* field, int64_t lo, int64_t hi, int64_t& out) {
        const std::string t = Text(field);
        char* end = nullptr;
        // strtoll sets errno on overflow but does not clear it on success, so an old value would
        // look like a failure here.
        errno = 0;
        const long long n = std::strtoll(t.c_str(), &end, 10);
        // The empty text needs its own test, since strtoll stops at once on the terminator and
        // would pass it as 0. Trailing characters count as a fault too: "12x" stops at the x. On
        // failure `out` keeps its value.
        if (t.empty() || *end != '\0' || errno != 0 || n < lo || n > hi) {
            if (fault.empty()) fault = field;
            return false;
        }
        out = n;
        return true;
    }
    template <typename T>
    void Int(const char* field, T& out) {
        int64_t n = 0;
        // The range check comes before the cast, so a stored 3000000000 is a fault and not a
        // wrapped number.
        if (Integer(field, INT32_MIN, INT32_MAX, n)) out = static_cast<T>(n);
    }
    void Real(const char* field, double& out) {
        const std::string t = Text(field);
        char* end = nullptr;
        const double x = std::strtod(t.c_str(), &end);
        if (t.empty() || *end != '\0') {
            if (fault.empty()) fault = field;
            return;
        }
        out = x;
    }
    void Flag(const char* field, bool& out) {
        int64_t n = 0;
        if (Integer(field, 0, 1, n)) out = n == 1;
    }
};

// Each read takes the next column, so these calls must stay in the order of kSessionColumns. On
// false the record is only partly filled and must be dropped.
bool ReadSession(const Row& row, SessionRecord& r, std::string& fault) {
    RowReader in(row);
    r.runId = in.Text("run_id");
    r.trainee = in.Text("trainee");
    r.className = in.Text("class_name");
    r.startedUtc = in.Text("started_utc");
    r.endedUtc = in.Text("ended_utc");
    r.programVersion = in.Text("program_version");
    const std::string kind = in.Text("start_kind");
    if (kind == "cold") r.start = StartKind::Cold;
    else if (kind == "snapshot") r.start = StartKind::Snapshot;
    else if (kind == "scenario") r.start = StartKind::Scenario;
    else if (in.fault.empty()) in.fault = "start_kind";
    r.startFile = in.Text("start_file");
    r.startSha256 = in.Text("start_sha256");
    r.exercise = in.Text("exercise");
    in.Integer("seed", INT64_MIN, INT64_MAX, r.seed);
    in.Flag("failures", r.failures);
    in.Int("verdict_number", r.verdictNumber);
    r.verdictTitle = in.Text("verdict_title");
    in.Int("days", r.days);
    in.Real("power_mwh", r.powerMwh);
    in.Real("profit", r.profit);
    in.Real("score", r.score);
    in.Real("exposure_rad", r.exposureRad);
    in.Int("outages", r.outages);
    r.journal.path = in.Text("journal_path");
    r.journal.sha256 = in.Text("journal_sha256");
    r.log.path = in.Text("log_path");
    r.log.sha256 = in.Text("log_sha256");
    r.report.path = in.Text("report_path");
    r.report.sha256 = in.Text("report_sha256");
    const Value& grade = in.Take("grade");
    const Value& passed = in.Take("passed");
    // Grade and passed are written together or not at all, so one without the other means a
    // damaged row.
    if (grade.has_value() != passed.has_value()) {
        if (in.fault.empty()) in.fault = "passed";
    } else if (grade) {
        // A second reader over just these two values, because the first has already moved past
        // them. The row is a named local since the reader only refers to it.
        Row both = {grade, passed};
        RowReader g(both);
        r.grade = Grade{};
        g.Real("grade", r.grade->total);
        g.Flag("passed", r.grade->passed);
        if (in.fault.empty()) in.fault = g.fault;
    }
    fault = in.fault;
    return fault.empty();
}

// Expects a row without run_id and position, starting at criterion_id.
bool ReadCriterion(const Row& row, CriterionResult& c, std::string& fault) {
    RowReader in(row);
    c.id = in.Text("criterion_id");
    c.title = in.Text("title");
    const std::string outcome = in.Text("outcome");
    if (outcome == "met") c.outcome = CriterionOutcome::Met;
    else if (outcome == "not met") c.outcome = CriterionOutcome::NotMet;
    else if (outcome == "failed") c.outcome = CriterionOutcome::FailedExercise;
    else if (in.fault.empty()) in.fault = "outcome";
    in.Real("score", c.score);
    const Value& hour = in.Take("hour");
    // NULL is valid here and leaves the result without an hour; a value must be a 32-bit integer.
    if (hour) {
        Row one = {hour};
        RowReader h(one);
        int32_t n = 0;
        h.Int("hour", n);
        c.hour = n;
        if (in.fault.empty()) in.fault = h.fault;
    }
    fault = in.fault;
    return fault.empty();
}

StoreStatus Damaged(const std::string& what) {
    return Failed(StoreFailure::Damaged, "a stored record is damaged (" + what + ")");
}

}  // namespace

RecordStore::RecordStore(std::unique_ptr<Connection> db) : db_(std::move(db)) {}
// Defined here, where Connection is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
RecordStore::~RecordStore() = default;

StoreStatus RecordStore::Store(const SessionRecord& record, bool& alreadyStored) {
    alreadyStored = false;
    if (std::string fault = RecordFault(record); !fault.empty()) {
        return Failed(StoreFailure::Invalid, "the record's " + fault);
    }
    if (StoreStatus s = db_->BeginWrite(); !s.Ok()) return s;
    // Gathers the inserts in one lambda so that every early return reaches the single choice below
    // between rollback and commit.
    auto store = [&]() -> StoreStatus {
        std::vector<Row> inserted;
        const std::string insert = std::string("INSERT INTO talvern_sessions (") + kSessionColumns + ") VALUES (" +
                                   Placeholders(kSessionColumnCount) + ") ON CONFLICT (run_id) DO NOTHING RETURNING run_id";
        if (StoreStatus s = db_->Run(insert, SessionValues(record), &inserted); !s.Ok()) return s;
        // On a run id already present, DO NOTHING inserts no row and RETURNING yields none. That
        // is how a repeat is told from a first hand-over, and its criteria are not inserted again.
        if (inserted.empty()) {
            alreadyStored = true;
            return {};
        }
        if (!record.grade) return {};
        const std::string criterion = std::string("INSERT INTO talvern_criteria (") + kCriterionColumns +
                                      ") VALUES (" + Placeholders(7) + ")";
        int position = 0;
        for (const CriterionResult& c : record.grade->criteria) {
            // Positions start at 1 and follow the order of the criteria, which Select restores by
            // sorting on them.
            Row values = {record.runId,       IntText(++position), c.id, c.title, std::string(CriterionOutcomeName(c.outcome)),
                          RealText(c.score), c.hour ? Value(IntText(*c.hour)) : std::nullopt};
            if (StoreStatus s = db_->Run(criterion, values, nullptr); !s.Ok()) return s;
        }
        return {};
    };
    StoreStatus s = store();
    if (!s.Ok()) {
        db_->Rollback();
        alreadyStored = false;
        return s;
    }
    return db_->Commit();
}

// `where` becomes part of the statement, so it must be fixed program text that uses $1; the
// caller's data goes only into `value`, which is bound.
StoreStatus RecordStore::Select(const std::string& where, const std::string& value, std::vector<SessionRecord>& records) {
    records.clear();
    std::vector<Row> rows;
    const std::string query = std::string("SELECT ") + kSessionColumns + " FROM talvern_sessions WHERE " + where +
                              " ORDER BY ended_utc, run_id";
    if (StoreStatus s = db_->Run(query, {value}, &rows); !s.Ok()) return s;
    // Collected apart and moved out at the end, so a failure midway leaves `records` empty rather
    // than partly filled. One damaged row therefore fails the whole read.
    std::vector<SessionRecord> found;
    for (const Row& row : rows) {
        SessionRecord r;
        std::string fault;
        if (!ReadSession(row, r, fault)) return Damaged(fault);
        if (r.grade) {
            std::vector<Row> criteria;
            const std::string q = std::string("SELECT ") + kCriterionColumns +
                                  " FROM talvern_criteria WHERE run_id = $1 ORDER BY position";
            if (StoreStatus s = db_->Run(q, {r.runId}, &criteria); !s.Ok()) return s;
            for (const Row& c : criteria) {
                CriterionResult result;
                // The run id and the position are the key, not part of the result.
                Row fields(c.begin() + (c.size() >= 2 ? 2 : static_cast<long>(c.size())), c.end());
                // A row with fewer than two columns was cut to an empty one above, and is reported
                // here as a fault in criterion_id.
                if (!ReadCriterion(fields, result, fault)) return Damaged(fault);
                r.grade->criteria.push_back(std::move(result));
            }
        }
        // The same check Store makes before writing, now on the assembled record with its
        // criteria.
        if (std::string f = RecordFault(r); !f.empty()) return Damaged(f);
        found.push_back(std::move(r));
    }
    records = std::move(found);
    return {};
}

StoreStatus RecordStore::History(const std::string& trainee, std::vector<SessionRecord>& records) {
    return Select("trainee = $1", trainee, records);
}

StoreStatus RecordStore::ClassRecords(const std::string& className, std::vector<SessionRecord>& records) {
    return Select("class_name = $1", className, records);
}

StoreStatus RecordStore::Since(const std::string& date, std::vector<SessionRecord>& records) {
    return Select("ended_utc >= $1", date, records);
}

// Matches only at the very start and in lower case; any other text is taken as a file name.
bool IsServerLocation(const std::string& location) {
    return location.rfind("postgresql://", 0) == 0 || location.rfind("postgres://", 0) == 0;
}

StoreStatus OpenRecordStore(const std::string& location, const StoreSettings& settings,
                            std::unique_ptr<RecordStore>& store) {
    // Emptied first and set only on full success, so after a failure the caller holds no store.
    store.reset();
    std::unique_ptr<Connection> db;
    if (IsServerLocation(location)) {
        if (StoreStatus s = OpenPostgres(location, settings, db); !s.Ok()) return s;
    } else {
        if (StoreStatus s = OpenSqlite(location, settings, db); !s.Ok()) return s;
    }
    if (StoreStatus s = Migrate(*db); !s.Ok()) {
        // Puts the file name before a message that does not already begin with it. A server's
        // location is never added, since its URL may hold a password.
        if (!IsServerLocation(location) && (s.failure == StoreFailure::Newer || s.failure == StoreFailure::Damaged) &&
            s.text.rfind(location, 0) != 0) {
            s = Failed(s.failure, location + ": " + s.text);
        }
        return s;
    }
    store = std::make_unique<RecordStore>(std::move(db));
    return {};
}

// The map's key sorts the rows by trainee, then exercise. The last score and grade are simply
// overwritten, so the records must come oldest first.
std::vector<ClassRow> ClassTable(const std::vector<SessionRecord>& records) {
    std::map<std::pair<std::string, std::string>, ClassRow> rows;
    for (const SessionRecord& r : records) {
        ClassRow& row = rows[{r.trainee, r.exercise}];
        row.trainee = r.trainee;
        row.exercise = r.exercise;
        // The first session sets the best score whatever its sign, so this must run before the
        // count goes up. Scores of -5 and then -8 give a best of -5, not the initial 0.
        if (row.sessions == 0 || r.score > row.bestScore) row.bestScore = r.score;
        ++row.sessions;
        row.lastScore = r.score;
        // Ungraded sessions leave the grade fields alone, so lastGrade is that of the latest
        // graded session, and a later failed grade does not undo a pass.
        if (r.grade) {
            if (!row.bestGrade || r.grade->total > *row.bestGrade) row.bestGrade = r.grade->total;
            row.lastGrade = r.grade->total;
            row.passed = row.passed || r.grade->passed;
        }
    }
    std::vector<ClassRow> table;
    for (auto& [key, row] : rows) table.push_back(std::move(row));
    return table;
}

}  // namespace trainees
