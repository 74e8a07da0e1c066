// Snapshots that outlive the program that wrote them: a stored snapshot of every version up
// to this program's own reads (the ready exercises' among them), and one of the current
// version is written again byte for byte; a field that came in a later version than its
// file gets its default, a later file is refused with one line naming it.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "plant/PlantFields.h"
#include "exercise/Snapshot.h"
#include "exercise/SnapshotFields.h"
#include "support/ScratchDirectory.h"

namespace {

using simulator::Snapshot;
using simulator::snapshot::Json;

std::string FileText(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string StoredSnapshot(int version) {
    return std::string(TALVERN_SNAPSHOTS_DIR) + "/version-" + std::to_string(version) + ".snap";
}

// Every version this program has written is kept as a file; each reads, and the current
// one is what this program writes for it, key for key and number for number.
TEST(SnapshotVersions, AStoredSnapshotOfEveryVersionReads) {
    for (int version = plant::kFirstVersion; version <= simulator::kSnapshotVersion; ++version) {
        SCOPED_TRACE(version);
        const std::string file = StoredSnapshot(version);
        ASSERT_TRUE(std::filesystem::is_regular_file(file)) << "a stored snapshot of each version is kept";
        Snapshot s;
        ASSERT_EQ(simulator::ReadSnapshot(file, s), "");
        EXPECT_EQ(s.version, version);
        if (version == simulator::kSnapshotVersion) {
            EXPECT_EQ(simulator::EncodeSnapshot(s), FileText(file));
        }
    }
    // The first one, field by field where the control room's part is not at its default.
    Snapshot first;
    ASSERT_EQ(simulator::ReadSnapshot(StoredSnapshot(plant::kFirstVersion), first), "");
    const simulator::ControlRoomSnapshot room{screen::View::PerformanceReport,  false, true, true, 1234.5f, 1,
                                              {"SNAPSHOT X", op::EntryEnd::Text}};
    EXPECT_EQ(first.controlRoom, room);
    EXPECT_EQ(first.plant.day, 5);
    EXPECT_EQ(first.scenario.title, "Offsite power drill");
    ASSERT_EQ(first.pending.size(), 3u);
    EXPECT_EQ(first.pending[1].text, "Offsite power lost: start emergency power");
}

TEST(SnapshotVersions, TheReadyExercisesSnapshotsReadAndAreWrittenAgainAsTheyAre) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(TALVERN_SCENARIOS_DIR)) {
        if (entry.path().extension() == ".snap") files.push_back(entry.path().string());
    }
    EXPECT_GE(files.size(), 3u);
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        Snapshot s;
        ASSERT_EQ(simulator::ReadSnapshot(file, s), "");
        if (s.version == simulator::kSnapshotVersion) {
            EXPECT_EQ(simulator::EncodeSnapshot(s), FileText(file));
        }
    }
}

TEST(SnapshotVersions, ALaterOrUnknownVersionIsRefusedWithOneLineNamingTheFile) {
    testing_files::ScratchDirectory dir;
    const std::string good = simulator::EncodeSnapshot(Snapshot{});
    for (int version : {simulator::kSnapshotVersion + 1, 0, -1}) {
        SCOPED_TRACE(version);
        Json j = Json::parse(good);
        j["version"] = version;
        const std::string text = j.dump(2);
        testing_files::WriteBytes("later.snap", std::vector<uint8_t>(text.begin(), text.end()));
        Snapshot out;
        out.plant.day = 77;
        EXPECT_EQ(simulator::ReadSnapshot("later.snap", out),
                  "later.snap: field version: version " + std::to_string(version) +
                      " is not known (this program reads version " + std::to_string(simulator::kSnapshotVersion) + ")");
        EXPECT_EQ(out.plant.day, 77);
    }
}

// The machinery on a record of its own, whose fields came in versions 1, 2 and 3.
struct Gauge {
    int16_t reading = 4;
    float setPoint = 2.5f;  // before version 2: 2.5
    bool alarm = true;      // before version 3: on
    bool operator==(const Gauge&) const = default;
};
constexpr auto kGaugeFields = plant::Group("gauge", plant::Field<&Gauge::reading>{"reading", plant::Between(0, 100), 1},
                                           plant::Field<&Gauge::setPoint>{"setPoint", plant::kAnyValue, 2},
                                           plant::Field<&Gauge::alarm>{"alarm", plant::kFlag, 3});

struct VersionCase {
    const char* name;
    int version;
    const char* json;
    Gauge read;           // when refusal is empty
    std::string refusal;  // else
};

TEST(SnapshotVersions, AFieldNewerThanItsFileGetsItsDefaultAndAnOlderOneMustBeThere) {
    const VersionCase cases[] = {
        {"first version", 1, R"({"reading": 7})", {7, 2.5f, true}, ""},
        {"second version", 2, R"({"reading": 7, "setPoint": 9.0})", {7, 9.0f, true}, ""},
        {"third version", 3, R"({"reading": 7, "setPoint": 9.0, "alarm": 0})", {7, 9.0f, false}, ""},
        {"a field of the file's version missing", 2, R"({"reading": 7})", {}, "field gauge.setPoint: missing"},
        {"a field the file's version had not",
         1,
         R"({"reading": 7, "setPoint": 9.0})",
         {},
         "field gauge.setPoint: not a field of a snapshot of version 1"},
        {"a field of no version",
         3,
         R"({"reading": 7, "setPoint": 9.0, "alarm": 0, "trim": 1})",
         {},
         "field gauge.trim: not a field of a snapshot"},
        {"a field out of its range", 1, R"({"reading": 101})", {}, "field gauge.reading: out of range 0..100"},
    };
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Read over a record that holds other values: the defaults are the fresh record's.
        Gauge g{50, -1.0f, false};
        std::string refusal;
        try {
            simulator::snapshot::DecodeFields(Json::parse(c.json), kGaugeFields, c.version, "gauge", g);
        } catch (const simulator::snapshot::Refused& refused) {
            refusal = refused.what;
        }
        EXPECT_EQ(refusal, c.refusal);
        if (c.refusal.empty()) {
            EXPECT_EQ(g, c.read);
        }
    }
    // Written, every field is there in list order, and reads back at the latest version.
    const Gauge g{9, 0.1f, false};
    const Json written = simulator::snapshot::EncodeFields(kGaugeFields, g);
    EXPECT_EQ(written.dump(), R"({"reading":9,"setPoint":0.1,"alarm":0})");
    Gauge back;
    simulator::snapshot::DecodeFields(written, kGaugeFields, 3, "gauge", back);
    EXPECT_EQ(back, g);
}

// The parts in forms of their own (the generator, the scenario) go by version the same way.
struct Label {
    std::string text = "none";
    std::string note = "before version 2";
};
constexpr simulator::snapshot::Key<Label> kLabelKeys[] = {
    {"text", 1, [](const Label& l) -> Json { return l.text; },
     [](const Json& j, const std::string& path, int, Label& l) { l.text = simulator::snapshot::Text(j, path, 10); }},
    {"note", 2, [](const Label& l) -> Json { return l.note; },
     [](const Json& j, const std::string& path, int, Label& l) { l.note = simulator::snapshot::Text(j, path, 10); }},
};

TEST(SnapshotVersions, AKeyOfAPartInItsOwnFormGoesByVersionToo) {
    const auto read = [](const char* json, int version, Label& l) {
        try {
            simulator::snapshot::DecodeKeys(Json::parse(json), kLabelKeys, version, "label", l);
        } catch (const simulator::snapshot::Refused& refused) {
            return refused.what;
        }
        return std::string();
    };
    Label l;
    EXPECT_EQ(read(R"({"text": "pump"})", 1, l), "");
    EXPECT_EQ(l.text, "pump");
    EXPECT_EQ(l.note, "before version 2");
    EXPECT_EQ(read(R"({"text": "pump", "note": "x"})", 1, l),
              "field label.note: not a field of a snapshot of version 1");
    EXPECT_EQ(read(R"({"text": "pump"})", 2, l), "field label.note: missing");
    EXPECT_EQ(read(R"({"text": "pump", "note": "x"})", 2, l), "");
    EXPECT_EQ(l.note, "x");
    EXPECT_EQ(simulator::snapshot::EncodeKeys(kLabelKeys, l).dump(), R"({"text":"pump","note":"x"})");
}

}  // namespace
