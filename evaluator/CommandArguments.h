#pragma once
// The arguments of the evaluation's record commands (--history, --class, --class-report,
// --export-xapi): options that take a value, as `--name V` or `--name=V`, and plain names;
// and what those commands share: their refusals, how they show a text, and how they read
// the records without making them.

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "evaluator/ReportCommand.h"
#include "trainees/RecordStore.h"

namespace evaluator {

// What the evaluation's lines start with.
inline constexpr const char* kProgram = "TALVERN.002: ";

// The refusal `line`, after the program's name, with `status`.
CommandOutcome Refused(int status, const std::string& line);

// A text with every byte shown printable.
std::string Shown(const std::string& text);

// "2027-01-02T09:05:00Z" as "2027-01-02 09:05".
std::string WhenText(const std::string& utc);

// Opens the records at `location` and reads them with `read`, never making them: records
// that are not there hold no sessions (`read` is not called). Nothing when they were read or
// are not there, else the refusal with `status` ("LOCATION: what went wrong").
std::optional<CommandOutcome> ReadRecords(const std::string& location, int status,
                                          const std::function<trainees::StoreStatus(trainees::RecordStore&)>& read);

// An option that takes a value, and where the value goes (empty until given).
struct ValueOption {
    const char* name;
    std::optional<std::string>* value;
};

// Reads `arguments` from `first` on: each of `options` at most once with a value that is
// not empty, and at most `mostNames` plain names into `names`. Nothing when they are right,
// else the refusal (status 2), its line ending with `usage` in brackets.
std::optional<CommandOutcome> ReadCommandArguments(const std::vector<std::string>& arguments, size_t first,
                                                   std::initializer_list<ValueOption> options, size_t mostNames,
                                                   const std::string& usage, std::vector<std::string>& names);

}  // namespace evaluator
