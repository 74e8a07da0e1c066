#pragma once
// The arguments of the evaluation's record commands (--history, --class, --class-report,
// --export-xapi): options that take a value, as `--name V` or `--name=V`, and plain names.

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "evaluator/ReportCommand.h"

namespace evaluator {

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
