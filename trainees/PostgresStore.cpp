// The records in a PostgreSQL database that a training centre's stations share, through
// libpq. Every value travels as a parameter of PQexecParams, in text form; the server's
// refusal of a query (a station's role reading another trainee's records) is reported as
// such, and a server that goes away as unreachable.

#include <libpq-fe.h>

#include <cstring>
#include <vector>

#include "trainees/Connection.h"

namespace trainees {

namespace {

std::string FirstLine(const char* message) {
    std::string text = message ? message : "";
    const size_t end = text.find('\n');
    if (end != std::string::npos) text.resize(end);
    return text;
}

void IgnoreNotice(void*, const char*) {}

class PostgresConnection final : public Connection {
  public:
    explicit PostgresConnection(PGconn* db) : db_(db) {}
    ~PostgresConnection() override { PQfinish(db_); }

    StoreStatus Run(const std::string& sql, const std::vector<Value>& params, std::vector<Row>* rows) override {
        std::vector<const char*> values;
        for (const Value& v : params) values.push_back(v ? v->c_str() : nullptr);
        PGresult* result = PQexecParams(db_, sql.c_str(), static_cast<int>(values.size()), nullptr, values.data(),
                                        nullptr, nullptr, 0);
        const ExecStatusType status = PQresultStatus(result);
        StoreStatus outcome;
        if (status == PGRES_TUPLES_OK && rows) {
            const int n = PQntuples(result);
            const int m = PQnfields(result);
            for (int i = 0; i < n; ++i) {
                Row row;
                for (int c = 0; c < m; ++c) {
                    if (PQgetisnull(result, i, c)) row.emplace_back(std::nullopt);
                    else row.emplace_back(std::string(PQgetvalue(result, i, c), static_cast<size_t>(PQgetlength(result, i, c))));
                }
                rows->push_back(std::move(row));
            }
        } else if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
            outcome = Fault(result);
        }
        PQclear(result);
        return outcome;
    }
    StoreStatus BeginWrite() override { return Run("BEGIN", {}, nullptr); }
    StoreStatus Commit() override {
        StoreStatus s = Run("COMMIT", {}, nullptr);
        if (!s.Ok()) Rollback();
        return s;
    }
    void Rollback() override {
        if (PQstatus(db_) == CONNECTION_OK && PQtransactionStatus(db_) != PQTRANS_IDLE) {
            PQclear(PQexec(db_, "ROLLBACK"));
        }
    }
    // Stations that start at once create or migrate the schema one after the other.
    StoreStatus LockSchema() override { return Run("SELECT pg_advisory_xact_lock(5490125914)", {}, nullptr); }
    StoreStatus HasVersionTable(bool& present) override {
        std::vector<Row> rows;
        // A query of the catalog, not a name lookup: it sees a table another station's
        // migration committed while this one waited for the schema lock.
        StoreStatus s = Run("SELECT count(*) FROM pg_catalog.pg_tables WHERE schemaname = current_schema() AND tablename = $1",
                            {"talvern_schema"}, &rows);
        present = s.Ok() && !rows.empty() && rows[0].size() == 1 && rows[0][0] && *rows[0][0] != "0";
        return s;
    }
    StoreStatus MarkOurs() override { return {}; }

  private:
    StoreStatus Fault(const PGresult* result) const {
        if (PQstatus(db_) != CONNECTION_OK) {
            return Failed(StoreFailure::Unreachable, "the records server went away: " + FirstLine(PQerrorMessage(db_)));
        }
        const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
        const std::string code = state ? state : "";
        const std::string text = "the records server: " + FirstLine(result ? PQresultErrorMessage(result) : PQerrorMessage(db_));
        if (code == "42501") return Failed(StoreFailure::Refused, text + " (this role may not do that)");
        if (code.rfind("53", 0) == 0) return Failed(StoreFailure::Full, text);
        if (code.rfind("08", 0) == 0 || code.rfind("57P", 0) == 0) return Failed(StoreFailure::Unreachable, text);
        if (code == "40001" || code == "40P01" || code == "55P03") return Failed(StoreFailure::Busy, text);
        return Failed(StoreFailure::Other, text);
    }

    PGconn* db_;
};

}  // namespace

StoreStatus OpenPostgres(const std::string& url, const StoreSettings& settings, std::unique_ptr<Connection>& out) {
    out.reset();
    const std::string timeout = std::to_string(settings.connectTimeoutS);
    const char* keys[] = {"dbname", "connect_timeout", "application_name", nullptr};
    const char* values[] = {url.c_str(), timeout.c_str(), "talvern", nullptr};
    PGconn* db = PQconnectdbParams(keys, values, 1);
    if (!db) return Failed(StoreFailure::Other, "the records server: out of memory");
    if (PQstatus(db) != CONNECTION_OK) {
        // The URL is not repeated: it may hold a password.
        StoreStatus s = Failed(StoreFailure::Unreachable, "the records server cannot be reached: " + FirstLine(PQerrorMessage(db)));
        PQfinish(db);
        return s;
    }
    PQsetNoticeProcessor(db, IgnoreNotice, nullptr);
    auto connection = std::make_unique<PostgresConnection>(db);
    if (StoreStatus s = connection->Run("SET client_encoding = 'UTF8'", {}, nullptr); !s.Ok()) return s;
    out = std::move(connection);
    return {};
}

}  // namespace trainees
