/*
 * Checks that a journal can be graded and builds the arguments with which the simulator replays
 * it. PrepareGradeCommand reads the journal's start line, compares digests when a scenario is
 * given on the command line, and then makes sure that the scenario has criteria. Each step returns
 * an empty string to go on or a refusal that ends the check, and the replay arguments are filled
 * only after the last step has passed.
 */
#include "evaluator/GradeCommand.h"

#include <cstdint>
#include <string_view>

#include <toml++/toml.h>

#include "common/Sha256.h"
#include "evaluator/CommandArguments.h"
#include "evaluator/ExerciseGrade.h"
#include "grading/ScenarioCriteria.h"
#include "platform/OutsideFile.h"
#include "platform/PrintableText.h"

namespace evaluator {
namespace {

constexpr const char* kUsage = "usage: TALVERN.002 --grade JOURNAL [SCENARIO]";
// As large as a journal and a start file may be.
constexpr size_t kJournalMaxBytes = 512u * 1024u * 1024u;
// This limit serves both the scenario and its snapshot while the digest is made;
// ReadScenarioCriteria later holds the scenario to its own smaller limit of 256 KiB.
constexpr size_t kStartFileMaxBytes = 1024u * 1024u;

std::string ShownName(const std::string& name) { return platform::PrintableText(name, platform::kOutsideLine); }

// The start a journal's fifth line names: "start scenario DIGEST NAME".
struct JournalStart {
    std::string digest;
    std::string scenario;
};

// The status is meant for a refusal only: it is 1 while the file is being read and 2 once its
// content is judged, so the caller can pass it on unchanged.
std::string ReadJournalStart(const std::string& file, JournalStart& out, int& status) {
    std::vector<uint8_t> bytes;
    status = 1;
    if (std::string refusal = platform::ReadOutsideFile(file, kJournalMaxBytes, "512 MiB", bytes); !refusal.empty()) {
        return refusal;
    }
    status = 2;
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::string_view line;
    // Each turn cuts one line off the front, so after five turns the variable holds the fifth
    // line. Every one of the five needs its line feed, or the header counts as cut short.
    for (int i = 0; i < 5; ++i) {
        const size_t end = text.find('\n');
        if (end == std::string_view::npos) return platform::Refusal(file, "not a journal (its header is cut short)");
        line = text.substr(0, end);
        text.remove_prefix(end + 1);
    }
    constexpr std::string_view kScenarioStart = "start scenario ";
    if (!line.starts_with("start ")) return platform::Refusal(file, "not a journal (no start on its fifth line)");
    if (!line.starts_with(kScenarioStart)) {
        return platform::Refusal(file, "the session did not start from a scenario: there is nothing to grade");
    }
    line.remove_prefix(kScenarioStart.size());
    const size_t blank = line.find(' ');
    // The digest fills positions 0 to 63, the blank is at 64 and the name starts at 65, so a line
    // of 65 characters has no name. Only the width of the digest is checked here. Later blanks
    // belong to the name, since the search stops at the first.
    if (blank != 64 || line.size() <= 65) return platform::Refusal(file, "not a journal (a start without its digest)");
    out.digest = std::string(line.substr(0, 64));
    out.scenario = std::string(line.substr(65));
    return {};
}

// The digest a journal names a scenario by: its bytes, then those of the snapshot it starts
// from (named beside it), if any.
std::string ScenarioDigest(const std::string& file, std::string& digest) {
    std::vector<uint8_t> bytes;
    if (std::string refusal = platform::ReadOutsideFile(file, kStartFileMaxBytes, "a snapshot may be (1 MiB)", bytes);
        !refusal.empty()) {
        return refusal;
    }
    // The scenario is parsed while this text holds its bytes alone; the snapshot's bytes are added
    // afterwards, because the digest covers both in that order.
    std::string all(bytes.begin(), bytes.end());
    toml::table root;
    if (std::string refusal = grading::ParseScenarioText(file, all, root); !refusal.empty()) return refusal;
    std::string start;
    if (const toml::value<std::string>* s = root.get_as<std::string>("start")) start = s->get();
    if (!start.empty()) {
        const size_t slash = file.rfind('/');
        // A relative snapshot name is taken from the scenario's directory: "b.snap" named in
        // "plans/a.toml" becomes "plans/b.snap". An absolute name, or a scenario name without a
        // slash, leaves it as written.
        const std::string snapshot =
            start.front() == '/' || slash == std::string::npos ? start : file.substr(0, slash + 1) + start;
        std::vector<uint8_t> snap;
        if (std::string refusal =
                platform::ReadOutsideFile(snapshot, kStartFileMaxBytes, "a snapshot may be (1 MiB)", snap);
            !refusal.empty()) {
            return refusal;
        }
        all.append(snap.begin(), snap.end());
    }
    digest = common::Sha256Hex(all);
    return {};
}

}  // namespace

bool IsGradeCommand(const std::vector<std::string>& arguments) {
    return !arguments.empty() && arguments[0] == "--grade";
}

// Expects that IsGradeCommand has accepted the arguments, as it does not look at the first one
// again.
CommandOutcome PrepareGradeCommand(const std::vector<std::string>& arguments, std::vector<std::string>& replay) {
    if (arguments.size() < 2 || arguments.size() > 3 || arguments[1].empty() ||
        (arguments.size() == 3 && arguments[2].empty())) {
        return Refused(2, kUsage);
    }
    const std::string& journal = arguments[1];
    JournalStart start;
    int status = 0;
    if (std::string refusal = ReadJournalStart(journal, start, status); !refusal.empty()) {
        return Refused(status, refusal);
    }
    const std::string scenario = arguments.size() == 3 ? arguments[2] : start.scenario;
    // Without a scenario argument the name in the journal is used, and no digest is compared here.
    if (arguments.size() == 3) {
        std::string digest;
        if (std::string refusal = ScenarioDigest(scenario, digest); !refusal.empty()) return Refused(1, refusal);
        if (digest != start.digest) {
            return Refused(2, ShownName(journal) + ": recorded from the scenario '" + ShownName(start.scenario) +
                                  "', not from '" + ShownName(scenario) + "'");
        }
    }
    // The criteria are read only to prove that they exist and are valid; the replay arguments
    // carry just the journal.
    grading::Criteria criteria;
    if (std::string refusal = ReadScenarioCriteria(scenario, criteria); !refusal.empty()) return Refused(2, refusal);
    if (criteria.criteria.empty()) {
        return Refused(2, platform::Refusal(scenario, "the scenario has no criteria to grade by"));
    }
    replay = {"--headless", "--replay", journal};
    return {};
}

}  // namespace evaluator
