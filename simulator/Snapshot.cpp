/*
 * Turns a run's snapshot into JSON text and back, with a reader that refuses missing, unknown and
 * repeated keys. WriteSnapshot encodes the record, decodes its own text as a test and then stores
 * it; ReadSnapshot loads the bytes and hands them to DecodeSnapshot. The plant's part is driven in
 * both directions by one field table, so writer and reader walk the same names. Inside the reader
 * a problem is thrown as Refused, and DecodeSnapshot returns its text, where an empty string means
 * success. The caller's snapshot is assigned after the whole document has passed.
 */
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

#include "common/ProgramFiles.h"
#include "common/TimeOfDay.h"
#include "plant/PlantFields.h"
#include "platform/Files.h"
#include "screen/DeskState.h"
#include "simulator/NestingDepth.h"
#include "simulator/OutsideFile.h"

namespace simulator {
namespace {

// Written in the order of the fields, so that the file reads as the record does.
using Json = nlohmann::ordered_json;

constexpr std::string_view kFormat = "talvern-snapshot";
// The longest line the line editor takes (a command).
constexpr size_t kLastEntryMaxLength = 18;
// The line editor's memory is written as the text typed, or as the character of the key
// that ended an entry without text: Enter on an empty line or Esc.
constexpr const char* kEmptyEntryMark = "\r";
constexpr const char* kEscEntryMark = "\x1B";
// Below this a double rounds to a finite float: FLT_MAX and half its last place.
constexpr double kFloatRoundsFinite = static_cast<double>(FLT_MAX) + 0x1p103;

// ---- writing ----

// The shortest decimal of the float, as the double a JSON number holds. A decimal that
// would not come back as the float through a double (a double rounding) is replaced by
// the float's exact value.
Json Real(float f) {
    char buffer[32];
    // to_chars writes no terminating zero, so the text is read back up to written.ptr. For 0.1f
    // the text is 0.1 and the file shows 0.1, where widening the float directly would show
    // 0.10000000149011612.
    const std::to_chars_result written = std::to_chars(buffer, buffer + sizeof buffer, f);
    double d = 0;
    std::from_chars(buffer, written.ptr, d);
    // The negated comparison also catches a NaN, and the sign test tells -0 from 0, which compare
    // equal. A NaN or infinity still leaves here as such; the JSON writer puts null for it, which
    // the reader refuses as not a number.
    if (!(static_cast<float>(d) == f) || std::signbit(d) != std::signbit(f)) d = f;
    return d;
}

// A flag is written as the number 0 or 1, a code as its number.
Json Value(bool v) { return v ? 1 : 0; }
template <typename Code>
requires std::is_enum_v<Code> Json Value(Code v) { return static_cast<std::underlying_type_t<Code>>(v); }
Json Value(int16_t v) { return v; }
Json Value(int32_t v) { return v; }
Json Value(float v) { return Real(v); }
Json Value(double v) { return v; }
// The component arrays as the seven components 1..7 (index 0 is not used).
Json Value(const std::array<float, 8>& components) {
    // Component k lands at place k - 1 of the list, so component 3 is the element [2] that a
    // refusal names.
    Json list = Json::array();
    for (size_t k = 1; k < components.size(); ++k) list.push_back(Real(components[k]));
    return list;
}

// A field added to the table is written here and at once required by DecodePlant, so files written
// before the addition are then refused.
Json PlantJson(const plant::PlantState& p) {
    Json plantJson = Json::object();
    plant::ForEachFieldGroup([&](const auto& group) {
        Json fields = Json::object();
        plant::ForEachField(group, [&](const auto& field) { fields[std::string(field.name)] = Value(field.Of(p)); });
        plantJson[std::string(group.name)] = std::move(fields);
    });
    return plantJson;
}

// The marks are control characters, which Text refuses in an ordinary entry, so typed text cannot
// be mistaken for one of them.
std::string EntryJson(const op::LineEntry& entry) {
    switch (entry.end) {
        case op::EntryEnd::Text: break;
        case op::EntryEnd::Empty: return kEmptyEntryMark;
        case op::EntryEnd::Esc: return kEscEntryMark;
    }
    return entry.text;
}

// Padded with zeros to 16 digits, the exact length DecodeRandom asks for: 255 becomes
// 00000000000000ff. As text the state keeps all 64 bits even in JSON tools that hold numbers as
// doubles, which are exact only up to 2^53.
std::string Hex(uint64_t v) {
    char buffer[17];
    std::snprintf(buffer, sizeof buffer, "%016" PRIx64, v);
    return buffer;
}

// The value key is written just for the kinds that carry a value; DecodeEvent refuses it on the
// others and requires it on these.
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

struct Refused {
    // The message for the user. The type is not derived from a standard exception, so a handler
    // for the JSON library's exceptions does not catch it.
    std::string what;
};

// An empty parent stands for the document itself: version stays version, while day under
// pending[0] becomes pending[0].day.
std::string FieldPath(const std::string& parent, std::string_view name) {
    return parent.empty() ? std::string(name) : parent + "." + std::string(name);
}

// The path can hold a key taken from the file, so it is made printable before it reaches a
// message. The reason is put in as it stands, so callers must not pass raw file text in it.
[[noreturn]] void Refuse(const std::string& path, std::string_view what) {
    throw Refused{"field " + platform::PrintableText(path, kOutsideLine) + ": " + std::string(what)};
}

// Ten significant digits show any 32-bit whole number in full, such as 2147483647, and leave small
// limits short, as in 1..5.
std::string RangeText(double lowest, double highest) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "out of range %.10g..%.10g", lowest, highest);
    return buffer;
}

const Json& ObjectAt(const Json& j, const std::string& path) {
    if (!j.is_object()) Refuse(path, "not an object");
    return j;
}

// The reference points into the document and lasts as long as it does. An absent key is a refusal,
// with no default put in its place.
const Json& Member(const Json& object, std::string_view name, const std::string& path) {
    const auto it = object.find(std::string(name));
    if (it == object.end()) Refuse(FieldPath(path, name), "missing");
    return *it;
}

void OnlyKnownKeys(const Json& object, const std::vector<std::string_view>& known, const std::string& path) {
    for (const auto& item : object.items()) {
        if (std::find(known.begin(), known.end(), item.key()) == known.end()) {
            Refuse(FieldPath(path, item.key()), "not a field of a snapshot");
        }
    }
}

// Both ends belong to the range. A NaN would pass both comparisons, so the real-number branch of
// Decode tests for finite values before it comes here.
void CheckRange(double v, const plant::FieldRange& range, const std::string& path) {
    if (v < range.lowest || v > range.highest) Refuse(path, RangeText(range.lowest, range.highest));
}

// Reads one value into the type of its target, chosen at compile time. The target is assigned last
// in each branch, so a refused value leaves it as it was.
template <typename T>
void Decode(const Json& j, const std::string& path, const plant::FieldRange& range, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        // A flag is stored as the number 0 or 1.
        int16_t number = 0;
        Decode(j, path, range, number);
        // The field's own range may be wider than 0..1, so the flag's range is tested as well;
        // otherwise a 2 would quietly become true.
        CheckRange(number, plant::kFlag, path);
        out = number != 0;
    } else if constexpr (std::is_enum_v<T>) {
        // A code is stored as its number, in the range its field gives.
        std::underlying_type_t<T> number = 0;
        // Goes through the whole-number branch, so the underlying type's limits and the field's
        // range are both checked before the cast to the code.
        Decode(j, path, range, number);
        out = static_cast<T>(number);
    } else if constexpr (std::is_integral_v<T>) {
        if (!j.is_number()) Refuse(path, "not a number");
        // The parser keeps 3.0 as a real, so it is refused here although its value is whole.
        if (!j.is_number_integer()) Refuse(path, "not a whole number");
        // Every field is 32 bits at most, so the double holds any value in its range exactly.
        const double v =
            j.is_number_unsigned() ? static_cast<double>(j.get<uint64_t>()) : static_cast<double>(j.get<int64_t>());
        // The type's own limits come first, so that the cast below cannot overflow however wide
        // the field's range is: 40000 for a 16-bit field is refused with the range -32768..32767.
        CheckRange(
            v, {static_cast<double>(std::numeric_limits<T>::min()), static_cast<double>(std::numeric_limits<T>::max())},
            path);
        CheckRange(v, range, path);
        out = static_cast<T>(v);
    } else {
        if (!j.is_number()) Refuse(path, "not a number");
        const double v = j.get<double>();
        if (!std::isfinite(v)) Refuse(path, "not a finite number");
        if constexpr (std::is_same_v<T, float>) {
            // The limit itself is excluded because it lies halfway between FLT_MAX and the next
            // step, and such a tie rounds to infinity. The test precedes the cast, which is
            // undefined for a double beyond the float's range.
            if (!(std::fabs(v) < kFloatRoundsFinite)) Refuse(path, "not a finite 32-bit real");
        }
        const T stored = static_cast<T>(v);
        // The range is tested on the value as stored, after rounding. With an upper limit of 1, a
        // float field accepts 1.00000001, since that rounds to exactly 1.
        CheckRange(stored, range, path);
        out = stored;
    }
}

// Fills a local array first, so a bad element leaves the target unchanged. Index 0 of the result
// is set to zero.
void Decode(const Json& j, const std::string& path, const plant::FieldRange& range, std::array<float, 8>& out) {
    if (!j.is_array() || j.size() != out.size() - 1) Refuse(path, "not a list of 7 numbers");
    std::array<float, 8> components{};
    for (size_t k = 1; k < out.size(); ++k)
        Decode(j[k - 1], path + "[" + std::to_string(k - 1) + "]", range, components[k]);
    out = components;
}

// Takes a JSON true or false, unlike the flags read through Field, which are the numbers 0 and 1.
// The two forms are not interchangeable in the file.
bool Flag(const Json& object, std::string_view name, const std::string& path) {
    const Json& j = Member(object, name, path);
    if (!j.is_boolean()) Refuse(FieldPath(path, name), "not true or false");
    return j.get<bool>();
}

// A text of at most `limit` printable ASCII characters.
std::string Text(const Json& j, const std::string& path, size_t limit) {
    if (!j.is_string()) Refuse(path, "not a text");
    const std::string& text = j.get_ref<const std::string&>();
    // The length is counted in bytes, which equals characters for any text that passes the ASCII
    // test below.
    if (text.size() > limit) Refuse(path, "longer than " + std::to_string(limit) + " characters");
    for (char c : text) {
        // Bytes from 0x80 up are refused whether char is signed or not: as signed they are
        // negative and fall below 0x20, as unsigned they exceed 0x7E.
        if (c < 0x20 || c > 0x7E) Refuse(path, "has a character that is not printable ASCII");
    }
    return text;
}

// The target's type picks the form of Decode, so changing a member's type also changes what the
// file must hold for it.
template <typename T>
void Field(const Json& object, std::string_view name, const std::string& path, const plant::FieldRange& range, T& out) {
    Decode(Member(object, name, path), FieldPath(path, name), range, out);
}

// Checks the group names first, then each group's keys, then the values. Values go straight into
// p, so after a refusal it may be partly filled; DecodeDocument passes a local record for that
// reason.
void DecodePlant(const Json& j, plant::PlantState& p) {
    const std::string path = "plant";
    ObjectAt(j, path);
    std::vector<std::string_view> groups;
    plant::ForEachFieldGroup([&](const auto& group) { groups.push_back(group.name); });
    OnlyKnownKeys(j, groups, path);
    plant::ForEachFieldGroup([&](const auto& group) {
        const std::string groupPath = FieldPath(path, group.name);
        const Json& fields = ObjectAt(Member(j, group.name, path), groupPath);
        std::vector<std::string_view> names;
        plant::ForEachField(group, [&](const auto& field) { names.push_back(field.name); });
        // Retired names join the known ones, so a file that still has such a field is not refused
        // for an unknown key.
        for (const plant::RetiredField& retired : plant::kRetiredFields) {
            if (retired.group == group.name) names.push_back(retired.name);
        }
        OnlyKnownKeys(fields, names, groupPath);
        plant::ForEachField(group,
                            [&](const auto& field) { Field(fields, field.name, groupPath, field.range, field.Of(p)); });
        // A retired field may be absent. When present it must still be a whole number in its
        // range; the value is then dropped.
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
    // All three tests are needed: the length catches short text, the error code a text with no
    // digit at the start, and the end pointer a stray character later on, such as the x of a 0x
    // prefix.
    if (digits.size() != 16 || parsed.ec != std::errc() || parsed.ptr != digits.data() + digits.size()) {
        Refuse(statePath, "not a text of 16 hexadecimal digits");
    }
    r.fixed = Flag(j, "fixed", path);
    return r;
}

ControlRoomSnapshot DecodeControlRoom(const Json& j) {
    const std::string path = "controlRoom";
    ObjectAt(j, path);
    OnlyKnownKeys(j, {"viewSelect", "autoView", "keysArmed", "demoMode", "elapsedSeconds", "menuPage", "lastEntry"},
                  path);
    ControlRoomSnapshot c;
    Field(j, "viewSelect", path, plant::Between(1, 5), c.viewSelect);
    Field(j, "autoView", path, plant::kFlag, c.autoView);
    Field(j, "keysArmed", path, plant::kFlag, c.keysArmed);
    Field(j, "demoMode", path, plant::kFlag, c.demoMode);
    // The elapsed clock counts the time since the run's start modulo one day.
    Field(j, "elapsedSeconds", path, plant::Between(0, common::kSecondsPerDay), c.elapsedSeconds);
    Field(j, "menuPage", path, plant::kFlag, c.menuPage);
    const Json& entry = Member(j, "lastEntry", path);
    // Compared before Text is called, because Text would refuse both marks as unprintable. An
    // entry that is no string matches neither mark and is refused by Text.
    const auto isMark = [&](const char* mark) {
        return entry.is_string() && entry.get_ref<const std::string&>() == mark;
    };
    if (isMark(kEmptyEntryMark)) {
        c.lastEntry.end = op::EntryEnd::Empty;
    } else if (isMark(kEscEntryMark)) {
        c.lastEntry.end = op::EntryEnd::Esc;
    } else {
        c.lastEntry.text = Text(entry, FieldPath(path, "lastEntry"), kLastEntryMaxLength);
    }
    return c;
}

// Both keys are required, though either text may be empty.
ScenarioInfo DecodeScenario(const Json& j) {
    const std::string path = "scenario";
    ObjectAt(j, path);
    OnlyKnownKeys(j, {"title", "file"}, path);
    return {Text(Member(j, "title", path), FieldPath(path, "title"), kScenarioTitleMaxLength),
            Text(Member(j, "file", path), FieldPath(path, "file"), kScenarioFileMaxLength)};
}

// The kind is read first because it decides whether a value key is allowed and whether it is a
// number or a text.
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
    // Judged on the finished event, so day, hour and value must all be filled in before this call.
    if (const std::optional<std::string> problem = plant::EventProblem(e)) Refuse(path, *problem);
    return e;
}

std::vector<plant::ScheduledEvent> DecodePending(const Json& j) {
    if (!j.is_array()) Refuse("pending", "not a list");
    std::vector<plant::ScheduledEvent> pending;
    for (size_t i = 0; i < j.size(); ++i) pending.push_back(DecodeEvent(j[i], "pending[" + std::to_string(i) + "]"));
    return pending;
}

// Format and version are settled before the other keys are looked at, so that a foreign file or
// one of another version is refused for that, and not for some key it happens to have. The plant
// is decoded before the pending events are compared with its clock.
Snapshot DecodeDocument(const Json& j) {
    if (!j.is_object()) throw Refused{"not a snapshot (no JSON object)"};
    const Json& format = Member(j, "format", "");
    if (!format.is_string() || format.get_ref<const std::string&>() != kFormat) {
        Refuse("format", "not \"" + std::string(kFormat) + "\"");
    }
    Snapshot s;
    Field(j, "version", "", plant::kAnyValue, s.version);
    if (s.version != kSnapshotVersion) {
        Refuse("version", "version " + std::to_string(s.version) + " is not known (this program reads version " +
                              std::to_string(kSnapshotVersion) + ")");
    }
    OnlyKnownKeys(j, {"format", "version", "plant", "random", "training", "controlRoom", "scenario", "pending"}, "");
    DecodePlant(Member(j, "plant", ""), s.plant);
    s.random = DecodeRandom(Member(j, "random", ""));
    const Json& training = ObjectAt(Member(j, "training", ""), "training");
    OnlyKnownKeys(training, {"failures"}, "training");
    s.training.failures = Flag(training, "failures", "training");
    s.controlRoom = DecodeControlRoom(Member(j, "controlRoom", ""));
    s.scenario = DecodeScenario(Member(j, "scenario", ""));
    s.pending = DecodePending(Member(j, "pending", ""));
    if (const std::optional<size_t> crowded = plant::FirstEventPastHourLimit(s.pending)) {
        Refuse("pending[" + std::to_string(*crowded) + "]",
               "more than " + std::to_string(plant::kMostEventsPerHour) + " events in one hour");
    }
    // As in a scenario that starts from a snapshot: every event lies at or after its clock.
    for (size_t i = 0; i < s.pending.size(); ++i) {
        const plant::ScheduledEvent& e = s.pending[i];
        // With the clock at day 3 hour 5, an event at day 3 hour 5 passes and one at day 3 hour 4
        // is refused.
        if (e.day < s.plant.day || (e.day == s.plant.day && e.hour < s.plant.hour)) {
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
    Json pending = Json::array();
    // Taken by value, so that moving an event's time below leaves the caller's snapshot alone.
    for (plant::ScheduledEvent e : s.pending) {
        // An event whose time passed while the clock ran on (an outage) waits for the next
        // hour's start: it is written at the snapshot's own clock, where it is just as due.
        if (plant::EventDue(s.plant, e)) {
            // With the clock at day 3 hour 7, a due event of day 3 hour 5 is written as day 3 hour
            // 7. Left at hour 5 it would make DecodeDocument refuse the file.
            e.day = s.plant.day;
            e.hour = s.plant.hour;
        }
        pending.push_back(EventJson(e));
    }
    // The JSON library makes an object of a braced list whose elements are all pairs beginning
    // with a string. The training entry therefore needs its double braces; with single ones it
    // would become a two-element list.
    const Json j = {
        {"format", kFormat},
        {"version", s.version},
        {"plant", PlantJson(s.plant)},
        {"random", {{"state", Hex(s.random.state)}, {"fixed", s.random.fixed}}},
        {"training", {{"failures", s.training.failures}}},
        {"controlRoom",
         {{"viewSelect", Value(s.controlRoom.viewSelect)},
          {"autoView", Value(s.controlRoom.autoView)},
          {"keysArmed", Value(s.controlRoom.keysArmed)},
          {"demoMode", s.controlRoom.demoMode},
          {"elapsedSeconds", Real(s.controlRoom.elapsedSeconds)},
          {"menuPage", s.controlRoom.menuPage},
          {"lastEntry", EntryJson(s.controlRoom.lastEntry)}}},
        {"scenario", {{"title", s.scenario.title}, {"file", s.scenario.file}}},
        {"pending", std::move(pending)},
    };
    // A text that is no UTF-8 is written with replacement characters, which no reader takes.
    return j.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

// Works in three steps: measure the nesting, parse with a check for repeated keys, then decode.
// Returns an empty string or the reason, and on a reason out keeps what it had.
std::string DecodeSnapshot(std::string_view text, Snapshot& out) {
    // The parser would keep the last of two equal keys; a snapshot names each field once.
    std::vector<std::set<std::string>> keysOfOpenObjects;
    // One set of names is kept for each object still open, the innermost last. The same key may
    // thus occur in two different events but not twice in one. The exception passes out through
    // the parser to the handler below.
    const auto onceEach = [&](int, Json::parse_event_t event, Json& parsed) {
        if (event == Json::parse_event_t::object_start) keysOfOpenObjects.emplace_back();
        if (event == Json::parse_event_t::object_end) keysOfOpenObjects.pop_back();
        if (event == Json::parse_event_t::key && !keysOfOpenObjects.back().insert(parsed.get<std::string>()).second) {
            throw Refused{"field " + platform::PrintableText(parsed.get<std::string>(), platform::AsciiLine(60)) +
                          ": given twice"};
        }
        return true;
    };
    // Measured before the parser descends into it.
    if (std::string deep = JsonTooDeep(text); !deep.empty()) return deep;
    Json j;
    try {
        j = Json::parse(text.begin(), text.end(), onceEach);
    } catch (const Refused& refused) {
        return refused.what;
    } catch (const Json::parse_error& e) {
        return "not a JSON document (" + PlaceOf(text, e.byte) + ")";
    } catch (const Json::exception&) {
        // This handler must stay after the one for parse_error, which is derived from the same
        // base and would otherwise never be reached. A number such as 1e999 ends here.
        return "not a JSON document (a number too large for a real)";
    }
    try {
        // Just Refused is caught around this call, so the decoding functions must test a value's
        // type before they call get; a type error of the JSON library would escape.
        out = DecodeDocument(j);
    } catch (const Refused& refused) {
        return refused.what;
    }
    return {};
}

// The text is read back before anything is stored, so a record the reader would refuse, such as
// one with a NaN in the plant, yields a refusal and no file. The test asks whether the text can be
// read; it does not compare the values.
std::string WriteSnapshot(const std::string& name, const Snapshot& snapshot) {
    const std::string text = EncodeSnapshot(snapshot);
    Snapshot check;
    if (std::string problem = DecodeSnapshot(text, check); !problem.empty()) return Refusal(name, problem);
    const std::string failure =
        platform::WriteUserFile(name, std::vector<uint8_t>(text.begin(), text.end()), common::ProgramFiles());
    return failure.empty() ? std::string() : Refusal(name, failure);
}

std::string ReadSnapshot(const std::string& name, Snapshot& out) {
    std::vector<uint8_t> bytes;
    if (std::string refusal = ReadOutsideFile(name, kSnapshotMaxBytes, "a snapshot may be (1 MiB)", bytes);
        !refusal.empty()) {
        return refusal;
    }
    // A view into bytes, without a copy, so bytes must outlive the decoding.
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (std::string problem = DecodeSnapshot(text, out); !problem.empty()) return Refusal(name, problem);
    return {};
}

}  // namespace simulator
