#pragma once
// The instructor's console talks to a running session in frames: four bytes of length (big
// endian) and then that many bytes of one JSON object, one message a frame, its "type" one
// of hello, screen, status, trend, action, bye. A frame longer than kMaxFrame, a frame that is no
// JSON object, an unknown type or a field of the wrong kind ends the connection. Both sides
// say hello first with their version; a peer of another version is refused with a bye that
// says why. Encoding and decoding are pure: no sockets here.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/TextScreen.h"

namespace session {

inline constexpr int kProtocolVersion = 1;
// Large enough for a whole screen with its status many times over, small enough that a
// peer cannot make either side hold much.
inline constexpr size_t kMaxFrame = 64 * 1024;
inline constexpr size_t kMaxMessageText = 54;
// The longest name of an event kind, of a snapshot, of a log source.
inline constexpr size_t kMaxName = 32;
// The most scheduled events a status lists (the earliest), the most sources it counts, and
// the hours a trend keeps.
inline constexpr size_t kMostPendingEvents = 64;
inline constexpr size_t kMostSources = 8;
inline constexpr size_t kTrendHours = 48;
// The most days a backtrack may go.
inline constexpr int kMostBacktrackDays = 30;

struct Hello {
    int version = kProtocolVersion;
    bool operator==(const Hello&) const = default;
};

// A run of cells from `start` (0 .. 1999, row by row).
struct CellRun {
    int start = 0;
    std::vector<platform::Cell> cells;
    bool operator==(const CellRun&) const = default;
};
// The trainee's screen: whole (every cell, one run from 0), or only the cells that changed.
struct Screen {
    bool whole = false;
    std::vector<CellRun> runs;
    int cursorRow = 1, cursorColumn = 1;
    bool cursorVisible = false;
    bool operator==(const Screen&) const = default;
};

// An event of the exercise still to come, as a scenario file names it.
struct PendingEvent {
    int day = 1, hour = 0;
    std::string kind{};  // "loss-of-coolant", "demand", "message", ...
    double value = 0;  // a demand's percent
    std::string text{};  // a message's text
    bool operator==(const PendingEvent&) const = default;
};
// How many entries of the run log a source ("scenario", "instructor", ...) has made so far.
struct SourceCount {
    std::string source{};
    int count = 0;
    bool operator==(const SourceCount&) const = default;
};

struct Status {
    std::string trainee{}, exercise{};
    int day = 0, hour = 0;
    double speed = 1, delay = 0, output = 0, coreTemperature = 0;
    std::string message{};  // the status message of the hour
    double demand = 0;    // the demanded output in percent
    int litAlarms = 0;    // annunciator tiles not at normal
    bool exam = false;    // the trainee's instructor commands are taken away
    bool frozen = false;  // the console's FREEZE holds the plant
    std::vector<PendingEvent> pending{};      // the earliest kMostPendingEvents, in time order
    std::vector<SourceCount> eventsBySource{};  // at most kMostSources
    bool operator==(const Status&) const = default;
};

// The plant at the end of one simulated hour, for the console's trends.
struct TrendSample {
    int day = 0, hour = 0;
    double coreTemperature = 0, exchangerTemperature = 0, condenserTemperature = 0;
    double output = 0, demand = 0;
    double primaryLevel = 0, secondaryLevel = 0, radiation = 0;
    bool operator==(const TrendSample&) const = default;
};
// The last hours (at most kTrendHours, oldest first): `whole` replaces what the console
// holds (the first trend it is sent, and after a backtrack), else the samples follow it.
struct Trend {
    bool whole = false;
    std::vector<TrendSample> samples{};
    bool operator==(const Trend&) const = default;
};

enum class ActionKind { Freeze, Run, Message, Event, Snapshot, Backtrack, Exit, Quit };
struct Action {
    ActionKind kind = ActionKind::Freeze;
    // A message's, or a message event's, printable ASCII, at most kMaxMessageText; a
    // snapshot's name (empty: the command's own DAY<d>H<h>), printable ASCII.
    std::string text{};
    std::string event{};  // Event: the kind as a scenario file names it
    double value = 0;   // Event: a demand's percent
    // Event: the day and hour it acts at; without them it acts at the next hour.
    std::optional<int> day{}, hour{};
    int days = 0;  // Backtrack: 1 to kMostBacktrackDays
    bool operator==(const Action&) const = default;
};

struct Bye {
    std::string reason;
    bool operator==(const Bye&) const = default;
};

using Message = std::variant<Hello, Screen, Status, Trend, Action, Bye>;

// One message as a whole frame, its length before it.
std::string EncodeFrame(const Message& message);

// The cells of `now` that differ from `before`, in runs; every cell when `before` is null.
Screen ScreenChanges(const platform::TextScreen& now, const platform::TextScreen* before);
// Writes a screen message's cells into `grid` (runs outside the grid were refused when read).
void ApplyScreen(const Screen& screen, platform::TextScreen& grid);

// Takes bytes as they come and hands out whole messages. After a fault it takes nothing
// more: the connection is to be dropped.
class FrameReader {
  public:
    enum class Fault { None, OverLimit, NotJson, BadMessage, UnknownType };
    // Appends bytes; as much as the limit lets in is kept.
    void Feed(const char* data, size_t length);
    void Feed(const std::string& data) { Feed(data.data(), data.size()); }
    // The next whole message, or nothing when a frame is still half there or after a fault.
    std::optional<Message> Next();
    Fault fault() const { return fault_; }
    // True while part of a frame is waiting.
    bool Partial() const { return !buffer_.empty(); }

  private:
    std::string buffer_;
    Fault fault_ = Fault::None;
};

// Decodes one frame's body; the fault when it is no message.
std::variant<Message, FrameReader::Fault> DecodeBody(const std::string& body);

// The line either side shows for a peer of another version.
std::string VersionRefusal(int theirs);

}  // namespace session
