/*
 * Turns a run's journal into text and back. JournalHeaderText and JournalEventLine make the lines,
 * and the sink from OpenJournalFile writes text to the journal file. ReadJournal loads a file and
 * hands its text to ParseJournal, which passes the first six lines to ParseHeaderLine and the
 * events to ParseEvent. Writers and parsers share one grammar, so a change on one side needs the
 * same change on the other. Problems come back as a non-empty string, and an empty one means
 * success.
 */
#include "journal/Journal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <string_view>

#include "common/NumberText.h"
#include "common/TimeOfDay.h"
#include "platform/Files.h"
#include "platform/LogFile.h"
#include "platform/OutsideFile.h"

#ifndef TALVERN_VERSION
// Builds that do not define the version all carry "0", so they pass one another's version check.
#define TALVERN_VERSION "0"
#endif

namespace simulator {

// This must be a single word: the header's program line is split at blanks and has to give exactly
// two words.
const char* const kProgramVersion = TALVERN_VERSION;

namespace {

// The blank at the end matters, as the format number is read from right after it.
constexpr std::string_view kMagic = "TALVERN.001 journal ";
// No line the program writes is longer; a longer one is not a journal line.
constexpr size_t kLongestLine = 300;

// These must be the words ParseHeaderLine accepts on the fifth line.
const char* StartWord(JournalStart::From from) {
    switch (from) {
        case JournalStart::From::New: return "new";
        case JournalStart::From::Snapshot: return "snapshot";
        case JournalStart::From::Scenario: return "scenario";
    }
    return "new";
}

// The words of a line, split at single blanks.
std::vector<std::string_view> Words(std::string_view line) {
    // The list is never empty: an empty line gives one empty word, so callers may read the first
    // word untested. Two blanks in a row give an empty word between them, which upsets the word
    // counts checked later. The views point into the caller's text and last no longer than it
    // does.
    std::vector<std::string_view> words;
    size_t from = 0;
    for (;;) {
        const size_t blank = line.find(' ', from);
        words.push_back(line.substr(from, blank == std::string_view::npos ? std::string_view::npos : blank - from));
        if (blank == std::string_view::npos) return words;
        from = blank + 1;
    }
}

// The whole text has to be the number: from_chars must stop at its end, and a value that overflows
// T is an error. A minus sign passes the character test, but from_chars refuses it for an unsigned
// T. `value` may have changed even when the answer is false.
template <typename T>
bool Whole(std::string_view text, T low, T high, T& value) {
    if (text.empty() || text.find_first_not_of("-0123456789") != std::string_view::npos) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size() && value >= low && value <= high;
}

// The character test keeps out "inf" and "nan", which from_chars would accept. A plus sign is good
// only in an exponent, as in 1e+2.
bool TimeOfDay(std::string_view text, float& value) {
    if (text.empty() || text.find_first_not_of("0123456789.e+-") != std::string_view::npos) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size() && std::isfinite(value) && value >= 0 &&
           value < common::kSecondsPerDay;
}

// "name=value" with a whole value in range.
template <typename T>
bool Field(std::string_view word, std::string_view name, T low, T high, T& value) {
    // The size test comes first, so that word[name.size()] lies inside the word and something
    // follows the '='; "day=" alone is refused.
    return word.size() > name.size() + 1 && word.substr(0, name.size()) == name && word[name.size()] == '=' &&
           Whole(word.substr(name.size() + 1), low, high, value);
}

bool At(std::string_view word, float& value) { return word.starts_with("at=") && TimeOfDay(word.substr(3), value); }

// Relies on Words giving at least one word. Each kind checks the word count before it reads
// further words. On a refusal `e` can be half filled, and ParseJournal drops it.
std::string ParseEvent(const std::vector<std::string_view>& w, JournalEvent& e) {
    const std::string_view kind = w[0];
    if (kind == "clock") {
        e.kind = JournalEvent::Kind::Clock;
        if (w.size() != 2 || !TimeOfDay(w[1], e.time)) return "a clock reading is a time of day from 0 to 86400";
        return {};
    }
    if (kind == "key") {
        e.kind = JournalEvent::Kind::Key;
        int code = 0, scan = 0;
        // The call's type is spelled out because 1 and UINT64_MAX would deduce different types for
        // T. Code and scan are read as int and held to 255 before the casts below, so 256 is
        // refused instead of turning into 0.
        if (w.size() != 9 || !Whole<uint64_t>(w[1], 1, UINT64_MAX, e.call) || (w[2] != "step" && w[2] != "wait") ||
            !Field(w[3], "day", 0, 32767, e.point.day) || !Field(w[4], "hour", 0, 23, e.point.hour) ||
            !Field(w[5], "phase", 0, 9, e.point.phase) || !Field(w[6], "code", 0, 255, code) ||
            !Field(w[7], "scan", 0, 255, scan) || !At(w[8], e.time)) {
            return "a key is 'key CALL step|wait day=D hour=H phase=P code=C scan=S at=T'";
        }
        e.wait = w[2] == "wait";
        e.key = platform::Key{static_cast<uint8_t>(code), static_cast<uint8_t>(scan)};
        return {};
    }
    if (kind == "child") {
        e.kind = JournalEvent::Kind::Child;
        if (w.size() != 3 || !Whole(w[1], -1, 255, e.status) || !At(w[2], e.time)) {
            return "a child is 'child STATUS at=T' with a status from -1 to 255";
        }
        return {};
    }
    if (kind == "end") {
        e.kind = JournalEvent::Kind::End;
        int status = 0;
        // The exit form has one word more than the others: 'end exit 3 at=T' is four words, 'end
        // restart at=T' is three.
        const bool exit = w.size() == 4 && w[1] == "exit" && Whole(w[2], 0, 255, status);
        if (!(w.size() == 3 && (w[1] == "evaluation" || w[1] == "restart")) && !exit) {
            return "an end is 'end evaluation|restart at=T' or 'end exit STATUS at=T'";
        }
        if (!At(w.back(), e.time)) return "an end is 'end evaluation|restart at=T' or 'end exit STATUS at=T'";
        // The status is rebuilt from its number, so 'exit 007' is kept as 'exit 7'.
        // JournalEventLine writes this text back after "end ".
        e.end = exit ? "exit " + std::to_string(status) : std::string(w[1]);
        return {};
    }
    return "no such event";
}

std::string ParseHeaderLine(size_t index, const std::vector<std::string_view>& w, std::string_view line,
                            JournalHeader& h) {
    switch (index) {
        case 0:
            if (!line.starts_with(kMagic) || !Whole(line.substr(kMagic.size()), 1, 1000000, h.format)) {
                return "not a journal of TALVERN.001";
            }
            // Another format stops here, before its later lines are judged by this format's rules.
            if (h.format != kJournalFormat) {
                return "a journal of format " + std::to_string(h.format) + "; this program reads format " +
                       std::to_string(kJournalFormat);
            }
            return {};
        case 1:
            if (w.size() != 2 || w[0] != "program") return "the second line is 'program VERSION'";
            if (w[1] != kProgramVersion) {
                return "made by version " + platform::PrintableText(w[1], platform::AsciiLine(40)) +
                       " of the program; this is version " + kProgramVersion + ", which would not replay it exactly";
            }
            h.program = std::string(w[1]);
            return {};
        case 2:
            if (w.size() != 2 || w[0] != "failures" || (w[1] != "0" && w[1] != "1"))
                return "the third line is 'failures 0|1'";
            h.failures = w[1] == "1";
            return {};
        case 3: {
            uint64_t seed = 0;
            if (w.size() != 2 || w[0] != "seed" || (w[1] != "clock" && !Whole<uint64_t>(w[1], 0, UINT64_MAX, seed))) {
                return "the fourth line is 'seed N' or 'seed clock'";
            }
            // The seed stays empty for 'seed clock', which keeps that apart from 'seed 0'.
            if (w[1] != "clock") h.seed = seed;
            return {};
        }
        case 4:
            if (w.size() == 2 && w[0] == "start" && w[1] == "new") {
                h.start = {};
                return {};
            }
            // Four words is the least, not the exact count, as the name may hold blanks.
            if (w.size() >= 4 && w[0] == "start" && (w[1] == "snapshot" || w[1] == "scenario") &&
                w[2].size() == 64 && w[2].find_first_not_of("0123456789abcdef") == std::string_view::npos) {
                // Cut from the line and not from the words, to keep the name's blanks. For a
                // snapshot it starts at 5 + 8 + 64 + 3 = 80, the 3 being the blanks before it.
                const std::string_view name = line.substr(w[0].size() + w[1].size() + w[2].size() + 3);
                // A digest followed by a blank and nothing more gives an empty fourth word and so
                // an empty name. The break leads to the refusal after the switch.
                if (name.empty() || name.size() > kLongestStartName) break;
                h.start.from = w[1] == "snapshot" ? JournalStart::From::Snapshot : JournalStart::From::Scenario;
                h.start.digest = std::string(w[2]);
                h.start.name = std::string(name);
                return {};
            }
            break;
        case 5:
            if (w.size() != 2 || w[0] != "display" || (w[1] != "colour" && w[1] != "mono")) {
                return "the sixth line is 'display colour|mono'";
            }
            h.colour = w[1] == "colour";
            return {};
        default: return {};
    }
    return "the fifth line is 'start new', 'start snapshot DIGEST NAME' or 'start scenario DIGEST NAME'";
}

// Must equal the number of cases in ParseHeaderLine, whose default accepts a later index without
// looking at the line.
constexpr size_t kHeaderLines = 6;

}  // namespace

// The first six lines follow the order of ParseHeaderLine's cases. The optional ones come next and
// must be written before any event, or ParseJournal refuses them. Names go out as they are, so
// they must already be printable ASCII within kLongestStartName and kLongestDeskName.
std::string JournalHeaderText(const JournalHeader& h) {
    std::string text = std::string(kMagic) + std::to_string(h.format) + "\n";
    text += "program " + h.program + "\n";
    text += std::string("failures ") + (h.failures ? "1" : "0") + "\n";
    text += "seed " + (h.seed ? std::to_string(*h.seed) : std::string("clock")) + "\n";
    text += std::string("start ") + StartWord(h.start.from) +
            (h.start.from == JournalStart::From::New ? "" : " " + h.start.digest + " " + h.start.name) + "\n";
    text += std::string("display ") + (h.colour ? "colour" : "mono") + "\n";
    if (!h.trainee.empty()) text += "trainee " + h.trainee + "\n";
    if (!h.className.empty()) text += "class " + h.className + "\n";
    if (h.exam) text += "exam\n";
    return text;
}

// The order of a key's words is fixed, since ParseEvent takes them by position. `at` brings the
// line end for the other kinds, while Clock writes its bare time and adds its own.
std::string JournalEventLine(const JournalEvent& e) {
    const std::string at = " at=" + common::ShortestText(e.time) + "\n";
    switch (e.kind) {
        case JournalEvent::Kind::Clock: return "clock " + common::ShortestText(e.time) + "\n";
        case JournalEvent::Kind::Key:
            return "key " + std::to_string(e.call) + (e.wait ? " wait" : " step") +
                   " day=" + std::to_string(e.point.day) + " hour=" + std::to_string(e.point.hour) +
                   " phase=" + std::to_string(e.point.phase) + " code=" + std::to_string(e.key.code) +
                   " scan=" + std::to_string(e.key.scan) + at;
        case JournalEvent::Kind::Child: return "child " + std::to_string(e.status) + at;
        case JournalEvent::Kind::End: return "end " + e.end + at;
    }
    return {};
}

std::string ParseJournal(const std::string& text, Journal& journal) {
    // Filled apart and moved out at the end, so a refusal leaves the caller's journal as it was.
    Journal read;
    // One event a line at most: the list is made once, at the size the text needs.
    read.events.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')));
    size_t from = 0;
    size_t index = 0;
    uint64_t lastCall = 0;
    bool ended = false;
    for (;; ++index) {
        const size_t lineEnd = text.find('\n', from);
        if (lineEnd == std::string::npos) break;  // the rest, if any, is a cut write
        const std::string_view line(text.data() + from, lineEnd - from);
        from = lineEnd + 1;
        const std::string where = "line " + std::to_string(index + 1) + ": ";
        // The longest start line is "start scenario " with 15 characters, then 64 + 1 + 200, which
        // makes 280 and fits.
        if (line.size() > kLongestLine) return where + "longer than any journal line";
        for (char c : line) {
            // Where char is signed, bytes from 0x80 up are negative and fail the first test; where
            // it is unsigned they fail the second. A carriage return is refused too, so lines must
            // end in a bare line feed.
            if (c < 0x20 || c > 0x7E) return where + "holds a character that is not printable ASCII";
        }
        const std::vector<std::string_view> words = Words(line);
        if (index < kHeaderLines) {
            const std::string wrong = ParseHeaderLine(index, words, line, read.header);
            if (!wrong.empty()) return where + wrong;
            continue;
        }
        // Once the end event is read, even an empty line after it is refused.
        if (ended) return where + "follows the end of the run";
        if (line.starts_with("trainee ") || line.starts_with("class ")) {
            // The desk's names come right after the start, each once.
            const bool trainee = line.starts_with("trainee ");
            std::string& name = trainee ? read.header.trainee : read.header.className;
            // Taken from the line so that a name can hold blanks: 'class B 2' gives 'B 2'.
            const std::string_view value = line.substr(line.find(' ') + 1);
            // An empty name means not given yet, which works because empty values are refused
            // below.
            if (!read.events.empty() || !name.empty()) return where + "a name of the desk comes once, before the events";
            if (value.empty() || value.size() > kLongestDeskName) {
                return where + "a trainee or class name is 1 to " + std::to_string(kLongestDeskName) + " characters";
            }
            name = std::string(value);
            continue;
        }
        if (line == "exam") {
            if (!read.events.empty() || read.header.exam) return where + "exam comes once, before the events";
            read.header.exam = true;
            continue;
        }
        JournalEvent e;
        // Counted from 1 with the header lines included, like the numbers in the refusals.
        e.line = index + 1;
        const std::string wrong = ParseEvent(words, e);
        if (!wrong.empty()) return where + wrong;
        if (e.kind == JournalEvent::Kind::Key) {
            // Calls must rise strictly, though gaps are fine: 412 may be followed by 500 but not
            // by 412. lastCall starts at 0 and ParseEvent takes calls from 1, so the first key
            // passes.
            if (e.call <= lastCall) return where + "a key's keyboard call comes after the last key's";
            lastCall = e.call;
        }
        ended = e.kind == JournalEvent::Kind::End;
        read.events.push_back(e);
    }
    if (index < kHeaderLines)
        return "line " + std::to_string(index + 1) + ": the journal ends before its start is complete";
    // A journal without an end event is accepted, since a run that is killed never writes one.
    journal = std::move(read);
    return {};
}

std::string ReadJournal(const std::string& file, Journal& journal, bool& fileError) {
    std::vector<uint8_t> bytes;
    // The words "512 MiB" have to follow kMostJournalBytes if that changes.
    const std::string refused = platform::ReadOutsideFile(file, kMostJournalBytes, "512 MiB", bytes);
    // Settled before the parsing, so it is false for a file that was read but holds a bad journal.
    fileError = !refused.empty();
    if (fileError) return "TALVERN.001: " + refused;
    std::string text(bytes.begin(), bytes.end());
    bytes = {};  // the text alone is kept while it is parsed
    const std::string wrong = ParseJournal(text, journal);
    if (!wrong.empty()) return "TALVERN.001: " + platform::Refusal(file, wrong);
    return {};
}

std::string OpenJournalFile(const std::string& path, const std::vector<std::string>& untouchable, JournalSink& sink,
                            std::string& name, bool& followsEarlier) {
    // Shared because std::function needs a target it can copy; the file object lives as long as
    // any copy of the sink.
    auto file = std::make_shared<platform::LogFile>();
    const std::string failure =
        platform::CreateNumberedFile(*file, path, untouchable, "journal",
                                     std::string(kMagic) + std::to_string(kJournalFormat), name, followsEarlier);
    // On a failure `sink` is left as it was.
    if (!failure.empty()) return failure;
    sink = [file](const std::string& text) { return file->Write(text); };
    return {};
}

}  // namespace simulator
