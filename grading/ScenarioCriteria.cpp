/*
 * Turns the grading part of a scenario's TOML into grading::Criteria and a list of command words
 * still to be checked. ParseScenarioText builds the TOML tree; ReadCriteria walks such a tree and
 * passes each [[criterion]] table to ReadCriterion, which settles the kind first and checks keys
 * and values against it. The first fault in the walk throws a CriteriaFault and ends the reading,
 * while ParseScenarioText returns its refusals as text. Event ids and times must be gathered
 * before ReadCriteria runs, because a task's cue is looked up among them.
 */
#include "grading/ScenarioCriteria.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "common/NestingDepth.h"
#include "platform/OutsideFile.h"
#include "platform/PrintableText.h"

namespace grading {
namespace {

// Takes the line from the node itself, so callers pass the most exact node they have, or the
// enclosing table when a key is absent. It does not return, which is why code after a call may use
// the value just checked.
[[noreturn]] void Refuse(const toml::node& at, std::string what) {
    throw CriteriaFault{at.source().begin.line, std::move(what)};
}

std::string Shown(std::string_view text) {
    return "\"" + platform::PrintableText(text, platform::AsciiLine(40)) + "\"";
}

// The keys each kind takes besides id, title, weight and kind.
struct KindKeys {
    grading::CriterionKind kind;
    // Kinds with fewer than four keys are padded with empty strings, so a search for an empty key
    // would hit the padding; ReadCriterion tests for that before it accepts a key.
    std::array<std::string_view, 4> keys;
};
// Each kind needs a row, since ReadCriterion dereferences the row it finds without testing for the
// end of the table.
constexpr std::array<KindKeys, 4> kKindKeys = {{
    {grading::CriterionKind::Limit, {"parameter", "min", "max", "allowed_hours"}},
    {grading::CriterionKind::Task, {"cue", "action", "within_hours", ""}},
    {grading::CriterionKind::Never, {"condition", "ending", "", ""}},
    {grading::CriterionKind::Reach, {"tolerance", "within_hours", "hold_hours", ""}},
}};
// The longest line command mode takes.
constexpr size_t kCommandMaxLength = 40;

constexpr std::array<std::string_view, 4> kCommonKeys = {"id", "title", "weight", "kind"};

// Takes whole numbers and fractions alike, so 2 and 2.0 read the same. TOML can also spell inf and
// nan; they are refused here because a nan would slip through range tests such as weight <= 0,
// which are false for it.
double Number(const toml::node& node, const std::string& name) {
    double v = 0;
    if (node.is_integer()) {
        v = static_cast<double>(node.as_integer()->get());
    } else if (node.is_floating_point()) {
        v = node.as_floating_point()->get();
    } else {
        Refuse(node, name + " is not a number");
    }
    if (!std::isfinite(v)) Refuse(node, name + " is not a number");
    return v;
}

// The range is tested on the 64-bit value, so the narrowing to int at the end cannot lose
// anything. The top is 2000 * 24 = 48000 hours, itself allowed; with lowest 1, a 0 is refused and
// a 1 passes.
int Hours(const toml::node& node, const std::string& name, int64_t lowest) {
    if (!node.is_integer()) Refuse(node, name + " is not a whole number of hours");
    const int64_t v = node.as_integer()->get();
    constexpr int64_t kMostHours = 2000 * 24;
    if (v < lowest || v > kMostHours) {
        Refuse(node, name + " out of range " + std::to_string(lowest) + ".." + std::to_string(kMostHours));
    }
    return static_cast<int>(v);
}

grading::Condition ConditionOf(const toml::node& node, const std::string& name) {
    const std::string text = ScenarioText(node, name, 200);
    auto parsed = grading::ParseCondition(text);
    if (std::string* problem = std::get_if<std::string>(&parsed)) Refuse(node, name + ": " + *problem);
    return std::get<grading::Condition>(std::move(parsed));
}

grading::Criterion ReadCriterion(const toml::table& table, size_t number, const std::vector<NamedEvent>& events,
                                 std::vector<RequiredCommand>& commands) {
    const std::string where = "criterion " + std::to_string(number) + ": ";
    const auto required = [&](std::string_view key, const char* meaning) -> const toml::node& {
        const toml::node* node = table.get(key);
        if (node == nullptr) Refuse(table, where + std::string(key) + " missing (" + meaning + ")");
        return *node;
    };
    grading::Criterion c;
    const toml::node& kind = required("kind", "limit, task, never or reach");
    if (!kind.is_string()) Refuse(kind, where + "kind is not a text");
    const std::optional<grading::CriterionKind> known = grading::CriterionKindNamed(kind.as_string()->get());
    if (!known) Refuse(kind, where + "kind " + Shown(kind.as_string()->get()) + " is not a kind of criterion");
    c.kind = *known;
    const KindKeys& own =
        *std::find_if(kKindKeys.begin(), kKindKeys.end(), [&](const KindKeys& k) { return k.kind == c.kind; });
    // The whole key set is checked before the remaining values, so a misspelt optional key such as
    // wieght is reported rather than quietly leaving the default in place.
    for (const auto& [key, node] : table) {
        const bool common = std::find(kCommonKeys.begin(), kCommonKeys.end(), key.str()) != kCommonKeys.end();
        const bool ofKind =
            !key.str().empty() && std::find(own.keys.begin(), own.keys.end(), key.str()) != own.keys.end();
        if (common || ofKind) continue;
        // Only the wording depends on this: cue in a limit criterion is said to be not for that
        // kind, while a key in no row is called unknown.
        bool ofAnother = false;
        for (const KindKeys& other : kKindKeys) {
            ofAnother = ofAnother || std::find(other.keys.begin(), other.keys.end(), key.str()) != other.keys.end();
        }
        if (ofAnother) {
            Refuse(node, where + "key " + Shown(key.str()) + " is not for a " +
                             std::string(grading::CriterionKindName(c.kind)) + " criterion");
        }
        Refuse(node, where + "unknown key " + Shown(key.str()));
    }

    const toml::node& id = required("id", "the criterion's name");
    c.id = ScenarioText(id, where + "id", 24);
    if (!IsIdText(c.id)) Refuse(id, where + "id is not made of a-z, 0-9, '-' and '_'");
    c.title = ScenarioText(required("title", "what the trainee is to do"), where + "title", grading::kTitleMaxLength);
    if (const toml::node* weight = table.get("weight")) {
        c.weight = Number(*weight, where + "weight");
        if (c.weight <= 0) Refuse(*weight, where + "weight is not above 0");
    }

    switch (c.kind) {
        case grading::CriterionKind::Limit: {
            const toml::node& parameter = required("parameter", "the quantity kept inside its band");
            const std::string name = ScenarioText(parameter, where + "parameter", 40);
            const std::optional<grading::Parameter> p = grading::ParameterNamed(name);
            if (!p) Refuse(parameter, where + "parameter " + Shown(name) + " is not a parameter");
            c.parameter = *p;
            if (const toml::node* min = table.get("min")) c.min = Number(*min, where + "min");
            if (const toml::node* max = table.get("max")) c.max = Number(*max, where + "max");
            // One bound is enough, and an open side stays unset. Equal bounds pass: min 5 with max
            // 5 is a band of one value.
            if (!c.min && !c.max) Refuse(table, where + "min or max missing (the band)");
            if (c.min && c.max && *c.min > *c.max) Refuse(*table.get("max"), where + "max is below min");
            if (const toml::node* allowed = table.get("allowed_hours")) {
                c.allowedHours = Hours(*allowed, where + "allowed_hours", 0);
            }
            break;
        }
        case grading::CriterionKind::Task: {
            const toml::node& cue = required("cue", "an event's id or a condition");
            const std::string cueText = ScenarioText(cue, where + "cue", 200);
            if (grading::LooksLikeCondition(cueText)) {
                c.cueCondition = ConditionOf(cue, where + "cue");
            } else {
                // The match is exact. The event's scheduled time is copied along with its id, so
                // the cue carries its moment without another lookup.
                const auto named =
                    std::find_if(events.begin(), events.end(), [&](const NamedEvent& e) { return e.id == cueText; });
                if (named == events.end()) Refuse(cue, where + "cue " + Shown(cueText) + " names no event");
                c.cueEvent = cueText;
                c.cueAt = named->at;
            }
            const toml::node& action = required("action", "a command or a condition");
            const std::string actionText = ScenarioText(action, where + "action", 200);
            if (grading::LooksLikeCondition(actionText)) {
                c.actionCondition = ConditionOf(action, where + "action");
            } else {
                if (actionText.size() > kCommandMaxLength) {
                    Refuse(action, where + "action is longer than a command (" + std::to_string(kCommandMaxLength) +
                                       " characters)");
                }
                c.actionCommand = actionText;
                // The words are not judged here beyond the text checks and their length. They are
                // handed on with the criterion number and the action's own line, so that a later
                // refusal can point at it.
                commands.push_back({number, actionText, action.source().begin.line});
            }
            c.withinHours = Hours(required("within_hours", "the hours after the cue"), where + "within_hours", 0);
            break;
        }
        case grading::CriterionKind::Never: {
            const toml::node* condition = table.get("condition");
            const toml::node* ending = table.get("ending");
            // Equal answers mean neither key or both, and either way the table is refused; past
            // this point exactly one of the two pointers is set.
            if ((condition == nullptr) == (ending == nullptr)) {
                Refuse(table, where + "one of condition or ending needed");
            }
            if (condition != nullptr) c.condition = ConditionOf(*condition, where + "condition");
            if (ending != nullptr) {
                const std::string name = ScenarioText(*ending, where + "ending", 40);
                c.ending = grading::EndingNamed(name);
                if (!c.ending) Refuse(*ending, where + "ending " + Shown(name) + " is not an ending");
            }
            break;
        }
        case grading::CriterionKind::Reach: {
            if (const toml::node* tolerance = table.get("tolerance")) {
                c.tolerance = Number(*tolerance, where + "tolerance");
                if (c.tolerance <= 0 || c.tolerance > 100) Refuse(*tolerance, where + "tolerance out of range 0..100");
            }
            c.withinHours = Hours(required("within_hours", "the hours after the start"), where + "within_hours", 0);
            // At least one hour must be held, unlike within_hours, where 0 is accepted.
            c.holdHours = Hours(required("hold_hours", "the hours held"), where + "hold_hours", 1);
            break;
        }
    }
    return c;
}

}  // namespace

bool IsIdText(std::string_view text) {
    // The empty test is needed because all_of is true for an empty range.
    if (text.empty() || text.size() > 24) return false;
    return std::all_of(text.begin(), text.end(), [](char ch) {
        return (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '-' || ch == '_';
    });
}

void ReadCriteria(const toml::table& root, const std::vector<NamedEvent>& events, grading::Criteria& out,
                  std::vector<RequiredCommand>& commands) {
    // Everything is gathered in a local and moved to out at the end, so a fault leaves out as it
    // was. commands is appended to along the way and may already hold entries when a fault is
    // thrown.
    grading::Criteria criteria;
    const toml::node* list = root.get("criterion");
    const toml::node* passMark = root.get("pass_mark");
    if (list != nullptr) {
        if (!list->is_array_of_tables()) Refuse(*list, "criterion is not a list of [[criterion]] tables");
        size_t number = 0;
        for (const toml::node& table : *list->as_array()) {
            grading::Criterion c = ReadCriterion(*table.as_table(), ++number, events, commands);
            // Compares with the criteria already accepted, so the later of two equal ids is the
            // one reported, at its own line.
            for (const grading::Criterion& before : criteria.criteria) {
                if (before.id == c.id)
                    Refuse(*table.as_table()->get("id"),
                           "criterion " + std::to_string(number) + ": id " + Shown(c.id) + " is used twice");
            }
            criteria.criteria.push_back(std::move(c));
        }
    }
    // Both ends, 0 and 100, are valid marks. A mark with no criteria is refused, and so are
    // criteria with no mark; with neither, out receives a default-constructed Criteria.
    if (passMark != nullptr) {
        criteria.passMark = Number(*passMark, "pass_mark");
        if (criteria.passMark < 0 || criteria.passMark > 100) Refuse(*passMark, "pass_mark out of range 0..100");
        if (criteria.criteria.empty()) Refuse(*passMark, "pass_mark given without a [[criterion]]");
    } else if (!criteria.criteria.empty()) {
        // There is no pass_mark node to point at, so the line of the criterion list is used. list
        // cannot be null here because criteria were read from it.
        throw CriteriaFault{list->source().begin.line, "pass_mark missing (the total that passes, 0..100)"};
    }
    out = std::move(criteria);
}

std::string ParseScenarioText(const std::string& file, std::string_view text, toml::table& root) {
    if (std::string deep = common::TomlTooDeep(text); !deep.empty()) return platform::Refusal(file, deep);
    try {
        // root is assigned only once the parse has succeeded, so after a refusal it keeps its
        // earlier content.
        root = toml::parse(text, file);
    } catch (const toml::parse_error& e) {
        return ScenarioLineRefusal(file, e.source().begin.line, e.description());
    }
    return {};
}

std::string ScenarioLineRefusal(const std::string& file, uint32_t line, std::string_view what) {
    return platform::Refusal(file,
                             line > 0 ? "line " + std::to_string(line) + ": " + std::string(what) : std::string(what));
}

std::string ScenarioText(const toml::node& node, const std::string& name, size_t limit) {
    if (!node.is_string()) Refuse(node, name + " is not a text");
    const std::string& text = node.as_string()->get();
    if (text.empty()) Refuse(node, name + " is empty");
    if (text.size() > limit) Refuse(node, name + " is longer than " + std::to_string(limit) + " characters");
    // Tabs and line breaks are below 0x20 and are refused. A byte above 0x7F is refused whether
    // char is signed or not: it is either negative, so below 0x20, or above 0x7E.
    for (char c : text) {
        if (c < 0x20 || c > 0x7E) Refuse(node, name + " has a character that is not printable ASCII");
    }
    return text;
}

}  // namespace grading
