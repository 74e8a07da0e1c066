#pragma once
// A task's required command as a scenario file names it.

#include <cstddef>
#include <cstdint>
#include <string>

namespace grading {

// The words and the line they stand on, for the caller to check against the command table
// (this folder does not see it).
struct RequiredCommand {
    size_t criterion = 0;  // counted from 1
    std::string words;
    uint32_t line = 0;
};

}  // namespace grading
