/*
 * Turns a judged run and the simulator's options into one trainee record and puts it in the
 * records database, with a small pending file carrying the run's identity from one try to the
 * next. StoreSession drives it: it builds the record, looks for a pending file that matches the
 * run's digest, writes a new one if there is none, copies the pending identity into the record and
 * only then opens the store. A failed try leaves the pending file in place, so the next call for
 * the same run uses the same run id. ForgetPendingSession is for the caller to use once the run
 * file is gone.
 */
#include "evaluator/SessionStore.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>

#include "common/NumberText.h"
#include "common/RunFile.h"
#include "common/RunLogColumns.h"
#include "common/Sha256.h"
#include "evaluator/ExerciseGrade.h"
#include "evaluator/ReportCommand.h"
#include "evaluator/Verdict.h"
#include "platform/Files.h"
#include "platform/Identity.h"
#include "platform/PrintableText.h"
#include "trainees/RecordStore.h"

namespace evaluator {
namespace {

constexpr const char* kPendingHeader = "talvern pending session 1";

// The parts of the record that must be the same at every try: the run id, the times and
// who sat at the desk (the next start may be another trainee's).
struct Pending {
    // Ties the pending file to one run: ReadPending refuses a file whose digest differs, so
    // another run never takes over this id.
    std::string runDigest;  // SHA-256 of the judged run's record
    std::string runId;
    std::string startedUtc;
    std::string endedUtc;
    std::string trainee;
    std::string className;
};

// Hashes the encoded run record, so the same record gives the same digest after a restart and any
// change in the encoded bytes gives another.
std::string RunDigest(const Evaluation& ev) {
    const std::vector<uint8_t> bytes = common::EncodeRunRecord(ev.run);
    return common::Sha256Hex(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// The pending file of this run, when there is one and it is whole and well formed.
bool ReadPending(const std::string& digest, Pending& pending) {
    std::vector<uint8_t> bytes;
    const platform::OwnFileRead read = platform::ReadOwnRegularFile(kPendingRecordFile, 1024, bytes);
    if (read.error != platform::FileError::None || read.truncated) return false;
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    std::string header;
    Pending p;
    // The lines are read in the order StoreSession writes them. An empty class is still a line of
    // its own, ended by the final newline, so it reads as "" and does not fail.
    if (!std::getline(in, header) || header != kPendingHeader || !std::getline(in, p.runDigest) ||
        !std::getline(in, p.runId) || !std::getline(in, p.startedUtc) || !std::getline(in, p.endedUtc) ||
        !std::getline(in, p.trainee) || !std::getline(in, p.className)) {
        return false;
    }
    if (p.runDigest != digest) return false;
    // The times and the id are checked as the store checks a record.
    trainees::SessionRecord check;
    check.runId = p.runId;
    check.trainee = p.trainee;
    check.className = p.className;
    check.startedUtc = p.startedUtc;
    check.endedUtc = p.endedUtc;
    // The pending file keeps no program version, so a fixed one fills the field for this check; it
    // goes no further.
    check.programVersion = "0";
    if (!trainees::RecordFault(check).empty()) return false;
    // Set only after every check has passed, so a false return leaves the caller's Pending
    // untouched.
    pending = p;
    return true;
}

// Returns "" when the platform gives no random bytes; StoreSession stops on that before writing
// anything.
std::string FreshRunId() {
    uint8_t bytes[16];
    if (!platform::RandomBytes(bytes)) return "";
    return trainees::RunIdFromBytes(bytes);
}

// Strips spaces only, not tabs or newlines. For "  Calm " the first kept index is 2 and the last
// is 5, so 5 - 2 + 1 = 4 characters are kept.
std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string BaseName(const std::string& path) {
    std::string folder, base;
    platform::SplitPath(path, folder, base);
    return base;
}

}  // namespace

std::string TraineeOf(const std::vector<std::string>& options) {
    std::string trainee = SimulatorOption(options, "--trainee");
    if (trainee.empty()) trainee = platform::LoginName();
    // The check covers both sources, so a login name the records would refuse also becomes
    // "unknown".
    if (!trainees::NameFault(trainee, false).empty()) trainee = "unknown";
    return trainee;
}

// An exercise's grade as the records keep it, the one the evaluation's grade screen shows
// (the scenario's criteria, the log written): none for a run without criteria or a log.
std::optional<trainees::Grade> GradeOf(const ExerciseGrade* graded) {
    if (!graded || !graded->grade) return std::nullopt;
    trainees::Grade g;
    g.total = graded->grade->total;
    g.passed = graded->grade->passed;
    // Results and criteria are paired by index, so the loop stops at the shorter list.
    for (size_t i = 0; i < graded->grade->results.size() && i < graded->criteria.criteria.size(); ++i) {
        const grading::CriterionResult& result = graded->grade->results[i];
        trainees::CriterionResult c;
        c.id = graded->criteria.criteria[i].id;
        c.title = graded->criteria.criteria[i].title;
        c.outcome = result.outcome == grading::Outcome::Met       ? trainees::CriterionOutcome::Met
                    : result.outcome == grading::Outcome::NotMet ? trainees::CriterionOutcome::NotMet
                                                                 : trainees::CriterionOutcome::FailedExercise;
        // Scaled by 100 for the record: a result of 0.75 is kept as 75. The hour below stays unset
        // when the result has no time.
        c.score = result.score * 100.0;
        if (result.at) c.hour = result.at->Hours();
        g.criteria.push_back(std::move(c));
    }
    return g;
}

trainees::SessionRecord RecordOf(const Evaluation& ev, const std::vector<std::string>& options,
                                 const ExerciseGrade* grade) {
    trainees::SessionRecord r;
    const common::RunRecord& run = ev.run;
    r.trainee = TraineeOf(options);
    r.className = SimulatorOption(options, "--class");
    if (!trainees::NameFault(r.className, true).empty()) r.className.clear();
    r.programVersion = TALVERN_VERSION;
    const std::string snapshot = SimulatorOption(options, "--resume");
    const std::string scenario = ScenarioOption(options);
    // A scenario wins when both options are given. With neither, the start kind keeps its default
    // and the start file stays empty.
    if (!scenario.empty()) {
        r.start = trainees::StartKind::Scenario;
        r.startFile = scenario;
    } else if (!snapshot.empty()) {
        r.start = trainees::StartKind::Snapshot;
        r.startFile = snapshot;
    }
    // The base name is split from the path as given, so this comes before startFile is replaced by
    // its printable form.
    r.exercise = platform::PrintableText(BaseName(r.startFile));
    r.startFile = platform::PrintableText(r.startFile);
    if (const std::optional<uint64_t> seed = common::DecimalWhole(SimulatorOption(options, "--seed"))) {
        r.seed = static_cast<int64_t>(*seed);
    }
    for (const std::string& a : options) {
        if (a == "--failures") r.failures = true;
    }
    const Verdict verdict = ChooseVerdict(run);
    r.verdictNumber = verdict.rule;
    r.verdictTitle = Trimmed(verdict.title);
    r.days = run.day;
    r.powerMwh = run.totalPower;
    r.profit = run.netProfit;
    // An infinite or NaN score is recorded as 0, and so is such an exposure below.
    r.score = std::isfinite(run.score) ? run.score : 0.0;
    r.exposureRad = std::isfinite(run.radiationExposure) ? run.radiationExposure : 0.0;
    r.outages = run.maintenanceCount + run.refuelCount;
    if (r.outages < 0) r.outages = 0;
    if (r.days < 0) r.days = 0;
    r.journal.path = platform::PrintableText(SimulatorOption(options, "--record"));
    const std::string log = WrittenLogOption(options);
    // The report's name is derived from the log's, so without a written log both paths stay empty.
    if (!log.empty()) {
        r.log.path = platform::PrintableText(log);
        r.report.path = platform::PrintableText(ReportNameFor(log));
    }
    r.grade = GradeOf(grade);
    return r;
}

std::string StoreSession(const Evaluation& ev, const std::vector<std::string>& options,
                         const ExerciseGrade* grade) {
    trainees::SessionRecord record = RecordOf(ev, options, grade);
    const std::string digest = RunDigest(ev);
    Pending pending;
    // A match means an earlier try got this far, so its id, times and names are reused. Otherwise
    // a new identity is made and replaces whatever the file held.
    if (!ReadPending(digest, pending)) {
        pending.runDigest = digest;
        pending.trainee = record.trainee;
        pending.className = record.className;
        pending.runId = FreshRunId();
        if (pending.runId.empty()) return "the session is not stored: no random run id";
        pending.endedUtc = platform::UtcNow();
        const double elapsed = std::isfinite(ev.run.elapsedSeconds) && ev.run.elapsedSeconds > 0
                                   ? ev.run.elapsedSeconds
                                   : 0.0;
        // The start is counted back from the end by the elapsed whole seconds: 90.7 gives 90. The
        // cap of 1e9 keeps the conversion to an integer in range, and a negative or non-finite
        // time counts as 0.
        pending.startedUtc = platform::UtcBefore(pending.endedUtc, static_cast<int64_t>(std::min(elapsed, 1e9)));
        const std::string text = std::string(kPendingHeader) + "\n" + pending.runDigest + "\n" + pending.runId +
                                 "\n" + pending.startedUtc + "\n" + pending.endedUtc + "\n" + pending.trainee +
                                 "\n" + pending.className + "\n";
        // Written before the store is opened: if the program ends just after storing, the next
        // start finds the same id. A failed write therefore ends the try with nothing stored.
        const platform::FileError written =
            platform::WriteWholeFile(kPendingRecordFile, std::vector<uint8_t>(text.begin(), text.end()));
        if (written != platform::FileError::None) {
            return std::string("the session is not stored: ") + kPendingRecordFile + " " +
                   platform::FileErrorText(written);
        }
    }
    // The pending values replace those RecordOf took from the current options, which may name a
    // different trainee on a later try.
    record.runId = pending.runId;
    record.trainee = pending.trainee;
    record.className = pending.className;
    record.startedUtc = pending.startedUtc;
    record.endedUtc = pending.endedUtc;
    std::string location = SimulatorOption(options, "--records");
    if (location.empty()) location = kDefaultRecords;
    std::unique_ptr<trainees::RecordStore> store;
    trainees::StoreStatus status = trainees::OpenRecordStore(location, trainees::StoreSettings{}, store);
    bool already = false;
    // The already flag is not looked at, since a record stored now and one stored earlier both
    // count as success.
    if (status.Ok()) status = store->Store(record, already);
    if (!status.Ok()) return platform::PrintableText("Record not stored yet: " + status.text);
    return "";
}

// The result of the delete is ignored; a file left behind does not match the digest of a different
// run and is overwritten when that one is stored.
void ForgetPendingSession() { platform::DeleteFile(kPendingRecordFile); }

}  // namespace evaluator
