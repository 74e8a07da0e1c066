#pragma once
// The lists of fields (plant/PlantFields.h) as a snapshot stores them in JSON: a group of
// fields is one object, each field a key named as the field, in list order; a flag is the
// number 0 or 1, a code its number, a real the shortest decimal that reads back as the
// same value. Reading checks every field's type and range and knows the version of the
// file: a field of a later version than the file is not in it and gets the value a record
// made afresh holds, every other field must be there.
//
// A field's problem is thrown as a Refused, "field plant.thermal.coreTemp: not a number",
// in printable ASCII.

#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "plant/PlantFields.h"
#include "platform/PrintableText.h"
#include "screen/DeskState.h"
#include "platform/OutsideFile.h"

namespace simulator::snapshot {

// Written in the order of the fields, so that the file reads as the record does.
using Json = nlohmann::ordered_json;

// The longest line the line editor takes (a command).
inline constexpr size_t kLastEntryMaxLength = 18;
// The line editor's memory is written as the text typed, or as the character of the key
// that ended an entry without text: Enter on an empty line or Esc.
inline constexpr const char* kEmptyEntryMark = "\r";
inline constexpr const char* kEscEntryMark = "\x1B";
// Below this a double rounds to a finite float: FLT_MAX and half its last place.
inline constexpr double kFloatRoundsFinite = static_cast<double>(FLT_MAX) + 0x1p103;

// ---- writing ----

// The shortest decimal of the float, as the double a JSON number holds. A decimal that
// would not come back as the float through a double (a double rounding) is replaced by
// the float's exact value.
inline Json Real(float f) {
    char buffer[32];
    const std::to_chars_result written = std::to_chars(buffer, buffer + sizeof buffer, f);
    double d = 0;
    std::from_chars(buffer, written.ptr, d);
    if (!(static_cast<float>(d) == f) || std::signbit(d) != std::signbit(f)) d = f;
    return d;
}

// A flag is written as the number 0 or 1, a code as its number.
inline Json Value(bool v) { return v ? 1 : 0; }
template <typename Code>
requires std::is_enum_v<Code> Json Value(Code v) { return static_cast<std::underlying_type_t<Code>>(v); }
inline Json Value(int16_t v) { return v; }
inline Json Value(int32_t v) { return v; }
inline Json Value(float v) { return Real(v); }
inline Json Value(double v) { return v; }
// The component arrays as the seven components 1..7 (index 0 is not used).
inline Json Value(const std::array<float, 8>& components) {
    Json list = Json::array();
    for (size_t k = 1; k < components.size(); ++k) list.push_back(Real(components[k]));
    return list;
}
inline Json Value(const op::LineEntry& entry) {
    switch (entry.end) {
        case op::EntryEnd::Text: break;
        case op::EntryEnd::Empty: return kEmptyEntryMark;
        case op::EntryEnd::Esc: return kEscEntryMark;
    }
    return entry.text;
}

// The group's fields as one object, in list order.
template <typename Group, typename Record>
Json EncodeFields(const Group& group, const Record& r) {
    Json fields = Json::object();
    plant::ForEachField(group, [&](const auto& field) { fields[std::string(field.name)] = Value(field.Of(r)); });
    return fields;
}

// ---- reading ----

struct Refused {
    std::string what;
};

inline std::string FieldPath(const std::string& parent, std::string_view name) {
    return parent.empty() ? std::string(name) : parent + "." + std::string(name);
}

[[noreturn]] inline void Refuse(const std::string& path, std::string_view what) {
    throw Refused{"field " + platform::PrintableText(path, platform::kOutsideLine) + ": " + std::string(what)};
}

inline std::string RangeText(double lowest, double highest) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "out of range %.10g..%.10g", lowest, highest);
    return buffer;
}

inline const Json& ObjectAt(const Json& j, const std::string& path) {
    if (!j.is_object()) Refuse(path, "not an object");
    return j;
}

inline const Json& Member(const Json& object, std::string_view name, const std::string& path) {
    const auto it = object.find(std::string(name));
    if (it == object.end()) Refuse(FieldPath(path, name), "missing");
    return *it;
}

inline void OnlyKnownKeys(const Json& object, const std::vector<std::string_view>& known, const std::string& path) {
    for (const auto& item : object.items()) {
        if (std::find(known.begin(), known.end(), item.key()) == known.end()) {
            Refuse(FieldPath(path, item.key()), "not a field of a snapshot");
        }
    }
}

inline void CheckRange(double v, const plant::FieldRange& range, const std::string& path) {
    if (v < range.lowest || v > range.highest) Refuse(path, RangeText(range.lowest, range.highest));
}

// A text of at most `limit` printable ASCII characters.
inline std::string Text(const Json& j, const std::string& path, size_t limit) {
    if (!j.is_string()) Refuse(path, "not a text");
    const std::string& text = j.get_ref<const std::string&>();
    if (text.size() > limit) Refuse(path, "longer than " + std::to_string(limit) + " characters");
    for (char c : text) {
        if (c < 0x20 || c > 0x7E) Refuse(path, "has a character that is not printable ASCII");
    }
    return text;
}

template <typename T>
void Decode(const Json& j, const std::string& path, const plant::FieldRange& range, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        // A flag is stored as the number 0 or 1.
        int16_t number = 0;
        Decode(j, path, range, number);
        CheckRange(number, plant::kFlag, path);
        out = number != 0;
    } else if constexpr (std::is_enum_v<T>) {
        // A code is stored as its number, in the range its field gives.
        std::underlying_type_t<T> number = 0;
        Decode(j, path, range, number);
        out = static_cast<T>(number);
    } else if constexpr (std::is_integral_v<T>) {
        if (!j.is_number()) Refuse(path, "not a number");
        if (!j.is_number_integer()) Refuse(path, "not a whole number");
        // Every field is 32 bits at most, so the double holds any value in its range exactly.
        const double v =
            j.is_number_unsigned() ? static_cast<double>(j.get<uint64_t>()) : static_cast<double>(j.get<int64_t>());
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
            if (!(std::fabs(v) < kFloatRoundsFinite)) Refuse(path, "not a finite 32-bit real");
        }
        const T stored = static_cast<T>(v);
        CheckRange(stored, range, path);
        out = stored;
    }
}

inline void Decode(const Json& j, const std::string& path, const plant::FieldRange& range, std::array<float, 8>& out) {
    if (!j.is_array() || j.size() != out.size() - 1) Refuse(path, "not a list of 7 numbers");
    std::array<float, 8> components{};
    for (size_t k = 1; k < out.size(); ++k)
        Decode(j[k - 1], path + "[" + std::to_string(k - 1) + "]", range, components[k]);
    out = components;
}

inline void Decode(const Json& j, const std::string& path, const plant::FieldRange&, op::LineEntry& out) {
    const auto isMark = [&](const char* mark) { return j.is_string() && j.get_ref<const std::string&>() == mark; };
    op::LineEntry entry;
    if (isMark(kEmptyEntryMark)) {
        entry.end = op::EntryEnd::Empty;
    } else if (isMark(kEscEntryMark)) {
        entry.end = op::EntryEnd::Esc;
    } else {
        entry.text = Text(j, path, kLastEntryMaxLength);
    }
    out = std::move(entry);
}

// Whether a file of `version` holds the group: it does when one of its fields is as old.
template <typename Group>
bool GroupInVersion(const Group& group, int version) {
    bool held = false;
    plant::ForEachField(group, [&](const auto& field) { held = held || field.since <= version; });
    return held;
}

// Refuses a key of the object that is not among `known`: one that came after the file's
// `version` (among `later`) as such, any other as no field at all.
inline void KeysOfVersion(const Json& object, const std::vector<std::string_view>& known,
                          const std::vector<std::string_view>& later, int version, const std::string& path) {
    for (const auto& item : object.items()) {
        if (std::find(later.begin(), later.end(), item.key()) != later.end()) {
            Refuse(FieldPath(path, item.key()), "not a field of a snapshot of version " + std::to_string(version));
        }
    }
    OnlyKnownKeys(object, known, path);
}

// Reads the group's fields from the object `j` at `path`, as a file of `version` holds
// them, into `r`. A key that is no field of that version is refused, except the names in
// `alsoKnown` (retired fields, which the caller reads).
template <typename Group, typename Record>
void DecodeFields(const Json& j, const Group& group, int version, const std::string& path, Record& r,
                  std::vector<std::string_view> alsoKnown = {}) {
    ObjectAt(j, path);
    std::vector<std::string_view> later;
    plant::ForEachField(group,
                        [&](const auto& field) { (field.since <= version ? alsoKnown : later).push_back(field.name); });
    KeysOfVersion(j, alsoKnown, later, version, path);
    plant::ForEachField(group, [&](const auto& field) {
        if (field.since <= version) {
            Decode(Member(j, field.name, path), FieldPath(path, field.name), field.range, field.Of(r));
        } else {
            field.Of(r) = field.Absent();
        }
    });
}

// ---- the other parts ----

// One key of a part of the snapshot that is not a list of fields of the plant's kind (the
// document's parts, the generator, the training options, the scenario), each in a form of
// its own: its name, the version of the snapshot it came in, how it is written, and how it
// is read from its value at `path` of a file of `version`. A file of an earlier version has
// no such key: the record read keeps the value it was made with.
template <typename Record>
struct Key {
    std::string_view name;
    int since = plant::kFirstVersion;
    Json (*write)(const Record&);
    void (*read)(const Json& j, const std::string& path, int version, Record& r);
};

// The keys as one object, in list order.
template <typename Record, size_t N>
Json EncodeKeys(const Key<Record> (&keys)[N], const Record& r) {
    Json object = Json::object();
    for (const Key<Record>& key : keys) object[std::string(key.name)] = key.write(r);
    return object;
}

// Reads the keys of a file of `version` from the object `j` at `path` into `r`, a record
// made afresh. A key that is none of that version is refused, except the names in
// `alsoKnown`, which the caller reads.
template <typename Record, size_t N>
void DecodeKeys(const Json& j, const Key<Record> (&keys)[N], int version, const std::string& path, Record& r,
                std::vector<std::string_view> alsoKnown = {}) {
    ObjectAt(j, path);
    std::vector<std::string_view> later;
    for (const Key<Record>& key : keys) (key.since <= version ? alsoKnown : later).push_back(key.name);
    KeysOfVersion(j, alsoKnown, later, version, path);
    for (const Key<Record>& key : keys) {
        if (key.since <= version) key.read(Member(j, key.name, path), FieldPath(path, key.name), version, r);
    }
}

// true or false.
inline bool TrueOrFalse(const Json& j, const std::string& path) {
    if (!j.is_boolean()) Refuse(path, "not true or false");
    return j.get<bool>();
}

}  // namespace simulator::snapshot
