#pragma once
// Session records for the store's tests, and the store's two engines as a test parameter.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "support/ScratchDirectory.h"
#include "trainees/Databases.h"
#include "trainees/RecordStore.h"

namespace testing_db {

// A judged session of `trainee`, number `n`, that ended on the day given.
inline trainees::SessionRecord Session(const std::string& trainee, int n, const std::string& day = "2027-01-02") {
    uint8_t bytes[16] = {};
    const uint64_t h = std::hash<std::string>{}(trainee);
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<uint8_t>(h >> (8 * i));
    for (int i = 0; i < 4; ++i) bytes[12 + i] = static_cast<uint8_t>(static_cast<uint32_t>(n) >> (8 * i));
    trainees::SessionRecord r;
    r.runId = trainees::RunIdFromBytes(bytes);
    r.trainee = trainee;
    r.className = "Reactor 2027/1";
    r.startedUtc = day + "T08:00:00Z";
    char end[32];
    std::snprintf(end, sizeof end, "%sT%02d:%02d:00Z", day.c_str(), 9 + (n / 60) % 14, n % 60);
    r.endedUtc = end;
    r.programVersion = "1.0.0";
    r.seed = 1000 + n;
    r.failures = n % 2 == 1;
    r.verdictNumber = 3 + n % 5;
    r.verdictTitle = "Verdict " + std::to_string(r.verdictNumber);
    r.days = 10 + n;
    r.powerMwh = 1787434.25 + n;
    r.profit = -12345.678901234567;
    r.score = 36862.0 + n;
    r.exposureRad = 0.1;
    r.outages = n % 3;
    r.log = {"run" + std::to_string(n) + ".csv", std::string(64, 'a')};
    return r;
}

// The same session as an exercise from a scenario, graded.
inline trainees::SessionRecord Exercise(const std::string& trainee, int n, const std::string& title, double grade,
                                        bool passed) {
    trainees::SessionRecord r = Session(trainee, n);
    r.start = trainees::StartKind::Scenario;
    r.startFile = "lesson.toml";
    r.startSha256 = std::string(64, 'b');
    r.exercise = title;
    r.journal = {"lesson.jnl", std::string(64, 'c')};
    r.report = {"run.html", ""};
    r.grade = trainees::Grade{grade, passed,
                              {{"rods-in", "Rods in within 2 hours of the leak", trainees::CriterionOutcome::Met, 100.0, 7},
                               {"no-meltdown", "No meltdown", trainees::CriterionOutcome::FailedExercise, 0.0, std::nullopt},
                               {"level", "Primary level above its floor", trainees::CriterionOutcome::NotMet, 62.5, 31}}};
    return r;
}

enum class Engine { Sqlite, Postgres };

// A fixture whose records live in a fresh SQLite file or a fresh PostgreSQL database.
class StoreTest : public ::testing::TestWithParam<Engine> {
  protected:
    void SetUp() override {
        if (GetParam() == Engine::Postgres) {
            PostgresServer& server = PostgresServer::Get();
            if (!server.Missing().empty()) GTEST_SKIP() << server.Missing();
            database_ = server.NewDatabase();
            location_ = server.Url(database_);
        } else {
            scratch_ = std::make_unique<testing_files::ScratchDirectory>();
            location_ = "TALVERN.DB";
        }
    }
    std::unique_ptr<trainees::RecordStore> Open(const trainees::StoreSettings& settings = {}) {
        std::unique_ptr<trainees::RecordStore> store;
        const trainees::StoreStatus s = trainees::OpenRecordStore(location_, settings, store);
        EXPECT_TRUE(s.Ok()) << s.text;
        return store;
    }
    // Runs the test's own SQL (a schema of an earlier or a later version) on the database.
    void Sql(const std::string& sql) {
        int status = 0;
        std::string out;
        if (GetParam() == Engine::Postgres) {
            out = PostgresServer::Get().Sql(database_, sql, &status);
        } else {
            status = RunProgram({SqliteShell(), "-bail", location_}, nullptr, &out, sql + ";\n");
        }
        ASSERT_EQ(status, 0) << out;
    }
    static std::string SqliteShell() { return FindProgram({"/usr/bin/sqlite3", "/usr/local/bin/sqlite3"}); }

    std::unique_ptr<testing_files::ScratchDirectory> scratch_;
    std::string location_;
    std::string database_;  // the server's database, for the PostgreSQL engine
};

inline std::string EngineName(const ::testing::TestParamInfo<Engine>& info) {
    return info.param == Engine::Sqlite ? "SQLite" : "PostgreSQL";
}

}  // namespace testing_db
