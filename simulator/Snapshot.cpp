#include "simulator/Snapshot.h"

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

#include "plant/PlantFields.h"
#include "platform/Files.h"
#include "simulator/OutsideFile.h"
#include "simulator/SnapshotFields.h"

namespace simulator {
namespace {

using namespace snapshot;

constexpr std::string_view kFormat = "talvern-snapshot";

// ---- writing ----

Json PlantJson(const plant::PlantState& p) {
    Json plantJson = Json::object();
    plant::ForEachFieldGroup([&](const auto& group) { plantJson[std::string(group.name)] = EncodeFields(group, p); });
    return plantJson;
}

std::string Hex(uint64_t v) {
    char buffer[17];
    std::snprintf(buffer, sizeof buffer, "%016" PRIx64, v);
    return buffer;
}

Json EventJson(const plant::ScheduledEvent& e) {
    Json j = {{"day", e.day}, {"hour", e.hour}, {"kind", std::string(plant::EventKindName(e.kind))}};
    switch (plant::ValueOfKind(e.kind)) {
        case plant::EventValue::Number: j["value"] = Real(e.value); break;
        case plant::EventValue::Text: j["value"] = e.text; break;
        case plant::EventValue::None: break;
    }
    return j;
}

// ---- reading ----

bool Flag(const Json& object, std::string_view name, const std::string& path) {
    const Json& j = Member(object, name, path);
    if (!j.is_boolean()) Refuse(FieldPath(path, name), "not true or false");
    return j.get<bool>();
}

template <typename T>
void Field(const Json& object, std::string_view name, const std::string& path, const plant::FieldRange& range, T& out) {
    Decode(Member(object, name, path), FieldPath(path, name), range, out);
}

void DecodePlant(const Json& j, int version, plant::PlantState& p) {
    const std::string path = "plant";
    ObjectAt(j, path);
    std::vector<std::string_view> groups;
    plant::ForEachFieldGroup([&](const auto& group) {
        if (GroupInVersion(group, version)) groups.push_back(group.name);
    });
    OnlyKnownKeys(j, groups, path);
    plant::ForEachFieldGroup([&](const auto& group) {
        const std::string groupPath = FieldPath(path, group.name);
        // A group that came after the file's version is not in it.
        if (!GroupInVersion(group, version)) {
            plant::ForEachField(group, [&](const auto& field) { field.Of(p) = field.Absent(); });
            return;
        }
        const Json& fields = ObjectAt(Member(j, group.name, path), groupPath);
        std::vector<std::string_view> retiredNames;
        for (const plant::RetiredField& retired : plant::kRetiredFields) {
            if (retired.group == group.name) retiredNames.push_back(retired.name);
        }
        DecodeFields(fields, group, version, groupPath, p, retiredNames);
        for (const plant::RetiredField& retired : plant::kRetiredFields) {
            const auto it = fields.find(std::string(retired.name));
            if (retired.group != group.name || it == fields.end()) continue;
            int16_t unused = 0;
            Decode(*it, FieldPath(groupPath, retired.name), retired.range, unused);
        }
    });
}

common::RandomState DecodeRandom(const Json& j) {
    const std::string path = "random";
    ObjectAt(j, path);
    OnlyKnownKeys(j, {"state", "fixed"}, path);
    const Json& state = Member(j, "state", path);
    const std::string statePath = FieldPath(path, "state");
    if (!state.is_string()) Refuse(statePath, "not a text of 16 hexadecimal digits");
    const std::string& digits = state.get_ref<const std::string&>();
    common::RandomState r;
    const auto parsed = std::from_chars(digits.data(), digits.data() + digits.size(), r.state, 16);
    if (digits.size() != 16 || parsed.ec != std::errc() || parsed.ptr != digits.data() + digits.size()) {
        Refuse(statePath, "not a text of 16 hexadecimal digits");
    }
    r.fixed = Flag(j, "fixed", path);
    return r;
}

ControlRoomSnapshot DecodeControlRoom(const Json& j, int version) {
    ControlRoomSnapshot c;
    DecodeFields(j, kControlRoomFields, version, std::string(kControlRoomFields.name), c);
    return c;
}

ScenarioInfo DecodeScenario(const Json& j) {
    const std::string path = "scenario";
    ObjectAt(j, path);
    OnlyKnownKeys(j, {"title", "file"}, path);
    return {Text(Member(j, "title", path), FieldPath(path, "title"), kScenarioTitleMaxLength),
            Text(Member(j, "file", path), FieldPath(path, "file"), kScenarioFileMaxLength)};
}

plant::ScheduledEvent DecodeEvent(const Json& j, const std::string& path) {
    ObjectAt(j, path);
    plant::ScheduledEvent e;
    const Json& kind = Member(j, "kind", path);
    if (!kind.is_string()) Refuse(FieldPath(path, "kind"), "not a text");
    const std::optional<plant::EventKind> known = plant::EventKindNamed(kind.get_ref<const std::string&>());
    if (!known) Refuse(FieldPath(path, "kind"), "not a kind of event");
    e.kind = *known;
    const plant::EventValue value = plant::ValueOfKind(e.kind);
    if (value == plant::EventValue::None) {
        OnlyKnownKeys(j, {"day", "hour", "kind"}, path);
    } else {
        OnlyKnownKeys(j, {"day", "hour", "kind", "value"}, path);
    }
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
    for (size_t i = 0; i < j.size(); ++i) pending.push_back(DecodeEvent(j[i], "pending[" + std::to_string(i) + "]"));
    return pending;
}

Snapshot DecodeDocument(const Json& j) {
    if (!j.is_object()) throw Refused{"not a snapshot (no JSON object)"};
    const Json& format = Member(j, "format", "");
    if (!format.is_string() || format.get_ref<const std::string&>() != kFormat) {
        Refuse("format", "not \"" + std::string(kFormat) + "\"");
    }
    Snapshot s;
    Field(j, "version", "", plant::kAnyValue, s.version);
    // Any version up to this program's own reads; a later one may hold what it cannot know.
    if (s.version < plant::kFirstVersion || s.version > kSnapshotVersion) {
        Refuse("version", "version " + std::to_string(s.version) + " is not known (this program reads version " +
                              std::to_string(kSnapshotVersion) + ")");
    }
    OnlyKnownKeys(j, {"format", "version", "plant", "random", "training", "controlRoom", "scenario", "pending"}, "");
    DecodePlant(Member(j, "plant", ""), s.version, s.plant);
    s.random = DecodeRandom(Member(j, "random", ""));
    const Json& training = ObjectAt(Member(j, "training", ""), "training");
    OnlyKnownKeys(training, {"failures"}, "training");
    s.training.failures = Flag(training, "failures", "training");
    s.controlRoom = DecodeControlRoom(Member(j, "controlRoom", ""), s.version);
    s.scenario = DecodeScenario(Member(j, "scenario", ""));
    s.pending = DecodePending(Member(j, "pending", ""));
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
    Json pending = Json::array();
    for (const plant::ScheduledEvent& e : s.pending) pending.push_back(EventJson(e));
    const Json j = {
        {"format", kFormat},
        {"version", kSnapshotVersion},
        {"plant", PlantJson(s.plant)},
        {"random", {{"state", Hex(s.random.state)}, {"fixed", s.random.fixed}}},
        {"training", {{"failures", s.training.failures}}},
        {"controlRoom", EncodeFields(kControlRoomFields, s.controlRoom)},
        {"scenario", {{"title", s.scenario.title}, {"file", s.scenario.file}}},
        {"pending", std::move(pending)},
    };
    // A text that is no UTF-8 is written with replacement characters, which no reader takes.
    return j.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::string DecodeSnapshot(std::string_view text, Snapshot& out) {
    // The parser would keep the last of two equal keys; a snapshot names each field once.
    std::vector<std::set<std::string>> keysOfOpenObjects;
    const auto onceEach = [&](int, Json::parse_event_t event, Json& parsed) {
        if (event == Json::parse_event_t::object_start) keysOfOpenObjects.emplace_back();
        if (event == Json::parse_event_t::object_end) keysOfOpenObjects.pop_back();
        if (event == Json::parse_event_t::key && !keysOfOpenObjects.back().insert(parsed.get<std::string>()).second) {
            throw Refused{"field " + platform::PrintableText(parsed.get<std::string>(), platform::AsciiLine(60)) +
                          ": given twice"};
        }
        return true;
    };
    Json j;
    try {
        j = Json::parse(text.begin(), text.end(), onceEach);
    } catch (const Refused& refused) {
        return refused.what;
    } catch (const Json::parse_error& e) {
        return "not a JSON document (" + PlaceOf(text, e.byte) + ")";
    } catch (const Json::exception&) {
        return "not a JSON document (a number too large for a real)";
    }
    try {
        out = DecodeDocument(j);
    } catch (const Refused& refused) {
        return refused.what;
    }
    return {};
}

std::string WriteSnapshot(const std::string& name, const Snapshot& snapshot) {
    const std::string text = EncodeSnapshot(snapshot);
    Snapshot check;
    if (std::string problem = DecodeSnapshot(text, check); !problem.empty()) return Refusal(name, problem);
    const platform::FileError e = platform::WriteWholeFile(name, std::vector<uint8_t>(text.begin(), text.end()));
    if (e != platform::FileError::None) return Refusal(name, platform::FileErrorText(e));
    return {};
}

std::string ReadSnapshot(const std::string& name, Snapshot& out) {
    std::vector<uint8_t> bytes;
    if (std::string refusal = ReadOutsideFile(name, kSnapshotMaxBytes, "a snapshot may be (1 MiB)", bytes);
        !refusal.empty()) {
        return refusal;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (std::string problem = DecodeSnapshot(text, out); !problem.empty()) return Refusal(name, problem);
    return {};
}

}  // namespace simulator
