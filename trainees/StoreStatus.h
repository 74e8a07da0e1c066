#pragma once
// What the trainee records' store answers: done, or why not in one printable line.

#include <string>

namespace trainees {

// Why the store could not do what was asked.
enum class StoreFailure {
    None,
    NotOurs,      // the file or database holds something else
    Newer,        // a later schema than this program knows
    Damaged,      // the database fails its check, or a stored field is out of its form
    Unreachable,  // the server cannot be reached, or went away
    Busy,         // locked by another writer past the busy timeout
    Full,         // the disk or the file-size limit is reached, or a write failed
    Refused,      // the database refused the query (permission)
    Invalid,      // the record or the request is not one the store takes
    Other,
};

struct StoreStatus {
    StoreFailure failure = StoreFailure::None;
    std::string text;  // one line, printable, saying what went wrong

    bool Ok() const { return failure == StoreFailure::None; }
};

struct StoreSettings {
    int busyTimeoutMs = 5000;    // how long an SQLite writer waits for another's lock
    int connectTimeoutS = 10;    // how long a PostgreSQL connection may take
};

// The status of a failure, its text made one printable line.
StoreStatus Failed(StoreFailure failure, const std::string& text);

}  // namespace trainees
