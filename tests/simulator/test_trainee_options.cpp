// Who is at the desk and where the judged sessions go: --trainee, --class and --records,
// read at the start and carried to every later run of the session.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "journal/Journal.h"
#include "simulator/Autosave.h"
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

// The autosave keeps the trainee named at the desk, so a session resumed after a hangup
// is still theirs; without --trainee it keeps the login name as before.
TEST(TraineeOptions, TheAutosaveKeepsTheTraineeNamedAtTheDesk) {
    const ParsedOptions named = simulator::ParseOptions({"--trainee", "Ada Byron", "--seed", "4"});
    ASSERT_EQ(named.outcome, Outcome::Run);
    EXPECT_EQ(simulator::DescribeSession("", "", simulator::OptionArguments(named.options)).trainee, "Ada Byron");
    const ParsedOptions plain = simulator::ParseOptions({"--seed", "4"});
    EXPECT_EQ(simulator::DescribeSession("", "", simulator::OptionArguments(plain.options)).trainee,
              simulator::DescribeSession("", "", {}).trainee);
}

// A journal names who was at the desk after its start; read back, the names are the same,
// and a journal without them reads as before.
TEST(TraineeOptions, TheJournalsStartNamesTheDesk) {
    simulator::JournalHeader header;
    header.seed = 5;
    header.trainee = " Ada  Byron";
    header.className = "Night 3";
    const std::string text = simulator::JournalHeaderText(header);
    EXPECT_NE(text.find("\ntrainee  Ada  Byron\nclass Night 3\n"), std::string::npos) << text;
    simulator::Journal read;
    ASSERT_EQ(simulator::ParseJournal(text + "clock 1\n", read), "");
    EXPECT_EQ(read.header.trainee, header.trainee);
    EXPECT_EQ(read.header.className, header.className);
    ASSERT_EQ(read.events.size(), 1u);

    header.trainee.clear();
    header.className.clear();
    const std::string plain = simulator::JournalHeaderText(header);
    EXPECT_EQ(plain.find("trainee"), std::string::npos);
    ASSERT_EQ(simulator::ParseJournal(plain, read), "");
    EXPECT_EQ(read.header.trainee, "");

    const struct {
        std::string lines;
        const char* fault;
    } bad[] = {
        {"clock 1\ntrainee Ada\n", "line 8: a name of the desk comes once, before the events"},
        {"trainee Ada\ntrainee Bea\n", "line 8: a name of the desk comes once"},
        {"trainee " + std::string(41, 'a') + "\n", "line 7: a trainee or class name is 1 to 40"},
        {"class \n", "line 7: a trainee or class name is 1 to 40"},
        {"trainee Ada\x1b[2J\n", "line 7: holds a character that is not printable"},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.lines);
        EXPECT_NE(simulator::ParseJournal(plain + b.lines, read).find(b.fault), std::string::npos)
            << simulator::ParseJournal(plain + b.lines, read);
    }
}

}  // namespace
