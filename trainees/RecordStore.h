#pragma once
// The trainee records: where every judged session is kept, one record a session. The
// evaluation stores a record as part of its hand-over; the history, the class table and the
// export read them back. Behind the one store sit two engines with the same schema: an
// SQLite file for one machine and a PostgreSQL database for a training centre's stations.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "trainees/SessionRecord.h"
#include "trainees/StoreStatus.h"

namespace trainees {

class Connection;

class RecordStore {
  public:
    explicit RecordStore(std::unique_ptr<Connection> db);
    ~RecordStore();
    RecordStore(const RecordStore&) = delete;
    RecordStore& operator=(const RecordStore&) = delete;

    // Stores the record whole in one transaction, or nothing of it. A record whose run id
    // is already stored is left as it is and `alreadyStored` set: the same session handed
    // over twice is kept once.
    StoreStatus Store(const SessionRecord& record, bool& alreadyStored);
    // A trainee's sessions, oldest first.
    StoreStatus History(const std::string& trainee, std::vector<SessionRecord>& records);
    // Every session of a class, oldest first.
    StoreStatus ClassRecords(const std::string& className, std::vector<SessionRecord>& records);
    // Every session that ended on or after `date` (YYYY-MM-DD, UTC), oldest first.
    StoreStatus Since(const std::string& date, std::vector<SessionRecord>& records);

  private:
    StoreStatus Select(const std::string& where, const std::string& value, std::vector<SessionRecord>& records);
    std::unique_ptr<Connection> db_;
};

// Opens the records at `location`: a postgresql:// (or postgres://) URL, else the name of
// an SQLite file, created when absent. The schema is created or brought up to this
// program's version; a file or database that is not ours, of a later version or damaged is
// refused with nothing written to it.
StoreStatus OpenRecordStore(const std::string& location, const StoreSettings& settings,
                            std::unique_ptr<RecordStore>& store);

// True when `location` names a PostgreSQL server rather than a file.
bool IsServerLocation(const std::string& location);

// One row of a class table: a trainee against an exercise ("" for runs from the cold start).
struct ClassRow {
    std::string trainee;
    std::string exercise;
    int sessions = 0;
    std::optional<double> bestGrade;
    std::optional<double> lastGrade;
    bool passed = false;  // passed at least once
    double bestScore = 0.0;
    double lastScore = 0.0;

    bool operator==(const ClassRow&) const = default;
};

// The class table of a class's records (oldest first): one row per trainee and exercise,
// by trainee, then exercise.
std::vector<ClassRow> ClassTable(const std::vector<SessionRecord>& records);

}  // namespace trainees
