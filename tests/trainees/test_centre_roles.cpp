// A training centre's database with the two roles of trainees/roles.sql: a trainee's login
// of the station role adds and reads its own records only, an instructor's reads them all
// and adds none, and a query the server refuses says so.

#include <gtest/gtest.h>

#include "trainees/Records.h"

#ifndef TALVERN_ROLES_SQL
#error "TALVERN_ROLES_SQL names the roles' SQL file"
#endif

namespace testing_db {
namespace {

using trainees::StoreFailure;

std::unique_ptr<trainees::RecordStore> OpenAs(const std::string& url) {
    std::unique_ptr<trainees::RecordStore> store;
    const trainees::StoreStatus s = trainees::OpenRecordStore(url, {}, store);
    EXPECT_TRUE(s.Ok()) << s.text;
    return store;
}

std::string UrlAs(const std::string& user, const std::string& database) {
    std::string url = PostgresServer::Get().Url(database);
    return url.replace(url.find("talvern@"), 8, user + "@");
}

TEST(CentreRoles, AStationAddsAndReadsItsOwnTraineeAndAnInstructorReadsAll) {
    PostgresServer& server = PostgresServer::Get();
    if (!server.Missing().empty()) GTEST_SKIP() << server.Missing();
    const std::string db = server.NewDatabase();
    {
        auto owner = OpenAs(server.Url(db));  // the owner's first start creates the schema
        ASSERT_TRUE(owner);
    }
    int status = 0;
    std::string out;
    status = RunProgram({PostgresBin() + "psql", "-X", "-q", "-v", "ON_ERROR_STOP=1", "-h",
                         server.Url(db).substr(server.Url(db).find("host=") + 5), "-U", "talvern", "-d", db, "-f",
                         TALVERN_ROLES_SQL},
                        nullptr, &out);
    ASSERT_EQ(status, 0) << out;
    server.Sql(db, "CREATE ROLE ada LOGIN IN ROLE talvern_station; CREATE ROLE ben LOGIN IN ROLE talvern_station;"
                   " CREATE ROLE mia LOGIN IN ROLE talvern_instructor",
               &status);
    ASSERT_EQ(status, 0);

    auto ada = OpenAs(UrlAs("ada", db));
    auto ben = OpenAs(UrlAs("ben", db));
    auto mia = OpenAs(UrlAs("mia", db));
    ASSERT_TRUE(ada && ben && mia);
    bool already = false;
    const trainees::SessionRecord own = Exercise("ada", 1, "Loss of coolant", 80.0, true);
    ASSERT_TRUE(ada->Store(own, already).Ok());
    ASSERT_TRUE(ben->Store(Session("ben", 2), already).Ok());

    // Not another trainee's record, and no record of the instructor's.
    trainees::StoreStatus s = ada->Store(Session("ben", 3), already);
    EXPECT_EQ(s.failure, StoreFailure::Refused) << s.text;
    EXPECT_NE(s.text.find("may not"), std::string::npos) << s.text;
    s = mia->Store(Session("mia", 4), already);
    EXPECT_EQ(s.failure, StoreFailure::Refused) << s.text;

    std::vector<trainees::SessionRecord> found;
    ASSERT_TRUE(ada->History("ada", found).Ok());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], own);  // its criteria with it
    ASSERT_TRUE(ada->History("ben", found).Ok());
    EXPECT_TRUE(found.empty());
    ASSERT_TRUE(mia->Since("0000-01-01", found).Ok());
    EXPECT_EQ(found.size(), 2u);
    ASSERT_TRUE(mia->History("ada", found).Ok());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], own);
}

}  // namespace
}  // namespace testing_db
