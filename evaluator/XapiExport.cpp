/*
 * Exports judged training sessions as xAPI statements, one JSON object a line.
 * RunXapiExportCommand checks the arguments, reads the sessions from the record store, turns each
 * into a statement with XapiStatement and writes all the lines in one go at the end, so a refusal
 * before that point writes no file. The small helpers above it build the parts a statement needs:
 * a repeatable id, path segments, durations and a checked home page. Nothing is kept between
 * calls.
 */
#include "evaluator/XapiExport.h"

#include <cstdio>
#include <memory>
#include <optional>

#include "common/ProgramFiles.h"
#include "common/Sha256.h"
#include "evaluator/CommandArguments.h"
#include "evaluator/SessionStore.h"
#include "platform/Files.h"
#include "platform/PrintableText.h"
#include "trainees/RecordStore.h"

namespace evaluator {
namespace {

constexpr const char* kUsage =
    "usage: TALVERN.002 --export-xapi OUT.jsonl [--since DATE] [--home-page URL] [--records DB]";
constexpr const char* kVerbs = "http://adlnet.gov/expapi/verbs/";

constexpr int kFileStatus = 1;
constexpr int kInputStatus = 2;

// A text as one segment of an IRI's path: letters, digits and -._~ kept, every other byte
// percent-encoded.
std::string PathSegment(const std::string& text) {
    std::string out;
    // The bytes are taken as unsigned so that one above 7F formats as two digits and not as a
    // sign-extended number. A blank becomes %20, and a two-byte UTF-8 letter such as C3 A9 becomes
    // %C3%A9.
    for (const unsigned char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            // Room for the percent sign, two digits and the closing null.
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
long long DaysFromCivil(int y, int m, int d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the year's end. For 1970-01-01 the year becomes 1969, era is 4, yoe 369, doy
    // 306 and doe 135080; 4 * 146097 + 135080 - 719468 gives 0.
    y -= m <= 2;
    // Division rounds towards zero, so a negative year is first moved down by 399 to land in the
    // right 400-year era.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    // The days before a month counted from March: for April the month number is 1 and (153 + 2) /
    // 5 gives 31, the length of March.
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return static_cast<long long>(era) * 146097 + doe - 719468;
}

// Seconds since the epoch of "YYYY-MM-DDTHH:MM:SSZ" (the store has checked the form).
std::optional<long long> UtcSeconds(const std::string& utc) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (utc.size() != 20 || std::sscanf(utc.c_str(), "%4d-%2d-%2dT%2d:%2d:%2dZ", &y, &mo, &d, &h, &mi, &s) != 6) {
        return std::nullopt;
    }
    return DaysFromCivil(y, mo, d) * 86400 + h * 3600 + mi * 60 + s;
}

// A UUID in the form of RFC 9562's version 8 from a digest's first 32 hex digits.
std::string UuidFromDigest(const std::string& hex) {
    // Digit 12 of the digest is skipped and the version digit 8 stands in its place. The same
    // digest gives the same UUID, which is what makes a repeated export produce equal ids.
    std::string u = hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-8" + hex.substr(13, 3) + "-";
    // The variant keeps two bits of digit 16 and puts binary 10 before them, so the result is 8,
    // 9, a or b: a digit f is 15, 15 & 3 is 3, and 8 + 3 gives b.
    const int variant = 8 + (std::stoi(hex.substr(16, 1), nullptr, 16) & 3);
    u += "0123456789abcdef"[variant];
    u += hex.substr(17, 3) + "-" + hex.substr(20, 12);
    return u;
}

bool IsDate(const std::string& s) {
    if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
    // The eight digit places are checked before std::stoi sees them, so it cannot throw below.
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (s[i] < '0' || s[i] > '9') return false;
    }
    const int month = std::stoi(s.substr(5, 2));
    const int day = std::stoi(s.substr(8, 2));
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// An http or https URL of printable bytes without blanks, its trailing slashes dropped.
std::optional<std::string> HomePage(std::string url) {
    const bool scheme = url.starts_with("https://") || url.starts_with("http://");
    if (!scheme || url.size() > 200) return std::nullopt;
    for (const unsigned char c : url) {
        if (c <= ' ' || c >= 0x7f || c == '"' || c == '<' || c == '>' || c == '\\') return std::nullopt;
    }
    while (url.ends_with("/")) url.pop_back();
    if (url.ends_with(":/") || url.ends_with(":")) return std::nullopt;
    return url;
}

}  // namespace

std::string IsoDuration(long long seconds) {
    // An end before the start counts as no time at all, "PT0S".
    if (seconds < 0) seconds = 0;
    const long long h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
    std::string out = "PT";
    // Parts that are zero are left out, so 3600 gives "PT1H". Seconds are written even at zero
    // when nothing else was, because "PT" alone is no duration.
    if (h > 0) out += std::to_string(h) + "H";
    if (m > 0) out += std::to_string(m) + "M";
    if (s > 0 || out == "PT") out += std::to_string(s) + "S";
    return out;
}

nlohmann::json XapiStatement(const trainees::SessionRecord& r, const std::string& homePage) {
    using nlohmann::json;
    // A session without a grade has no pass or fail to report and also gets no success or score
    // below.
    const char* verb = r.grade ? (r.grade->passed ? "passed" : "failed") : "completed";
    const std::string title = r.exercise.empty() ? std::string("Cold start") : r.exercise;
    // The id hashes a fixed prefix and the run id alone, so a change to the home page or to the
    // other fields leaves it as it was.
    json statement = {
        {"id", UuidFromDigest(common::Sha256Hex("xapi statement " + r.runId))},
        {"actor", {{"objectType", "Agent"}, {"name", r.trainee}, {"account", {{"homePage", homePage}, {"name", r.trainee}}}}},
        {"verb", {{"id", std::string(kVerbs) + verb}, {"display", {{"en-US", verb}}}}},
        {"object",
         {{"objectType", "Activity"},
          {"id", homePage + "/exercises/" + PathSegment(r.exercise.empty() ? "cold-start" : r.exercise)},
          {"definition", {{"name", {{"en-US", title}}}}}}},
        {"timestamp", r.endedUtc},
    };
    json result = {{"completion", true}};
    if (r.grade) {
        result["success"] = r.grade->passed;
        // Dividing by 100.0 keeps the fraction: a total of 85 gives a scaled score of 0.85.
        result["score"] = {{"scaled", r.grade->total / 100.0}, {"raw", r.grade->total}, {"min", 0}, {"max", 100}};
    }
    const std::optional<long long> started = UtcSeconds(r.startedUtc), ended = UtcSeconds(r.endedUtc);
    // The duration is left out when either time cannot be read, and the statement is still made.
    if (started && ended) result["duration"] = IsoDuration(*ended - *started);
    statement["result"] = result;
    // xAPI wants IRIs as extension keys, so they are built under the home page. The journal's
    // digest is added when the session has one.
    json extensions = {{homePage + "/xapi/seed", r.seed}};
    if (!r.journal.sha256.empty()) extensions[homePage + "/xapi/journal-sha256"] = r.journal.sha256;
    statement["context"] = {{"registration", r.runId},
                            {"platform", "Talvern " + r.programVersion},
                            {"extensions", extensions}};
    return statement;
}

bool IsXapiExportCommand(const std::vector<std::string>& arguments) {
    return !arguments.empty() && (arguments[0] == "--export-xapi" || arguments[0].starts_with("--export-xapi="));
}

CommandOutcome RunXapiExportCommand(const std::vector<std::string>& arguments) {
    std::optional<std::string> out, since, homePage, records;
    std::vector<std::string> names;
    if (std::optional<CommandOutcome> refusal = ReadCommandArguments(
            arguments, 0, {{"--export-xapi", &out}, {"--since", &since}, {"--home-page", &homePage}, {"--records", &records}},
            0, kUsage, names))
        return *refusal;
    if (since && !IsDate(*since)) {
        return Refused(kInputStatus, "--since takes a date as YYYY-MM-DD, not '" + Shown(*since) + "'");
    }
    const std::optional<std::string> home = HomePage(homePage.value_or(kDefaultHomePage));
    // The default home page passes HomePage, so a failure here means the option was given and
    // homePage holds a value.
    if (!home) return Refused(kInputStatus, "--home-page takes an http or https URL, not '" + Shown(*homePage) + "'");
    const std::string location = records.value_or(kDefaultRecords);
    std::vector<trainees::SessionRecord> sessions;
    // Reading never makes the records: a file that is not there holds no sessions.
    if (std::optional<CommandOutcome> refusal = ReadRecords(location, kFileStatus, [&](trainees::RecordStore& store) {
            return store.Since(since.value_or("0000-01-01"), sessions);
        }))
        return *refusal;
    std::string lines;
    for (const trainees::SessionRecord& r : sessions) {
        // An indent of -1 keeps the statement on one line, as the format of one statement a line
        // needs. With the replace handler, bytes that are no UTF-8 become replacement characters;
        // the default handler would throw.
        lines += XapiStatement(r, *home).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    }
    // With no sessions the file is still written, empty, and the message reports 0 statements.
    const std::string failure =
        platform::WriteUserFile(*out, std::vector<uint8_t>(lines.begin(), lines.end()), common::ProgramFiles());
    if (!failure.empty()) return Refused(kFileStatus, Shown(*out) + ": cannot be written (" + failure + ")");
    return {0,
            kProgram + Shown(*out) + " written: " + std::to_string(sessions.size()) +
                (sessions.size() == 1 ? " statement\n" : " statements\n"),
            ""};
}

}  // namespace evaluator
