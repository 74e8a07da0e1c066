// The records in an SQLite file on this machine: the WAL journal (readers never wait for
// the writer), a busy timeout for the writers of the other programs and stations on the
// machine, full syncs so that a committed record survives a power cut, and every write in a
// transaction that takes the write lock at its start.

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/Files.h"
#include "trainees/Connection.h"
#include "trainees/Schema.h"

namespace trainees {

namespace {

StoreFailure FailureOf(int code) {
    switch (code & 0xFF) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return StoreFailure::Busy;
        case SQLITE_FULL:
        case SQLITE_IOERR: return StoreFailure::Full;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB: return StoreFailure::Damaged;
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
        case SQLITE_CANTOPEN: return StoreFailure::Refused;
        default: return StoreFailure::Other;
    }
}

class SqliteConnection final : public Connection {
  public:
    SqliteConnection(sqlite3* db, std::string file) : db_(db), file_(std::move(file)) {}
    ~SqliteConnection() override { sqlite3_close_v2(db_); }

    StoreStatus Run(const std::string& sql, const std::vector<Value>& params, std::vector<Row>* rows) override {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr);
        if (rc != SQLITE_OK) return Fault(rc);
        for (size_t i = 0; i < params.size() && rc == SQLITE_OK; ++i) {
            const std::string name = "$" + std::to_string(i + 1);
            const int index = sqlite3_bind_parameter_index(stmt, name.c_str());
            if (index == 0) continue;
            rc = params[i] ? sqlite3_bind_text(stmt, index, params[i]->data(), static_cast<int>(params[i]->size()),
                                               SQLITE_TRANSIENT)
                           : sqlite3_bind_null(stmt, index);
        }
        while (rc == SQLITE_OK || rc == SQLITE_ROW) {
            rc = sqlite3_step(stmt);
            if (rc != SQLITE_ROW) break;
            if (!rows) continue;
            Row row;
            const int n = sqlite3_column_count(stmt);
            for (int c = 0; c < n; ++c) {
                switch (sqlite3_column_type(stmt, c)) {
                    case SQLITE_NULL: row.emplace_back(std::nullopt); break;
                    case SQLITE_FLOAT: {
                        char buffer[40];
                        std::snprintf(buffer, sizeof buffer, "%.17g", sqlite3_column_double(stmt, c));
                        row.emplace_back(buffer);
                        break;
                    }
                    default: {
                        const unsigned char* text = sqlite3_column_text(stmt, c);
                        row.emplace_back(std::string(reinterpret_cast<const char*>(text ? text : reinterpret_cast<const unsigned char*>("")),
                                                     static_cast<size_t>(sqlite3_column_bytes(stmt, c))));
                    }
                }
            }
            rows->push_back(std::move(row));
        }
        StoreStatus status = rc == SQLITE_DONE ? StoreStatus{} : Fault(rc);
        sqlite3_finalize(stmt);
        return status;
    }
    StoreStatus BeginWrite() override { return Run("BEGIN IMMEDIATE", {}, nullptr); }
    StoreStatus Commit() override {
        StoreStatus s = Run("COMMIT", {}, nullptr);
        if (!s.Ok()) Rollback();
        return s;
    }
    void Rollback() override {
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    StoreStatus LockSchema() override { return {}; }  // BEGIN IMMEDIATE holds the only write lock
    StoreStatus HasVersionTable(bool& present) override {
        std::vector<Row> rows;
        StoreStatus s = Run("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = $1", {"talvern_schema"}, &rows);
        present = s.Ok() && !rows.empty() && rows[0].size() == 1 && rows[0][0] && *rows[0][0] != "0";
        return s;
    }
    StoreStatus MarkOurs() override {
        // A pragma takes no parameter; the id is this program's constant.
        return Run("PRAGMA application_id = " + std::to_string(kApplicationId), {}, nullptr);
    }

    StoreStatus Fault(int rc) const {
        return Failed(FailureOf(rc), file_ + ": " + sqlite3_errmsg(db_));
    }

  private:
    sqlite3* db_;
    std::string file_;
};

// Big-endian 32 bits of the file header.
int32_t HeaderWord(const std::vector<uint8_t>& h, size_t at) {
    return static_cast<int32_t>((uint32_t(h[at]) << 24) | (uint32_t(h[at + 1]) << 16) | (uint32_t(h[at + 2]) << 8) |
                                uint32_t(h[at + 3]));
}

}  // namespace

namespace {

// Makes a fresh records file whole: the schema is built in memory and the file appears with
// it at once (written under a temporary name and put in place only if the name is still
// free), so that a station starting beside another never finds a half-made file.
StoreStatus CreateRecordsFile(const std::string& file, const std::string& path) {
    sqlite3* memory = nullptr;
    if (sqlite3_open_v2(":memory:", &memory, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(memory);
        return Failed(StoreFailure::Other, file + ": out of memory");
    }
    SqliteConnection db(memory, file);
    if (StoreStatus s = Migrate(db); !s.Ok()) return s;
    sqlite3_int64 size = 0;
    unsigned char* bytes = sqlite3_serialize(memory, "main", &size, 0);
    if (!bytes) return Failed(StoreFailure::Other, file + ": out of memory");
    std::vector<uint8_t> image(bytes, bytes + size);
    sqlite3_free(bytes);
    // The file is born in WAL mode (the header's read and write versions 2), so that no
    // station has to switch a file others already have open, which takes a lock that does
    // not wait for a busy timeout.
    if (image.size() < 100) return Failed(StoreFailure::Other, file + ": the new database is empty");
    image[18] = 2;
    image[19] = 2;
    const platform::FileError e = platform::CreateFileBytes(path, image);
    if (e != platform::FileError::None && e != platform::FileError::AlreadyExists) {
        return Failed(e == platform::FileError::DiskFull ? StoreFailure::Full : StoreFailure::Refused,
                      file + ": " + platform::FileErrorText(e));
    }
    return {};
}

}  // namespace

StoreStatus OpenSqlite(const std::string& file, const StoreSettings& settings, std::unique_ptr<Connection>& out) {
    out.reset();
    platform::DatabaseFileFacts facts = platform::InspectDatabaseFile(file);
    if (facts.error == platform::FileError::NotFound) {
        if (StoreStatus s = CreateRecordsFile(file, file); !s.Ok()) return s;
        facts = platform::InspectDatabaseFile(file);
    }
    if (facts.error != platform::FileError::None) {
        return Failed(facts.error == platform::FileError::NotRegular ? StoreFailure::NotOurs : StoreFailure::Refused,
                      file + ": " + platform::FileErrorText(facts.error));
    }
    // The header says whether the file is an SQLite database and whether it is ours, before
    // the engine is let near it (opening in WAL mode would write to it).
    std::vector<uint8_t> header;
    const platform::RegularFileRead read = platform::ReadRegularFile(facts.path, 100, header);
    if (read.error != platform::FileError::None) {
        return Failed(StoreFailure::Refused, file + ": " + platform::FileErrorText(read.error));
    }
    static const char kMagic[] = "SQLite format 3";
    if (header.size() < 100 || !std::equal(kMagic, kMagic + 16, header.begin())) {
        return Failed(StoreFailure::NotOurs, file + ": not a trainee records database");
    }
    if (HeaderWord(header, 68) != kApplicationId) {
        return Failed(StoreFailure::NotOurs, file + ": another program's database, not the trainee records");
    }
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_FULLMUTEX;
    const int rc = sqlite3_open_v2(facts.path.c_str(), &db, flags, nullptr);
    auto connection = std::make_unique<SqliteConnection>(db, file);
    if (rc != SQLITE_OK) return connection->Fault(rc);
    sqlite3_extended_result_codes(db, 0);
    sqlite3_busy_timeout(db, settings.busyTimeoutMs);
    std::vector<Row> rows;
    if (StoreStatus s = connection->Run("PRAGMA quick_check", {}, &rows); !s.Ok()) return s;
    if (rows.empty() || !rows[0][0] || *rows[0][0] != "ok") {
        return Failed(StoreFailure::Damaged, file + ": the database is damaged");
    }
    bool present = false;
    if (StoreStatus v = connection->HasVersionTable(present); !v.Ok()) return v;
    if (!present) return Failed(StoreFailure::Damaged, file + ": the records' version table is missing");
    if (StoreStatus s = connection->Run("PRAGMA journal_mode = WAL", {}, &rows); !s.Ok()) return s;
    if (StoreStatus s = connection->Run("PRAGMA synchronous = FULL", {}, nullptr); !s.Ok()) return s;
    out = std::move(connection);
    return {};
}

}  // namespace trainees
