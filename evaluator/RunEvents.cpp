#include "evaluator/RunEvents.h"

#include <algorithm>
#include <cmath>

#include "platform/Cp437.h"
#include "platform/PrintableText.h"

namespace evaluator {
namespace {

// The status messages that report a failure of the plant: the pump power, a pump, the
// coolant loops and the containment.
constexpr const char* kFailureMessages[] = {
    "WARNING! - Emergency Power Failure!",
    "WARNING! - Primary Coolant Pump Failure!",
    "WARNING! - Secondary Coolant Pump Failure!",
    "WARNING! - Primary and Secondary Coolant Pump Failure!",
    ">>>>> Catastrophic Loss-Of-Coolant Accident! <<<<<",
    "WARNING! - Serious Coolant Leak Detected!",
    "WARNING! - Radiation Leak In Containment Building!",
};

// The set points an action changes, as the report names them.
struct SetPoint {
    LogColumn column;
    const char* name;
};
constexpr SetPoint kSetPoints[] = {
    {LogColumn::Rods, "Rods"}, {LogColumn::Pcp, "PCP"},       {LogColumn::Scp, "SCP"},
    {LogColumn::Acp, "ACP"},   {LogColumn::Demand, "Demand"},
};

// The message with every run of digits as one "#": the same message whatever its numbers.
std::string Shape(const std::string& message) {
    std::string shape;
    for (char c : message) {
        const bool digit = c >= '0' && c <= '9';
        if (!digit) {
            shape += c;
        } else if (shape.empty() || shape.back() != '#') {
            shape += '#';
        }
    }
    return shape;
}

std::string OutageText(const LogHour& before, const LogHour& after, double jump) {
    std::string text = "Outage: down after " + DayHourText(before) + ", back on " + DayHourText(after);
    // The clock moved by the outage's days, the 27 hours of a pretest if one followed, and
    // the logged hour itself (one hour or none).
    const double pretest = std::fmod(jump, 24) >= 3 && std::fmod(jump, 24) < 5 ? kPretestHours : 0;
    const double days = std::round((jump - pretest) / 24);
    if (days >= 1) text += " (" + LogNumber(days) + (days == 1 ? " day)" : " days)");
    if (before[LogColumn::Fuel] < 100 && after[LogColumn::Fuel] >= 100) {
        text += "; refuelled from " + LogNumber(std::floor(before[LogColumn::Fuel])) + " % fuel";
    }
    return text;
}

// The set point changes on the lines first..last, one after the other.
std::string ActionText(const RunLog& log, size_t first, size_t last) {
    const LogHour& before = log.hours[first - 1];
    const LogHour& after = log.hours[last];
    std::string text;
    for (const SetPoint& s : kSetPoints) {
        int changes = 0;
        double low = before[s.column], high = low;
        for (size_t i = first; i <= last; ++i) {
            const double v = log.hours[i][s.column];
            changes += v != log.hours[i - 1][s.column];
            low = std::min(low, v);
            high = std::max(high, v);
        }
        if (changes == 0) continue;
        if (!text.empty()) text += ", ";
        text +=
            std::string(s.name) + " " + LogNumber(before[s.column]) + " \u2192 " + LogNumber(after[s.column]) + " %";
        const bool wentFurther =
            low < std::min(before[s.column], after[s.column]) || high > std::max(before[s.column], after[s.column]);
        if (changes > 1 && wentFurther) text += " (" + LogNumber(low) + " to " + LogNumber(high) + " %)";
    }
    // The passes of a cold core or a scram share their hour: the action lasts the hours it spans.
    size_t hours = 1;
    for (size_t i = first + 1; i <= last; ++i) hours += log.hours[i].Time() != log.hours[i - 1].Time();
    if (hours > 1) text += " over " + std::to_string(hours) + " hours, until " + DayHourText(after);
    return text;
}

bool SetPointsChanged(const LogHour& before, const LogHour& after) {
    for (const SetPoint& s : kSetPoints) {
        if (before[s.column] != after[s.column]) return true;
    }
    return false;
}

bool OperatorActed(const std::string& events) {
    const std::string entry = std::string(common::LogSourceName(common::LogSource::Operator)) + ": ";
    for (size_t at = events.find(entry); at != std::string::npos; at = events.find(entry, at + 1)) {
        if (at == 0 || events.compare(at - 2, 2, common::kLogEntrySeparator) == 0) return true;
    }
    return false;
}

// Whether the controller's entries in `events` name the set point as one it moved.
bool ControllerMoved(const std::string& events, const SetPoint& s) {
    std::string entry = std::string(common::LogSourceName(common::LogSource::Controller)) + ": ";
    for (const char* c = s.name; *c; ++c) entry += static_cast<char>(*c >= 'A' && *c <= 'Z' ? *c - 'A' + 'a' : *c);
    return events.find(entry + " ") != std::string::npos;
}

// A set point changed on a line with an operator's entry, other than those the controller
// says it moved.
bool OperatorChanged(const LogHour& before, const LogHour& now) {
    if (!OperatorActed(now.events)) return false;
    for (const SetPoint& s : kSetPoints) {
        if (before[s.column] != now[s.column] && !ControllerMoved(now.events, s)) return true;
    }
    return false;
}

}  // namespace

bool IsFailureMessage(const std::string& message) {
    for (const char* failure : kFailureMessages) {
        if (message == failure) return true;
    }
    return false;
}

std::string MessageText(const std::string& message) {
    // The log is written in UTF-8; a log of an earlier version holds the code page's bytes.
    for (size_t i = 0; i < message.size();) {
        if (static_cast<unsigned char>(message[i]) < 0x80) {
            ++i;
            continue;
        }
        uint32_t code = 0;
        const size_t length = platform::Utf8CharacterLength(message, i, code);
        if (length == 0 || code < 0xA0) return platform::Cp437ToUtf8(message);
        i += length;
    }
    return message;
}

std::vector<RunEvent> FindRunEvents(const RunLog& log) {
    std::vector<RunEvent> events;
    std::vector<std::string> shapes;
    shapes.reserve(log.messages.size());
    for (const std::string& m : log.messages) shapes.push_back(Shape(m));

    // The first line of the action under way, 0 when none is.
    size_t actionFrom = 0;
    const auto endAction = [&](size_t last) {
        if (actionFrom == 0) return;
        events.push_back({actionFrom, last, EventKind::Action, ActionText(log, actionFrom, last)});
        actionFrom = 0;
    };
    for (size_t i = 0; i < log.hours.size(); ++i) {
        const LogHour& now = log.hours[i];
        const std::string& message = log.messages[now.message];
        const bool newMessage = i == 0 ? !message.empty() : shapes[now.message] != shapes[log.hours[i - 1].message];
        if (i > 0) {
            const LogHour& before = log.hours[i - 1];
            // A logged hour moves the clock by one hour or none.
            const double jump = now.Time() - before.Time();
            const bool pretestOnly = jump == kPretestHours || jump == kPretestHours + 1;
            const bool refuelled = before[LogColumn::Fuel] < 100 && now[LogColumn::Fuel] >= 100;
            const bool outage = (jump >= 24 && !pretestOnly) || refuelled;
            // Where the log names the sources, a change is the trainee's only on a line with an
            // entry of the operator; the controller's moves are not drawn as actions.
            const bool changed =
                !outage && (log.namesSources ? OperatorChanged(before, now) : SetPointsChanged(before, now));
            if (!changed) endAction(i - 1);
            if (outage) events.push_back({i, i, EventKind::Outage, OutageText(before, now, jump)});
            if (changed && actionFrom == 0) actionFrom = i;
        }
        if (newMessage) {
            std::string text = message.empty() ? "(message line blank)" : MessageText(message);
            const bool failure = IsFailureMessage(message);
            events.push_back(
                {i, i, failure ? EventKind::Failure : EventKind::Message, std::move(text), failure && i == 0});
        }
    }
    endAction(log.hours.size() - 1);
    // An action is found when it ends; every event goes where its first line is.
    std::stable_sort(events.begin(), events.end(), [](const RunEvent& a, const RunEvent& b) {
        return a.hour != b.hour ? a.hour < b.hour : a.kind < b.kind;
    });
    return events;
}

}  // namespace evaluator
