// What the store does when it cannot do its work: a file in the records' place that is not
// theirs, a damaged database, a database locked past the busy timeout, a full disk, a
// server that stops. Each time one clear line, nothing half-written, and the record stored
// whole at the next try.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "support/FileSizeLimit.h"
#include "support/HostileDirectory.h"
#include "trainees/Records.h"

namespace testing_db {
namespace {

using trainees::SessionRecord;
using trainees::StoreFailure;
namespace fs = std::filesystem;

// The cases bring about a fault, check which StoreFailure the store reports, then look at what is
// left behind. StoreOne and Everything each open the store, do one thing and close it on return,
// so the next step meets a database that no store of the test holds open. A record that is already
// there counts as stored for StoreOne, which makes it fit for retries. The file cases use names
// relative to the current folder, so each needs a ScratchDirectory alive around it.
bool StoreOne(const std::string& location, const SessionRecord& r, const trainees::StoreSettings& settings = {}) {
    std::unique_ptr<trainees::RecordStore> store;
    if (!trainees::OpenRecordStore(location, settings, store).Ok()) return false;
    bool already = false;
    return store->Store(r, already).Ok();
}

// A failed opening is recorded as a test failure and gives an empty list, so callers check the
// size before they index into it.
std::vector<SessionRecord> Everything(const std::string& location) {
    std::unique_ptr<trainees::RecordStore> store;
    std::vector<SessionRecord> all;
    const trainees::StoreStatus s = trainees::OpenRecordStore(location, {}, store);
    EXPECT_TRUE(s.Ok()) << s.text;
    if (store) {
        EXPECT_TRUE(store->Since("0000-01-01", all).Ok());
    }
    return all;
}

// What lies in the folder: each name with its bytes, links as their targets.
std::map<std::string, std::string> Folder() {
    std::map<std::string, std::string> seen;
    for (const auto& e : fs::directory_iterator(".")) {
        const std::string name = e.path().filename().string();
        // Links are tested first because is_regular_file follows them: a link to a database would
        // otherwise be recorded as that database's bytes.
        if (e.is_symlink()) seen[name] = "-> " + fs::read_symlink(e.path()).string();
        else if (e.is_regular_file()) {
            // Only regular files are read; opening a FIFO without a writer would block the test.
            const std::vector<uint8_t> b = testing_files::ReadBytes(name);
            seen[name] = std::string(b.begin(), b.end());
        } else seen[name] = "(other)";
    }
    return seen;
}

std::string Shell() { return FindProgram({"/usr/bin/sqlite3", "/usr/local/bin/sqlite3"}); }

struct RefusedFile {
    const char* what;
    bool needsShell;
    bool needsRoot;
    StoreFailure failure;
    // Runs with the scratch folder as the current one and leaves its result under the name
    // TALVERN.DB.
    void (*make)();
};

void OurDatabase(const char* name) {
    ASSERT_TRUE(StoreOne(name, Session("ada", 1)));
}

// What was never the store's gives NotOurs; what the store wrote and something else then spoiled
// gives Damaged. The link to another user's name is NotOurs although the records behind it are
// good.
const RefusedFile kRefusedFiles[] = {
    {"another program's SQLite database", true, false, StoreFailure::NotOurs,
     [] { RunProgram({Shell(), "TALVERN.DB", "CREATE TABLE notes (x TEXT); INSERT INTO notes VALUES ('mine')"}); }},
    {"an empty SQLite database of another program", true, false, StoreFailure::NotOurs,
     [] { RunProgram({Shell(), "TALVERN.DB", "PRAGMA user_version = 7"}); }},
    {"a text file", false, false, StoreFailure::NotOurs,
     [] { testing_files::WriteBytes("TALVERN.DB", {'n', 'o', 't', 'e', 's', '\n'}); }},
    {"a link to a device", false, false, StoreFailure::NotOurs, [] { fs::create_symlink("/dev/zero", "TALVERN.DB"); }},
    {"a FIFO", false, false, StoreFailure::NotOurs, [] { ::mkfifo("TALVERN.DB", 0600); }},
    {"another user's link to our own records", false, true, StoreFailure::NotOurs,
     [] {
         OurDatabase("real.db");
         fs::create_symlink("real.db", "TALVERN.DB");
         // lchown changes the owner of the link itself, not of real.db, and needs root.
         ASSERT_EQ(::lchown("TALVERN.DB", 65534, 65534), 0);
     }},
    {"our records with a page overwritten", false, false, StoreFailure::Damaged,
     [] {
         OurDatabase("TALVERN.DB");
         std::vector<uint8_t> bytes = testing_files::ReadBytes("TALVERN.DB");
         ASSERT_GT(bytes.size(), 8192u);
         // With SQLite's default page of 4096 bytes this fills the second page and leaves the
         // first, with the file's header, as it was. Byte 4096 becomes 0 (28672 modulo 256), byte
         // 4097 becomes 7.
         for (size_t i = 4096; i < 8192; ++i) bytes[i] = static_cast<uint8_t>(i * 7);
         testing_files::WriteBytes("TALVERN.DB", bytes);
     }},
    {"our records cut short", false, false, StoreFailure::Damaged,
     [] {
         OurDatabase("TALVERN.DB");
         std::vector<uint8_t> bytes = testing_files::ReadBytes("TALVERN.DB");
         // Keeps the first page whole and only 904 bytes of the second.
         bytes.resize(5000);
         testing_files::WriteBytes("TALVERN.DB", bytes);
     }},
    {"our records without their version table", true, false, StoreFailure::Damaged,
     [] {
         OurDatabase("TALVERN.DB");
         RunProgram({Shell(), "TALVERN.DB", "DROP TABLE talvern_schema"});
     }},
};

TEST(RecordsFile, WhatIsNotOursOrDamagedIsRefusedWithOneLineAndLeftAsItWas) {
    std::string skipped;
    for (const RefusedFile& c : kRefusedFiles) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && !testing_files::CanActAsAnotherUser()) continue;
        if (c.needsShell && Shell().empty()) {
            // Collected rather than skipped at once, since GTEST_SKIP returns from the test and
            // the remaining entries would not be tried.
            skipped += std::string(skipped.empty() ? "" : ", ") + c.what;
            continue;
        }
        testing_files::ScratchDirectory scratch;
        c.make();
        const auto before = Folder();
        std::unique_ptr<trainees::RecordStore> store;
        const trainees::StoreStatus s = trainees::OpenRecordStore("TALVERN.DB", {}, store);
        EXPECT_EQ(s.failure, c.failure) << s.text;
        EXPECT_FALSE(store);
        EXPECT_EQ(s.text.rfind("TALVERN.DB: ", 0), 0u) << s.text;
        EXPECT_EQ(s.text.find('\n'), std::string::npos);
        // Compares names as well as bytes, so a journal or other new file left beside the refused
        // one fails the case too.
        EXPECT_EQ(Folder(), before);
    }
    if (!skipped.empty()) {
        GTEST_SKIP() << "the sqlite3 shell is not installed (Debian's sqlite3 package); not tried: " << skipped;
    }
}

TEST(RecordsFile, ALockHeldPastTheBusyTimeoutFailsTheStoreAndTheNextTryStoresIt) {
    if (Shell().empty()) {
        GTEST_SKIP() << "the sqlite3 shell is not installed (Debian's sqlite3 package)";
    }
    testing_files::ScratchDirectory scratch;
    ASSERT_TRUE(StoreOne("TALVERN.DB", Session("ada", 1)));
    const SessionRecord late = Exercise("ada", 2, "Loss of coolant", 70.0, true);
    {
        // Another program holds the write lock with a record of its own half-way.
        HeldProgram holder({Shell(), "TALVERN.DB"},
                           "BEGIN IMMEDIATE;\nDELETE FROM talvern_criteria;\nSELECT 'held';\n");
        // The shell prints this line only after BEGIN IMMEDIATE has run, so the lock is surely
        // held before the store tries to write.
        ASSERT_EQ(holder.FirstLine(), "held");
        std::unique_ptr<trainees::RecordStore> store;
        ASSERT_TRUE(trainees::OpenRecordStore("TALVERN.DB", {200, 10}, store).Ok());
        bool already = false;
        const trainees::StoreStatus s = store->Store(late, already);
        EXPECT_EQ(s.failure, StoreFailure::Busy) << s.text;
        std::vector<SessionRecord> all;
        ASSERT_TRUE(store->Since("0000-01-01", all).Ok());  // readers are not kept waiting
        EXPECT_EQ(all.size(), 1u);
    }
    // At the end of the block the store closes first, then the holder: its input ends, the shell
    // exits and SQLite rolls back the unfinished transaction. Close waits for that exit, so the
    // lock is gone here.
    ASSERT_TRUE(StoreOne("TALVERN.DB", late));
    const std::vector<SessionRecord> all = Everything("TALVERN.DB");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1], late);
}

TEST(RecordsFile, AFullDiskLeavesNoPartOfTheRecordAndTheNextTryStoresIt) {
    testing_files::ScratchDirectory scratch;
    ASSERT_TRUE(StoreOne("TALVERN.DB", Session("ada", 1)));
    // A record too large for what the disk has left: a long list of criteria.
    SessionRecord big = Exercise("ada", 2, "Loss of coolant", 70.0, true);
    // The texts alone come to 3000 * 60 = 180000 bytes, far beyond the 8192 bytes of room allowed
    // below.
    for (int i = 0; i < 3000; ++i) {
        big.grade->criteria.push_back({"c" + std::to_string(i), std::string(60, 'x'), trainees::CriterionOutcome::Met, 50.0, i});
    }
    uint64_t largest = 0;
    for (const auto& e : fs::directory_iterator(".")) largest = std::max<uint64_t>(largest, e.file_size());
    {
        // Measured from the largest file present, so the existing database stays within the limit
        // and can still be opened. The limit ends with this block, before the record is tried
        // again.
        testing_files::FileSizeLimit full(largest + 8192);
        std::unique_ptr<trainees::RecordStore> store;
        ASSERT_TRUE(trainees::OpenRecordStore("TALVERN.DB", {}, store).Ok());
        bool already = false;
        const trainees::StoreStatus s = store->Store(big, already);
        EXPECT_EQ(s.failure, StoreFailure::Full) << s.text;
    }
    std::vector<SessionRecord> all = Everything("TALVERN.DB");
    ASSERT_EQ(all.size(), 1u);
    ASSERT_TRUE(StoreOne("TALVERN.DB", big));
    all = Everything("TALVERN.DB");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1], big);
}

TEST(RecordsServer, AServerThatStopsFailsTheStoreAndTheNextStartStoresIt) {
    PostgresServer& server = PostgresServer::Get();
    if (!server.Missing().empty()) GTEST_SKIP() << server.Missing();
    const std::string url = server.Url(server.NewDatabase());
    std::unique_ptr<trainees::RecordStore> store;
    ASSERT_TRUE(trainees::OpenRecordStore(url, {}, store).Ok());
    bool already = false;
    ASSERT_TRUE(store->Store(Session("ada", 1), already).Ok());
    const SessionRecord pending = Exercise("ada", 2, "Loss of coolant", 70.0, true);
    ASSERT_TRUE(server.Stop());
    trainees::StoreStatus s = store->Store(pending, already);
    EXPECT_EQ(s.failure, StoreFailure::Unreachable) << s.text;
    store.reset();
    s = trainees::OpenRecordStore(url, {}, store);
    EXPECT_EQ(s.failure, StoreFailure::Unreachable) << s.text;
    EXPECT_EQ(s.text.find("talvern@"), std::string::npos) << "the URL is not repeated: " << s.text;
    // The server is shared by the whole test program, so it has to run again for the cases that
    // follow as well as for the retry.
    ASSERT_TRUE(server.Start());
    ASSERT_TRUE(StoreOne(url, pending));
    // The second hand-over must succeed without adding a row, hence two records in all and not
    // three.
    ASSERT_TRUE(StoreOne(url, pending));
    const std::vector<SessionRecord> all = Everything(url);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1], pending);
}

}  // namespace
}  // namespace testing_db
