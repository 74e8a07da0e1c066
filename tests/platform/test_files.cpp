/*
 * Checks that the file calls touch nothing but the file they are given, whatever holds its name.
 * The larger tests prepare a working directory and a folder outside it, take snapshots, run the
 * call and compare new snapshots with the old ones, altered just where the call was meant to
 * write. A stray temporary file or a write through the wrong link therefore shows without a check
 * of its own. Interrupted replacements are tried both with an exception thrown from the step
 * callback and with a real signal in a child process.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <utility>

#include "platform/Files.h"
#include "platform/terminal/TerminalRestore.h"
#include "support/HostileDirectory.h"
#include "support/ScratchDirectory.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using testing_files::HostileDirectory;
using testing_files::Pattern;
using testing_files::ReadBytes;
using testing_files::Setup;
using testing_files::Snapshot;

// Serves as the size of the prepared file and as the read limit, and kNew has the same length. The
// long file has 8 bytes more, so a replacement of it has a tail to keep.
constexpr size_t kSize = 12;
const char* const kName = "TALVERN.DAT";
const std::vector<uint8_t> kNew = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

// One way the name may be held and what both calls report for it. The replacement runs after the
// read in the same directory, so its result is the one that holds once the read has done its work.
struct FileCase {
    const char* name;
    Setup setup;
    FileError read;
    size_t readBytes;  // how many of the pattern's bytes the read gives
    FileError replace;
    bool changed;  // the file, or the file its link names, holds the new bytes
};

// Every way the working directory may hold the name: what a read and a following
// replacement report, and that nothing but the named file (or the file its link names)
// changed, in either folder. The whole-file writer is the replacement without the tail.
TEST(Files, EveryKindOfNameIsReadAndReplacedOnlyWhenItIsARegularFile) {
    // The absent file reads without error and with no bytes because the read is asked to create
    // it. A directory is reported as AccessDenied, while a FIFO, a device or a link that may not
    // be followed is NotRegular.
    const FileCase cases[] = {
        {"regular", Setup::Regular, FileError::None, 12, FileError::None, true},
        {"absent", Setup::Absent, FileError::None, 0, FileError::None, true},
        {"empty", Setup::Empty, FileError::None, 0, FileError::None, true},
        {"short", Setup::Short, FileError::None, 5, FileError::None, true},
        {"long: read to its limit, tail kept", Setup::Long, FileError::None, 12, FileError::None, true},
        {"directory", Setup::Directory, FileError::AccessDenied, 0, FileError::AccessDenied, false},
        {"FIFO", Setup::Fifo, FileError::NotRegular, 0, FileError::NotRegular, false},
        {"link to a device", Setup::DeviceLink, FileError::NotRegular, 0, FileError::NotRegular, false},
        {"dangling link", Setup::DanglingLink, FileError::NotRegular, 0, FileError::NotRegular, false},
        {"link to a file elsewhere", Setup::LinkElsewhere, FileError::None, 12, FileError::None, true},
        {"read-only file", Setup::ReadOnlyFile, FileError::None, 12, FileError::AccessDenied, false},
        {"read-only directory", Setup::ReadOnlyDirectory, FileError::None, 12, FileError::AccessDenied, false},
        {"planted temporary link", Setup::PlantedTemporary, FileError::None, 12, FileError::None, true},
        {"stale temporary", Setup::StaleTemporary, FileError::None, 12, FileError::None, true},
        {"full disk", Setup::FullDisk, FileError::None, 12, FileError::DiskFull, false},
        {"another user's link", Setup::ForeignLink, FileError::NotRegular, 0, FileError::NotRegular, false},
        {"1 GiB: not ours, not copied", Setup::Huge, FileError::NotOurs, 0, FileError::NotOurs, false},
    };
    // Both writers go through the same table, since they are to report the same errors and differ
    // in the tail they keep.
    for (const bool whole : {false, true}) {
        for (const FileCase& c : cases) {
            // A setup that cannot be made here is passed over, so a passing run may have covered
            // fewer rows than the table has.
            if (!testing_files::Possible(c.setup)) continue;
            // A whole-file write keeps nothing of the old file, so it takes one of any size:
            // the size rule is the game files' (ReplaceFileBytes) alone.
            if (whole && c.setup == Setup::Huge) continue;
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(whole ? "WriteWholeFile" : "ReplaceFileBytes");
            HostileDirectory dir;
            dir.Prepare(c.setup, kName, kSize);
            // Taken after Prepare, so that the prepared links and old temporary files belong to
            // the expected state and must still be there afterwards.
            const Snapshot before = testing_files::Take(dir.Here());
            const Snapshot outsideBefore = testing_files::Take(dir.Outside());

            // Starts with two odd bytes, so that a refused read which left the vector alone would
            // be noticed.
            std::vector<uint8_t> bytes{9, 9};
            const int result = dir.Run(c.setup, [&] {
                const FileError read = ReadFileBytes(kName, bytes, true, kSize);
                const FileError replace = whole ? WriteWholeFile(kName, kNew) : ReplaceFileBytes(kName, kNew);
                // Run hands back a single int, so both codes are packed into it: 3 for the read
                // and 2 for the replacement would give 50, and 50 / 16 is 3 and 50 % 16 is 2. This
                // holds while the error values stay below 16.
                return static_cast<int>(read) * 16 + static_cast<int>(replace);
            });
            EXPECT_EQ(result / 16, static_cast<int>(c.read)) << "read";
            EXPECT_EQ(result % 16, static_cast<int>(c.replace)) << "replace";
            // For the setups that depend on permissions, the bytes are not compared when the test
            // runs as root; the two error codes still are.
            if (!testing_files::NeedsPermissions(c.setup) || ::geteuid() != 0) {
                // The source is the pattern the file was filled with: 15 bytes behind the link, 20
                // in the long file, otherwise 12. Just the first readBytes of it are expected, so
                // the long file gives 12 of its 20 and the short one 5.
                const std::vector<uint8_t> source =
                    c.setup == Setup::LinkElsewhere ? Pattern(kSize + 3) : Pattern(c.setup == Setup::Long ? 20 : 12);
                EXPECT_EQ(bytes, std::vector<uint8_t>(source.begin(), source.begin() + static_cast<long>(c.readBytes)));
            }

            Snapshot expected = before;
            Snapshot outsideExpected = outsideBefore;
            // Both snapshots are passed because a link's target lies outside and the change then
            // belongs there. The last argument says whether a tail is kept: 12 new bytes over 20
            // leave 20 with ReplaceFileBytes and 12 with WriteWholeFile.
            if (c.changed) testing_files::ExpectReplaced(expected, outsideExpected, c.setup, kName, kNew, !whole);
            EXPECT_EQ(testing_files::Take(dir.Here()), expected) << "working directory";
            EXPECT_EQ(testing_files::Take(dir.Outside()), outsideExpected) << "outside";
        }
    }
}

// A type of its own, so that an exception from the file code itself cannot pass for the planned
// interruption.
struct Stop {};

TEST(Files, AReplacementInterruptedAtAnyStepLeavesTheOldOrTheNewFileAndNothingElse) {
    // The callback must be reached at least three times, or the expected exception does not come.
    // Stopped at step 0 or 1 the old file stands; at step 2 the new one is already in place.
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE(step);
        HostileDirectory dir;
        dir.Prepare(Setup::Long, kName, kSize);
        Snapshot expected = testing_files::Take(dir.Here());
        int steps = 0;
        EXPECT_THROW(ReplaceFileBytes(kName, kNew,
                                      [&] {
                                          // Compares before counting up: with step 1 the first
                                          // call passes, since 0 is not 1, and the second throws.
                                          if (steps++ == step) throw Stop{};
                                      }),
                     Stop);
        Snapshot outside;
        if (step == 2) testing_files::ExpectReplaced(expected, outside, Setup::Long, kName, kNew);  // renamed
        EXPECT_EQ(testing_files::Take(dir.Here()), expected);
    }
}

// The real thing: a signal arriving while the temporary file exists ends the program with
// the signal's status, and the terminal backend's handler has removed the temporary file.
TEST(Files, ASignalDuringAReplacementRemovesTheTemporaryFile) {
    // The default action of each of these signals ends the process.
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(sig);
        HostileDirectory dir;
        dir.Prepare(Setup::Regular, kName, kSize);
        const Snapshot before = testing_files::Take(dir.Here());
        // The signal has to end a process, so a child takes it. The handlers are installed there
        // too, which leaves those of the test runner alone.
        const pid_t child = ::fork();
        if (child == 0) {
            terminal::InstallExitHandlers(nullptr);
            ReplaceFileBytes(kName, kNew, [sig] { ::raise(sig); });
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A child that survived the signal would finish the replacement and leave through
        // _exit(0), which fails here. Leaving that way also keeps it from running on into the
        // remaining tests.
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), sig);
        EXPECT_EQ(testing_files::Take(dir.Here()), before);
    }
}

TEST(Files, EveryReplacementUsesAFreshTemporaryName) {
    HostileDirectory dir;
    dir.Prepare(Setup::Regular, kName, kSize);
    std::vector<std::string> seen;
    for (int i = 0; i < 3; ++i) {
        bool first = true;
        ASSERT_EQ(ReplaceFileBytes(kName, kNew,
                                   [&] {
                                       // The callback runs at several steps of one replacement.
                                       // exchange gives true on the first call and false from then
                                       // on, so the temporary name is noted once per replacement.
                                       if (!std::exchange(first, false)) return;
                                       for (const auto& item : fs::directory_iterator("."))
                                           if (item.path().filename() != kName) seen.push_back(item.path().filename());
                                   }),
                  FileError::None);
    }
    ASSERT_EQ(seen.size(), 3u);  // seen once each, after the temporary was created
    EXPECT_NE(seen[0], seen[1]);
    EXPECT_NE(seen[1], seen[2]);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(seen[0].rfind("TALVERN.DAT.", 0), 0u) << "beside the file, named after it";
}

// A link is followed only as far as every link on the way is the user's own (or root's): the
// user's link to a link another user made is refused like that link itself.
TEST(Files, EveryLinkOnTheWayMustBeTheUsersOwn) {
    if (!testing_files::CanActAsAnotherUser()) GTEST_SKIP() << "needs another user's link";
    HostileDirectory dir;
    const std::string foreign = (dir.Outside() / "foreign").string();
    testing_files::WriteBytes(dir.OutsideFile(), Pattern(kSize));
    fs::create_symlink(dir.OutsideFile(), foreign);
    // lchown changes the link itself; chown would follow it and change the owner of the file
    // behind it.
    ASSERT_EQ(::lchown(foreign.c_str(), 65534, 65534), 0);
    // The first link is the user's own, so a refusal can come only from the second one.
    fs::create_symlink(foreign, kName);
    const Snapshot before = testing_files::Take(dir.Here());
    const Snapshot outsideBefore = testing_files::Take(dir.Outside());
    std::vector<uint8_t> bytes;
    EXPECT_EQ(ReadFileBytes(kName, bytes, true, kSize), FileError::NotRegular);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(ReplaceFileBytes(kName, kNew), FileError::NotRegular);
    // The inspection must refuse the same chain as the read and the replacement do.
    EXPECT_EQ(InspectGameFile(kName).error, FileError::NotRegular);
    EXPECT_EQ(testing_files::Take(dir.Here()), before);
    EXPECT_EQ(testing_files::Take(dir.Outside()), outsideBefore);

    // Made the user's own, the same chain is followed.
    ASSERT_EQ(::lchown(foreign.c_str(), ::geteuid(), ::getegid()), 0);
    // Nothing but the owner of the middle link has changed, which shows that the refusals above
    // were about ownership and not about the length of the chain.
    EXPECT_EQ(ReadFileBytes(kName, bytes, true, kSize), FileError::None);
    EXPECT_EQ(bytes, Pattern(kSize));
}

// An exclusive creation puts the file in place only where the name is free; whatever holds
// the name (a file, a link, a link to nothing) stays as it was, and no temporary is left.
TEST(Files, CreationNeverReplacesWhatHoldsTheName) {
    const struct {
        const char* name;
        testing_files::Setup setup;
        FileError result;
    } cases[] = {
        {"absent", Setup::Absent, FileError::None},
        {"regular", Setup::Regular, FileError::AlreadyExists},
        {"empty", Setup::Empty, FileError::AlreadyExists},
        {"link to a file elsewhere", Setup::LinkElsewhere, FileError::AlreadyExists},
        {"dangling link", Setup::DanglingLink, FileError::AlreadyExists},
        {"directory", Setup::Directory, FileError::AlreadyExists},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HostileDirectory dir;
        dir.Prepare(c.setup, kName, kSize);
        Snapshot expected = testing_files::Take(dir.Here());
        const Snapshot outsideBefore = testing_files::Take(dir.Outside());
        // Unlike a replacement, a creation does not follow a link: the link itself holds the name,
        // even when it leads nowhere.
        EXPECT_EQ(CreateFileBytes(kName, kNew), c.result);
        if (c.result == FileError::None) {
            Snapshot outside;
            // The local snapshot is there for the call's sake; the real outside folder is compared
            // with its earlier state below, as a creation writes nothing there.
            testing_files::ExpectReplaced(expected, outside, c.setup, kName, kNew);
        }
        EXPECT_EQ(testing_files::Take(dir.Here()), expected);
        EXPECT_EQ(testing_files::Take(dir.Outside()), outsideBefore);
    }
}

TEST(Files, InspectingAFileAppliesTheRulesOfTheRead) {
    // The sizes are those of the whole file, without the read's limit: 20 for the long one, and 15
    // through the link, which is the target's size and not the link's. An absent file is NotFound
    // here, as there is no creation to ask for.
    const struct {
        const char* name;
        testing_files::Setup setup;
        FileError error;
        uint64_t size;
    } cases[] = {
        {"regular", Setup::Regular, FileError::None, kSize},
        {"long", Setup::Long, FileError::None, kSize + 8},
        {"absent", Setup::Absent, FileError::NotFound, 0},
        {"link to a file elsewhere", Setup::LinkElsewhere, FileError::None, kSize + 3},
        {"another user's link", Setup::ForeignLink, FileError::NotRegular, 0},
        {"dangling link", Setup::DanglingLink, FileError::NotRegular, 0},
        {"FIFO", Setup::Fifo, FileError::NotRegular, 0},
        {"1 GiB", Setup::Huge, FileError::NotOurs, testing_files::kHugeSize},
    };
    for (const auto& c : cases) {
        if (!testing_files::Possible(c.setup)) continue;
        SCOPED_TRACE(c.name);
        HostileDirectory dir;
        dir.Prepare(c.setup, kName, kSize);
        const GameFileFacts facts = InspectGameFile(kName);
        EXPECT_EQ(facts.error, c.error);
        // Size and owner are compared just for files that were accepted.
        if (c.error == FileError::None) {
            EXPECT_EQ(facts.size, c.size);
            EXPECT_TRUE(facts.ownedByUser);
        }
    }
}

TEST(Files, AFileOnTheWayOfAPathIsPathNotFound) {
    // The relative names below are looked up in this directory, so the object must live until the
    // test ends.
    testing_files::ScratchDirectory dir;
    testing_files::WriteBytes("plain", {1});
    std::vector<uint8_t> bytes;
    // Even with creation asked for, nothing can be made below a plain file.
    EXPECT_EQ(ReadFileBytes("plain/inside", bytes, true, 12), FileError::PathNotFound);
}

TEST(Files, DeleteRemovesAndReportsAMissingFile) {
    testing_files::ScratchDirectory dir;
    testing_files::WriteBytes("TALVERNS.COR", {1});
    EXPECT_EQ(DeleteFile("TALVERNS.COR"), FileError::None);
    EXPECT_FALSE(FileExists("TALVERNS.COR"));
    EXPECT_EQ(DeleteFile("TALVERNS.COR"), FileError::NotFound);
}

TEST(Files, ReadingAMissingFileWithoutCreateReportsNotFound) {
    testing_files::ScratchDirectory dir;
    // Filled beforehand, so that the check for an empty vector proves the failed read cleared it.
    std::vector<uint8_t> bytes{1, 2, 3};
    EXPECT_EQ(ReadFileBytes("TALVERN.DAT", bytes, false, 12), FileError::NotFound);
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(FileExists("TALVERN.DAT"));
}

TEST(Files, OnlyARegularFileOrALinkToOneCountsAsRegular) {
    testing_files::ScratchDirectory dir;
    testing_files::WriteBytes("VIEWER", {1});
    fs::create_directory("FOLDER");
    fs::create_symlink("VIEWER", "LINK");
    // The link can be made although its target does not exist; it must then count as no regular
    // file.
    fs::create_symlink("NOWHERE", "DANGLING");
    EXPECT_TRUE(IsRegularFile("VIEWER"));
    EXPECT_TRUE(IsRegularFile("LINK"));
    EXPECT_FALSE(IsRegularFile("FOLDER"));
    EXPECT_FALSE(IsRegularFile("DANGLING"));
    EXPECT_FALSE(IsRegularFile("MISSING"));
    EXPECT_FALSE(IsRegularFile("/dev/null"));
}

}  // namespace
}  // namespace platform
