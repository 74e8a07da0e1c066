#pragma once
// What the store asks of a database engine: a statement with its values bound as
// parameters ($1, $2, ... in the statement's text; never a value spliced into it), and the
// transactions. Values go in and come out as text, or none for NULL, in the forms both
// engines read the same way. The SQLite and the PostgreSQL connection implement it.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "trainees/StoreStatus.h"

namespace trainees {

using Value = std::optional<std::string>;
using Row = std::vector<Value>;

class Connection {
  public:
    virtual ~Connection() = default;
    // Runs one statement; its rows, if any, into `rows` (when given).
    virtual StoreStatus Run(const std::string& sql, const std::vector<Value>& params, std::vector<Row>* rows) = 0;
    // A transaction that will write: SQLite takes the write lock at once (waiting up to the
    // busy timeout), so two writers never deadlock on an upgrade.
    virtual StoreStatus BeginWrite() = 0;
    virtual StoreStatus Commit() = 0;
    virtual void Rollback() = 0;
    // Inside a write transaction: keeps other stations out of the schema's creation or
    // migration until it commits.
    virtual StoreStatus LockSchema() = 0;
    // Whether the version table exists.
    virtual StoreStatus HasVersionTable(bool& present) = 0;
    // Called once the schema is this program's, inside the migration's transaction.
    virtual StoreStatus MarkOurs() = 0;
};

StoreStatus OpenSqlite(const std::string& file, const StoreSettings& settings, std::unique_ptr<Connection>& db);
StoreStatus OpenPostgres(const std::string& url, const StoreSettings& settings, std::unique_ptr<Connection>& db);

// Creates the schema or brings it to kSchemaVersion; refuses a later version.
StoreStatus Migrate(Connection& db);

}  // namespace trainees
