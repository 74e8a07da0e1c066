// The xAPI export of the trainee records, each statement checked against the forms the xAPI
// rules give a statement, independently of how the writer builds it.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "evaluator/XapiExport.h"
#include "platform/Files.h"
#include "support/ScratchDirectory.h"
#include "trainees/RecordStore.h"

namespace {

using nlohmann::json;

// Builds the record of a session lasting 1 h 2 min n s, from 08:00:00 to 09:02:0n. n must be a
// single digit, because it is appended after a written zero: 12 would give 09:02:012Z, which is no
// time.
trainees::SessionRecord Session(const std::string& trainee, int n, const std::string& day, const std::string& exercise,
                                std::optional<double> grade, bool passed) {
    // The run id depends only on the trainee's name, of which at most eight bytes are used, and on
    // n in the last byte. Two sessions of one trainee therefore need different n, or they would
    // share a run id.
    uint8_t bytes[16] = {};
    for (size_t i = 0; i < trainee.size() && i < 8; ++i) bytes[i] = static_cast<uint8_t>(trainee[i]);
    bytes[15] = static_cast<uint8_t>(n);
    trainees::SessionRecord r;
    r.runId = trainees::RunIdFromBytes(bytes);
    r.trainee = trainee;
    r.startedUtc = day + "T08:00:00Z";
    r.endedUtc = day + "T09:02:0" + std::to_string(n) + "Z";
    r.programVersion = "1.0.0";
    r.seed = 1000 + n;
    r.verdictNumber = 3;
    r.verdictTitle = "Plant shut down safely";
    if (!exercise.empty()) {
        r.start = trainees::StartKind::Scenario;
        r.startFile = exercise;
        r.exercise = exercise;
        r.journal = {"lesson.jnl", std::string(64, 'c')};
    }
    // Without a grade the passed argument has no effect, and the record has no grade at all rather
    // than one of zero. The criteria list stays empty.
    if (grade) r.grade = trainees::Grade{*grade, passed, {}};
    return r;
}

// Returns nothing because ASSERT_TRUE leaves its function by a plain return; a failure ends this
// helper, not the test that called it. The store is released when the helper returns, before an
// export runs on the same file.
void Keep(const std::string& location, const std::vector<trainees::SessionRecord>& records) {
    std::unique_ptr<trainees::RecordStore> store;
    ASSERT_TRUE(trainees::OpenRecordStore(location, {}, store).Ok());
    for (const trainees::SessionRecord& r : records) {
        bool already = false;
        ASSERT_TRUE(store->Store(r, already).Ok());
    }
}

// Reads one JSON document from each line. json::parse throws on a line that is not JSON, a blank
// one included, and that fails the test. A file that cannot be opened gives an empty list, so
// callers check the size before they index.
std::vector<json> Statements(const std::string& name) {
    std::ifstream in(name);
    std::vector<json> out;
    for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
    return out;
}

const std::regex kUuid("^[0-9a-f]{8}-[0-9a-f]{4}-[1-8][0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
const std::regex kIri("^[A-Za-z][A-Za-z0-9+.-]*:[^\\s\"<>\\\\^`{|}]+$");
// The units are optional but their order is fixed, and only seconds may have a fraction: PT1H2M3S
// matches, PT3S2M does not.
const std::regex kDuration("^P(?:\\d+D)?(?:T(?:\\d+H)?(?:\\d+M)?(?:\\d+(?:\\.\\d+)?S)?)?$");
const std::regex kTimestamp("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}(?:\\.\\d+)?(?:Z|[+-]\\d{2}:\\d{2})$");
const std::regex kLanguageTag("^[A-Za-z]{2,3}(?:-[A-Za-z0-9]{2,8})*$");

bool IsLanguageMap(const json& map) {
    if (!map.is_object() || map.empty()) return false;
    for (const auto& [tag, text] : map.items()) {
        if (!std::regex_match(tag, kLanguageTag) || !text.is_string()) return false;
    }
    return true;
}

// The checks of one statement as a learning record store makes them.
void CheckStatement(const json& s) {
    ASSERT_TRUE(s.is_object());
    // The order matters: operator[] on a const json object has no defined result for a missing
    // key, so contains() comes first here. The fields below that must exist are read with at(),
    // which throws and so fails the test.
    ASSERT_TRUE(s.contains("id") && s["id"].is_string());
    EXPECT_TRUE(std::regex_match(s["id"].get<std::string>(), kUuid)) << s["id"];

    const json& actor = s.at("actor");
    int identifiers = 0;
    // contains() adds 0 or 1, so two identifiers fail as surely as none. The account read below
    // must exist, which leaves it as the only one allowed.
    for (const char* ifi : {"mbox", "mbox_sha1sum", "openid", "account"}) identifiers += actor.contains(ifi);
    EXPECT_EQ(identifiers, 1) << "an agent has exactly one identifier";
    if (actor.contains("objectType")) { EXPECT_EQ(actor["objectType"], "Agent"); }
    const json& account = actor.at("account");
    EXPECT_TRUE(account.at("name").is_string());
    EXPECT_TRUE(std::regex_match(account.at("homePage").get<std::string>(), kIri));

    const json& verb = s.at("verb");
    EXPECT_TRUE(std::regex_match(verb.at("id").get<std::string>(), kIri));
    EXPECT_TRUE(IsLanguageMap(verb.at("display")));

    const json& object = s.at("object");
    if (object.contains("objectType")) { EXPECT_EQ(object["objectType"], "Activity"); }
    EXPECT_TRUE(std::regex_match(object.at("id").get<std::string>(), kIri)) << object["id"];
    EXPECT_TRUE(IsLanguageMap(object.at("definition").at("name")));

    const json& result = s.at("result");
    if (result.contains("score")) {
        const json& score = result["score"];
        const double scaled = score.at("scaled").get<double>();
        EXPECT_TRUE(scaled >= -1.0 && scaled <= 1.0);
        const double min = score.at("min").get<double>(), max = score.at("max").get<double>();
        const double raw = score.at("raw").get<double>();
        EXPECT_LT(min, max);
        EXPECT_TRUE(raw >= min && raw <= max);
    }
    if (result.contains("success")) { EXPECT_TRUE(result["success"].is_boolean()); }
    EXPECT_TRUE(result.at("completion").is_boolean());
    EXPECT_TRUE(std::regex_match(result.at("duration").get<std::string>(), kDuration)) << result["duration"];

    const json& context = s.at("context");
    EXPECT_TRUE(std::regex_match(context.at("registration").get<std::string>(), kUuid));
    EXPECT_TRUE(context.at("platform").is_string());
    for (const auto& [key, value] : context.at("extensions").items()) {
        EXPECT_TRUE(std::regex_match(key, kIri)) << key;
    }
    EXPECT_TRUE(std::regex_match(s.at("timestamp").get<std::string>(), kTimestamp));
}

TEST(XapiExport, EverySessionIsOneStatementInTheFormsOfTheRules) {
    testing_files::ScratchDirectory dir;
    // One passed, one failed and one ungraded session; the first two share an exercise, the first
    // and third a trainee.
    const std::vector<trainees::SessionRecord> sessions = {
        Session("Grace", 1, "2027-01-02", "leak drill.toml", 72.5, true),
        Session("Linus", 2, "2027-01-02", "leak drill.toml", 40.0, false),
        Session("Grace", 3, "2027-01-03", "", std::nullopt, false),
    };
    Keep("TALVERN.DB", sessions);
    // No records location is given, so the command reads the TALVERN.DB of the scratch directory.
    // The home page ends in a slash here, and the account is expected without it.
    const evaluator::CommandOutcome got =
        evaluator::RunXapiExportCommand({"--export-xapi", "out.jsonl", "--home-page", "https://centre.example/"});
    ASSERT_EQ(got.status, 0) << got.err;
    EXPECT_EQ(got.out, "TALVERN.002: out.jsonl written: 3 statements\n");
    const std::vector<json> statements = Statements("out.jsonl");
    ASSERT_EQ(statements.size(), 3u);
    std::set<std::string> ids;
    const struct {
        const char* verb;
        std::optional<bool> success;
        std::optional<double> scaled;
    } expected[] = {{"passed", true, 0.725}, {"failed", false, 0.40}, {"completed", std::nullopt, std::nullopt}};
    for (size_t i = 0; i < statements.size(); ++i) {
        SCOPED_TRACE(i);
        const json& s = statements[i];
        CheckStatement(s);
        ids.insert(s["id"].get<std::string>());
        EXPECT_EQ(s["verb"]["id"], std::string("http://adlnet.gov/expapi/verbs/") + expected[i].verb);
        EXPECT_EQ(s["actor"]["account"]["name"], sessions[i].trainee);
        EXPECT_EQ(s["actor"]["account"]["homePage"], "https://centre.example");
        EXPECT_EQ(s["context"]["registration"], sessions[i].runId);
        EXPECT_EQ(s["timestamp"], sessions[i].endedUtc);
        // The index is n less one: the first session, with n = 1, ends at 09:02:01 and gives
        // PT1H2M1S.
        EXPECT_EQ(s["result"]["duration"], "PT1H2M" + std::to_string(i + 1) + "S");
        EXPECT_EQ(s["result"].contains("success"), expected[i].success.has_value());
        if (expected[i].success) { EXPECT_EQ(s["result"]["success"], *expected[i].success); }
        EXPECT_EQ(s["result"].contains("score"), expected[i].scaled.has_value());
        if (expected[i].scaled) { EXPECT_DOUBLE_EQ(s["result"]["score"]["scaled"].get<double>(), *expected[i].scaled); }
    }
    EXPECT_EQ(ids.size(), 3u) << "every statement has its own id";
    EXPECT_EQ(statements[0]["object"]["id"], statements[1]["object"]["id"]) << "one exercise, one activity";
    EXPECT_NE(statements[0]["object"]["id"], statements[2]["object"]["id"]);

    // Exported again, a session is the same statement; --since leaves the older ones out.
    ASSERT_EQ(evaluator::RunXapiExportCommand({"--export-xapi", "later.jsonl", "--since", "2027-01-03",
                                               "--home-page", "https://centre.example"})
                  .status,
              0);
    // The date is inclusive, as the third session is of that very day. Comparing whole statements
    // shows that the id and the rest do not change with the moment of export, and that the slash
    // after the home page makes no difference.
    const std::vector<json> later = Statements("later.jsonl");
    ASSERT_EQ(later.size(), 1u);
    EXPECT_EQ(later[0], statements[2]);
}

TEST(XapiExport, DurationsAreIso8601) {
    const struct {
        long long seconds;
        // Zero still needs a unit, other units that are zero are dropped, and hours do not carry
        // into days: 90061 = 25 * 3600 + 60 + 1.
        const char* text;
    } cases[] = {{0, "PT0S"}, {59, "PT59S"}, {60, "PT1M"}, {3723, "PT1H2M3S"}, {7200, "PT2H"}, {90061, "PT25H1M1S"}};
    for (const auto& c : cases) EXPECT_EQ(evaluator::IsoDuration(c.seconds), c.text);
}

TEST(XapiExport, WrongArgumentsAreRefusedAndNothingWritten) {
    testing_files::ScratchDirectory dir;
    const struct {
        std::vector<std::string> arguments;
        std::string said;
    } cases[] = {
        {{"--export-xapi"}, "--export-xapi needs a value"},
        {{"--export-xapi", "o.jsonl", "--since", "2027-13-01"}, "--since takes a date"},
        {{"--export-xapi", "o.jsonl", "--since", "yesterday"}, "--since takes a date"},
        {{"--export-xapi", "o.jsonl", "--home-page", "ftp://centre.example"}, "--home-page takes an http"},
        {{"--export-xapi", "o.jsonl", "--home-page", "https://a b"}, "--home-page takes an http"},
        {{"--export-xapi", "o.jsonl", "extra"}, "a name too many"},
        {{"--export-xapi", "o.jsonl", "--class", "x"}, "unknown option '--class'"},
    };
    // All cases share one directory, so a file left by one would make the later checks fail as
    // well.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        const evaluator::CommandOutcome got = evaluator::RunXapiExportCommand(c.arguments);
        EXPECT_EQ(got.status, 2);
        EXPECT_NE(got.err.find(c.said), std::string::npos) << got.err;
        EXPECT_FALSE(platform::NameTaken("o.jsonl"));
    }
    // No records yet: an empty export, and the records are not created.
    const evaluator::CommandOutcome empty = evaluator::RunXapiExportCommand({"--export-xapi", "o.jsonl"});
    EXPECT_EQ(empty.status, 0);
    EXPECT_EQ(empty.out, "TALVERN.002: o.jsonl written: 0 statements\n");
    EXPECT_FALSE(platform::NameTaken("TALVERN.DB"));
}

}  // namespace
