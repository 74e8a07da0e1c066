// Snapshots of a run: written and read back bit for bit, the generator drawing on as it
// would have; and every kind of bad snapshot file refused with one line naming the file
// and the field, leaving what it was read into as it was.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "NotRegularFiles.h"
#include "plant/PlantFields.h"
#include "plant/PlantFixture.h"
#include "screen/DeskState.h"
#include "exercise/Snapshot.h"
#include "support/HostileDirectory.h"
#include "support/ScratchDirectory.h"

namespace {

using simulator::Snapshot;
using Json = nlohmann::ordered_json;

// The names of the listed fields whose bits differ between the two plants.
std::vector<std::string> DifferentFields(const plant::PlantState& a, const plant::PlantState& b) {
    // Names come out in the order of the field list, and an empty list means that the listed
    // fields agree. A field that the list leaves out is not compared here.
    std::vector<std::string> names;
    plant::ForEachFieldGroup([&](const auto& group) {
        plant::ForEachField(group, [&](const auto& field) {
            // Bits are compared because == would call 0.0 and -0.0 equal and a NaN unequal to
            // itself. An array field is compared whole, so one differing element reports the
            // field's name once.
            if (std::memcmp(&field.Of(a), &field.Of(b), sizeof(field.Of(a))) != 0) names.emplace_back(field.name);
        });
    });
    return names;
}

// Draws bit patterns, not values, so each exponent is as likely as another and denormals and huge
// numbers turn up alongside ordinary ones. Patterns with the exponent all ones are infinities or
// NaNs and are drawn again: about one in 256 for a float, one in 2048 for a double.
template <typename T>
T AnyFinite(std::mt19937_64& bits) {
    for (;;) {
        using Bits = std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>;
        // For a 4-byte type the cast keeps the low 32 bits of the 64-bit draw.
        const auto raw = static_cast<Bits>(bits());
        T v;
        std::memcpy(&v, &raw, sizeof v);
        if (std::isfinite(v)) return v;
    }
}

// Picks a random value by the field's type. An enum goes round once more as its underlying
// integer, an integer is drawn between the limits of both range and type, and a real is drawn
// evenly between finite ends or, with an end open, from the finite bit patterns.
template <typename T>
void Fill(T& out, const plant::FieldRange& range, std::mt19937_64& bits) {
    if constexpr (std::is_enum_v<T>) {
        // The range is given in the enum's numbers, so the draw is made on the underlying integer
        // and cast back only afterwards.
        std::underlying_type_t<T> number = 0;
        Fill(number, range, bits);
        out = static_cast<T>(number);
    } else if constexpr (std::is_integral_v<T>) {
        // The narrower of range and type wins at each end: with an unbounded range a 16-bit field
        // gets -32768..32767, and a flag gets 0..1. Without this the casts below could meet an
        // infinity or a number that the type cannot hold. The draw itself is made in int64_t, as
        // the standard distribution is not defined for bool or the character types.
        const double lo = std::max(range.lowest, static_cast<double>(std::numeric_limits<T>::min()));
        const double hi = std::min(range.highest, static_cast<double>(std::numeric_limits<T>::max()));
        out = static_cast<T>(
            std::uniform_int_distribution<int64_t>(static_cast<int64_t>(lo), static_cast<int64_t>(hi))(bits));
    } else if (std::isfinite(range.lowest) && std::isfinite(range.highest)) {
        // The distribution needs finite ends whose difference is finite too, which is why open
        // ranges take the other branch.
        out = static_cast<T>(std::uniform_real_distribution<double>(range.lowest, range.highest)(bits));
    } else {
        out = AnyFinite<T>(bits);
    }
}
// Being no template, this overload is preferred for the eight-float array, which the branches
// above could not handle. The range is ignored and elements 1 to 7 get any finite float.
void Fill(std::array<float, 8>& out, const plant::FieldRange&, std::mt19937_64& bits) {
    // The file's list has seven numbers, but DifferentFields compares all eight floats; a random
    // value here would be reported as a difference after reading back.
    out[0] = 0;  // not used
    for (size_t k = 1; k < out.size(); ++k) out[k] = AnyFinite<float>(bits);
}

// A plant with every listed field at a random value of its type and range: any finite real,
// denormals, negative zero and the extremes among them.
plant::PlantState RandomPlant(std::mt19937_64& bits) {
    plant::PlantState p;
    // Walks the same list as DifferentFields, so a field added to the list is both filled and
    // compared with no change here, as long as Fill can handle its type.
    plant::ForEachFieldGroup([&](const auto& group) {
        plant::ForEachField(group, [&](const auto& field) { Fill(field.Of(p), field.range, bits); });
    });
    return p;
}

// A snapshot of a real run: a plant brought to full power, events to come.
Snapshot RunSnapshot() {
    // The seed is fixed because the tests call this function repeatedly and count on equal
    // results: one call supplies the document, another the expected day and hour or the values
    // that must stay untouched.
    common::Random rng(31);
    planttest::QuietEvents events;
    Snapshot s;
    s.plant = planttest::PlantAtFullPower(rng, events);
    // Moves the generator on from where the power-up left it, so the stored state is one from the
    // middle of a sequence.
    for (int i = 0; i < 5; ++i) rng.Next();
    s.random = rng.State();
    s.training.failures = true;
    // The values go to the members by position, so a change in the order of the struct's members
    // must be followed here. 1234.5 is exact in binary, so it has no rounding of its own.
    s.controlRoom = {screen::View::PerformanceReport, true, true, 0, 1234.5f, 1, "SNAPSHOT X"};
    s.scenario = {"Loss of offsite power", "drills/offsite.toml"};
    // The bad-document cases refer to these events by index: [0] is of a kind that takes no value,
    // [1] carries a text and [2] a percentage. None may lie before the plant's clock, or the good
    // snapshot would itself be refused. Two share day 12 but not the hour.
    s.pending = {{12, 6, plant::EventKind::PumpPowerLoss, 0, ""},
                 {12, 7, plant::EventKind::Message, 0, "Start emergency power"},
                 {20, 0, plant::EventKind::Demand, 60, ""}};
    return s;
}

// Uses EXPECT throughout, so one call reports each part that differs and the calling test goes on.
void ExpectSame(const Snapshot& a, const Snapshot& b) {
    EXPECT_EQ(a.version, b.version);
    // Comparing with an empty list, not just testing for emptiness, makes a failure print the
    // names of the differing fields.
    EXPECT_EQ(DifferentFields(a.plant, b.plant), std::vector<std::string>{});
    EXPECT_EQ(a.random, b.random);
    EXPECT_EQ(a.training.failures, b.training.failures);
    EXPECT_EQ(a.controlRoom, b.controlRoom);
    // The comparison of the whole control room may accept 0.0 for -0.0; the clock's bits are
    // therefore compared as well.
    EXPECT_EQ(std::memcmp(&a.controlRoom.elapsedSeconds, &b.controlRoom.elapsedSeconds, sizeof(float)), 0);
    EXPECT_EQ(a.scenario, b.scenario);
    EXPECT_EQ(a.pending, b.pending);
}

TEST(Snapshot, ARunReadsBackAsItWasAndItsGeneratorDrawsOn) {
    testing_files::ScratchDirectory dir;
    const Snapshot s = RunSnapshot();
    // An empty string means success. Anything else is the refusal, which the assertion then
    // prints.
    ASSERT_EQ(simulator::WriteSnapshot("run1.snap", s), "");
    Snapshot back;
    ASSERT_EQ(simulator::ReadSnapshot("run1.snap", back), "");
    ExpectSame(back, s);

    // The run goes on the same way from the snapshot as from where it was taken.
    common::Random original;
    original.Restore(s.random);
    // Seeded differently on purpose: the two generators can agree below only if Restore replaces
    // the whole state.
    common::Random restored(999);
    restored.Restore(back.random);
    planttest::QuietEvents originalEvents;
    planttest::QuietEvents restoredEvents;
    plant::PlantState p = s.plant;
    plant::PlantState q = back.plant;
    // The plant's exposure counts while the keys are armed.
    for (int hour = 0; hour < 200; ++hour) {
        // Each plant is stepped with the settings of its own snapshot, so a control-room or
        // training value lost in the file would show up as a drift between the two.
        plant::SimulatePlantHour(p, original, originalEvents, {s.controlRoom.keysArmed, s.training});
        plant::SimulatePlantHour(q, restored, restoredEvents, {back.controlRoom.keysArmed, back.training});
    }
    EXPECT_EQ(DifferentFields(p, q), std::vector<std::string>{});
    // The plants could agree although the generators had parted in the last draws; comparing one
    // more draw from each catches that.
    EXPECT_EQ(original.Next(), restored.Next());

    // The line editor's memory may also be an entry left with Esc or with Enter on an empty
    // field; the file holds the key's character.
    for (const auto& [end, written] : {std::pair{op::EntryEnd::Esc, "\x1B"}, std::pair{op::EntryEnd::Empty, "\r"}}) {
        Snapshot m = s;
        // The text is empty in both rounds, so the way the entry ended is the only thing that
        // tells these snapshots apart.
        m.controlRoom.lastEntry = {"", end};
        ASSERT_EQ(simulator::WriteSnapshot("mark.snap", m), "");
        // The document is parsed before comparing because JSON escapes control characters; parsing
        // gives back the bare character.
        EXPECT_EQ(Json::parse(simulator::EncodeSnapshot(m))["controlRoom"]["lastEntry"], written);
        ASSERT_EQ(simulator::ReadSnapshot("mark.snap", back), "");
        EXPECT_EQ(back.controlRoom.lastEntry, m.controlRoom.lastEntry);
    }
}

// Goes through the text alone, without a file, for 300 random plants from a fixed seed. The
// pending list stays empty, so a random day and hour cannot fall after an event and get the
// snapshot refused.
TEST(Snapshot, EveryValueOfEveryFieldReadsBackBitForBit) {
    std::mt19937_64 bits(17);
    for (int i = 0; i < 300; ++i) {
        Snapshot s;
        s.plant = RandomPlant(bits);
        s.random = {bits(), (bits() & 1) != 0};
        // Kept within 0..86400, since a clock outside that range is refused on reading.
        s.controlRoom.elapsedSeconds = std::uniform_real_distribution<float>(0, 86400)(bits);
        Snapshot back;
        ASSERT_EQ(simulator::DecodeSnapshot(simulator::EncodeSnapshot(s), back), "");
        // Stops at the first difference and prints the document, from which the failing plant can
        // be rebuilt.
        ASSERT_EQ(DifferentFields(s.plant, back.plant), std::vector<std::string>{}) << simulator::EncodeSnapshot(s);
        ASSERT_EQ(back.random, s.random);
    }
    // The extremes, one field at a time.
    for (float v : {0.0f, -0.0f, FLT_MIN, -FLT_MIN, FLT_MAX, -FLT_MAX, std::numeric_limits<float>::denorm_min(), 0.1f,
                    1.0f / 3, 21.49f, 16777217.0f}) {
        // The values sit at the edges of what a float holds. 16777217 is 2^24 + 1, which no float
        // can represent, so the literal is already rounded to 16777216; 0.1 and 1/3 have no exact
        // binary form.
        Snapshot s = RunSnapshot();
        s.plant.coreTemp = v;
        // Element 7 is the last of the list, where an index off by one would show.
        s.plant.crewAssigned[7] = v;
        // Dividing by 3 in double gives digits beyond a float's precision, so writing this field
        // as a float would lose bits and fail.
        s.plant.powerCost = static_cast<double>(v) / 3;
        Snapshot back;
        ASSERT_EQ(simulator::DecodeSnapshot(simulator::EncodeSnapshot(s), back), "");
        EXPECT_EQ(DifferentFields(s.plant, back.plant), std::vector<std::string>{}) << v;
    }
}

TEST(Snapshot, RealsAreWrittenAsTheirShortestDecimal) {
    Snapshot s;
    s.plant.powerPrice = 21.49f;
    s.plant.coreTemp = 65;
    const Json j = Json::parse(simulator::EncodeSnapshot(s));
    // As a double, 21.49f is 21.4899997..., and those digits would appear here if the float were
    // simply widened before writing. The file must hold the shortest decimal that reads back to
    // the same float.
    EXPECT_EQ(j["plant"]["settings"]["powerPrice"].dump(), "21.49");
    // The trailing .0 keeps a whole value a real when the document is parsed again.
    EXPECT_EQ(j["plant"]["thermal"]["coreTemp"].dump(), "65.0");
    EXPECT_EQ(j["format"], "talvern-snapshot");
    EXPECT_EQ(j["version"], 1);
}

// Flags and codes are numbers in the file: a flag 0 or 1, a code its number.
TEST(Snapshot, FlagsAndCodesAreWrittenAsNumbers) {
    Snapshot s = RunSnapshot();
    s.plant.scram = true;
    s.plant.accidentCode = plant::AccidentCode::LossOfCoolant;
    const Json j = Json::parse(simulator::EncodeSnapshot(s));
    // The dumped text is compared because it tells the number 1 from the literal true, which the
    // reader refuses for a flag.
    EXPECT_EQ(j["plant"]["modes"]["scram"].dump(), "1");
    EXPECT_EQ(j["plant"]["modes"]["autoShutdown"].dump(), "0");
    EXPECT_EQ(j["plant"]["modes"]["accidentCode"].dump(), "3");
    EXPECT_EQ(j["controlRoom"]["viewSelect"].dump(), "3");
    EXPECT_EQ(j["controlRoom"]["autoView"].dump(), "1");
}

// The accident's second value, which the plant no longer keeps, is not written; a snapshot
// written while it was kept still reads, to the same run.
TEST(Snapshot, TheRetiredAccidentValueIsReadAndNotUsed) {
    // Serves both as the document to add the old key to and as the text expected when the result
    // is encoded again.
    const std::string written = simulator::EncodeSnapshot(RunSnapshot());
    EXPECT_EQ(written.find("accidentSubcode"), std::string::npos);
    // These are the two values the reader accepts for the key; 2 is refused as out of range in the
    // table of bad documents.
    for (int stored : {0, 1}) {
        Json j = Json::parse(written);
        j["plant"]["modes"]["accidentSubcode"] = stored;
        Snapshot back;
        ASSERT_EQ(simulator::DecodeSnapshot(j.dump(2), back), "");
        // Equal text shows that the stored value left no trace in the fields that are written,
        // whichever of the two it was.
        EXPECT_EQ(simulator::EncodeSnapshot(back), written);
    }
}

TEST(Snapshot, APlantNoSnapshotMayHoldIsNotWritten) {
    testing_files::ScratchDirectory dir;
    Snapshot s = RunSnapshot();
    // JSON has no way to write a NaN, so the refusal has to come from the writer.
    s.plant.coreTemp = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(simulator::WriteSnapshot("bad.snap", s), "bad.snap: field plant.thermal.coreTemp: not a number");
    // Starts afresh so that the NaN is gone and the title is the one thing wrong.
    s = RunSnapshot();
    // The two bytes are an accented letter in UTF-8; both lie above 0x7E, the last printable ASCII
    // character.
    s.scenario.title = "caf\xC3\xA9";
    EXPECT_EQ(simulator::WriteSnapshot("bad.snap", s),
              "bad.snap: field scenario.title: has a character that is not printable ASCII");
    // Checked after both attempts: a refused write leaves no file under the name.
    EXPECT_FALSE(std::filesystem::exists("bad.snap"));
}

// ---- bad files ----

// The good snapshot's JSON with one change.
std::string Edited(const std::function<void(Json&)>& change) {
    // The result is well-formed JSON whatever the change, so these cases get past the parser and
    // reach the checks on fields. Text that a JSON value cannot hold, such as a key given twice or
    // a bare NaN, is made with Replaced.
    Json j = Json::parse(simulator::EncodeSnapshot(RunSnapshot()));
    change(j);
    return j.dump(2);
}
// Changes the first occurrence only. If the text sought is absent, the test is marked failed and
// the text comes back unchanged, since ASSERT cannot be used in a function that returns a value.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // Without this check, replace would throw for a position past the end of the text.
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

struct BadText {
    const char* name;
    std::string text;
    // Left empty where only the fact of a refusal matters and the parser's wording is not fixed by
    // the test.
    std::string refusal;  // after "run1.snap: "
};

TEST(Snapshot, EveryBadDocumentIsRefusedWithOneLineNamingTheField) {
    const std::string good = simulator::EncodeSnapshot(RunSnapshot());
    std::string binary;
    std::mt19937 bytes(3);
    // The seed is fixed, so the bytes are the same on each run; the cast keeps the low eight bits
    // of each draw.
    for (int i = 0; i < 4000; ++i) binary += static_cast<char>(bytes());
    // In the cases that insert a second key before an existing number, the old number becomes the
    // value of that key, so the rest of the document stays well formed and the inserted part is
    // the only fault.
    const BadText cases[] = {
        {"empty", "", "not a JSON document (line 1, column 1)"},
        {"truncated", good.substr(0, good.size() / 2), ""},
        {"binary", binary, ""},
        {"a list", "[1, 2, 3]", "not a snapshot (no JSON object)"},
        {"deeply nested", std::string(200000, '[') + std::string(200000, ']'), "line 1: nested deeper than 16 levels"},
        {"deeply nested in a field",
         "{\n\"format\": \"talvern-snapshot\",\n\"x\": " + std::string(100000, '[') + std::string(100000, ']') + "}",
         "line 3: nested deeper than 16 levels"},
        {"control room: an elapsed clock no float can count on",
         Edited([](Json& j) { j["controlRoom"]["elapsedSeconds"] = 1e13; }),
         "field controlRoom.elapsedSeconds: out of range 0..86400"},
        {"a refuelling that would never reach 100", Edited([](Json& j) { j["plant"]["settings"]["fuelLevel"] = -1e30; }),
         "field plant.settings.fuelLevel: out of range -10000..100"},
        {"pending: before the snapshot's clock", Edited([](Json& j) {
             // Day 1 and hour 0 are each within their own range, so only the comparison with the
             // plant's clock can refuse the event.
             j["pending"][0]["day"] = 1;
             j["pending"][0]["hour"] = 0;
         }),
         "field pending[0]: day 1 hour 0 is before the snapshot's day " + std::to_string(RunSnapshot().plant.day) +
             " hour " + std::to_string(RunSnapshot().plant.hour)},
        {"pending: more events in one hour than it may hold", Edited([](Json& j) {
             // Event [1] is already in its hour, so 16 copies make 17. The copies take indexes 3
             // to 18, and the last of them, the seventeenth in the hour, is the one named.
             for (int i = 0; i < 16; ++i) j["pending"].push_back(j["pending"][1]);
         }),
         "field pending[18]: more than 16 events in one hour"},
        {"another format", Edited([](Json& j) { j["format"] = "talvern-save"; }),
         "field format: not \"talvern-snapshot\""},
        {"no format", Edited([](Json& j) { j.erase("format"); }), "field format: missing"},
        {"unknown version", Edited([](Json& j) { j["version"] = 2; }),
         "field version: version 2 is not known (this program reads version 1)"},
        {"a key twice", Replaced(good, "\"coreTemp\": ", "\"coreTemp\": 900.0, \"coreTemp\": "),
         "field coreTemp: given twice"},
        {"unknown key", Edited([](Json& j) { j["cheats"] = true; }), "field cheats: not a field of a snapshot"},
        {"unknown key in a group", Edited([](Json& j) { j["plant"]["thermal"]["coreTmp"] = 65; }),
         "field plant.thermal.coreTmp: not a field of a snapshot"},
        {"unknown group", Edited([](Json& j) { j["plant"]["extras"] = Json::object(); }),
         "field plant.extras: not a field of a snapshot"},
        {"missing field", Edited([](Json& j) { j["plant"]["damage"].erase("coreDamage"); }),
         "field plant.damage.coreDamage: missing"},
        {"missing group", Edited([](Json& j) { j["plant"].erase("latches"); }), "field plant.latches: missing"},
        {"group not an object", Edited([](Json& j) { j["plant"]["clock"] = 5; }), "field plant.clock: not an object"},
        {"NaN", Replaced(good, "\"coreTemp\": ", "\"coreTemp\": NaN, \"x\": "), ""},
        {"Infinity", Replaced(good, "\"coreTemp\": ", "\"coreTemp\": Infinity, \"x\": "), ""},
        {"a number too large for a double", Replaced(good, "\"coreTemp\": ", "\"coreTemp\": 1e999, \"x\": "), ""},
        {"a string for a number", Edited([](Json& j) { j["plant"]["thermal"]["coreTemp"] = "NaN"; }),
         "field plant.thermal.coreTemp: not a number"},
        {"null for a number", Edited([](Json& j) { j["plant"]["thermal"]["coreTemp"] = nullptr; }),
         "field plant.thermal.coreTemp: not a number"},
        {"a real too large for 32 bits", Edited([](Json& j) { j["plant"]["thermal"]["coreTemp"] = 1e39; }),
         "field plant.thermal.coreTemp: not a finite 32-bit real"},
        {"a fraction for a whole number", Edited([](Json& j) { j["plant"]["thermal"]["pcpRate"] = 79.5; }),
         "field plant.thermal.pcpRate: not a whole number"},
        {"a 16-bit field overflowing", Edited([](Json& j) { j["plant"]["thermal"]["pcpRate"] = 32768; }),
         "field plant.thermal.pcpRate: out of range -32768..32767"},
        {"a 32-bit field overflowing", Edited([](Json& j) { j["plant"]["economy"]["netProfit"] = 2147483648LL; }),
         "field plant.economy.netProfit: out of range -2147483648..2147483647"},
        {"a huge whole number", Edited([](Json& j) { j["plant"]["economy"]["netProfit"] = 18446744073709551615ULL; }),
         "field plant.economy.netProfit: out of range -2147483648..2147483647"},
        {"settings: run length", Edited([](Json& j) { j["plant"]["settings"]["runLength"] = 2001; }),
         "field plant.settings.runLength: out of range 1..2000"},
        {"settings: a flag", Edited([](Json& j) { j["plant"]["settings"]["soundOn"] = 2; }),
         "field plant.settings.soundOn: out of range 0..1"},
        {"settings: component list", Edited([](Json& j) { j["plant"]["settings"]["crewAssigned"].push_back(0); }),
         "field plant.settings.crewAssigned: not a list of 7 numbers"},
        {"settings: component", Edited([](Json& j) { j["plant"]["settings"]["crewAssigned"][2] = true; }),
         "field plant.settings.crewAssigned[2]: not a number"},
        {"thermal: rods", Edited([](Json& j) { j["plant"]["thermal"]["rodPosition"] = 101; }),
         "field plant.thermal.rodPosition: out of range 0..100"},
        {"damage: alert level", Edited([](Json& j) { j["plant"]["damage"]["alertLevel"] = 4; }),
         "field plant.damage.alertLevel: out of range 0..3"},
        {"damage: condition class", Edited([](Json& j) { j["plant"]["damage"]["primaryQuality"] = 0; }),
         "field plant.damage.primaryQuality: out of range 1..3"},
        {"modes: failure", Edited([](Json& j) { j["plant"]["modes"]["failureKind"] = 4; }),
         "field plant.modes.failureKind: out of range 0..2"},
        {"modes: a flag as true", Edited([](Json& j) { j["plant"]["modes"]["scram"] = true; }),
         "field plant.modes.scram: not a number"},
        {"modes: the retired accident value", Edited([](Json& j) { j["plant"]["modes"]["accidentSubcode"] = 2; }),
         "field plant.modes.accidentSubcode: out of range 0..1"},
        {"clock: hour", Edited([](Json& j) { j["plant"]["clock"]["hour"] = 24; }),
         "field plant.clock.hour: out of range 0..23"},
        {"economy: a real as text", Edited([](Json& j) { j["plant"]["economy"]["powerCost"] = "1e5"; }),
         "field plant.economy.powerCost: not a number"},
        {"latches: meltdown", Edited([](Json& j) { j["plant"]["latches"]["meltdownCode"] = -1; }),
         "field plant.latches.meltdownCode: out of range 0..2"},
        {"random: short state", Edited([](Json& j) { j["random"]["state"] = "12ab"; }),
         "field random.state: not a text of 16 hexadecimal digits"},
        {"random: state not hex", Edited([](Json& j) { j["random"]["state"] = "0123456789abcdeg"; }),
         "field random.state: not a text of 16 hexadecimal digits"},
        {"random: state a number", Edited([](Json& j) { j["random"]["state"] = 12; }),
         "field random.state: not a text of 16 hexadecimal digits"},
        {"random: fixed", Edited([](Json& j) { j["random"]["fixed"] = 1; }), "field random.fixed: not true or false"},
        {"training", Edited([](Json& j) { j["training"]["failures"] = "yes"; }),
         "field training.failures: not true or false"},
        {"control room: view", Edited([](Json& j) { j["controlRoom"]["viewSelect"] = 6; }),
         "field controlRoom.viewSelect: out of range 1..5"},
        {"control room: demo", Edited([](Json& j) { j["controlRoom"]["demoMode"] = 2; }),
         "field controlRoom.demoMode: out of range 0..1"},
        {"control room: menu page", Edited([](Json& j) { j["controlRoom"]["menuPage"] = 2; }),
         "field controlRoom.menuPage: out of range 0..1"},
        {"control room: entry too long", Edited([](Json& j) { j["controlRoom"]["lastEntry"] = "DAMAGE CONTROL OFFX"; }),
         "field controlRoom.lastEntry: longer than 18 characters"},
        {"control room: entry unprintable", Edited([](Json& j) { j["controlRoom"]["lastEntry"] = "A\tB"; }),
         "field controlRoom.lastEntry: has a character that is not printable ASCII"},
        {"scenario: title with an escape", Edited([](Json& j) { j["scenario"]["title"] = "\x1b[2J"; }),
         "field scenario.title: has a character that is not printable ASCII"},
        {"scenario: long title", Edited([](Json& j) { j["scenario"]["title"] = std::string(61, 'x'); }),
         "field scenario.title: longer than 60 characters"},
        {"pending: not a list", Edited([](Json& j) { j["pending"] = Json::object(); }), "field pending: not a list"},
        {"pending: hour", Edited([](Json& j) { j["pending"][1]["hour"] = 24; }),
         "field pending[1]: hour out of range 0..23"},
        {"pending: day", Edited([](Json& j) { j["pending"][0]["day"] = 0; }),
         "field pending[0]: day out of range 1..32767"},
        {"pending: kind", Edited([](Json& j) { j["pending"][0]["kind"] = "meltdown"; }),
         "field pending[0].kind: not a kind of event"},
        {"pending: a value for a kind that takes none", Edited([](Json& j) { j["pending"][0]["value"] = 3; }),
         "field pending[0].value: not a field of a snapshot"},
        {"pending: demand out of range", Edited([](Json& j) { j["pending"][2]["value"] = 150; }),
         "field pending[2]: value is not a whole percent 20..104"},
        {"pending: message missing", Edited([](Json& j) { j["pending"][1].erase("value"); }),
         "field pending[1].value: missing"},
        {"pending: message a number", Edited([](Json& j) { j["pending"][1]["value"] = 5; }),
         "field pending[1].value: not a text"},
    };
    const Snapshot sentinel = RunSnapshot();
    for (const BadText& c : cases) {
        SCOPED_TRACE(c.name);
        // A new copy for each case, so a change made by one bad document cannot hide or cause a
        // failure in the next.
        Snapshot out = sentinel;
        const std::string refusal = simulator::DecodeSnapshot(c.text, out);
        ASSERT_FALSE(refusal.empty());
        if (!c.refusal.empty()) {
            EXPECT_EQ(refusal, c.refusal);
        }
        EXPECT_EQ(refusal.find('\n'), std::string::npos);
        // Parts of the document, such as an unknown key, can appear in the refusal, so it must
        // hold printable ASCII only, even for the binary case.
        for (char ch : refusal) EXPECT_TRUE(ch >= 0x20 && ch <= 0x7E) << refusal;
        ExpectSame(out, sentinel);
    }
}

TEST(Snapshot, ASnapshotFileMustBeARegularFileOfAtMostOneMebibyte) {
    const Snapshot sentinel = RunSnapshot();
    // The lambda is one attempt at reading: it checks that the target is untouched and hands the
    // refusal back to the helper.
    simtest::ExpectEveryNonFileRefused("run1.snap", [&] {
        Snapshot out = sentinel;
        const std::string refusal = simulator::ReadSnapshot("run1.snap", out);
        ExpectSame(out, sentinel);
        return refusal;
    });
    {
        // The inner block ends this directory's life before the scratch directory below is
        // created.
        testing_files::HostileDirectory dir;
        dir.Prepare(testing_files::Setup::Short, "run1.snap", 12);
        Snapshot out = sentinel;
        EXPECT_EQ(simulator::ReadSnapshot("run1.snap", out), "run1.snap: not a JSON document (line 1, column 1)");
        ExpectSame(out, sentinel);
    }

    testing_files::ScratchDirectory dir;
    const std::string good = simulator::EncodeSnapshot(sentinel);
    std::string huge = good;
    // Spaces after a JSON document are allowed, so the length, one byte over the limit, is the
    // only thing wrong with this file.
    huge.resize(simulator::kSnapshotMaxBytes + 1, ' ');
    testing_files::WriteBytes("huge.snap", std::vector<uint8_t>(huge.begin(), huge.end()));
    Snapshot out;
    EXPECT_EQ(simulator::ReadSnapshot("huge.snap", out), "huge.snap: larger than a snapshot may be (1 MiB)");
    // Drops one space, which leaves exactly the limit; the limit itself is still accepted.
    huge.resize(simulator::kSnapshotMaxBytes);
    testing_files::WriteBytes("full.snap", std::vector<uint8_t>(huge.begin(), huge.end()));
    EXPECT_EQ(simulator::ReadSnapshot("full.snap", out), "");

    // A name that is no text for a terminal is shown made printable.
    EXPECT_EQ(simulator::ReadSnapshot("bad\x1b[2Jname", out), "bad?[2Jname: file not found");
}

}  // namespace
