// The console's end of a session: attaching to sessions that answer rightly, in another
// protocol version, with garbage or not at all, and the program's refusals of one line.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

#include "instructor/Attachment.h"
#include "instructor/Console.h"
#include "platform/ConsoleSocket.h"
#include "platform/testing/TestPlatform.h"
#include "session/Protocol.h"
#include "support/ScratchDirectory.h"

namespace {

// A session that accepts one console and answers it with `answer`.
std::string AttachTo(const std::string& answer) {
    // Plays both ends: a thread is the session, and this thread is the console. Returns the line
    // Attach gave, empty when the console attached, and in that case also checks that the screen
    // and the status arrived.
    testing_files::ScratchDirectory dir;
    std::filesystem::permissions(dir.Path(), std::filesystem::perms::owner_all);
    const std::string path = dir.Path().string() + "/s.sock";
    int listener = -1;
    // Listening begins before the thread starts and before Attach is called, so the console finds
    // the socket there whichever runs first.
    EXPECT_EQ(platform::ListenConsole(path, listener), "");
    std::thread session([&] {
        int peer = -1;
        // Up to 500 waits of 10 ms, about five seconds, so that a console that does not connect
        // cannot hang the test.
        for (int i = 0; i < 500 && peer < 0; ++i) {
            std::vector<bool> ready;
            platform::WaitReadable({listener}, 10, ready);
            peer = platform::AcceptConsolePeer(listener);
        }
        if (peer >= 0 && !answer.empty()) platform::SendSome(peer, answer.data(), answer.size());
        std::vector<bool> ready;
        platform::WaitReadable({peer}, 2000, ready);  // until the console has read and goes
        platform::CloseDescriptor(peer);
    });
    std::string line;
    {
        // The block ends the attachment's life before the join. The session thread waits for the
        // console to go, and an attachment still open would hold it there until its wait of two
        // seconds runs out.
        instructor::Attachment attachment;
        line = attachment.Attach(path);
        if (line.empty()) {
            // The rest comes as the console's waits serve it.
            for (int i = 0; i < 100 && attachment.Status().day == 0 && attachment.Connected(); ++i) {
                std::vector<platform::WatchedDescriptor> fds;
                // Asked for anew in each round, then waited on, then served: Serve is what takes
                // in the frames that have arrived.
                attachment.Descriptors(fds);
                std::vector<bool> ready;
                platform::WaitReadable({fds.at(0).fd}, 100, ready);
                std::vector<platform::Key> keys;
                attachment.Serve(platform::TextScreen{}, keys);
            }
            EXPECT_TRUE(attachment.HasScreen());
            EXPECT_EQ(attachment.Mirror().Text(1, 1, 3), "ABC");
            EXPECT_EQ(attachment.Status().day, 3);
        }
    }
    session.join();
    platform::CloseDescriptor(listener);
    return line;
}

TEST(Attachment, TheSessionsAnswerDecidesWhetherTheConsoleAttaches) {
    platform::TextScreen grid;
    grid.Put(1, 1, 'A', 0x07);
    grid.Put(1, 2, 'B', 0x07);
    grid.Put(1, 3, 'C', 0x07);
    session::Status status;
    status.day = 3;
    // The greeting comes first, then a full screen, made by comparing with no earlier grid, then
    // the status. The status is last, so once its day is seen the screen has been taken in too.
    const std::string right = session::EncodeFrame(session::Hello{}) +
                              session::EncodeFrame(session::ScreenChanges(grid, nullptr)) +
                              session::EncodeFrame(status);
    // The garbage is given with its length of 9 because it begins with zero bytes; built from the
    // bare literal, the string would end at the first of them.
    const struct {
        const char* name;
        std::string answer;
        const char* line;
    } cases[] = {
        {"the same version", right, ""},
        {"a newer version", session::EncodeFrame(session::Hello{2}), "protocol 2 is not spoken here"},
        {"a bye first", session::EncodeFrame(session::Bye{"full"}), "did not say hello"},
        {"garbage", std::string("\0\0\0\5nope!", 9), "not the protocol"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string line = AttachTo(c.answer);
        // The empty line needs its own check, since a search for an empty text succeeds in any
        // line and would hide a refusal.
        if (*c.line == '\0') {
            EXPECT_EQ(line, "");
        } else {
            EXPECT_NE(line.find(c.line), std::string::npos) << line;
        }
    }
}

std::unique_ptr<platform::Platform> NoTerminal() { return std::make_unique<platform::TestPlatform>(); }

// Too few arguments, too many, an option that is not known and a path where no session is all give
// 2; asking for help is no error and gives 0.
TEST(Attachment, TheProgramRefusesWrongArgumentsAndAMissingSessionWithStatusTwo) {
    testing_files::ScratchDirectory dir;
    EXPECT_EQ(instructor::ConsoleMain({}, &NoTerminal), 2);
    EXPECT_EQ(instructor::ConsoleMain({"a", "b"}, &NoTerminal), 2);
    EXPECT_EQ(instructor::ConsoleMain({"--version"}, &NoTerminal), 2);
    EXPECT_EQ(instructor::ConsoleMain({"none.sock"}, &NoTerminal), 2);
    EXPECT_EQ(instructor::ConsoleMain({"--help"}, &NoTerminal), 0);
}

}  // namespace
