/*
 * Checks a session record field by field and makes the texts that go with it: names for its enum
 * values and run ids. RecordFault is the main check. It goes through the fields in a fixed order
 * with the small helpers above it and returns the first fault found, or an empty string. Nothing
 * here changes the record or keeps state between calls.
 */
#include "trainees/SessionRecord.h"

#include <cmath>

namespace trainees {

namespace {

// Accepts space to tilde only, so tabs, line breaks and the bytes of UTF-8 letters fail. Empty
// text passes; callers that need content test for it themselves.
bool Printable(const std::string& text) {
    for (unsigned char c : text) {
        if (c < 0x20 || c > 0x7E) return false;
    }
    return true;
}

// The range must lie inside text, as no bounds are checked here.
bool Digits(const std::string& text, size_t from, size_t count) {
    for (size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    return true;
}

// YYYY-MM-DDTHH:MM:SSZ with the fields in their ranges.
bool UtcTime(const std::string& t) {
    // The size test comes first because the fixed positions after it are read unchecked.
    if (t.size() != 20 || t[4] != '-' || t[7] != '-' || t[10] != 'T' || t[13] != ':' || t[16] != ':' || t[19] != 'Z') {
        return false;
    }
    // Once these hold, std::stoi below gets two plain digits each time and cannot throw.
    if (!Digits(t, 0, 4) || !Digits(t, 5, 2) || !Digits(t, 8, 2) || !Digits(t, 11, 2) || !Digits(t, 14, 2) ||
        !Digits(t, 17, 2)) {
        return false;
    }
    const int month = std::stoi(t.substr(5, 2));
    const int day = std::stoi(t.substr(8, 2));
    // Seconds go up to 60, which leaves room for a leap second such as 23:59:60.
    return month >= 1 && month <= 12 && day >= 1 && day <= 31 && std::stoi(t.substr(11, 2)) < 24 &&
           std::stoi(t.substr(14, 2)) < 60 && std::stoi(t.substr(17, 2)) < 61;
}

bool LowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// An empty hash passes and stands for one that is not known; otherwise it takes exactly 64
// lowercase hex digits.
bool Sha256(const std::string& h) {
    if (h.empty()) return true;
    if (h.size() != 64) return false;
    for (char c : h) {
        if (!LowerHex(c)) return false;
    }
    return true;
}

bool RunId(const std::string& id) {
    if (id.size() != 36) return false;
    for (size_t i = 0; i < id.size(); ++i) {
        // Groups of 8, 4, 4, 4 and 12 digits put the dashes at 8, 13, 18 and 23, just where
        // RunIdFromBytes writes them.
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? id[i] != '-' : !LowerHex(id[i])) return false;
    }
    return true;
}

bool Finite(double x) { return std::isfinite(x); }

// A path or a title: printable, of a sensible length.
bool Text(const std::string& text, size_t longest) { return text.size() <= longest && Printable(text); }

}  // namespace

const char* StartKindName(StartKind kind) {
    switch (kind) {
        case StartKind::Cold: return "cold";
        case StartKind::Snapshot: return "snapshot";
        case StartKind::Scenario: return "scenario";
    }
    // Reached only by a value outside the enum.
    return "cold";
}

const char* CriterionOutcomeName(CriterionOutcome o) {
    switch (o) {
        case CriterionOutcome::Met: return "met";
        case CriterionOutcome::NotMet: return "not met";
        case CriterionOutcome::FailedExercise: return "failed";
    }
    return "not met";
}

// The answer lacks its subject so that RecordFault can put "trainee " or "class " before it,
// giving "trainee is empty".
std::string NameFault(const std::string& name, bool mayBeEmpty) {
    if (name.empty() && !mayBeEmpty) return "is empty";
    if (name.size() > kLongestName) return "is longer than " + std::to_string(kLongestName) + " characters";
    if (!Printable(name)) return "holds a character that is not printable";
    return "";
}

std::string RecordFault(const SessionRecord& r) {
    if (!RunId(r.runId)) return "run id is not a UUID";
    if (std::string f = NameFault(r.trainee, false); !f.empty()) return "trainee " + f;
    if (std::string f = NameFault(r.className, true); !f.empty()) return "class " + f;
    if (!UtcTime(r.startedUtc)) return "start time is not a UTC time";
    // Both times have the same fixed width with the largest unit first, so comparing the strings
    // compares the times. Equal times pass.
    if (!UtcTime(r.endedUtc) || r.endedUtc < r.startedUtc) return "end time is not a UTC time after the start";
    if (!Text(r.programVersion, 40)) return "program version is not a version";
    // The two sides must agree: a cold start names no file, and a snapshot or scenario start must
    // name one.
    if (!Text(r.startFile, 4096) || (r.start == StartKind::Cold) != r.startFile.empty()) return "start file does not fit the start";
    if (!Sha256(r.startSha256)) return "start file's SHA-256 is not one";
    if (!Text(r.exercise, 200)) return "exercise title is not printable";
    if (!Text(r.verdictTitle, 200) || r.verdictNumber < 0 || r.verdictNumber > 1000) return "verdict is out of range";
    if (r.days < 0 || r.outages < 0) return "a count is negative";
    if (!Finite(r.powerMwh) || !Finite(r.profit) || !Finite(r.score) || !Finite(r.exposureRad)) {
        return "a summary figure is not a number";
    }
    // A path without a hash passes, but a hash without a path does not.
    for (const SessionFile* f : {&r.journal, &r.log, &r.report}) {
        if (!Text(f->path, 4096) || !Sha256(f->sha256) || (f->path.empty() && !f->sha256.empty())) {
            return "a file's path or SHA-256 is not one";
        }
    }
    if (r.grade) {
        // Finite has to be asked as well, because NaN is neither below 0 nor above 100 and would
        // pass the range test.
        if (!Finite(r.grade->total) || r.grade->total < 0 || r.grade->total > 100) return "grade is out of range";
        for (const CriterionResult& c : r.grade->criteria) {
            if (c.id.empty() || !Text(c.id, 60) || !Text(c.title, 60)) return "a criterion's id or title is not printable";
            if (!Finite(c.score) || c.score < 0 || c.score > 100) return "a criterion's score is out of range";
            if (c.hour && *c.hour < 0) return "a criterion's hour is negative";
        }
    }
    return "";
}

// Works on a copy, so the caller's bytes stay as drawn. Six bits are overwritten, leaving 122 from
// the caller: 0xFF becomes 0x4F in byte 6 and 0xBF in byte 8.
std::string RunIdFromBytes(const uint8_t (&bytes)[16]) {
    uint8_t b[16];
    for (int i = 0; i < 16; ++i) b[i] = bytes[i];
    b[6] = static_cast<uint8_t>((b[6] & 0x0F) | 0x40);  // version 4
    b[8] = static_cast<uint8_t>((b[8] & 0x3F) | 0x80);  // the RFC 4122 variant
    static const char kHex[] = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 16; ++i) {
        // The index counts bytes, not characters: a dash before byte 4 lands at position 8 of the
        // text, after eight digits.
        if (i == 4 || i == 6 || i == 8 || i == 10) id += '-';
        id += kHex[b[i] >> 4];
        id += kHex[b[i] & 0x0F];
    }
    return id;
}

}  // namespace trainees
