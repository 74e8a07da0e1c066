// Writes a small trainee records file for the class page's browser test: two trainees of
// the class "Night 3", graded sessions, one with a run report's path.
#include <cstdio>
#include <memory>

#include "trainees/RecordStore.h"

// Fills the store at the path in its one argument with three session records built from a small
// table, stopping at the first failure. It exits with 2 for a wrong argument count, 1 when opening
// or storing fails, and 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 2) return 2;
    std::unique_ptr<trainees::RecordStore> store;
    if (!trainees::OpenRecordStore(argv[1], {}, store).Ok()) return 1;
    const struct { const char* trainee; int n; double grade; bool met; } sessions[] = {
        {"Ada", 1, 40.0, false}, {"Ada", 2, 80.0, true}, {"Linus", 3, 30.0, false}};
    for (const auto& s : sessions) {
        uint8_t bytes[16] = {};
        // The session number as the last byte keeps the three run ids distinct.
        bytes[15] = static_cast<uint8_t>(s.n);
        trainees::SessionRecord r;
        r.runId = trainees::RunIdFromBytes(bytes);
        r.trainee = s.trainee;
        r.className = "Night 3";
        // A single digit must follow the literal 0, so n has to stay within 1 to 9.
        r.startedUtc = "2027-01-0" + std::to_string(s.n) + "T08:00:00Z";
        r.endedUtc = "2027-01-0" + std::to_string(s.n) + "T09:00:00Z";
        r.programVersion = "1.0.0";
        r.start = trainees::StartKind::Scenario;
        r.startFile = "leak.toml";
        r.exercise = "Leak drill";
        r.verdictTitle = "Plant shut down safely";
        // The second value is true from 50 up: true for 80, false for 40 and 30.
        r.grade = trainees::Grade{s.grade, s.grade >= 50, {}};
        r.grade->criteria.push_back({"leak", "Isolate the leak",
                                     s.met ? trainees::CriterionOutcome::Met : trainees::CriterionOutcome::NotMet,
                                     s.met ? 100.0 : 0.0, std::nullopt});
        if (s.n == 2) r.report = {"ada 2.html", std::string(64, 'a')};
        bool already = false;
        if (!store->Store(r, already).Ok()) return 1;
    }
    return 0;
}
