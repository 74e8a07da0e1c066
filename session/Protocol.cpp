/*
 * Turns session messages into length-prefixed JSON frames and back, and screen contents into runs
 * of changed cells. On the way out, ToJson builds an object with a "type" field and EncodeFrame
 * puts a four-byte length before its text. On the way in, FrameReader::Feed collects bytes, and
 * Next cuts off one complete frame per call and hands its body to DecodeBody, which picks the
 * reader for the type. The readers refuse a whole message when one needed field is missing, of the
 * wrong kind or out of range. The first fault stays in the FrameReader and ends its reading, so
 * writer and reader must change together.
 */
#include "session/Protocol.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace session {
namespace {

using nlohmann::json;
using Fault = FrameReader::Fault;

// Run starts are indexes from 0 to kCells - 1 counted straight through the grid, so a run may pass
// the end of a row.
constexpr int kCells = platform::kRows * platform::kColumns;
// The position of a character here is its six-bit value; Base64Digit must stay the exact inverse.
constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The cells as base64 of their bytes (character, attribute, ...), with padding.
std::string CellText(const std::vector<platform::Cell>& cells) {
    // Two bytes per cell, character first. CellsFromText pairs them in the same order, so swapping
    // these would exchange characters and colours.
    std::vector<uint8_t> bytes;
    bytes.reserve(cells.size() * 2);
    for (const platform::Cell& c : cells) {
        bytes.push_back(c.ch);
        bytes.push_back(c.attr);
    }
    std::string out;
    // Three bytes become four characters and a partial group still takes four: one cell is 2
    // bytes, (2 + 2) / 3 * 4 = 4.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t n = std::min<size_t>(3, bytes.size() - i);
        // Up to three bytes are packed from the top of a 24-bit value, and missing ones stay zero.
        // The cell bytes 0x41 0x07 give 0x410700, whose six-bit parts are 16, 16, 28 and 0. With n
        // = 2 the last part is replaced by padding, so the text is "QQc=".
        uint32_t v = static_cast<uint32_t>(bytes[i]) << 16;
        if (n > 1) v |= static_cast<uint32_t>(bytes[i + 1]) << 8;
        if (n > 2) v |= bytes[i + 2];
        out += kBase64[(v >> 18) & 63];
        out += kBase64[(v >> 12) & 63];
        out += n > 1 ? kBase64[(v >> 6) & 63] : '=';
        out += n > 2 ? kBase64[v & 63] : '=';
    }
    return out;
}

// Gives -1 for a character outside the alphabet. That includes '=', which is how CellsFromText
// refuses padding in the wrong place.
int Base64Digit(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// The cells of a run's text: nothing unless it is base64 with padding only at its end and
// whole cells.
std::optional<std::vector<platform::Cell>> CellsFromText(const std::string& text) {
    // Base64 comes in groups of four, which also makes text[i + 3] below a valid index. An empty
    // text passes and gives a run of no cells.
    if (text.size() % 4 != 0) return std::nullopt;
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        // Padding counts only in the last group, and a '=' in third place only when the fourth is
        // one too. "QQc=" has pad 1 and "QQ==" pad 2, while in "Q=c=" the first '=' goes to
        // Base64Digit and fails.
        const int pad = last ? (text[i + 3] == '=') + (text[i + 2] == '=' && text[i + 3] == '=') : 0;
        uint32_t v = 0;
        for (size_t k = 0; k < 4; ++k) {
            // Padded places count as zero bits, so the bytes before them land in the same position
            // as in a full group.
            const int d = k >= 4 - static_cast<size_t>(pad) ? 0 : Base64Digit(text[i + k]);
            if (d < 0) return std::nullopt;
            v = v << 6 | static_cast<uint32_t>(d);
        }
        // A group yields 3 - pad bytes. For "QQc=", v is 0x410700 and pad is 1, so 0x41 and 0x07
        // are kept and the zero filler is dropped.
        bytes.push_back(static_cast<uint8_t>(v >> 16));
        if (pad < 2) bytes.push_back(static_cast<uint8_t>(v >> 8));
        if (pad < 1) bytes.push_back(static_cast<uint8_t>(v));
    }
    // An odd count would leave a character without its attribute: "QQ==" is valid base64 for one
    // byte but is refused here. The pairing loop below relies on this when it reads bytes[i + 1].
    if (bytes.size() % 2 != 0) return std::nullopt;
    std::vector<platform::Cell> cells;
    cells.reserve(bytes.size() / 2);
    for (size_t i = 0; i < bytes.size(); i += 2) cells.push_back(platform::Cell{bytes[i], bytes[i + 1]});
    return cells;
}

// Accepts space to '~', so control characters such as line ends, tabs and escape are refused, as
// are bytes from 0x80 up. An empty text passes.
bool PrintableAscii(const std::string& text) {
    for (unsigned char c : text)
        if (c < 0x20 || c > 0x7e) return false;
    return true;
}

struct ActionNameOf {
    ActionKind kind;
    const char* name;
};
// Used in both directions: ActionName writes these names and ActionFrom looks them up. A new kind
// needs its row here, since ActionName falls back to "freeze" for a kind it does not find. Names
// must stay within the 16 bytes ActionFrom accepts.
constexpr ActionNameOf kActionNames[] = {
    {ActionKind::Freeze, "freeze"},       {ActionKind::Run, "run"},   {ActionKind::Message, "message"},
    {ActionKind::Event, "event"},         {ActionKind::Snapshot, "snapshot"},
    {ActionKind::Backtrack, "backtrack"}, {ActionKind::Exit, "exit"}, {ActionKind::Quit, "quit"},
};

const char* ActionName(ActionKind kind) {
    for (const ActionNameOf& a : kActionNames)
        if (a.kind == kind) return a.name;
    return "freeze";
}

// A figure as JSON writes it: a number that is none (a NaN) would come out as null.
double Finite(double v) { return std::isfinite(v) ? v : 0; }

// The order is the format: the ten values carry no names, and SampleFrom reads them back by
// position. A change here needs the same change in its table of figures.
json SampleJson(const TrendSample& t) {
    return {t.day,
            t.hour,
            Finite(t.coreTemperature),
            Finite(t.exchangerTemperature),
            Finite(t.condenserTemperature),
            Finite(t.output),
            Finite(t.demand),
            Finite(t.primaryLevel),
            Finite(t.secondaryLevel),
            Finite(t.radiation)};
}

json ToJson(const Message& message) {
    // One overload per message type; std::visit does not compile if the variant gains a type
    // without one.
    struct Visitor {
        json operator()(const Hello& m) const { return {{"type", "hello"}, {"version", m.version}}; }
        json operator()(const Screen& m) const {
            // Starting from json::array() keeps an empty list as []. A default json value would be
            // written as null, which the is_array check in ScreenFrom refuses.
            json runs = json::array();
            for (const CellRun& r : m.runs) runs.push_back({r.start, CellText(r.cells)});
            return {{"type", "screen"}, {"whole", m.whole}, {"runs", runs}, {"cursor", {m.cursorRow, m.cursorColumn}},
                    {"cursorVisible", m.cursorVisible}};
        }
        json operator()(const Status& m) const {
            json pending = json::array();
            for (const PendingEvent& e : m.pending)
                pending.push_back({{"day", e.day}, {"hour", e.hour}, {"kind", e.kind}, {"value", Finite(e.value)},
                                   {"text", e.text}});
            json sources = json::array();
            // Because the target is an array, the braces append a two-element array [source,
            // count], the shape SourceFrom expects.
            for (const SourceCount& c : m.eventsBySource) sources.push_back({c.source, c.count});
            return {{"type", "status"},
                    {"trainee", m.trainee},
                    {"exercise", m.exercise},
                    {"day", m.day},
                    {"hour", m.hour},
                    {"speed", Finite(m.speed)},
                    {"delay", Finite(m.delay)},
                    {"output", Finite(m.output)},
                    {"coreTemperature", Finite(m.coreTemperature)},
                    {"message", m.message},
                    {"demand", Finite(m.demand)},
                    {"litAlarms", m.litAlarms},
                    {"exam", m.exam},
                    {"frozen", m.frozen},
                    {"pending", pending},
                    {"eventsBySource", sources}};
        }
        json operator()(const Trend& m) const {
            json samples = json::array();
            for (const TrendSample& t : m.samples) samples.push_back(SampleJson(t));
            return {{"type", "trend"}, {"whole", m.whole}, {"samples", samples}};
        }
        json operator()(const Action& m) const {
            json j = {{"type", "action"}, {"action", ActionName(m.kind)}};
            // Only the fields that belong to the kind are written; the kinds under default are
            // complete with their name alone.
            switch (m.kind) {
                case ActionKind::Message:
                case ActionKind::Snapshot: j["text"] = m.text; break;
                case ActionKind::Event:
                    j["event"] = m.event;
                    j["value"] = Finite(m.value);
                    j["text"] = m.text;
                    // Day and hour travel as a pair or not at all, because ActionFrom refuses an
                    // event that has just one of them.
                    if (m.day && m.hour) {
                        j["day"] = *m.day;
                        j["hour"] = *m.hour;
                    }
                    break;
                case ActionKind::Backtrack: j["days"] = m.days; break;
                default: break;
            }
            return j;
        }
        json operator()(const Bye& m) const { return {{"type", "bye"}, {"reason", m.reason}}; }
    };
    return std::visit(Visitor{}, message);
}

// Field readers: each fails (nullopt) on a missing field or one of another kind.
std::optional<std::string> Text(const json& j, const char* key, size_t longest) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_string()) return std::nullopt;
    std::string s = it->get<std::string>();
    if (s.size() > longest) return std::nullopt;
    return s;
}
// Both bounds are inclusive and are checked on the 64-bit value before it is narrowed to int. A
// number written with a fraction part, such as 3.0, is not an integer to the JSON library and
// fails.
std::optional<int> Whole(const json& j, const char* key, int lowest, int highest) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return std::nullopt;
    const auto v = it->get<int64_t>();
    if (v < lowest || v > highest) return std::nullopt;
    return static_cast<int>(v);
}
// Takes integers as well as fractions, since a sender may write 5 for 5.0. A null fails, which is
// why the writer passes its figures through Finite.
std::optional<double> Number(const json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return std::nullopt;
    return it->get<double>();
}
std::optional<bool> Flag(const json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_boolean()) return std::nullopt;
    return it->get<bool>();
}

std::optional<Message> ScreenFrom(const json& j) {
    auto whole = Flag(j, "whole");
    auto visible = Flag(j, "cursorVisible");
    auto runs = j.find("runs");
    auto cursor = j.find("cursor");
    // The order of these tests matters: the array and size checks come before the cursor elements
    // are indexed, and the iterators are compared with end() before they are used.
    if (!whole || !visible || runs == j.end() || !runs->is_array() || cursor == j.end() || !cursor->is_array() ||
        cursor->size() != 2 || !(*cursor)[0].is_number_integer() || !(*cursor)[1].is_number_integer())
        return std::nullopt;
    Screen s;
    s.whole = *whole;
    s.cursorVisible = *visible;
    s.cursorRow = (*cursor)[0].get<int>();
    s.cursorColumn = (*cursor)[1].get<int>();
    // Cursor positions count from 1, unlike the run starts below, which count from 0.
    if (s.cursorRow < 1 || s.cursorRow > platform::kRows || s.cursorColumn < 1 || s.cursorColumn > platform::kColumns)
        return std::nullopt;
    for (const json& r : *runs) {
        if (!r.is_array() || r.size() != 2 || !r[0].is_number_integer() || !r[1].is_string()) return std::nullopt;
        const auto start = r[0].get<int64_t>();
        auto cells = CellsFromText(r[1].get<std::string>());
        // The run must end inside the grid: two cells starting at kCells - 2 just fit, three do
        // not. One bad run refuses the whole screen message.
        if (!cells || start < 0 || start + static_cast<int64_t>(cells->size()) > kCells) return std::nullopt;
        s.runs.push_back(CellRun{static_cast<int>(start), std::move(*cells)});
    }
    return s;
}

std::optional<PendingEvent> PendingFrom(const json& j) {
    if (!j.is_object()) return std::nullopt;
    auto day = Whole(j, "day", 0, 1000000), hour = Whole(j, "hour", 0, 23);
    auto kind = Text(j, "kind", kMaxName), text = Text(j, "text", kMaxMessageText);
    auto value = Number(j, "value");
    if (!day || !hour || !kind || !text || !value || !PrintableAscii(*kind)) return std::nullopt;
    return PendingEvent{*day, *hour, *kind, *value, *text};
}

std::optional<SourceCount> SourceFrom(const json& j) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_string() || !j[1].is_number_integer()) return std::nullopt;
    const std::string source = j[0].get<std::string>();
    const auto count = j[1].get<int64_t>();
    // The upper bound keeps the count within an int for the cast below.
    if (source.size() > kMaxName || !PrintableAscii(source) || count < 0 || count > 1000000000) return std::nullopt;
    return SourceCount{source, static_cast<int>(count)};
}

std::optional<TrendSample> SampleFrom(const json& j) {
    if (!j.is_array() || j.size() != 10 || !j[0].is_number_integer() || !j[1].is_number_integer()) return std::nullopt;
    TrendSample t;
    const auto day = j[0].get<int64_t>(), hour = j[1].get<int64_t>();
    if (day < 0 || day > 1000000 || hour < 0 || hour > 23) return std::nullopt;
    t.day = static_cast<int>(day);
    t.hour = static_cast<int>(hour);
    // Pointers to the fields in the order SampleJson writes them. Day and hour take places 0 and
    // 1, so figures[0] is read from j[2] and figures[7] from j[9], the last of the ten checked for
    // above.
    double* figures[] = {&t.coreTemperature, &t.exchangerTemperature, &t.condenserTemperature, &t.output,
                         &t.demand,          &t.primaryLevel,         &t.secondaryLevel,       &t.radiation};
    for (size_t k = 0; k < std::size(figures); ++k) {
        if (!j[k + 2].is_number()) return std::nullopt;
        *figures[k] = j[k + 2].get<double>();
    }
    return t;
}

std::optional<Message> TrendFrom(const json& j) {
    auto whole = Flag(j, "whole");
    auto samples = j.find("samples");
    // The number of samples is limited before one is read, so an oversized list is refused without
    // building it.
    if (!whole || samples == j.end() || !samples->is_array() || samples->size() > kTrendHours) return std::nullopt;
    Trend t;
    t.whole = *whole;
    for (const json& e : *samples) {
        auto sample = SampleFrom(e);
        if (!sample) return std::nullopt;
        t.samples.push_back(*sample);
    }
    return t;
}

std::optional<Message> StatusFrom(const json& j) {
    Status s;
    auto demand = Number(j, "demand");
    auto lit = Whole(j, "litAlarms", 0, 1000);
    auto exam = Flag(j, "exam"), frozen = Flag(j, "frozen");
    auto pending = j.find("pending"), sources = j.find("eventsBySource");
    // The lists are checked for kind and length before their entries are converted. The remaining
    // plain fields are read afterwards; the order does not affect the result, since a failure
    // anywhere refuses the status.
    if (!demand || !lit || !exam || !frozen || pending == j.end() || !pending->is_array() ||
        pending->size() > kMostPendingEvents || sources == j.end() || !sources->is_array() ||
        sources->size() > kMostSources)
        return std::nullopt;
    s.demand = *demand;
    s.litAlarms = *lit;
    s.exam = *exam;
    s.frozen = *frozen;
    for (const json& e : *pending) {
        auto event = PendingFrom(e);
        if (!event) return std::nullopt;
        s.pending.push_back(std::move(*event));
    }
    for (const json& e : *sources) {
        auto count = SourceFrom(e);
        if (!count) return std::nullopt;
        s.eventsBySource.push_back(std::move(*count));
    }
    auto trainee = Text(j, "trainee", 200), exercise = Text(j, "exercise", 200), message = Text(j, "message", 200);
    auto day = Whole(j, "day", 0, 1000000), hour = Whole(j, "hour", 0, 23);
    auto speed = Number(j, "speed"), delay = Number(j, "delay"), output = Number(j, "output"),
         core = Number(j, "coreTemperature");
    if (!trainee || !exercise || !message || !day || !hour || !speed || !delay || !output || !core)
        return std::nullopt;
    s.trainee = *trainee;
    s.exercise = *exercise;
    s.message = *message;
    s.day = *day;
    s.hour = *hour;
    s.speed = *speed;
    s.delay = *delay;
    s.output = *output;
    s.coreTemperature = *core;
    return s;
}

std::optional<Message> ActionFrom(const json& j) {
    auto name = Text(j, "action", 16);
    if (!name) return std::nullopt;
    const ActionNameOf* found = nullptr;
    for (const ActionNameOf& a : kActionNames)
        if (*name == a.name) found = &a;
    if (found == nullptr) return std::nullopt;
    Action a;
    a.kind = found->kind;
    // Fields that do not belong to the kind are ignored, so a "text" sent with "run" does no harm
    // and is not kept.
    switch (a.kind) {
        case ActionKind::Message:
        case ActionKind::Snapshot: {
            // Message and snapshot share the field but not its limit: a snapshot's text is held to
            // the length of a name.
            auto text = Text(j, "text", a.kind == ActionKind::Message ? kMaxMessageText : kMaxName);
            if (!text || !PrintableAscii(*text)) return std::nullopt;
            a.text = *text;
            break;
        }
        case ActionKind::Event: {
            auto event = Text(j, "event", kMaxName), text = Text(j, "text", kMaxMessageText);
            auto value = Number(j, "value");
            if (!event || !text || !value || !PrintableAscii(*event) || !PrintableAscii(*text)) return std::nullopt;
            a.event = *event;
            a.text = *text;
            a.value = *value;
            // The presence of either field makes the event timed, and then both must be valid: day
            // 3 without an hour is refused instead of being taken as untimed. With neither, a.day
            // and a.hour stay as Action sets them.
            const bool timed = j.contains("day") || j.contains("hour");
            if (timed) {
                a.day = Whole(j, "day", 0, 1000000);
                a.hour = Whole(j, "hour", 0, 23);
                if (!a.day || !a.hour) return std::nullopt;
            }
            break;
        }
        case ActionKind::Backtrack: {
            auto days = Whole(j, "days", 1, kMostBacktrackDays);
            if (!days) return std::nullopt;
            a.days = *days;
            break;
        }
        default: break;
    }
    return a;
}

}  // namespace

std::string EncodeFrame(const Message& message) {
    // Text that is no UTF-8 (a title cut in a character, a code page byte) is sent with the
    // replacement character instead of stopping the sender.
    const std::string body = ToJson(message).dump(-1, ' ', false, json::error_handler_t::replace);
    // Counted in bytes after the text is dumped, because replacing invalid UTF-8 can change its
    // length. The four bytes go out highest first: a body of 300 bytes starts with 0, 0, 1, 44.
    const auto n = static_cast<uint32_t>(body.size());
    std::string frame;
    frame += static_cast<char>((n >> 24) & 0xff);
    frame += static_cast<char>((n >> 16) & 0xff);
    frame += static_cast<char>((n >> 8) & 0xff);
    frame += static_cast<char>(n & 0xff);
    return frame + body;
}

// Without an earlier screen each cell counts as changed, giving one run from 0 over the whole
// grid. Otherwise the runs come out in rising order without overlapping. Both screens must hold at
// least kCells cells.
Screen ScreenChanges(const platform::TextScreen& now, const platform::TextScreen* before) {
    Screen s;
    s.whole = before == nullptr;
    s.cursorRow = now.row;
    s.cursorColumn = now.column;
    s.cursorVisible = now.cursorVisible;
    // A run costs about as much as two cells written out, so a gap of up to two unchanged
    // cells between changed ones is sent within one run.
    constexpr int kBridgedGap = 2;
    for (int i = 0; i < kCells; ++i) {
        const platform::Cell& c = now.cells[static_cast<size_t>(i)];
        const bool changed = before == nullptr || before->cells[static_cast<size_t>(i)] != c;
        if (!changed) continue;
        // One past the last cell of the newest run, which is also the first cell of a possible
        // gap.
        const int end = s.runs.empty() ? -1 : s.runs.back().start + static_cast<int>(s.runs.back().cells.size());
        // With cell 10 sent, end is 11. A change at 13 leaves a gap of 2 and joins the run, taking
        // cells 11 and 12 along; a change at 14 leaves 3 and starts a new run.
        if (s.runs.empty() || i - end > kBridgedGap) {
            s.runs.push_back(CellRun{i, {}});
        } else {
            for (int g = end; g < i; ++g) s.runs.back().cells.push_back(now.cells[static_cast<size_t>(g)]);
        }
        s.runs.back().cells.push_back(c);
    }
    return s;
}

// Overwrites only the cells in the runs, so a message with whole unset is meaningful only on a
// grid that already holds the screen it was compared with.
void ApplyScreen(const Screen& screen, platform::TextScreen& grid) {
    for (const CellRun& r : screen.runs)
        for (size_t k = 0; k < r.cells.size(); ++k) {
            const size_t i = static_cast<size_t>(r.start) + k;
            // Cells past the end of the grid are skipped, which matters for a Screen that did not
            // come through ScreenFrom and its range check.
            if (i < grid.cells.size()) grid.cells[i] = r.cells[k];
        }
    grid.row = screen.cursorRow;
    grid.column = screen.cursorColumn;
    grid.cursorVisible = screen.cursorVisible;
}

std::variant<Message, Fault> DecodeBody(const std::string& body) {
    // The false turns off parse exceptions; bad text comes back as a discarded value and is
    // reported as a fault instead.
    json j = json::parse(body, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return Fault::NotJson;
    auto type = Text(j, "type", 16);
    if (!type) return Fault::BadMessage;
    std::optional<Message> m;
    if (*type == "hello") {
        auto v = Whole(j, "version", 0, 1000000);
        // Any version in range is accepted and passed on; it is not compared with kProtocolVersion
        // here.
        if (v) m = Hello{*v};
    } else if (*type == "screen") {
        m = ScreenFrom(j);
    } else if (*type == "status") {
        m = StatusFrom(j);
    } else if (*type == "trend") {
        m = TrendFrom(j);
    } else if (*type == "action") {
        m = ActionFrom(j);
    } else if (*type == "bye") {
        auto reason = Text(j, "reason", 200);
        if (reason && PrintableAscii(*reason)) m = Bye{*reason};
    } else {
        return Fault::UnknownType;
    }
    // Still empty when a reader refused the fields, or when a hello or bye failed its own check
    // above.
    if (!m) return Fault::BadMessage;
    return *m;
}

void FrameReader::Feed(const char* data, size_t length) {
    if (fault_ != Fault::None) return;
    // The buffer is held to one largest frame plus its length bytes, and input beyond that is
    // dropped. Call Next until it returns nothing before feeding more. The inner min keeps the
    // unsigned subtraction from going below zero.
    const size_t room = kMaxFrame + 4 - std::min(buffer_.size(), kMaxFrame + 4);
    buffer_.append(data, std::min(length, room));
}

// An empty result means either that more bytes are needed or that a fault has been set; fault_
// tells them apart. One call returns at most one message even when several frames are waiting.
std::optional<Message> FrameReader::Next() {
    if (fault_ != Fault::None || buffer_.size() < 4) return std::nullopt;
    // Goes through unsigned char because a plain char may be signed, and a byte of 0x80 or more
    // would then fill the upper bits of the length.
    const auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(buffer_[i])); };
    const uint32_t n = (byte(0) << 24) | (byte(1) << 16) | (byte(2) << 8) | byte(3);
    // Judged from the length alone, before the body arrives, so an oversized frame is not waited
    // for. A zero length cannot hold a JSON object and counts as NotJson.
    if (n > kMaxFrame || n == 0) {
        fault_ = n == 0 ? Fault::NotJson : Fault::OverLimit;
        buffer_.clear();
        return std::nullopt;
    }
    // A partial frame stays in the buffer for the next Feed: a length of 300 needs 304 bytes.
    if (buffer_.size() < 4 + static_cast<size_t>(n)) return std::nullopt;
    // Copied out before the erase below, which moves the following frame to the front of the
    // buffer.
    const std::string body = buffer_.substr(4, n);
    buffer_.erase(0, 4 + static_cast<size_t>(n));
    auto decoded = DecodeBody(body);
    if (auto* fault = std::get_if<Fault>(&decoded)) {
        fault_ = *fault;
        // Later frames are discarded too: with fault_ set, Feed ignores new bytes and Next returns
        // nothing.
        buffer_.clear();
        return std::nullopt;
    }
    return std::get<Message>(decoded);
}

// Only builds the wording. It is short and plain ASCII, so it passes the checks DecodeBody makes
// on the reason of a bye.
std::string VersionRefusal(int theirs) {
    return "Console protocol " + std::to_string(theirs) + " is not spoken here (this side speaks " +
           std::to_string(kProtocolVersion) + ")";
}

}  // namespace session
