// Who is at the desk and where the judged sessions go: --trainee, --class and --records,
// read at the start and carried to every later run of the session.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simulator/Options.h"

namespace {

using simulator::ParsedOptions;
using Outcome = ParsedOptions::Outcome;

TEST(TraineeOptions, NamesArePrintableAndShortOrRefusedWithOneLine) {
    const std::string forty(40, 'a');
    const struct {
        std::vector<std::string> arguments;
        Outcome outcome;
        std::string trainee, className;
        const char* refusal;  // a part of the one line
    } cases[] = {
        {{"--trainee", "Ada Byron", "--class=Night shift 3"}, Outcome::Run, "Ada Byron", "Night shift 3", ""},
        {{"--trainee=" + forty}, Outcome::Run, forty, "", ""},
        {{"--trainee", "-dash"}, Outcome::Run, "-dash", "", ""},
        {{"--trainee=" + forty + "b"}, Outcome::Refused, "", "", "longer than 40"},
        {{"--trainee", "ada\x1b[2J"}, Outcome::Refused, "", "", "not printable"},
        {{"--trainee", "ada\tlovelace"}, Outcome::Refused, "", "", "not printable"},
        // A right-to-left override and a zero-width joiner: shown otherwise than stored.
        {{"--trainee", "ada\u202Eecalevol"}, Outcome::Refused, "", "", "not printable"},
        {{"--class", "a\u200Db"}, Outcome::Refused, "", "", "not printable"},
        {{"--trainee="}, Outcome::Refused, "", "", "is empty"},
        {{"--trainee"}, Outcome::Refused, "", "", "--trainee needs a name"},
        {{"--class", "a", "--class", "b"}, Outcome::Refused, "", "", "--class is given twice"},
        {{"--records"}, Outcome::Refused, "", "", "--records needs a file name"},
    };
    for (const auto& c : cases) {
        std::string name;
        for (const std::string& a : c.arguments) name += "[" + a + "]";
        SCOPED_TRACE(name);
        const ParsedOptions parsed = simulator::ParseOptions(c.arguments);
        ASSERT_EQ(parsed.outcome, c.outcome) << parsed.refusal;
        if (c.outcome == Outcome::Run) {
            EXPECT_EQ(parsed.options.trainee, c.trainee);
            EXPECT_EQ(parsed.options.className, c.className);
        } else {
            EXPECT_NE(parsed.refusal.find(c.refusal), std::string::npos) << parsed.refusal;
            EXPECT_TRUE(parsed.refusal.starts_with("TALVERN.001: "));
            for (const char ch : parsed.refusal) EXPECT_TRUE(ch >= 0x20 && ch < 0x7F) << parsed.refusal;
        }
    }
}

// RESTART and the evaluation's R start the program with the arguments OptionArguments
// makes: the same trainee, class and records, whatever their names look like.
TEST(TraineeOptions, TheyTravelToTheNextRun) {
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {"--trainee", "-x y", "--class", "--records", "--records", "postgresql://centre/records"},
             {"--trainee=O'Brien; DROP TABLE", "--records=-odd.db", "--scenario", "loca.toml"},
         }) {
        const ParsedOptions first = simulator::ParseOptions(arguments);
        ASSERT_EQ(first.outcome, Outcome::Run) << first.refusal;
        const ParsedOptions again = simulator::ParseOptions(simulator::OptionArguments(first.options));
        ASSERT_EQ(again.outcome, Outcome::Run) << again.refusal;
        EXPECT_EQ(again.options.trainee, first.options.trainee);
        EXPECT_EQ(again.options.className, first.options.className);
        EXPECT_EQ(again.options.records, first.options.records);
        EXPECT_EQ(again.options.scenarioFile, first.options.scenarioFile);
    }
}

}  // namespace
