/*
 * Carries a failure from the place it is noticed to the program's last screen. CheckFile turns a
 * file error into a code and throws it with its location. ShowErrorScreen then looks up the code's
 * text, composes and frames the message, draws it and exits. The framing and the drawing depend on
 * each other: the box is laid out around a message of odd length.
 */
#include "evaluator/ErrorScreen.h"

#include <cstdlib>

#include "common/Box.h"
#include "common/NumberText.h"

namespace evaluator {

using platform::Colour;

namespace {

struct ErrorMessage {
    int code;
    const char* text;
};

// Searched by code from the top, so the gaps in the numbering do no harm and a code must appear
// only once to be found.
const ErrorMessage ErrorMessages[] = {
    {2, "Syntax Error Detected"},
    {3, "RETURN Without GOSUB"},
    {4, "Out Of DATA"},
    {5, "Illegal Function Call"},
    {6, "Program Overflow Error"},
    {7, "Out Of Memory"},
    {8, "Label Not Defined"},
    {9, "Subscript Out Of Range"},
    {10, "Duplicate Definition"},
    {11, "Divide By Zero"},
    {13, "Type Mismatch (Bad File Name?)"},
    {14, "Out Of String Space"},
    {16, "String Formula To Complex"},
    {19, "No RESUME"},
    {20, "RESUME Without Error"},
    {24, "Device Timeout"},
    {25, "Device Default Error"},
    {27, "Printer Not Ready"},
    {37, "Argument-Count Mismatch"},
    {39, "CASE ELSE Expected"},
    {40, "Variable Required"},
    {50, "Field Overflow"},
    {51, "Internal Error"},
    {52, "Bad file Name/Number"},
    {53, "File Not Found"},
    {54, "Bad File Mode"},
    {55, "File Already Open"},
    {56, "FIELD Statement Active"},
    {57, "Disk I/O Error"},
    {58, "File Already Exists"},
    {59, "Bad Record Length"},
    {61, "Disk Full"},
    {62, "Input Past End Of File"},
    {63, "Bad Record Number"},
    {64, "Bad File Name"},
    {67, "Too Many Files"},
    {68, "Device Not Available"},
    {69, "Communication Buffer Overflow"},
    {70, "Disk Write Protect/Locked"},
    {71, "Disk Not Ready"},
    {72, "Disk Media Error"},
    {73, "Command Not Available"},
    {74, "Rename Across Disk Error"},
    {75, "Path/File Access Error"},
    {76, "Path Not Found"},
    {99, "Improper Input"},
};

constexpr Colour kBoxColour = Colour::LightRed, kErrorBackground = Colour::Red;

}  // namespace

std::string ErrorMessageText(int code) {
    for (const ErrorMessage& m : ErrorMessages)
        if (m.code == code) return m.text;
    return "Undefined Error";
}

// Several file errors share a code, so the code on the screen does not always tell which one
// occurred.
int ErrorCodeFor(platform::FileError error) {
    using platform::FileError;
    switch (error) {
        case FileError::None: return 0;
        case FileError::NotFound: return kFileNotFound;
        case FileError::PathNotFound: return kPathNotFound;
        // Permission, a directory in the file's place, a locked file: the access error; and
        // so is a name that is no file to use (a device, a FIFO, a link leading nowhere or
        // planted by another user, a file far too large to be one of ours).
        case FileError::AccessDenied:
        case FileError::NotRegular:
        case FileError::NotOurs: return kPathFileAccessError;
        case FileError::AlreadyExists: return kFileAlreadyExists;
        case FileError::WriteProtected: return kWriteProtected;
        case FileError::DiskFull: return kDiskFull;
        case FileError::DeviceIO:
        case FileError::Other: return kDiskIOError;
    }
    // The switch has no default, so this return covers a value that matches none of its cases.
    return kDiskIOError;
}

void CheckFile(platform::FileError error, int32_t location) {
    if (error != platform::FileError::None) throw EvaluationError{ErrorCodeFor(error), location};
}

std::string FrameErrorMessage(std::string_view message) {
    std::string m = common::TrimRight(common::TrimLeft(message));
    // An odd length stays odd in the loop below, which adds two blanks a turn. The shortest result
    // is therefore 29 characters, even for an empty message.
    if (m.size() % 2 == 0) m += " ";
    while (m.size() < 28) m = " " + m + " ";
    return m;
}

std::string ComposeErrorMessage(int code, int32_t location) {
    return FrameErrorMessage(ErrorMessageText(code) +
                             ", Error = " + common::Unsigned(common::NumberText(int32_t{code})) + " at Line " +
                             common::Unsigned(common::NumberText(location)) + ".");
}

void DrawErrorScreen(platform::TextScreen& screen, std::string message) {
    // 75 is odd too, so a cut message still centres. It is also the longest that fits: the box
    // then runs from column 1 to column 79.
    if (message.size() > 75) message.resize(75);
    const int length = static_cast<int>(message.size());
    // The box spans the message plus a border and a blank on each side, centred on column 40. With
    // 39 characters, column is 19, the right border stands at 61 and the text fills 21 to 59.
    const int column = 38 - length / 2;

    screen.SetColour(kBoxColour, kErrorBackground);
    common::PrintBox(screen, {7, column, 15, column + length + 3}, common::Frame::Double);

    screen.SetColour(Colour::LightCyan, kErrorBackground);
    screen.Locate(10, 31);
    screen.Print("***** ERROR! *****");
    screen.SetColour(Colour::Yellow, kErrorBackground);
    screen.Locate(12, column + 2);
    screen.Print(message);
    screen.Locate(14, 27);
    screen.Print("Press any key to continue...");
    screen.SetColour(Colour::Grey, Colour::Black);
}

void ShowErrorScreen(platform::Platform& io, int code, int32_t location) {
    DrawErrorScreen(io.screen, ComposeErrorMessage(code, location));
    // The result is not looked at: a key and the end of the 60 seconds both lead to the exit.
    io.WaitKey(60.0);
    io.FlushKeyboard();
    io.screen.Locate(20, 1);
    io.Exit(1);
    std::abort();  // Exit does not return; the compiler cannot see that through the interface
}

}  // namespace evaluator
