/*
 * Saves the state of a run as a JSON document and reads it back. Tables of keys pair a writer with
 * a reader for each part, and both EncodeSnapshot and DecodeDocument go through kParts, so a part
 * added there is written and read alike. Readers throw a Refused that names the path of the bad
 * field; DecodeSnapshot catches it and returns its text, to which the file functions add the
 * file's name. Older versions are accepted, with fields they lack filled in, while writing uses
 * the current version. WriteSnapshot reads its own text back before it touches the file.
 */
#include "exercise/Snapshot.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <type_traits>
#include <utility>

#include "common/ProgramFiles.h"
#include "common/NestingDepth.h"
#include "exercise/SnapshotFields.h"
#include "plant/PlantFields.h"
#include "platform/Files.h"
#include "platform/OutsideFile.h"
#include "screen/DeskState.h"

namespace simulator {
namespace {

using namespace snapshot;

constexpr std::string_view kFormat = "talvern-snapshot";

// ---- writing ----

Json PlantJson(const plant::PlantState& p) {
    // One object for each field group, walked with the same ForEachFieldGroup that DecodePlant
    // uses, so a group added to that walk is both written and read.
    Json plantJson = Json::object();
    plant::ForEachFieldGroup([&](const auto& group) { plantJson[std::string(group.name)] = EncodeFields(group, p); });
    return plantJson;
}

std::string Hex(uint64_t v) {
    // Sixteen digits and the closing null. The zeros in front matter, as the reader takes exactly
    // 16 digits: 255 is written as 00000000000000ff.
    char buffer[17];
    std::snprintf(buffer, sizeof buffer, "%016" PRIx64, v);
    return buffer;
}

Json EventJson(const plant::ScheduledEvent& e) {
    // The kind is written by name, which DecodeEvent looks up again with EventKindNamed. Renaming
    // a kind therefore makes snapshots that hold the old name unreadable.
    Json j = {{"day", e.day}, {"hour", e.hour}, {"kind", std::string(plant::EventKindName(e.kind))}};
    switch (plant::ValueOfKind(e.kind)) {
        case plant::EventValue::Number: j["value"] = Real(e.value); break;
        case plant::EventValue::Text: j["value"] = e.text; break;
        // No value key is written for such a kind, because DecodeEvent refuses one there.
        case plant::EventValue::None: break;
    }
    return j;
}

// ---- reading ----

template <typename T>
void Field(const Json& object, std::string_view name, const std::string& path, const plant::FieldRange& range, T& out) {
    Decode(Member(object, name, path), FieldPath(path, name), range, out);
}

void DecodePlant(const Json& j, int version, plant::PlantState& p) {
    const std::string path = "plant";
    ObjectAt(j, path);
    std::vector<std::string_view> groups;
    // The allowed names are those of the file's own version, so a group that came later is refused
    // as unknown in an older file.
    plant::ForEachFieldGroup([&](const auto& group) {
        if (GroupInVersion(group, version)) groups.push_back(group.name);
    });
    OnlyKnownKeys(j, groups, path);
    plant::ForEachFieldGroup([&](const auto& group) {
        const std::string groupPath = FieldPath(path, group.name);
        // A group that came after the file's version is not in it.
        if (!GroupInVersion(group, version)) {
            // Each field gets the value it has declared for files that lack it, so the plant state
            // is complete whatever the version.
            plant::ForEachField(group, [&](const auto& field) { field.Of(p) = field.Absent(); });
            return;
        }
        const Json& fields = ObjectAt(Member(j, group.name, path), groupPath);
        std::vector<std::string_view> retiredNames;
        // Retired names are passed on to DecodeFields so that an older file that still holds them
        // is not refused for unknown keys.
        for (const plant::RetiredField& retired : plant::kRetiredFields) {
            if (retired.group == group.name) retiredNames.push_back(retired.name);
        }
        DecodeFields(fields, group, version, groupPath, p, retiredNames);
        for (const plant::RetiredField& retired : plant::kRetiredFields) {
            const auto it = fields.find(std::string(retired.name));
            if (retired.group != group.name || it == fields.end()) continue;
            // A retired field may be missing. When present it is still decoded against its range,
            // so a bad value is refused, and the result is dropped because the plant state has no
            // place for it.
            int16_t unused = 0;
            Decode(*it, FieldPath(groupPath, retired.name), retired.range, unused);
        }
    });
}

// The generator's state as 16 hexadecimal digits, and whether it was fixed to a seed.
constexpr Key<common::RandomState> kRandomKeys[] = {
    {"state", plant::kFirstVersion, [](const common::RandomState& r) -> Json { return Hex(r.state); },
     [](const Json& j, const std::string& path, int, common::RandomState& r) {
         if (!j.is_string()) Refuse(path, "not a text of 16 hexadecimal digits");
         const std::string& digits = j.get_ref<const std::string&>();
         // Three things must hold: 16 characters, no conversion error, and parsing that reached
         // the end. The last one catches a text such as "12g4", where from_chars stops at the g
         // without an error. The state may be overwritten before a refusal, but DecodeDocument's
         // half-built snapshot is then thrown away.
         const auto parsed = std::from_chars(digits.data(), digits.data() + digits.size(), r.state, 16);
         if (digits.size() != 16 || parsed.ec != std::errc() || parsed.ptr != digits.data() + digits.size()) {
             Refuse(path, "not a text of 16 hexadecimal digits");
         }
     }},
    {"fixed", plant::kFirstVersion, [](const common::RandomState& r) -> Json { return r.fixed; },
     [](const Json& j, const std::string& path, int, common::RandomState& r) { r.fixed = TrueOrFalse(j, path); }},
};

// A row holds the key's name, a version, the function that writes it and the one that reads it;
// the order of the functions is the same in the other key tables.
constexpr Key<plant::TrainingOptions> kTrainingKeys[] = {
    {"failures", plant::kFirstVersion, [](const plant::TrainingOptions& t) -> Json { return t.failures; },
     [](const Json& j, const std::string& path, int, plant::TrainingOptions& t) { t.failures = TrueOrFalse(j, path); }},
};

constexpr Key<ScenarioInfo> kScenarioKeys[] = {
    {"title", plant::kFirstVersion, [](const ScenarioInfo& s) -> Json { return s.title; },
     [](const Json& j, const std::string& path, int, ScenarioInfo& s) {
         // The same length limit as ReadDocument sets for a scenario's title, so a title accepted
         // there is not too long here.
         s.title = Text(j, path, kScenarioTitleMaxLength);
     }},
    {"file", plant::kFirstVersion, [](const ScenarioInfo& s) -> Json { return s.file; },
     [](const Json& j, const std::string& path, int, ScenarioInfo& s) {
         s.file = Text(j, path, kScenarioFileMaxLength);
     }},
};

plant::ScheduledEvent DecodeEvent(const Json& j, const std::string& path) {
    ObjectAt(j, path);
    plant::ScheduledEvent e;
    // The kind comes first because it decides which keys the event may have and how its value is
    // read.
    const Json& kind = Member(j, "kind", path);
    if (!kind.is_string()) Refuse(FieldPath(path, "kind"), "not a text");
    const std::optional<plant::EventKind> known = plant::EventKindNamed(kind.get_ref<const std::string&>());
    if (!known) Refuse(FieldPath(path, "kind"), "not a kind of event");
    e.kind = *known;
    const plant::EventValue value = plant::ValueOfKind(e.kind);
    if (value == plant::EventValue::None) {
        // A value given to a kind that takes none is refused and not ignored, as in a scenario
        // file.
        OnlyKnownKeys(j, {"day", "hour", "kind"}, path);
    } else {
        OnlyKnownKeys(j, {"day", "hour", "kind", "value"}, path);
    }
    // Day, hour and number are read with kAnyValue; the finished event is then judged as a whole
    // by EventProblem below.
    Field(j, "day", path, plant::kAnyValue, e.day);
    Field(j, "hour", path, plant::kAnyValue, e.hour);
    if (value == plant::EventValue::Number) Field(j, "value", path, plant::kAnyValue, e.value);
    if (value == plant::EventValue::Text) {
        e.text = Text(Member(j, "value", path), FieldPath(path, "value"), plant::kEventTextMaxLength);
    }
    if (const std::optional<std::string> problem = plant::EventProblem(e)) Refuse(path, *problem);
    return e;
}

std::vector<plant::ScheduledEvent> DecodePending(const Json& j) {
    if (!j.is_array()) Refuse("pending", "not a list");
    std::vector<plant::ScheduledEvent> pending;
    // The path counts from 0, so the first waiting event is pending[0], unlike the events of a
    // scenario file, which are numbered from 1.
    for (size_t i = 0; i < j.size(); ++i) pending.push_back(DecodeEvent(j[i], "pending[" + std::to_string(i) + "]"));
    return pending;
}

// The parts of the document after its format and version, each as its own part reads
// and writes it.
constexpr Key<Snapshot> kParts[] = {
    {"plant", plant::kFirstVersion, [](const Snapshot& s) { return PlantJson(s.plant); },
     [](const Json& j, const std::string&, int version, Snapshot& s) { DecodePlant(j, version, s.plant); }},
    {"random", plant::kFirstVersion, [](const Snapshot& s) { return EncodeKeys(kRandomKeys, s.random); },
     [](const Json& j, const std::string& path, int version, Snapshot& s) {
         DecodeKeys(j, kRandomKeys, version, path, s.random);
     }},
    {"training", plant::kFirstVersion, [](const Snapshot& s) { return EncodeKeys(kTrainingKeys, s.training); },
     [](const Json& j, const std::string& path, int version, Snapshot& s) {
         DecodeKeys(j, kTrainingKeys, version, path, s.training);
     }},
    {"controlRoom", plant::kFirstVersion,
     [](const Snapshot& s) { return EncodeFields(kControlRoomFields, s.controlRoom); },
     [](const Json& j, const std::string& path, int version, Snapshot& s) {
         DecodeFields(j, kControlRoomFields, version, path, s.controlRoom);
     }},
    {"scenario", plant::kFirstVersion, [](const Snapshot& s) { return EncodeKeys(kScenarioKeys, s.scenario); },
     [](const Json& j, const std::string& path, int version, Snapshot& s) {
         DecodeKeys(j, kScenarioKeys, version, path, s.scenario);
     }},
    {"pending", plant::kFirstVersion,
     [](const Snapshot& s) {
         Json pending = Json::array();
         // Each event is taken as a copy, so moving it to the clock changes the document and not
         // the snapshot being written.
         for (plant::ScheduledEvent e : s.pending) {
             // An event whose time passed while the clock ran on (an outage) waits for the
             // next hour's start: it is written at the snapshot's own clock, where it acts
             // just the same (before the first screen).
             if (plant::EventBeforeClock(s.plant, e)) {
                 // With the clock at day 5 hour 10, an event of day 5 hour 8 is written as day 5
                 // hour 10. Left at hour 8, it would be refused by DecodeDocument, which takes no
                 // event before the clock.
                 e.day = s.plant.day;
                 e.hour = s.plant.hour;
             }
             pending.push_back(EventJson(e));
         }
         return pending;
     },
     [](const Json& j, const std::string&, int, Snapshot& s) { s.pending = DecodePending(j); }},
};

// The session's details, every one a printable text of bounded length: only an autosave
// has them, at any version.
SessionInfo DecodeSession(const Json& j) {
    const std::string path = "session";
    ObjectAt(j, path);
    OnlyKnownKeys(j, {"trainee", "journal", "log", "options"}, path);
    SessionInfo session;
    session.trainee = Text(Member(j, "trainee", path), FieldPath(path, "trainee"), kSessionTextMaxLength);
    session.journal = Text(Member(j, "journal", path), FieldPath(path, "journal"), kSessionTextMaxLength);
    session.log = Text(Member(j, "log", path), FieldPath(path, "log"), kSessionTextMaxLength);
    const Json& options = Member(j, "options", path);
    const std::string optionsPath = FieldPath(path, "options");
    if (!options.is_array()) Refuse(optionsPath, "not a list");
    // The number of options is checked before the loop, so an overlong list is refused without any
    // of its texts being read.
    if (options.size() > kSessionMostOptions) {
        Refuse(optionsPath, "more than " + std::to_string(kSessionMostOptions) + " options");
    }
    for (size_t i = 0; i < options.size(); ++i) {
        session.options.push_back(
            Text(options[i], optionsPath + "[" + std::to_string(i) + "]", kSessionTextMaxLength));
    }
    return session;
}

Snapshot DecodeDocument(const Json& j) {
    if (!j.is_object()) throw Refused{"not a snapshot (no JSON object)"};
    // The format is checked before anything else, so a JSON object of another sort is reported as
    // such and not by some missing field.
    const Json& format = Member(j, "format", "");
    if (!format.is_string() || format.get_ref<const std::string&>() != kFormat) {
        Refuse("format", "not \"" + std::string(kFormat) + "\"");
    }
    Snapshot s;
    // Read with kAnyValue so that a version outside the known range gets the message below, which
    // says which version this program reads.
    Field(j, "version", "", plant::kAnyValue, s.version);
    // Any version up to this program's own reads; a later one may hold what it cannot know.
    if (s.version < plant::kFirstVersion || s.version > kSnapshotVersion) {
        Refuse("version", "version " + std::to_string(s.version) + " is not known (this program reads version " +
                              std::to_string(kSnapshotVersion) + ")");
    }
    // The three names at the end are handled outside kParts; they are passed along so that they
    // are not refused as unknown keys.
    DecodeKeys(j, kParts, s.version, "", s, {"format", "version", "session"});
    // The test has to come first: j is const, and [] on a const object with a missing key is
    // undefined. A snapshot without a session leaves the optional empty.
    if (j.contains("session")) s.session = DecodeSession(j["session"]);
    // This check and the clock check below need the parts complete, so they follow DecodeKeys: the
    // clock is in plant and the events are in pending.
    if (const std::optional<size_t> crowded = plant::FirstEventPastHourLimit(s.pending)) {
        Refuse("pending[" + std::to_string(*crowded) + "]",
               "more than " + std::to_string(plant::kMostEventsPerHour) + " events in one hour");
    }
    // As in a scenario that starts from a snapshot: every event lies at or after its clock.
    for (size_t i = 0; i < s.pending.size(); ++i) {
        const plant::ScheduledEvent& e = s.pending[i];
        if (plant::EventBeforeClock(s.plant, e)) {
            Refuse("pending[" + std::to_string(i) + "]",
                   "day " + std::to_string(e.day) + " hour " + std::to_string(e.hour) + " is before the snapshot's day " +
                       std::to_string(s.plant.day) + " hour " + std::to_string(s.plant.hour));
        }
    }
    return s;
}

// Where the parser stopped, as a line and column of the text.
std::string PlaceOf(std::string_view text, size_t byte) {
    const size_t end = std::min(byte > 0 ? byte - 1 : 0, text.size());
    const std::string_view before = text.substr(0, end);
    const size_t line = 1 + static_cast<size_t>(std::count(before.begin(), before.end(), '\n'));
    const size_t lineStart = before.rfind('\n');
    const size_t column = end - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

std::string EncodeSnapshot(const Snapshot& s) {
    Json j = Json::object();
    j["format"] = kFormat;
    // The current version is written whatever s.version holds, since the parts below are written
    // in the current form. A snapshot read from an older file is thereby saved as a new one.
    j["version"] = kSnapshotVersion;
    for (const Key<Snapshot>& part : kParts) j[std::string(part.name)] = part.write(s);
    // Without a session the key is left out altogether, which DecodeDocument accepts.
    if (s.session) {
        j["session"] = {{"trainee", s.session->trainee},
                        {"journal", s.session->journal},
                        {"log", s.session->log},
                        {"options", s.session->options}};
    }
    // A text that is no UTF-8 is written with replacement characters, which no reader takes.
    return j.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::string DecodeSnapshot(std::string_view text, Snapshot& out) {
    // The parser would keep the last of two equal keys; a snapshot names each field once.
    std::vector<std::set<std::string>> keysOfOpenObjects;
    // The parser calls this as it goes, and a stack keeps one set of names for each object still
    // open. A name may therefore come back in a nested object, as b does in {"a":{"b":1},"b":2},
    // while {"b":1,"b":2} is refused.
    const auto onceEach = [&](int, Json::parse_event_t event, Json& parsed) {
        if (event == Json::parse_event_t::object_start) keysOfOpenObjects.emplace_back();
        if (event == Json::parse_event_t::object_end) keysOfOpenObjects.pop_back();
        // A key event comes between the start and end of its object, so the stack is not empty
        // here. insert reports false in second when the name is in the set already.
        if (event == Json::parse_event_t::key && !keysOfOpenObjects.back().insert(parsed.get<std::string>()).second) {
            throw Refused{"field " + platform::PrintableText(parsed.get<std::string>(), platform::AsciiLine(60)) +
                          ": given twice"};
        }
        return true;
    };
    // Measured before the parser descends into it.
    if (std::string deep = common::JsonTooDeep(text); !deep.empty()) return deep;
    Json j;
    try {
        // A Refused thrown by the callback passes out through the parser and is caught just below.
        j = Json::parse(text.begin(), text.end(), onceEach);
    } catch (const Refused& refused) {
        // The order of the handlers matters: parse_error derives from exception, so the general
        // handler placed first would take syntax errors as well and lose their position.
        return refused.what;
    } catch (const Json::parse_error& e) {
        return "not a JSON document (" + PlaceOf(text, e.byte) + ")";
    } catch (const Json::exception&) {
        // Reached by a number such as 1e999, which is well-formed JSON but does not fit a double.
        return "not a JSON document (a number too large for a real)";
    }
    try {
        // DecodeDocument fills a Snapshot of its own and returns it complete or throws, so out
        // keeps its old content after a refusal.
        out = DecodeDocument(j);
    } catch (const Refused& refused) {
        return refused.what;
    }
    return {};
}

std::string WriteSnapshot(const std::string& name, const Snapshot& snapshot, bool replace) {
    const std::string text = EncodeSnapshot(snapshot);
    Snapshot check;
    // The text is read back with the reader's own checks before the file is touched. A snapshot
    // that could not be loaded later, for one because too many events share an hour, is refused
    // now and an existing file stays as it is.
    if (std::string problem = DecodeSnapshot(text, check); !problem.empty()) return platform::Refusal(name, problem);
    const std::vector<uint8_t> bytes(text.begin(), text.end());
    if (replace) {
        const std::string failure = platform::WriteUserFile(name, bytes, common::ProgramFiles());
        return failure.empty() ? std::string() : platform::Refusal(name, failure);
    }
    // WriteUserFile gets the list of program files in the branch above; this branch does not call
    // it, so the target is checked against that list here.
    if (std::string problem = platform::WriteTargetProblem(name, common::ProgramFiles()); !problem.empty())
        return platform::Refusal(name, problem);
    const platform::FileError e = platform::CreateFileBytes(name, bytes);
    // Without replace an existing file is an error. It is told by the creation itself and not by a
    // look beforehand, so a file that appears in between is noticed too.
    if (e == platform::FileError::AlreadyExists)
        return platform::Refusal(name, "the file is there already (give --replace to replace it)");
    if (e != platform::FileError::None) return platform::Refusal(name, platform::FileErrorText(e));
    return {};
}

std::string ReadSnapshot(const std::string& name, Snapshot& out) {
    std::vector<uint8_t> bytes;
    if (std::string refusal = platform::ReadOutsideFile(name, kSnapshotMaxBytes, "a snapshot may be (1 MiB)", bytes);
        !refusal.empty()) {
        // ReadOutsideFile's refusal is returned as it is, while a problem from DecodeSnapshot
        // knows nothing of the file and gets its name added below.
        return refusal;
    }
    // The view points into bytes, which stays alive until decoding is done.
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (std::string problem = DecodeSnapshot(text, out); !problem.empty()) return platform::Refusal(name, problem);
    return {};
}

}  // namespace simulator
