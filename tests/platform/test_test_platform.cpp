/*
 * Checks the test platform that stands in for the real one, so that other tests can rely on its
 * time, keys and process requests. Time is virtual: waits and tones move the clock at once, 18.2
 * ticks to the second, and a key can be read when the clock reaches its time. Requests that would
 * end the program throw ProgramEnded, and a wait that could never finish throws OutOfKeys.
 */
#include <gtest/gtest.h>

#include "platform/testing/TestPlatform.h"

namespace platform {
namespace {

TEST(TestPlatform, WaitsMoveTheVirtualClockAtOnce) {
    TestPlatform io;
    io.WaitTicks(18.2);
    EXPECT_DOUBLE_EQ(io.Now(), 1.0);
    // 9.1 ticks are half a second, so the clock goes from 1.0 to 1.5; the tone is recorded with
    // its start, 1.0.
    io.Tone(440, 9.1);
    EXPECT_DOUBLE_EQ(io.Now(), 1.5);
    ASSERT_EQ(io.tones.size(), 1u);
    EXPECT_DOUBLE_EQ(io.tones[0].hz, 440);
    EXPECT_DOUBLE_EQ(io.tones[0].ticks, 9.1);
    EXPECT_DOUBLE_EQ(io.tones[0].at, 1.0);
    io.WaitTicks(0.3);  // fractions of a tick count
    EXPECT_NEAR(io.Now(), 1.5 + 0.3 / 18.2, 1e-12);
    EXPECT_GE(io.presents, 2);
}

TEST(TestPlatform, TimeOfDayFollowsTheClockAndWrapsAtMidnight) {
    // The day has 86400 seconds: two seconds after 86399 is 86401, which wraps to 1.
    TestPlatform io(true, 86399.0f);
    EXPECT_FLOAT_EQ(io.TimeOfDay(), 86399.0f);
    io.Advance(2.0);
    EXPECT_FLOAT_EQ(io.TimeOfDay(), 1.0f);
}

TEST(TestPlatform, AScheduledKeyIsReadableFromItsTime) {
    TestPlatform io;
    io.PushKey(FunctionKey(7), 5.0);
    EXPECT_FALSE(io.ReadKey());
    EXPECT_FALSE(io.WaitKey(2.0));  // times out before the key is due
    EXPECT_DOUBLE_EQ(io.Now(), 2.0);
    // Without the key this wait would run from 2.0 to 12.0.
    std::optional<Key> key = io.WaitKey(10.0);
    ASSERT_TRUE(key);
    EXPECT_EQ(*key, ExtendedKey(scan::F7));
    EXPECT_DOUBLE_EQ(io.Now(), 5.0);  // the wait ended when the key came
}

TEST(TestPlatform, WaitingForEverWithNoKeysLeftEndsTheTest) {
    TestPlatform io;
    io.PushText("y");
    // A negative time waits without limit. With the queue empty no key could end such a wait, so
    // the next call throws instead of hanging the test.
    EXPECT_EQ(io.WaitKey(-1), CharKey('y'));
    EXPECT_THROW(io.WaitKey(-1), OutOfKeys);
}

TEST(TestPlatform, FlushDiscardsOnlyTheKeysAlreadyTyped) {
    TestPlatform io;
    io.PushText("ab");
    // Due only at 3.0, so at the flush it is not yet typed; PendingKeys counts it though ReadKey
    // cannot see it.
    io.PushKey(CharKey('c'), 3.0);
    io.FlushKeyboard();
    EXPECT_EQ(io.PendingKeys(), 1u);
    EXPECT_FALSE(io.ReadKey());
    io.Advance(3.0);
    EXPECT_EQ(io.ReadKey(), CharKey('c'));
}

TEST(TestPlatform, FlushThroughAKeyKeepsTheKeysTypedAfterIt) {
    TestPlatform io;
    EXPECT_EQ(io.LastKeyTaken(), 0u);
    io.PushText("ab");
    EXPECT_EQ(io.ReadKey(), CharKey('a'));
    // Keys are numbered from 1 in the order they are pushed, and 0 means none taken yet. Here a is
    // 1, b is 2 and c is 3, so flushing through a + 2 reaches c.
    const uint64_t a = io.LastKeyTaken();
    io.PushText("c");
    io.FlushKeyboardThrough(a);  // b and c came after a
    EXPECT_EQ(io.PendingKeys(), 2u);
    EXPECT_EQ(io.ReadKey(), CharKey('b'));
    io.FlushKeyboardThrough(a + 2);  // c is the third key
    EXPECT_EQ(io.PendingKeys(), 0u);
}

// The wait watcher's keys (the instructor's console's) wait among the keyboard's in the
// order they came, and neither flush discards them.
TEST(TestPlatform, NoFlushDiscardsTheWatchersKeys) {
    const struct {
        const char* name;
        void (*flush)(TestPlatform&);
    } flushes[] = {
        {"FlushKeyboard", [](TestPlatform& io) { io.FlushKeyboard(); }},
        {"FlushKeyboardThrough every key", [](TestPlatform& io) { io.FlushKeyboardThrough(100); }},
    };
    for (const auto& f : flushes) {
        SCOPED_TRACE(f.name);
        TestPlatform io;
        io.PushText("a");
        io.PushConsoleKey(ExtendedKey(0x90));
        io.PushText("b");
        io.PushConsoleKey(ExtendedKey(0x91));
        f.flush(io);
        EXPECT_EQ(io.ReadKey(), ExtendedKey(0x90));
        EXPECT_EQ(io.ReadKey(), ExtendedKey(0x91));
        EXPECT_FALSE(io.ReadKey());
    }
}

TEST(TestPlatform, ProcessRequestsAreRecorded) {
    TestPlatform io;
    io.childStatus = 7;
    // The status set beforehand comes back, and the arguments are kept in order, the program
    // first.
    EXPECT_EQ(io.RunChild({"PAGEVIEW.EXE", "TALVERN.HLP"}), 7);
    ASSERT_EQ(io.children.size(), 1u);
    EXPECT_EQ(io.children[0][1], "TALVERN.HLP");
    try {
        io.ReplaceWith("TALVERN.002");
        // Reached only if the call returns; without it a missing exception would pass unnoticed.
        FAIL() << "ReplaceWith returned";
    } catch (const ProgramEnded& e) {
        EXPECT_EQ(e.kind, ProgramEnded::Kind::Replaced);
        EXPECT_EQ(e.program, "TALVERN.002");
    }
    try {
        io.Exit(3);
        FAIL() << "Exit returned";
    } catch (const ProgramEnded& e) {
        EXPECT_EQ(e.kind, ProgramEnded::Kind::Exited);
        EXPECT_EQ(e.status, 3);
    }
    EXPECT_THROW(io.Restart(), ProgramEnded);
}

}  // namespace
}  // namespace platform
