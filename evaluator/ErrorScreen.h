#pragma once
// The evaluation program's one error screen. Every run-time failure of the program (a file
// that cannot be read, written or deleted, memory, an internal fault) ends here: the
// failure is named by its error code from ErrorMessages, shown in a red box, and the
// program ends. There is no recovery.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Files.h"
#include "platform/Platform.h"

namespace evaluator {

// The error codes this program raises itself.
inline constexpr int kOutOfMemory = 7;
inline constexpr int kInternalError = 51;
inline constexpr int kFileNotFound = 53;
inline constexpr int kDiskIOError = 57;
inline constexpr int kFileAlreadyExists = 58;
inline constexpr int kDiskFull = 61;
inline constexpr int kWriteProtected = 70;
inline constexpr int kPathFileAccessError = 75;
inline constexpr int kPathNotFound = 76;

// A failure on its way to the error screen: thrown by the evaluation flow, caught once by
// RunEvaluation. location tells where it happened (see Evaluation.h), 0 when nowhere in
// particular.
struct EvaluationError {
    int code;
    int32_t location;
};

// The text of an error code; "Undefined Error" for a code not in the table.
std::string ErrorMessageText(int code);
// The error code of a failed file operation.
int ErrorCodeFor(platform::FileError error);
// Throws EvaluationError for a failed file operation; does nothing when it succeeded.
void CheckFile(platform::FileError error, int32_t location);

// The message line of the screen: "<text>, Error = <code> at Line <location>.", framed.
std::string ComposeErrorMessage(int code, int32_t location);
// A message without its outer blanks, made odd in length and widened with a blank on each
// side to at least 28 characters, so that it centres on the box.
std::string FrameErrorMessage(std::string_view message);
// Draws the box, the heading, the message (cut to 75 characters) and the key prompt, and
// leaves the colour at 7 on 0.
void DrawErrorScreen(platform::TextScreen& screen, std::string message);
// Draws the screen, waits up to 60 seconds for a key, empties the keyboard buffer, puts the
// cursor at row 20, column 1 and ends the program with status 1.
[[noreturn]] void ShowErrorScreen(platform::Platform& io, int code, int32_t location);

}  // namespace evaluator
