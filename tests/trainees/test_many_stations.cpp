// Many stations at once: 20 processes, each storing 50 sessions of its own trainee and the
// same 5 sessions that every station hands over, into one SQLite file and into one
// PostgreSQL database. No record may be lost and none stored twice.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <set>

#include "trainees/Records.h"

namespace testing_db {
namespace {

constexpr int kStations = 20;
constexpr int kSessions = 50;
constexpr int kShared = 5;

// One station's work, in a child process: its exit status says whether every store held.
int Station(const std::string& location, int station) {
    trainees::StoreSettings settings;
    settings.busyTimeoutMs = 120000;  // twenty writers on one file take turns
    std::unique_ptr<trainees::RecordStore> store;
    if (trainees::StoreStatus s = trainees::OpenRecordStore(location, settings, store); !s.Ok()) {
        std::fprintf(stderr, "station %d: %s\n", station, s.text.c_str());
        return 1;
    }
    const std::string trainee = "station" + std::to_string(station);
    for (int n = 0; n < kSessions; ++n) {
        bool already = false;
        if (!store->Store(Exercise(trainee, n, "Loss of coolant", n % 101, n % 2 == 0), already).Ok() || already) {
            return 2;
        }
        if (n % 10 == 0) {
            if (!store->Store(Session("shared", n / 10), already).Ok()) return 3;
        }
    }
    return 0;
}

TEST_P(StoreTest, TwentyStationsStoringAtOnceLoseNoRecordAndStoreNoneTwice) {
    std::vector<pid_t> children;
    for (int s = 0; s < kStations; ++s) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) ::_exit(Station(location_, s));
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a station's status " << status;
    }
    auto store = Open();
    ASSERT_TRUE(store);
    std::vector<trainees::SessionRecord> all;
    ASSERT_TRUE(store->Since("0000-01-01", all).Ok());
    EXPECT_EQ(all.size(), static_cast<size_t>(kStations * kSessions + kShared));
    std::set<std::string> ids;
    for (const trainees::SessionRecord& r : all) ids.insert(r.runId);
    EXPECT_EQ(ids.size(), all.size());
    for (int s = 0; s < kStations; ++s) {
        std::vector<trainees::SessionRecord> history;
        ASSERT_TRUE(store->History("station" + std::to_string(s), history).Ok());
        ASSERT_EQ(history.size(), static_cast<size_t>(kSessions));
        EXPECT_EQ(history[7], Exercise("station" + std::to_string(s), 7, "Loss of coolant", 7, false));
    }
}

}  // namespace
}  // namespace testing_db
