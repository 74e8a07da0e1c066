#pragma once
// The instructor's console talks to a running session in frames: four bytes of length (big
// endian) and then that many bytes of one JSON object, one message a frame, its "type" one
// of hello, screen, status, action, bye. A frame longer than kMaxFrame, a frame that is no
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

struct Hello {
    int version = kProtocolVersion;
    bool operator==(const Hello&) const = default;
};

// A run of cells from `start` (0 .. 1999, row by row).
struct CellRun {
    int start = 0;
    std::vector<platform::Cell> cells;
    bool operator==(const CellRun& o) const;
};
// The trainee's screen: whole (every cell, one run from 0), or only the cells that changed.
struct Screen {
    bool whole = false;
    std::vector<CellRun> runs;
    int cursorRow = 1, cursorColumn = 1;
    bool cursorVisible = false;
    bool operator==(const Screen& o) const;
};

struct Status {
    std::string trainee, exercise;
    int day = 0, hour = 0;
    double speed = 1, delay = 0, output = 0, coreTemperature = 0;
    std::string message;  // the status message of the hour
    bool operator==(const Status&) const = default;
};

enum class ActionKind { Freeze, Run, Message };
struct Action {
    ActionKind kind = ActionKind::Freeze;
    std::string text;  // a message's, printable ASCII, at most kMaxMessageText
    bool operator==(const Action&) const = default;
};

struct Bye {
    std::string reason;
    bool operator==(const Bye&) const = default;
};

using Message = std::variant<Hello, Screen, Status, Action, Bye>;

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
