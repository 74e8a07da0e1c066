/*
 * Brings a records database to kSchemaVersion through the Connection it is given, one version's
 * statements after another. Migrate reads the stored version without a transaction and leaves when
 * nothing is due. Otherwise it opens a write transaction and hands over to MigrateInside, which
 * locks, reads the version again and runs what is still lacking. The first failing step ends the
 * work, and its status goes back to the caller.
 */
#include "trainees/Schema.h"

#include <cstdlib>

#include "trainees/Connection.h"

namespace trainees {

namespace {

// Version 1: the sessions with their start, verdict, summary and files.
const std::vector<std::string> kVersion1 = {
    "CREATE TABLE talvern_schema (version INTEGER NOT NULL)",
    "CREATE TABLE talvern_sessions ("
    " run_id TEXT NOT NULL PRIMARY KEY,"
    " trainee TEXT NOT NULL,"
    " class_name TEXT NOT NULL,"
    " started_utc TEXT NOT NULL,"
    " ended_utc TEXT NOT NULL,"
    " program_version TEXT NOT NULL,"
    " start_kind TEXT NOT NULL,"
    " start_file TEXT NOT NULL,"
    " start_sha256 TEXT NOT NULL,"
    " exercise TEXT NOT NULL,"
    " seed BIGINT NOT NULL,"
    " failures INTEGER NOT NULL,"
    " verdict_number INTEGER NOT NULL,"
    " verdict_title TEXT NOT NULL,"
    " days INTEGER NOT NULL,"
    " power_mwh DOUBLE PRECISION NOT NULL,"
    " profit DOUBLE PRECISION NOT NULL,"
    " score DOUBLE PRECISION NOT NULL,"
    " exposure_rad DOUBLE PRECISION NOT NULL,"
    " outages INTEGER NOT NULL,"
    " journal_path TEXT NOT NULL,"
    " journal_sha256 TEXT NOT NULL,"
    " log_path TEXT NOT NULL,"
    " log_sha256 TEXT NOT NULL,"
    " report_path TEXT NOT NULL,"
    " report_sha256 TEXT NOT NULL)",
    "CREATE INDEX talvern_sessions_trainee ON talvern_sessions (trainee, ended_utc)",
};

// Version 2: an exercise's grade and each criterion's result.
const std::vector<std::string> kVersion2 = {
    "ALTER TABLE talvern_sessions ADD COLUMN grade DOUBLE PRECISION",
    "ALTER TABLE talvern_sessions ADD COLUMN passed INTEGER",
    "CREATE INDEX talvern_sessions_class ON talvern_sessions (class_name, ended_utc)",
    "CREATE TABLE talvern_criteria ("
    " run_id TEXT NOT NULL REFERENCES talvern_sessions (run_id),"
    " position INTEGER NOT NULL,"
    " criterion_id TEXT NOT NULL,"
    " title TEXT NOT NULL,"
    " outcome TEXT NOT NULL,"
    " score DOUBLE PRECISION NOT NULL,"
    " hour INTEGER,"
    " PRIMARY KEY (run_id, position))",
};

// Gives SchemaStatements something lasting to refer to for a version it does not know.
const std::vector<std::string> kNone;

// A database without the version table reads as version 0 with an Ok status, so a fresh database
// is told apart from a failed read.
StoreStatus ReadVersion(Connection& db, int& version) {
    version = 0;
    bool present = false;
    if (StoreStatus s = db.HasVersionTable(present); !s.Ok()) return s;
    if (!present) return {};
    std::vector<Row> rows;
    if (StoreStatus s = db.Run("SELECT version FROM talvern_schema", {}, &rows); !s.Ok()) return s;
    // An empty version table counts as damage, not as version 0: running version 1 over it would
    // try to create a table that already exists.
    if (rows.size() != 1 || rows[0].size() != 1 || !rows[0][0]) {
        return Failed(StoreFailure::Damaged, "the schema version is missing or given twice");
    }
    const std::string& text = *rows[0][0];
    char* end = nullptr;
    const long n = std::strtol(text.c_str(), &end, 10);
    // strtol stops at the first character it cannot use, so "2x" leaves end on the x and is
    // refused. Empty text needs its own test because end then already points at the terminator. A
    // number too large for long comes back as the largest long and fails the upper bound, which
    // also keeps the cast to int exact.
    if (text.empty() || *end != '\0' || n < 1 || n > 1000000) {
        return Failed(StoreFailure::Damaged, "the schema version is not a version");
    }
    version = static_cast<int>(n);
    return {};
}

// Needs the transaction Migrate has begun, and leaves commit or rollback to it.
StoreStatus MigrateInside(Connection& db) {
    if (StoreStatus s = db.LockSchema(); !s.Ok()) return s;
    int version = 0;
    // Another station may have migrated between Migrate's first read and the lock, so only this
    // second reading decides what to run. If it already gives kSchemaVersion, the loop and the
    // version row are both skipped.
    if (StoreStatus s = ReadVersion(db, version); !s.Ok()) return s;
    if (version > kSchemaVersion) {
        return Failed(StoreFailure::Newer, "the records are of schema version " + std::to_string(version) +
                                               ", later than this program's " + std::to_string(kSchemaVersion));
    }
    // From version 0 this runs the statements of 1 and then 2; from version 1 only those of 2.
    for (int next = version + 1; next <= kSchemaVersion; ++next) {
        for (const std::string& statement : SchemaStatements(next)) {
            if (StoreStatus s = db.Run(statement, {}, nullptr); !s.Ok()) return s;
        }
    }
    if (version < kSchemaVersion) {
        // Deleting before inserting serves both a new, empty table and one holding an older
        // version, and leaves the single row ReadVersion insists on.
        if (StoreStatus s = db.Run("DELETE FROM talvern_schema", {}, nullptr); !s.Ok()) return s;
        if (StoreStatus s = db.Run("INSERT INTO talvern_schema (version) VALUES ($1)",
                                   {std::to_string(kSchemaVersion)}, nullptr);
            !s.Ok()) {
            return s;
        }
    }
    return db.MarkOurs();
}

}  // namespace

const std::vector<std::string>& SchemaStatements(int version) {
    switch (version) {
        case 1: return kVersion1;
        case 2: return kVersion2;
        default: return kNone;
    }
}

// After a failure inside the transaction the caller gets that failure's status, as Rollback
// reports none.
StoreStatus Migrate(Connection& db) {
    // A current schema is only read, so a station whose role may not create tables opens it.
    int version = 0;
    if (StoreStatus s = ReadVersion(db, version); !s.Ok()) return s;
    if (version > kSchemaVersion) {
        return Failed(StoreFailure::Newer, "the records are of schema version " + std::to_string(version) +
                                               ", later than this program's " + std::to_string(kSchemaVersion));
    }
    if (version == kSchemaVersion) return {};
    if (StoreStatus s = db.BeginWrite(); !s.Ok()) return s;
    StoreStatus s = MigrateInside(db);
    if (!s.Ok()) {
        db.Rollback();
        return s;
    }
    return db.Commit();
}

}  // namespace trainees
