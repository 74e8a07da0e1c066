// The error screen: its message, the box that centres on it, and the end of the program.

#include <gtest/gtest.h>

#include <string>

#include "evaluator/ErrorScreen.h"
#include "platform/testing/TestPlatform.h"

namespace {

using platform::MakeAttr;

// A message of even length gets a blank at its end to make it odd: the text for code 61 has 32
// characters and becomes 33, while the one for code 0 already has 37 and stays as it is. Codes
// without a text of their own share "Undefined Error".
TEST(ErrorScreen, MessageNamesTheErrorCodeAndLocation) {
    EXPECT_EQ(evaluator::ComposeErrorMessage(61, 0), "Disk Full, Error = 61 at Line 0. ");
    EXPECT_EQ(evaluator::ComposeErrorMessage(53, 31), "File Not Found, Error = 53 at Line 31. ");
    EXPECT_EQ(evaluator::ComposeErrorMessage(1000, 0), "Undefined Error, Error = 1000 at Line 0. ");
    EXPECT_EQ(evaluator::ComposeErrorMessage(0, 0), "Undefined Error, Error = 0 at Line 0.");
    EXPECT_EQ(evaluator::ComposeErrorMessage(13, -2), "Type Mismatch (Bad File Name?), Error = 13 at Line -2. ");
    EXPECT_EQ(evaluator::ErrorMessageText(16), "String Formula To Complex");
    EXPECT_EQ(evaluator::ErrorMessageText(52), "Bad file Name/Number");
    EXPECT_EQ(evaluator::ErrorMessageText(60), "Undefined Error");
}

// Outer blanks go first, then an even length gets one blank, and what is still shorter than 29 is
// padded equally on both sides. "ab" becomes "ab " and then 13 + 3 + 13 = 29, while 40 characters
// only grow to 41.
TEST(ErrorScreen, ShortMessagesAreMadeOddAndWidened) {
    EXPECT_EQ(evaluator::FrameErrorMessage("  ab  "), std::string(13, ' ') + "ab " + std::string(13, ' '));
    EXPECT_EQ(evaluator::FrameErrorMessage("abc").size(), 29u);
    EXPECT_EQ(evaluator::FrameErrorMessage(std::string(27, 'x')), " " + std::string(27, 'x') + " ");
    EXPECT_EQ(evaluator::FrameErrorMessage(std::string(40, 'x')), std::string(40, 'x') + " ");
}

// A failure of no particular kind shares code 57 with device errors. CheckFile must let None pass
// and otherwise throw the code together with the location it was given.
TEST(ErrorScreen, FileFailuresMapOntoTheCodes) {
    using platform::FileError;
    const struct {
        FileError error;
        int code;
    } cases[] = {
        {FileError::NotFound, 53},     {FileError::DiskFull, 61},     {FileError::WriteProtected, 70},
        {FileError::AccessDenied, 75}, {FileError::PathNotFound, 76}, {FileError::DeviceIO, 57},
        {FileError::Other, 57},
    };
    for (const auto& c : cases) EXPECT_EQ(evaluator::ErrorCodeFor(c.error), c.code);
    EXPECT_NO_THROW(evaluator::CheckFile(FileError::None, 5));
    try {
        evaluator::CheckFile(FileError::DiskFull, 82);
        FAIL() << "no error raised";
    } catch (const evaluator::EvaluationError& e) {
        EXPECT_EQ(e.code, 61);
        EXPECT_EQ(e.location, 82);
    }
}

// The width is the shown message plus four, for a border and a blank on each side, and the column
// is (80 - width) / 2 + 1 in whole numbers. A message of 33 gives width 37 and column 22.
struct BoxCase {
    std::string message;
    int column;  // first column of the box
    int width;
};

TEST(ErrorScreen, BoxCentresOnTheMessage) {
    const BoxCase cases[] = {
        {evaluator::ComposeErrorMessage(61, 0), 22, 37},
        {evaluator::FrameErrorMessage("short"), 24, 33},
        {std::string(90, 'y'), 1, 79},  // cut to 75
    };
    for (const BoxCase& c : cases) {
        platform::TextScreen screen;
        evaluator::DrawErrorScreen(screen, c.message);
        const int last = c.column + c.width - 1;
        const std::string inner(static_cast<size_t>(c.width - 2), '\xCD');
        EXPECT_EQ(screen.Text(7, c.column, c.width), "\xC9" + inner + "\xBB") << c.width;
        EXPECT_EQ(screen.Text(15, c.column, c.width), "\xC8" + inner + "\xBC") << c.width;
        for (int row = 8; row <= 14; ++row) {
            EXPECT_EQ(screen.Text(row, c.column, 1), "\xBA") << row;
            EXPECT_EQ(screen.Text(row, last, 1), "\xBA") << row;
        }
        // The widest box starts in column 1 and has no cell to its left to look at.
        if (c.column > 1) {
            EXPECT_EQ(screen.Text(7, c.column - 1, 1), " ");
        }
        EXPECT_EQ(screen.Text(7, last + 1, 1), " ");
        EXPECT_EQ(screen.AttrAt(7, c.column), MakeAttr(12, 4));
        EXPECT_EQ(screen.AttrAt(9, c.column + 1), MakeAttr(12, 4));  // blanked interior

        // The message is cut to 75 characters, which makes the widest box 79 columns and leaves
        // column 80 blank.
        const std::string shown = c.message.substr(0, 75);
        EXPECT_EQ(screen.Text(12, c.column + 2, static_cast<int>(shown.size())), shown);
        EXPECT_EQ(screen.Text(12, c.column + 2 + static_cast<int>(shown.size()), 1), " ");
        EXPECT_EQ(screen.AttrAt(12, c.column + 2), MakeAttr(14, 4));
        EXPECT_EQ(screen.Text(10, 31, 18), "***** ERROR! *****");
        EXPECT_EQ(screen.AttrAt(10, 31), MakeAttr(11, 4));
        EXPECT_EQ(screen.Text(14, 27, 28), "Press any key to continue...");
        EXPECT_EQ(screen.AttrAt(14, 27), MakeAttr(14, 4));
        // The box is drawn in several colours, but the screen must be left with plain grey on
        // black for whatever prints next.
        EXPECT_EQ(screen.attr, MakeAttr(7, 0));
    }
}

// The test platform reports the program's end as an exception, so getting past ShowErrorScreen is
// a failure.
TEST(ErrorScreen, WaitsAMinuteOrForAKeyThenEnds) {
    for (bool key : {false, true}) {
        platform::TestPlatform io;
        if (key) io.PushKey(platform::CharKey('x'), 5.0);
        // With a key at 5 seconds this second one arrives at the same moment and must be thrown
        // away with it. Without one the wait ends at 60, so a key due at 100 is still pending.
        io.PushKey(platform::CharKey('y'), key ? 5.0 : 100.0);  // typed with it, or long after
        try {
            evaluator::ShowErrorScreen(io, 61, 0);
            FAIL() << "the error screen returned";
        } catch (const platform::ProgramEnded& e) {
            EXPECT_EQ(e.kind, platform::ProgramEnded::Kind::Exited);
            EXPECT_EQ(e.status, 1);
        }
        EXPECT_DOUBLE_EQ(io.Now(), key ? 5.0 : 60.0);
        EXPECT_EQ(io.PendingKeys(), key ? 0u : 1u);  // the buffer emptied after the wait
        // The cursor ends below the box, whose last row is 15.
        EXPECT_EQ(io.screen.row, 20);
        EXPECT_EQ(io.screen.column, 1);
        EXPECT_EQ(io.screen.Text(12, 24, 33), "Disk Full, Error = 61 at Line 0. ");
    }
}

}  // namespace
