#pragma once
// The records' schema, the same in SQLite and PostgreSQL: the version table and the
// statements that bring a database from each version to the next. A version's statements
// never change once released; a new field is a new version.

#include <cstdint>
#include <string>
#include <vector>

namespace trainees {

inline constexpr int kSchemaVersion = 2;

// The SQLite file's application id ("TLVN"): a file without it is not ours.
inline constexpr int32_t kApplicationId = 0x544C564E;

// The statements that make version `version` from the one before (1 from nothing).
const std::vector<std::string>& SchemaStatements(int version);

}  // namespace trainees
