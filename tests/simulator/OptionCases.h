#pragma once
// A table of command lines and what the simulator's option parser makes of each: a run, or
// a refusal whose one line holds `refusal`.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simulator/Options.h"

namespace optiontest {

using Outcome = simulator::ParsedOptions::Outcome;

struct OptionCase {
    std::vector<std::string> arguments;
    Outcome outcome;
    const char* refusal;
};

inline void ExpectOptions(const std::vector<OptionCase>& cases) {
    for (const OptionCase& c : cases) {
        std::string line;
        for (const std::string& a : c.arguments) line += a + " ";
        SCOPED_TRACE(line);
        const simulator::ParsedOptions parsed = simulator::ParseOptions(c.arguments);
        EXPECT_EQ(parsed.outcome, c.outcome);
        EXPECT_NE(parsed.refusal.find(c.refusal), std::string::npos) << parsed.refusal;
    }
}

}  // namespace optiontest
