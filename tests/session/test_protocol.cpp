/*
 * Exercises the framed JSON messages of a session and the reader that takes them apart again. A
 * frame is a four-byte length, highest byte first, followed by a JSON body. Messages become bytes
 * through EncodeFrame, the bytes enter FrameReader::Feed in pieces of any size, and Next hands
 * back one decoded message per call, or nothing while a frame is incomplete or once a fault is
 * set. Screens travel as runs of cells, which ScreenChanges computes and ApplyScreen writes onto a
 * copy. Tests that decode build fresh readers, because a fault stays with the reader that met it.
 */
#include <gtest/gtest.h>

#include <string>

#include "session/Protocol.h"

namespace {

using session::FrameReader;
using Fault = FrameReader::Fault;

// Builds a frame by hand around any body, so that bodies EncodeFrame would not produce can reach
// the reader with a correct length in front.
std::string Frame(const std::string& body) {
    const auto n = static_cast<uint32_t>(body.size());
    // The casts are required, since braces refuse a narrowing from uint32_t to char. A body of 7
    // bytes, such as "[1,2,3]", gets the prefix 0, 0, 0, 7.
    std::string f{static_cast<char>(n >> 24), static_cast<char>((n >> 16) & 255), static_cast<char>((n >> 8) & 255),
                  static_cast<char>(n & 255)};
    return f + body;
}

TEST(Protocol, EveryMessageComesBackAsItWasSent) {
    platform::TextScreen grid;
    grid.Put(3, 7, 'A', 0x1e);
    // The last cell of the grid, with a character and an attribute both above 127, so a sign or
    // range slip at the far corner would show.
    grid.Put(25, 80, 0xdb, 0x8c);
    session::Screen whole = session::ScreenChanges(grid, nullptr);
    // Fields not named keep their defaults and are compared too. Several entries differ only in
    // what is left out, such as an event with and without a day or a snapshot with and without a
    // name, so an omitted field must come back as omitted.
    const session::Message messages[] = {
        session::Hello{},
        whole,
        session::Status{.trainee = "Ann Smith", .exercise = "loss-of-coolant", .day = 3, .hour = 14, .speed = 2, .delay = 0.5, .output = 612.5, .coreTemperature = 291.25, .message = "Normal Operation"},
        session::Action{.kind = session::ActionKind::Freeze},
        session::Action{.kind = session::ActionKind::Run},
        session::Action{.kind = session::ActionKind::Message, .text = "Check the condenser level"},
        session::Status{.day = 1,
                        .demand = 80,
                        .litAlarms = 3,
                        .exam = true,
                        .frozen = true,
                        .pending = {{2, 6, "loss-of-coolant", 0, ""}, {2, 7, "demand", 75, ""}, {3, 0, "message", 0, "Hold it"}},
                        .eventsBySource = {{"scenario", 2}, {"instructor", 1}}},
        session::Trend{true, {{1, 0, 300.5, 210, 95, 0, 80, 62, 70, 0.5}, {1, 1, 420, 260, 99, 12.5, 80, 61, 69, 0.75}}},
        session::Trend{false, {}},
        session::Action{.kind = session::ActionKind::Event, .event = "loss-of-coolant"},
        session::Action{.kind = session::ActionKind::Event, .event = "demand", .value = 75, .day = 3, .hour = 12},
        session::Action{.kind = session::ActionKind::Event, .text = "Pump 1 fails now", .event = "message", .day = 2, .hour = 0},
        session::Action{.kind = session::ActionKind::Snapshot, .text = "DRILL1"},
        session::Action{.kind = session::ActionKind::Snapshot},
        session::Action{.kind = session::ActionKind::Backtrack, .days = 2},
        session::Action{.kind = session::ActionKind::Exit},
        session::Action{.kind = session::ActionKind::Quit},
        session::Bye{"session ended"},
    };
    std::string stream;
    // Frames are joined with nothing between them; the length prefix alone tells where one ends.
    for (const auto& m : messages) stream += session::EncodeFrame(m);
    FrameReader reader;
    // Byte by byte: every frame is whole only when its last byte has come.
    std::vector<session::Message> got;
    for (char c : stream) {
        reader.Feed(&c, 1);
        while (auto m = reader.Next()) got.push_back(*m);
    }
    EXPECT_EQ(reader.fault(), Fault::None);
    // No bytes may be left over after the last frame.
    EXPECT_FALSE(reader.Partial());
    // Must stop the test on a mismatch, because the loop below uses one index for both sequences.
    ASSERT_EQ(got.size(), std::size(messages));
    for (size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(got[i] == messages[i]) << "message " << i;
}

TEST(Protocol, OnlyChangedCellsTravelAndRebuildTheScreen) {
    platform::TextScreen before, now;
    now.Put(1, 1, 'X', 0x4f);
    now.Put(1, 2, 'Y', 0x4f);
    now.Put(10, 40, 'Z', 0x02);
    const session::Screen changes = session::ScreenChanges(now, &before);
    EXPECT_FALSE(changes.whole);
    ASSERT_EQ(changes.runs.size(), 2u);
    EXPECT_EQ(changes.runs[0].start, 0);
    EXPECT_EQ(changes.runs[0].cells.size(), 2u);
    // A run starts at a zero-based offset, (row - 1) * 80 + (column - 1), while Put counts from 1:
    // row 10, column 40 gives 759. The neighbours X and Y share the run at 0.
    EXPECT_EQ(changes.runs[1].start, 9 * 80 + 39);
    // Changes make sense only on top of the screen they were computed against, so the mirror
    // starts as a copy of it.
    platform::TextScreen mirror = before;
    session::ApplyScreen(changes, mirror);
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(mirror.Text(r), now.Text(r));
    EXPECT_EQ(mirror.AttrAt(1, 2), 0x4f);
    EXPECT_TRUE(session::ScreenChanges(now, &now).runs.empty());
}

TEST(Protocol, RunsOfEveryLengthComeBackCellForCell) {
    // Cells of every byte value, in runs whose bytes end on each place of a base64 group.
    for (int length = 1; length <= 6; ++length) {
        platform::TextScreen before, now;
        // A cell is two bytes, character and attribute, so lengths 1, 2 and 3 give 2, 4 and 6
        // bytes: one, two and no padding characters in base64. The sixth cell has character 70 and
        // attribute 255.
        for (int k = 0; k < length; ++k) now.Put(5, 10 + k, static_cast<uint8_t>(0xff - 37 * k), static_cast<uint8_t>(k * 51));
        const session::Screen sent = session::ScreenChanges(now, &before);
        FrameReader reader;
        reader.Feed(session::EncodeFrame(sent));
        const auto got = reader.Next();
        ASSERT_TRUE(got.has_value()) << length;
        EXPECT_TRUE(std::get<session::Screen>(*got) == sent) << length;
    }
}

TEST(Protocol, BadFramesEndTheConnection) {
    const std::string huge(session::kMaxFrame + 1, ' ');
    // Each case is one bad frame and the fault it must raise. In "cells outside the grid" the text
    // decodes to six bytes, three cells, but offset 1999 is the last of the 2000 cells, so only
    // the first would fit.
    const struct {
        const char* name;
        std::string bytes;
        Fault fault;
    } cases[] = {
        {"garbage", Frame("\x01\x02garbage{"), Fault::NotJson},
        {"not an object", Frame("[1,2,3]"), Fault::NotJson},
        {"empty frame", Frame(""), Fault::NotJson},
        {"over the limit", Frame(huge), Fault::OverLimit},
        {"length of all ones", std::string("\xff\xff\xff\xff{}", 6), Fault::OverLimit},
        {"unknown type", Frame(R"({"type":"malfunction","what":"pump"})"), Fault::UnknownType},
        {"no type", Frame(R"({"version":1})"), Fault::BadMessage},
        {"type not a string", Frame(R"({"type":7})"), Fault::BadMessage},
        {"hello without version", Frame(R"({"type":"hello"})"), Fault::BadMessage},
        {"version a string", Frame(R"({"type":"hello","version":"1"})"), Fault::BadMessage},
        {"unknown action", Frame(R"({"type":"action","action":"meltdown"})"), Fault::BadMessage},
        {"message with a control character", Frame("{\"type\":\"action\",\"action\":\"message\",\"text\":\"a\\u001bb\"}"),
         Fault::BadMessage},
        {"message too long", Frame(R"({"type":"action","action":"message","text":")" + std::string(55, 'x') + "\"}"),
         Fault::BadMessage},
        {"cells outside the grid", Frame(R"({"type":"screen","whole":false,"runs":[[1999,"41074107"]],"cursor":[1,1],"cursorVisible":false})"),
         Fault::BadMessage},
        {"cells not base64", Frame(R"({"type":"screen","whole":false,"runs":[[0,"!!07"]],"cursor":[1,1],"cursorVisible":false})"),
         Fault::BadMessage},
        {"half a cell", Frame(R"({"type":"screen","whole":false,"runs":[[0,"QQ=="]],"cursor":[1,1],"cursorVisible":false})"),
         Fault::BadMessage},
        {"padding inside", Frame(R"({"type":"screen","whole":false,"runs":[[0,"QQc=QQc="]],"cursor":[1,1],"cursorVisible":false})"),
         Fault::BadMessage},
        {"cursor off the screen", Frame(R"({"type":"screen","whole":false,"runs":[],"cursor":[26,1],"cursorVisible":false})"),
         Fault::BadMessage},
        {"event at a day without an hour", Frame(R"({"type":"action","action":"event","event":"demand","value":80,"text":"","day":3})"),
         Fault::BadMessage},
        {"backtrack of no days", Frame(R"({"type":"action","action":"backtrack","days":0})"), Fault::BadMessage},
        {"backtrack too far", Frame(R"({"type":"action","action":"backtrack","days":31})"), Fault::BadMessage},
        {"snapshot name too long", Frame(R"({"type":"action","action":"snapshot","text":")" + std::string(33, 'x') + "\"}"),
         Fault::BadMessage},
        {"trend sample short", Frame(R"({"type":"trend","whole":true,"samples":[[1,2,3]]})"), Fault::BadMessage},
        {"trend too long", Frame(R"({"type":"trend","whole":true,"samples":[)" + [] {
             // Joins 49 samples of ten numbers each, the full sample width, so that their count is
             // what gets refused. The first has no comma before it.
             std::string s;
             for (int i = 0; i < 49; ++i) s += std::string(i ? "," : "") + "[1,0,0,0,0,0,0,0,0,0]";
             return s;
         }() + "]}"),
         Fault::BadMessage},
        {"hour out of range", Frame(R"({"type":"status","trainee":"","exercise":"","day":1,"hour":24,"speed":1,"delay":0,"output":0,"coreTemperature":0,"message":"","demand":0,"litAlarms":0,"exam":false,"frozen":false,"pending":[],"eventsBySource":[]})"),
         Fault::BadMessage},
    };
    for (const auto& c : cases) {
        FrameReader reader;
        // A good frame first: it is still handed out.
        reader.Feed(session::EncodeFrame(session::Hello{}));
        reader.Feed(c.bytes);
        // A good frame directly behind the bad one, already fed before the first Next, must not be
        // reached by skipping over the fault.
        reader.Feed(session::EncodeFrame(session::Hello{}));
        ASSERT_TRUE(reader.Next().has_value()) << c.name;
        EXPECT_FALSE(reader.Next().has_value()) << c.name;
        EXPECT_EQ(reader.fault(), c.fault) << c.name;
        // After the fault nothing more is taken, not even a good frame.
        reader.Feed(session::EncodeFrame(session::Hello{}));
        EXPECT_FALSE(reader.Next().has_value()) << c.name;
    }
}

TEST(Protocol, HalfAFrameWaitsAndHoldsNoMoreThanTheLimit) {
    FrameReader reader;
    const std::string frame = session::EncodeFrame(session::Action{.kind = session::ActionKind::Run});
    // Three bytes do not even complete the length; the next five bring the total to eight, the
    // length and four bytes of body.
    reader.Feed(frame.substr(0, 3));
    EXPECT_FALSE(reader.Next().has_value());
    reader.Feed(frame.substr(3, 5));
    EXPECT_FALSE(reader.Next().has_value());
    EXPECT_TRUE(reader.Partial());
    EXPECT_EQ(reader.fault(), Fault::None);
    reader.Feed(frame.substr(8));
    EXPECT_TRUE(reader.Next().has_value());

    // A frame announced at the limit and fed far past it: the rest is not kept.
    FrameReader flooded;
    // Exactly the limit is still an acceptable length, so the reader goes on to wait for the body
    // instead of reporting OverLimit.
    const uint32_t n = session::kMaxFrame;
    flooded.Feed(std::string{static_cast<char>(n >> 24), static_cast<char>((n >> 16) & 255),
                             static_cast<char>((n >> 8) & 255), static_cast<char>(n & 255)});
    const std::string flood(1 << 20, 'x');
    for (int i = 0; i < 8; ++i) flooded.Feed(flood);
    EXPECT_FALSE(flooded.Next().has_value());
    // The x bytes fill the announced body, so the fault concerns its content and not its length.
    EXPECT_EQ(flooded.fault(), Fault::NotJson);
}

TEST(Protocol, TextThatIsNoUtf8IsSentReplaced) {
    session::Status status;
    status.exercise = "Pump \xc3";  // a title cut inside a character
    status.message = "\xff\xfe hot";  // bytes no UTF-8 text holds
    FrameReader reader;
    reader.Feed(session::EncodeFrame(status));
    auto got = reader.Next();
    ASSERT_TRUE(got.has_value());
    // The bytes ef bf bd are U+FFFD, the replacement character. The lone lead byte c3 becomes one
    // of them; ff and fe below become one each, and the text around them is kept.
    EXPECT_EQ(std::get<session::Status>(*got).exercise, "Pump \xef\xbf\xbd");
    EXPECT_EQ(std::get<session::Status>(*got).message, "\xef\xbf\xbd\xef\xbf\xbd hot");
}

TEST(Protocol, AnotherVersionIsNamedInTheRefusal) {
    // The argument is the other side's version; the line must name it as well as this side's own,
    // 1.
    const std::string line = session::VersionRefusal(2);
    EXPECT_NE(line.find("protocol 2"), std::string::npos);
    EXPECT_NE(line.find("speaks 1"), std::string::npos);
}

}  // namespace
