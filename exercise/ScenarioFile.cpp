/*
 * Turns a scenario file into a Scenario, or into one line saying what is wrong with it.
 * ReadScenario reads and parses the text and hands the root table to ReadDocument, whose helpers
 * check each value as they take it and throw a Refused with a line number at the first problem;
 * ReadScenario catches it and makes the message. Checks that span several values, such as events
 * crowding one hour or lying before the snapshot's clock, come once the parts are read. Sorting
 * the events comes last, since messages number them in the file's order.
 */
#include "exercise/ScenarioFile.h"

#include <toml++/toml.h>
#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "grading/ScenarioCriteria.h"
#include "platform/OutsideFile.h"

namespace simulator {

using grading::IsIdText;
using grading::NamedEvent;
using grading::ReadCriteria;
namespace {

// What is wrong, and the line of the file it is on (0: the file as a whole): the criteria's
// reader throws the same.
using Refused = grading::CriteriaFault;

// The line is that of the node passed in, so callers pass the most exact node they have: the value
// itself, or its table when the value is missing.
[[noreturn]] void Refuse(const toml::node& at, std::string what) {
    throw Refused{at.source().begin.line, std::move(what)};
}

// pass_mark and criterion are listed although ReadCriteria reads them; without them OnlyKnownKeys
// would refuse a graded scenario.
constexpr std::array<std::string_view, 12> kKeys = {"format", "title", "seed",  "start", "failures",  "days",
                                                    "demo",   "delay", "exam",  "event", "pass_mark", "criterion"};
constexpr std::array<std::string_view, 5> kEventKeys = {"day", "hour", "kind", "value", "id"};

template <size_t N>
void OnlyKnownKeys(const toml::table& table, const std::array<std::string_view, N>& known, const std::string& where) {
    for (const auto& [key, node] : table) {
        if (std::find(known.begin(), known.end(), key.str()) == known.end()) {
            Refuse(node, where + "unknown key \"" + platform::PrintableText(key.str(), platform::AsciiLine(40)) + "\"");
        }
    }
}

// Both ends of the range are allowed. A TOML real such as 3.0 is no integer and is refused.
// Callers that cast the result pass limits that fit the narrower type, such as 1 to INT16_MAX for
// a day.
int64_t Whole(const toml::node& node, const std::string& name, int64_t lowest, int64_t highest) {
    if (!node.is_integer()) Refuse(node, name + " is not a whole number");
    const int64_t v = node.as_integer()->get();
    if (v < lowest || v > highest) {
        Refuse(node, name + " out of range " + std::to_string(lowest) + ".." + std::to_string(highest));
    }
    return v;
}

bool Boolean(const toml::node& node, const std::string& name) {
    if (!node.is_boolean()) Refuse(node, name + " is not true or false");
    return node.as_boolean()->get();
}

// A text of at most `limit` printable ASCII characters.
std::string Text(const toml::node& node, const std::string& name, size_t limit) {
    return grading::ScenarioText(node, name, limit);
}

plant::ScheduledEvent ReadEvent(const toml::table& table, int number) {
    const std::string where = "event " + std::to_string(number) + ": ";
    OnlyKnownKeys(table, kEventKeys, where);
    // A missing key has no line of its own, so the event's table is reported. Refuse does not
    // return, which is why the pointer can be dereferenced after it.
    const auto required = [&](std::string_view key, const char* meaning) -> const toml::node& {
        const toml::node* node = table.get(key);
        if (node == nullptr) Refuse(table, where + std::string(key) + " missing (" + meaning + ")");
        return *node;
    };
    plant::ScheduledEvent e;
    // The kind is read first because it decides whether a value is needed, forbidden, a number or
    // a text.
    const toml::node& kind = required("kind", "what happens");
    if (!kind.is_string()) Refuse(kind, where + "kind is not a text");
    const std::optional<plant::EventKind> known = plant::EventKindNamed(kind.as_string()->get());
    if (!known)
        Refuse(kind, where + "kind \"" + platform::PrintableText(kind.as_string()->get(), platform::AsciiLine(40)) +
                         "\" is not a kind of event");
    e.kind = *known;
    e.day = static_cast<int16_t>(Whole(required("day", "the day it happens on"), where + "day", 1, INT16_MAX));
    e.hour = static_cast<int16_t>(Whole(required("hour", "the hour it happens at"), where + "hour", 0, 23));
    const toml::node* value = table.get("value");
    switch (plant::ValueOfKind(e.kind)) {
        case plant::EventValue::None:
            if (value != nullptr) Refuse(*value, where + "value given to an event that takes none");
            break;
        case plant::EventValue::Number: {
            const toml::node& v = required("value", "the demanded output in percent");
            // Checked ahead of Whole, which has the same test, so that the message speaks of a
            // percentage.
            if (!v.is_integer()) Refuse(v, where + "value is not a whole percent");
            const int64_t percent = Whole(v, where + "value", plant::kLowestDemand, plant::kHighestDemand);
            e.value = static_cast<float>(percent);
            break;
        }
        case plant::EventValue::Text:
            e.text =
                Text(required("value", "the text shown to the trainee"), where + "value", plant::kEventTextMaxLength);
            break;
    }
    // The finished event is checked as a whole; such a problem is reported at the line of its
    // table.
    if (const std::optional<std::string> problem = plant::EventProblem(e)) Refuse(table, where + *problem);
    return e;
}

// An event's id, which a criterion's cue may name: a short name of its own.
NamedEvent EventId(const toml::node& node, const plant::ScheduledEvent& e, int number,
                   const std::vector<NamedEvent>& before) {
    const std::string where = "event " + std::to_string(number) + ": ";
    const std::string id = Text(node, where + "id", 24);
    if (!IsIdText(id)) Refuse(node, where + "id is not made of a-z, 0-9, '-' and '_'");
    // The list holds the ids of the events before this one, so of two equal ids the later is
    // refused, at its own line.
    for (const NamedEvent& other : before) {
        if (other.id == id) Refuse(node, where + "id \"" + id + "\" is used twice");
    }
    return {id, {e.day, e.hour}};
}

// Where a snapshot named in the scenario is: a relative name is taken from the scenario's
// folder.
std::string BesideScenario(const std::string& scenarioFile, const std::string& name) {
    // An absolute name is kept. Otherwise "drills/a.toml" with "s.json" gives "drills/s.json", the
    // slash being kept by the + 1, and a scenario named without a folder leaves the name as it is.
    if (!name.empty() && name.front() == '/') return name;
    const size_t slash = scenarioFile.rfind('/');
    return slash == std::string::npos ? name : scenarioFile.substr(0, slash + 1) + name;
}

Scenario ReadDocument(const toml::table& root, const std::string& file) {
    // The format first: a later one may have keys this program does not know.
    if (const toml::node* format = root.get("format")) {
        // The full range is allowed here so that a wrong number reaches the message about formats
        // below and not one about a range.
        const int64_t f = Whole(*format, "format", INT64_MIN, INT64_MAX);
        if (f < kFirstScenarioFormat || f > kScenarioFormat) {
            Refuse(*format, "format " + std::to_string(f) + " is not known (this program reads format " +
                                std::to_string(kScenarioFormat) + ")");
        }
    }
    OnlyKnownKeys(root, kKeys, "");
    Scenario s;
    const toml::node* title = root.get("title");
    if (title == nullptr) throw Refused{0, "title missing (the exercise's name)"};
    s.title = Text(*title, "title", kScenarioTitleMaxLength);
    if (const toml::node* seed = root.get("seed")) {
        // TOML integers are signed 64-bit numbers, hence the upper limit; with 0 as the lowest the
        // cast cannot change the value.
        s.seed = static_cast<uint64_t>(Whole(*seed, "seed", 0, INT64_MAX));
    }
    // A setting missing from the file leaves its optional empty, so the caller can tell it from
    // one written as false or 0.
    if (const toml::node* failures = root.get("failures")) s.failures = Boolean(*failures, "failures");
    if (const toml::node* days = root.get("days")) s.days = static_cast<int16_t>(Whole(*days, "days", 1, 2000));
    if (const toml::node* demo = root.get("demo")) s.demo = Boolean(*demo, "demo");
    if (const toml::node* exam = root.get("exam")) s.exam = Boolean(*exam, "exam");
    if (const toml::node* delay = root.get("delay")) s.delay = static_cast<int16_t>(Whole(*delay, "delay", 0, 5));
    if (const toml::node* start = root.get("start")) {
        const std::string name = Text(*start, "start", kScenarioFileMaxLength);
        // "cold" leaves start and startFile unset, and the checks against a snapshot further down
        // are skipped.
        if (name != "cold") {
            s.startFile = BesideScenario(file, name);
            Snapshot snapshot;
            // The snapshot is read and checked as part of the scenario, and its problem is
            // reported at the line of start.
            if (std::string problem = ReadSnapshot(s.startFile, snapshot); !problem.empty()) {
                Refuse(*start, "start: " + problem);
            }
            s.start = std::move(snapshot);
        }
    }
    std::vector<NamedEvent> named;
    if (const toml::node* events = root.get("event")) {
        // This check is what allows as_table() to be dereferenced for each entry in the loop.
        if (!events->is_array_of_tables()) Refuse(*events, "event is not a list of [[event]] tables");
        int number = 0;
        for (const toml::node& event : *events->as_array()) {
            // Events are numbered from 1 in messages, and EventId gets the same number.
            s.events.push_back(ReadEvent(*event.as_table(), ++number));
            if (const toml::node* id = event.as_table()->get("id")) {
                named.push_back(EventId(*id, s.events.back(), number, named));
            }
        }
    }
    // Called after the events are read, because a criterion's cue may name an event's id.
    ReadCriteria(root, named, s.criteria, s.requiredCommands);
    // The file's own events are checked alone first, so that crowding among them is reported at
    // the event's line. The index counts from 0: index 4 is reported as event 5.
    if (const std::optional<size_t> crowded = plant::FirstEventPastHourLimit(s.events)) {
        const plant::ScheduledEvent& e = s.events[*crowded];
        Refuse(*root.get("event")->as_array()->get(*crowded),
               "event " + std::to_string(*crowded + 1) + ": more than " + std::to_string(plant::kMostEventsPerHour) +
                   " events at day " + std::to_string(e.day) + " hour " + std::to_string(e.hour));
    }
    if (s.start) {
        // The hour limit holds for the snapshot's waiting events and the scenario's together.
        // ReadSnapshot has refused a snapshot that breaks it alone, so a failure here comes from
        // the two combined and is reported at the line of start.
        std::vector<plant::ScheduledEvent> joined = s.start->pending;
        joined.insert(joined.end(), s.events.begin(), s.events.end());
        if (const std::optional<size_t> crowded = plant::FirstEventPastHourLimit(joined)) {
            const plant::ScheduledEvent& e = joined[*crowded];
            Refuse(*root.get("start"), "the start snapshot's events and these make more than " +
                                           std::to_string(plant::kMostEventsPerHour) + " at day " +
                                           std::to_string(e.day) + " hour " + std::to_string(e.hour));
        }
    }
    // A run from a snapshot goes on from the snapshot's clock: its last day and its events
    // lie ahead of it. The events are checked in the file's order, before they are sorted.
    if (s.start) {
        const plant::PlantState& p = s.start->plant;
        // The snapshot's own day is refused too: from a snapshot on day 12, days must be 13 or
        // more.
        if (s.days && *s.days <= p.day) {
            Refuse(*root.get("days"), "days " + std::to_string(*s.days) + " is not after the start snapshot's day " +
                                          std::to_string(p.day));
        }
        for (size_t i = 0; i < s.events.size(); ++i) {
            const plant::ScheduledEvent& e = s.events[i];
            if (plant::EventBeforeClock(p, e)) {
                // The day key is there, since ReadEvent refuses an event without one. The index
                // fits the file's array because the events are not sorted yet.
                Refuse(*root.get("event")->as_array()->get(i)->as_table()->get("day"),
                       "event " + std::to_string(i + 1) + ": day " + std::to_string(e.day) + " hour " +
                           std::to_string(e.hour) + " is before the start snapshot's day " + std::to_string(p.day) +
                           " hour " + std::to_string(p.hour));
            }
        }
    }
    // Sorting any earlier would break the match between an event's index and its place in the
    // file, which the checks above use to find its line.
    InTimeOrder(s.events);
    return s;
}


}  // namespace

void InTimeOrder(std::vector<plant::ScheduledEvent>& events) {
    // A stable sort is needed for events of the same hour to keep the order they were written in.
    std::stable_sort(events.begin(), events.end(), [](const plant::ScheduledEvent& a, const plant::ScheduledEvent& b) {
        return a.day != b.day ? a.day < b.day : a.hour < b.hour;
    });
}

std::string ReadScenario(const std::string& file, Scenario& out) {
    std::vector<uint8_t> bytes;
    if (std::string refusal = platform::ReadOutsideFile(file, kScenarioMaxBytes, "a scenario may be (256 KiB)", bytes);
        !refusal.empty()) {
        return refusal;
    }
    // The view points into bytes, which has to stay alive while the text is parsed.
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    toml::table root;
    if (std::string refusal = grading::ParseScenarioText(file, text, root); !refusal.empty()) return refusal;
    try {
        // ReadDocument builds a Scenario of its own and returns it complete or throws, so out is
        // untouched by a refusal.
        out = ReadDocument(root, file);
    } catch (const Refused& refused) {
        return grading::ScenarioLineRefusal(file, refused.line, refused.what);
    }
    return {};
}

}  // namespace simulator
