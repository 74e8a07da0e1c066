// The store against both real engines, the same cases for each: a record stored and read
// back field for field, a session handed over twice kept once, a trainee's history, a
// class table, the sessions since a date, a database of the first schema version brought
// up to date with its records, and a later version refused untouched.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "trainees/Records.h"
#include "trainees/Schema.h"

namespace testing_db {
namespace {

using trainees::SessionRecord;
using trainees::StoreFailure;

// Every case writes through the store, reads back and compares whole SessionRecords. Session and
// Exercise derive the run id from the trainee's name and a number, so the same arguments build the
// same record again and can serve as the expected value. Open connects to the location SetUp
// prepared. Sql changes the database from outside, and only while the case has no store open. The
// instantiation at the end runs each case once per engine.
TEST_P(StoreTest, RecordsReadBackWholeAfterTheStoreIsOpenedAgain) {
    const SessionRecord cold = Session("ada", 1);
    SessionRecord exercise = Exercise("ada", 2, "Loss of coolant", 71.25, true);
    {
        auto store = Open();
        ASSERT_TRUE(store);
        // Starts true so that the check below proves Store clears the flag for a new record.
        bool already = true;
        ASSERT_TRUE(store->Store(cold, already).Ok());
        EXPECT_FALSE(already);
        ASSERT_TRUE(store->Store(exercise, already).Ok());
    }
    auto store = Open();
    ASSERT_TRUE(store);
    std::vector<SessionRecord> history;
    ASSERT_TRUE(store->History("ada", history).Ok());
    ASSERT_EQ(history.size(), 2u);
    // Oldest first: number 1 ends at 09:01 and number 2 at 09:02 of the same day.
    EXPECT_EQ(history[0], cold);
    EXPECT_EQ(history[1], exercise);
    // The reals come back to the bit, the criteria in their order with their hours.
    EXPECT_EQ(history[0].profit, -12345.678901234567);
    // The second criterion was stored without an hour and must come back as no value, not as hour
    // 0.
    EXPECT_EQ(history[1].grade->criteria[1].hour, std::nullopt);
}

// The run id decides what counts as the same session. A repeat is a success with `already` set,
// not a failure, and the first copy stands: the score stays 36863.
TEST_P(StoreTest, ASessionHandedOverTwiceIsKeptOnce) {
    auto store = Open();
    ASSERT_TRUE(store);
    const SessionRecord first = Exercise("bea", 1, "Pump failure", 40.0, false);
    SessionRecord again = first;
    again.score = 1.0;  // a later hand-over of the same run id changes nothing
    bool already = false;
    ASSERT_TRUE(store->Store(first, already).Ok());
    ASSERT_TRUE(store->Store(again, already).Ok());
    EXPECT_TRUE(already);
    std::vector<SessionRecord> history;
    ASSERT_TRUE(store->History("bea", history).Ok());
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0], first);
}

TEST_P(StoreTest, RecordsOutOfTheirFormAreRefusedAndNothingIsStored) {
    struct Case {
        const char* what;
        void (*spoil)(SessionRecord&);
    };
    // Each entry breaks one field of a record that is otherwise in form, so Invalid can only come
    // from that field. The end on 2027-01-01, for instance, lies before the start at
    // 2027-01-02T08:00:00Z.
    const Case cases[] = {
        {"control character in the trainee", [](SessionRecord& r) { r.trainee = "ada\x1b[2J"; }},
        {"trainee over 40 characters", [](SessionRecord& r) { r.trainee = std::string(41, 'a'); }},
        {"empty trainee", [](SessionRecord& r) { r.trainee = ""; }},
        {"run id not a UUID", [](SessionRecord& r) { r.runId = "1'); DROP TABLE talvern_sessions; --"; }},
        {"end before the start", [](SessionRecord& r) { r.endedUtc = "2027-01-01T00:00:00Z"; }},
        {"not a number", [](SessionRecord& r) { r.profit = std::numeric_limits<double>::quiet_NaN(); }},
        {"grade over 100", [](SessionRecord& r) { r.grade = trainees::Grade{100.5, true, {}}; }},
        {"hash of the wrong form", [](SessionRecord& r) { r.log.sha256 = "ABC"; }},
    };
    auto store = Open();
    ASSERT_TRUE(store);
    for (const Case& c : cases) {
        SessionRecord r = Session("ada", 1);
        c.spoil(r);
        bool already = false;
        const trainees::StoreStatus s = store->Store(r, already);
        EXPECT_EQ(s.failure, StoreFailure::Invalid) << c.what;
    }
    std::vector<SessionRecord> all;
    ASSERT_TRUE(store->Since("0000-01-01", all).Ok());
    EXPECT_TRUE(all.empty());
}

TEST_P(StoreTest, NamesThatLookLikeSqlAreJustNames) {
    auto store = Open();
    ASSERT_TRUE(store);
    SessionRecord r = Session("o'brien\"; --", 1);
    r.className = "x' OR '1'='1";
    bool already = false;
    ASSERT_TRUE(store->Store(r, already).Ok());
    ASSERT_TRUE(store->Store(Session("ada", 2), already).Ok());
    std::vector<SessionRecord> found;
    // Pasted into a condition, this name would match every row and give two records; taken as a
    // value it matches one.
    ASSERT_TRUE(store->ClassRecords("x' OR '1'='1", found).Ok());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], r);
    // `found` still holds the record of the class query, so History has to empty it when nobody
    // has the name asked for.
    ASSERT_TRUE(store->History("ada' OR '1'='1", found).Ok());
    EXPECT_TRUE(found.empty());
}

TEST_P(StoreTest, HistoryClassTableAndSinceReadTheirOwnRecords) {
    auto store = Open();
    ASSERT_TRUE(store);
    std::vector<SessionRecord> stored = {
        Exercise("ada", 1, "Loss of coolant", 55.0, false),
        Exercise("ada", 2, "Loss of coolant", 82.0, true),
        Exercise("ada", 3, "Loss of coolant", 64.0, false),
        Session("ada", 4),
        Exercise("cyd", 5, "Loss of coolant", 30.0, false),
        Exercise("cyd", 6, "Hot plant", 90.0, true),
    };
    SessionRecord other = Session("dan", 7, "2026-12-30");
    other.className = "Reactor 2026/4";
    stored.push_back(other);
    for (const SessionRecord& r : stored) {
        bool already = false;
        ASSERT_TRUE(store->Store(r, already).Ok());
    }
    std::vector<SessionRecord> found;
    ASSERT_TRUE(store->History("ada", found).Ok());
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(found[3], stored[3]);

    ASSERT_TRUE(store->ClassRecords("Reactor 2027/1", found).Ok());
    ASSERT_EQ(found.size(), 6u);
    const std::vector<trainees::ClassRow> table = trainees::ClassTable(found);
    // One row per trainee and exercise title, sorted by both, the empty title first. Ada's three
    // tries got 55, 82 and 64: the row keeps the best, 82, and the latest, 64, and counts as
    // passed although the last try failed. Both scores come from number 3, as scores rise with the
    // number: 36862 + 3 = 36865.
    const std::vector<trainees::ClassRow> expected = {
        {"ada", "", 1, std::nullopt, std::nullopt, false, stored[3].score, stored[3].score},
        {"ada", "Loss of coolant", 3, 82.0, 64.0, true, stored[2].score, stored[2].score},
        {"cyd", "Hot plant", 1, 90.0, 90.0, true, stored[5].score, stored[5].score},
        {"cyd", "Loss of coolant", 1, 30.0, 30.0, false, stored[4].score, stored[4].score},
    };
    EXPECT_EQ(table, expected);

    ASSERT_TRUE(store->Since("2027-01-01", found).Ok());
    EXPECT_EQ(found.size(), 6u);
    // The date asked for is itself included. Dan's record was stored last yet comes first, so the
    // order follows the sessions' time, not the order of storing.
    ASSERT_TRUE(store->Since("2026-12-30", found).Ok());
    EXPECT_EQ(found.size(), 7u);
    EXPECT_EQ(found[0], other);
}

// A database as the first version of the schema left it, with one session: its statements
// as they were released, and the row as it was stored.
std::string FirstVersionDatabase() {
    std::string sql;
    for (const std::string& statement : trainees::SchemaStatements(1)) sql += statement + ";\n";
    // The values come without column names, so they must follow the column order of version 1.
    // They match Session("ada", 1): seed 1000 + 1, verdict 3 + 1, days 10 + 1. The last statement
    // has no semicolon because Sql adds one for the SQLite shell.
    sql += "INSERT INTO talvern_schema (version) VALUES (1);\n"
           "INSERT INTO talvern_sessions VALUES ('0f1e2d3c-4b5a-4978-8695-a4b3c2d1e0f0', 'ada', 'Reactor 2027/1',"
           " '2027-01-02T08:00:00Z', '2027-01-02T09:01:00Z', '1.0.0', 'cold', '', '', '', 1001, 1, 4, 'Verdict 4',"
           " 11, 1787435.25, -12345.678901234567, 36863, 0.1, 1, '', '', 'run1.csv',"
           " 'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa', '', '')";
    return sql;
}

TEST_P(StoreTest, ADatabaseOfTheFirstVersionIsBroughtUpToDateWithItsRecords) {
    SessionRecord old = Session("ada", 1);
    // Session's own id rests on std::hash, whose values differ between standard libraries, so the
    // fixed id of the inserted row replaces it.
    old.runId = "0f1e2d3c-4b5a-4978-8695-a4b3c2d1e0f0";
    std::string sql = FirstVersionDatabase();
    if (GetParam() == Engine::Sqlite) {
        if (SqliteShell().empty()) {
            GTEST_SKIP() << "the sqlite3 shell is not installed (Debian's sqlite3 package)";
        }
        // SQLite keeps the application id and the WAL mode in the file's header, not in a table,
        // so they are set apart from the schema's statements. PostgreSQL has neither setting.
        sql = "PRAGMA application_id = " + std::to_string(trainees::kApplicationId) + ";\nPRAGMA journal_mode = WAL;\n" + sql;
    }
    // Must come before the first Open, which would create the current schema in an empty database.
    Sql(sql);
    auto store = Open();
    ASSERT_TRUE(store);
    std::vector<SessionRecord> history;
    ASSERT_TRUE(store->History("ada", history).Ok());
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0], old);
    const SessionRecord graded = Exercise("ada", 2, "Loss of coolant", 75.0, true);
    bool already = false;
    ASSERT_TRUE(store->Store(graded, already).Ok());
    ASSERT_TRUE(store->History("ada", history).Ok());
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[1], graded);
}

TEST_P(StoreTest, ALaterSchemaVersionIsRefusedAndLeftAsItWas) {
    if (GetParam() == Engine::Sqlite && SqliteShell().empty()) {
        GTEST_SKIP() << "the sqlite3 shell is not installed (Debian's sqlite3 package)";
    }
    {
        auto store = Open();
        ASSERT_TRUE(store);
        bool already = false;
        ASSERT_TRUE(store->Store(Session("ada", 1), already).Ok());
    }
    Sql("UPDATE talvern_schema SET version = 99");
    std::vector<uint8_t> before;
    // Read after the version was changed, so a difference found later can only come from the
    // refused opening. A PostgreSQL database has no single file to compare.
    if (GetParam() == Engine::Sqlite) before = testing_files::ReadBytes(location_);
    std::unique_ptr<trainees::RecordStore> store;
    const trainees::StoreStatus s = trainees::OpenRecordStore(location_, {}, store);
    EXPECT_EQ(s.failure, StoreFailure::Newer);
    EXPECT_NE(s.text.find("version 99"), std::string::npos) << s.text;
    EXPECT_EQ(s.text.find('\n'), std::string::npos);
    EXPECT_FALSE(store);
    if (GetParam() == Engine::Sqlite) {
        EXPECT_EQ(testing_files::ReadBytes(location_), before);
    }
}

// Damage in a record shows when it is read, damage in the version table already at the opening.
// Each round spoils the one stored record, checks the report, then wipes the tables and stores the
// record again.
TEST_P(StoreTest, ADamagedVersionOrAStoredFieldOutOfItsFormIsReportedAsDamage) {
    if (GetParam() == Engine::Sqlite && SqliteShell().empty()) {
        GTEST_SKIP() << "the sqlite3 shell is not installed (Debian's sqlite3 package)";
    }
    {
        auto store = Open();
        ASSERT_TRUE(store);
        bool already = false;
        ASSERT_TRUE(store->Store(Exercise("ada", 1, "Loss of coolant", 50.0, false), already).Ok());
    }
    // A stored field that no record of ours holds: the read names it and returns nothing.
    struct Case {
        const char* spoil;
        const char* field;
    };
    const Case fields[] = {
        {"UPDATE talvern_sessions SET start_kind = 'warm'", "start_kind"},
        {"UPDATE talvern_sessions SET failures = 2", "failures"},
        {"UPDATE talvern_sessions SET trainee = 'ada' || chr(27)", ""},
        {"UPDATE talvern_criteria SET outcome = 'maybe' WHERE position = 2", "outcome"},
    };
    for (const Case& c : fields) {
        SCOPED_TRACE(c.spoil);
        std::string spoil = c.spoil;
        if (GetParam() == Engine::Sqlite) {
            // SQLite spells the character function char().
            const size_t at = spoil.find("chr(");
            if (at != std::string::npos) spoil.replace(at, 4, "char(");
        }
        Sql("BEGIN; " + spoil + "; COMMIT");
        auto store = Open();
        ASSERT_TRUE(store);
        std::vector<trainees::SessionRecord> found;
        const trainees::StoreStatus s = store->Since("0000-01-01", found);
        EXPECT_EQ(s.failure, StoreFailure::Damaged) << s.text;
        EXPECT_NE(s.text.find(c.field), std::string::npos) << s.text;
        EXPECT_TRUE(found.empty());
        store.reset();
        Sql("DELETE FROM talvern_criteria; DELETE FROM talvern_sessions");
        store = Open();
        ASSERT_TRUE(store);
        bool already = false;
        // The next round needs a row to spoil: on empty tables its UPDATE would succeed and change
        // nothing, and Since would find no damage.
        ASSERT_TRUE(store->Store(Exercise("ada", 1, "Loss of coolant", 50.0, false), already).Ok());
    }
    // A version table without its one row: refused at the opening, nothing written.
    Sql("DELETE FROM talvern_schema");
    std::unique_ptr<trainees::RecordStore> store;
    const trainees::StoreStatus s = trainees::OpenRecordStore(location_, {}, store);
    EXPECT_EQ(s.failure, StoreFailure::Damaged) << s.text;
    EXPECT_FALSE(store);
}

// Instantiates the fixture for all of its TEST_P cases linked into the program, also those of
// other source files such as test_many_stations.cpp, which has no instantiation of its own.
// EngineName supplies the ending of each case's name.
INSTANTIATE_TEST_SUITE_P(Engines, StoreTest, ::testing::Values(Engine::Sqlite, Engine::Postgres), EngineName);

}  // namespace
}  // namespace testing_db
