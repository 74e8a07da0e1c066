// The verdict chain: which rule decides at each boundary, and the title and text lines it
// puts on the screen.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "evaluator/Verdict.h"

namespace {

using common::RunRecord;

// A long, profitable, clean run that ends in rule 17; each case changes what it needs.
RunRecord CleanLongRun() {
    // Each value keeps the run clear of the earlier rules, so a case has to change only what its
    // own rule looks at. Changing a value here can move many cases to another rule.
    RunRecord r;
    // Day 1000 makes this a long run without help from the score. Day 999 with a score of 99999.9
    // falls through to rule 18.
    r.day = 1000;
    r.runLength = 1000;
    // The cases for rules 5 to 8 all set an output. With none, day 1 gives rule 9 instead.
    r.mwOutput = 0.0f;
    // Must not be zero, since a run past day 1 without any power and without profit ends in rule
    // 10. It must be positive for the loss cases to stop at rule 11.
    r.totalPower = 5000000;
    r.netProfit = 1000000;
    // Below the 100000 that makes a run long by score, as in the day 500 case, so here the length
    // rests on the day alone.
    r.score = 50000.0f;
    // Under 10 rads; exactly 10 already misses rule 17 and gives rule 18, while 10.5 gives rule
    // 13.
    r.radiationExposure = 2.0f;
    r.coreTemp = 40.0f;
    return r;
}

// One boundary of the chain: the change made to the clean run, then the rule, title and title
// column it must lead to.
struct ChainCase {
    const char* name;
    // Gets the record by reference and may replace it whole, as the all-zero case does.
    std::function<void(RunRecord&)> change;
    int rule;
    const char* title;
    // Counted from 1 and listed for each case, because it does not follow from the title's length:
    // "What's the Hurry?!" and "Pretty Darn Good!!" both have 18 characters but start at 32 and
    // 31.
    int column;
};

// Order matters because several rules can hold at once. A meltdown with 600 rads is rule 1
// although 600 rads alone is rule 4, and a loss on day 29 with output is rule 7 although the same
// loss on day 30 is rule 11. Neighbouring cases sit on both sides of a limit: 600 and 599.9 rads,
// 100.5 and 100 rads, 6 and 5 NRC events. A profit of exactly 0 on day 1 fits neither the loss nor
// the profit form and goes on to rule 11.
TEST(VerdictChain, FirstRuleThatHoldsDecidesAtEachBoundary) {
    // clang-format off
    const ChainCase cases[] = {
        {"meltdown at 600 rads", [](RunRecord& r) { r.meltdownCode = 1; r.radiationExposure = 600.0f; }, 1, "Congratulations!", 32},
        {"meltdown at 599.9 rads", [](RunRecord& r) { r.meltdownCode = 1; r.radiationExposure = 599.9f; }, 2, "Congratulations!", 32},
        {"meltdown after the accident", [](RunRecord& r) { r.meltdownCode = 2; r.radiationExposure = 900.0f; }, 3, "Bad Luck!!", 35},
        {"lethal dose", [](RunRecord& r) { r.radiationExposure = 600.0f; }, 4, "You're Dead!", 34},
        {"just below the lethal dose", [](RunRecord& r) { r.radiationExposure = 599.9f; }, 12, "SPECTACULAR!!!", 33},
        {"day 1, output, loss", [](RunRecord& r) { r.day = 1; r.mwOutput = 10.0f; r.netProfit = -1; }, 5, "What's the Hurry?!", 32},
        {"day 1, output, profit", [](RunRecord& r) { r.day = 1; r.mwOutput = 10.0f; r.netProfit = 1; }, 6, "What's the Hurry?!", 32},
        {"day 29, output, loss", [](RunRecord& r) { r.day = 29; r.mwOutput = 10.0f; r.netProfit = -1; }, 7, "What's the Hurry?!", 32},
        {"day 29, output, profit", [](RunRecord& r) { r.day = 29; r.mwOutput = 10.0f; r.netProfit = 1; }, 8, "What's the Hurry?!", 32},
        {"day 30, output, loss", [](RunRecord& r) { r.day = 30; r.mwOutput = 10.0f; r.netProfit = -1; }, 11, "Nice Try!", 36},
        {"day 1, output, profit 0", [](RunRecord& r) { r.day = 1; r.mwOutput = 10.0f; r.netProfit = 0; }, 11, "Nice Try!", 36},
        {"day 1, no output", [](RunRecord& r) { r.day = 1; r.mwOutput = 0.0f; }, 9, "What's the Hurry?!", 32},
        {"all zero", [](RunRecord& r) { r = RunRecord{}; }, 9, "What's the Hurry?!", 32},
        {"day 2, no power at all", [](RunRecord& r) { r = RunRecord{}; r.day = 2; }, 10, "What Happened?\?!", 32},
        {"profit exactly 0 with power", [](RunRecord& r) { r.netProfit = 0; }, 11, "Nice Try!", 36},
        {"long run by days, 100.5 rads", [](RunRecord& r) { r.radiationExposure = 100.5f; }, 12, "SPECTACULAR!!!", 33},
        {"long run, 100 rads", [](RunRecord& r) { r.radiationExposure = 100.0f; }, 13, "SPECTACULAR!!!", 33},
        {"long run, 10.5 rads", [](RunRecord& r) { r.radiationExposure = 10.5f; }, 13, "SPECTACULAR!!!", 33},
        {"long run by score, 6 NRC events", [](RunRecord& r) { r.day = 500; r.score = 100000.0f; r.nrcEvents = 6; }, 14, "Not Bad!!!", 35},
        {"long run, 5 NRC events", [](RunRecord& r) { r.nrcEvents = 5; }, 15, "Pretty Darn Good!!", 31},
        {"long run, 1 NRC event", [](RunRecord& r) { r.nrcEvents = 1; }, 15, "Pretty Darn Good!!", 31},
        {"long run, loss past the Nice Try rule", [](RunRecord& r) { r.totalPower = -1; r.netProfit = -1; }, 16, "SPECTACULAR!!!", 33},
        {"long run, clean, profit", [](RunRecord&) {}, 17, "SPECTACULAR!!!", 33},
        {"long run, exactly 10 rads", [](RunRecord& r) { r.radiationExposure = 10.0f; }, 18, "Good Job Trainee!", 32},
        {"day 999 and score 99999.9", [](RunRecord& r) { r.day = 999; r.score = 99999.9f; }, 18, "Good Job Trainee!", 32},
        {"long run, NRC emergencies only", [](RunRecord& r) { r.nrcEmergencies = 3; }, 17, "SPECTACULAR!!!", 33},
    };
    // clang-format on
    for (const ChainCase& c : cases) {
        // A fresh copy for each case, so that one case's changes do not carry into the next.
        RunRecord r = CleanLongRun();
        c.change(r);
        evaluator::Verdict v = evaluator::ChooseVerdict(r);
        EXPECT_EQ(v.rule, c.rule) << c.name;
        EXPECT_EQ(v.title, c.title) << c.name;
        EXPECT_EQ(v.titleColumn, c.column) << c.name;

        // A new screen as well, since a title left from the case before could satisfy the check
        // for this one.
        platform::TextScreen screen;
        evaluator::DrawVerdict(screen, v, platform::Colour::LightCyan);
        const int length = static_cast<int>(std::string(c.title).size());
        EXPECT_EQ(screen.Text(2, c.column, length), c.title) << c.name;
        // A title drawn too far left, or drawn twice, would leave characters in these columns.
        EXPECT_EQ(screen.Text(2, 1, c.column - 1), std::string(static_cast<size_t>(c.column - 1), ' ')) << c.name;
        // The title is bright white although the text colour passed in is light cyan, so it does
        // not follow the chosen colour.
        EXPECT_EQ(screen.AttrAt(2, c.column), platform::MakeAttr(15, 0)) << c.name;
    }
}

// One verdict with its complete text. The rule number appears only in the name; this test checks
// what is drawn, not v.rule.
struct TextCase {
    const char* name;
    std::function<void(RunRecord&)> change;
    // Must have four entries, because the loop below indexes 0 to 3 without a check; a row that
    // stays blank is given as an empty string.
    std::vector<std::string> lines;  // rows 4 to 7
};

// The text area runs from column 7 to column 80, which is 74 characters.
std::string Row(const platform::TextScreen& screen, int row) { return screen.Text(row, 7, 74); }

// Fills a line up to the width Row returns. The line may have at most 74 characters, or the
// unsigned subtraction wraps. Blanks at the end of an expected line make no difference after this.
std::string Padded(const std::string& line) { return line + std::string(74 - line.size(), ' '); }

TEST(VerdictText, LinesAtRowsFourToSevenInTextColour) {
    // Opens the text of rules 12 to 17; rules 12 to 15 also share the next two lines and differ
    // only in the fourth.
    const std::string completed = "You have successfully completed an entire simulated reactor run";
    const std::string survived = "without completely destroying the plant or yourself!  You should";
    const std::string regard = "regard completing the simulation a substantial accomplishment";
    // Shared by rules 1 and 2, whose fourth line alone tells whether the operator survived.
    const std::string meltdown[] = {"You have allowed your power plant to overheat the reactor core",
                                    "and caused the core assembly to melt.  This has caused a major ",
                                    "radiation release into the environment with major loss of life"};
    // Rules 14 and 15 write the number of events into their last line, so their cases use 12 and
    // 3, values that must turn up in the text and lie on either side of the limit between 5 and 6.
    const TextCase cases[] = {
        {"rule 1",
         [](RunRecord& r) {
             r.meltdownCode = 1;
             // At least 600 rads, which makes the meltdown fatal. The rule 2 case keeps the clean
             // run's 2 rads and survives.
             r.radiationExposure = 700.0f;
         },
         {meltdown[0], meltdown[1], meltdown[2], "to the surrounding areas as well as your own!  Good job loser."}},
        {"rule 2",
         [](RunRecord& r) { r.meltdownCode = 1; },
         {meltdown[0], meltdown[1], meltdown[2], "although some how you managed to survive the disaster!"}},
        {"rule 3",
         [](RunRecord& r) { r.meltdownCode = 2; },
         {"An unavoidable loss of coolant accident has caused a run away",
          "nuclear reaction resulting in total reactor core meltdown, and",
          "enormous loss of life and property.  You have received a fatal",
          "dose of radiation and will die with in the next 60 days. "}},
        {"rule 4",
         [](RunRecord& r) { r.radiationExposure = 650.0f; },
         {"The human body can only withstand so much radiation before it ",
          "stops functioning.  If you had been more careful of your radiation",
          "exposure perhaps this could have been avoided.  Next time pay ",
          "more attention to your exposure and you might survive longer."}},
        {"rule 5",
         [](RunRecord& r) {
             r.day = 1;
             // Needed beside day 1: without output the run would get the text of rule 9.
             r.mwOutput = 5.0f;
             r.netProfit = -10;
         },
         {"You were on-line less than a day, and generated only a small amount",
          "of electrical power (and you lost money in the process).  You need to",
          " try for longer if you want to be a successful nuclear engineer.", ""}},
        {"rule 6",
         [](RunRecord& r) {
             r.day = 1;
             r.mwOutput = 5.0f;
             // The sign of the profit changes only the words in brackets on the second line; the
             // other lines match rule 5.
             r.netProfit = 10;
         },
         {"You were on-line less than a day, and generated only a small amount",
          "of electrical power (but at least you turned a profit).  You need to",
          " try for longer if you want to be a successful nuclear engineer.", ""}},
        {"rule 7",
         [](RunRecord& r) {
             // Any day from 2 to 29 would do; the wording changes from "a day" to "a month" and
             // the rest stays as in rules 5 and 6.
             r.day = 10;
             r.mwOutput = 5.0f;
             r.netProfit = -10;
         },
         {"You were on-line less than a month, and generated only a small amount",
          "of electrical power (and you lost money in the process).  You need to",
          " try for longer if you want to be a successful nuclear engineer.", ""}},
        {"rule 8",
         [](RunRecord& r) {
             r.day = 10;
             r.mwOutput = 5.0f;
             r.netProfit = 10;
         },
         {"You were on-line less than a month, and generated only a small amount",
          "of electrical power (but at least you turned a profit).  You need to",
          " try for longer if you want to be a successful nuclear engineer.", ""}},
        {"rule 9",
         [](RunRecord& r) { r = RunRecord{}; },
         {"You were on-line less than a day, and generated only a no amount of",
          "electrical power.  You need to try for longer if you want to be a", "successful nuclear engineer.", ""}},
        {"rule 10",
         [](RunRecord& r) {
             r = RunRecord{};
             // Has to follow the reset, which would wipe it. Left at day 0, the empty record would
             // give rule 9, as in the case above.
             r.day = 5;
         },
         {"You were unable to generate any electrical power, and lost money",
          "doing it.  You either didn't try, or haven't read the User Manual.", "", ""}},
        {"rule 11",
         [](RunRecord& r) { r.netProfit = -5; },
         {"You were able to generate electrical power, but you lost money ",
          "doing it.  In order to make money you must keep your operating", "costs down, and your average output high.",
          ""}},
        {"rule 12",
         [](RunRecord& r) { r.radiationExposure = 150.0f; },
         {completed, survived, regard, "despite the fact that your are very ill from radiation sickness."}},
        {"rule 13",
         [](RunRecord& r) { r.radiationExposure = 50.0f; },
         {completed, survived, regard, "despite the fact that your are mildly ill from radiation exposure."}},
        {"rule 14",
         [](RunRecord& r) { r.nrcEvents = 12; },
         {completed, survived, regard, "despite the fact that you created 12 NCR event(s)."}},
        {"rule 15",
         [](RunRecord& r) { r.nrcEvents = 3; },
         {completed, survived, regard, "although you did created 3 NCR event(s).  Try again!"}},
        {"rule 16",
         [](RunRecord& r) {
             // A loss with positive power stops at rule 11. A negative total gets past that rule,
             // and the long clean run then reaches the text for a run without profit.
             r.totalPower = -1;
             r.netProfit = -1;
         },
         {completed, "without completely destroying the plant or yourself, or creating a",
          "single NRC event or emergency.  If you could only turn a profit",
          "doing it you might have a future in the nuclear power industry."}},
        {"rule 17",
         [](RunRecord&) {},
         {completed, "without completely destroying the plant or yourself, or creating a",
          "single NRC event or emergency.  You should consider a career in the",
          "nuclear power industry. (or at least another run at the simulator!)"}},
        {"rule 18, hot core",
         [](RunRecord& r) {
             // Exactly 10 rads takes the run out of rule 17 without making it a radiation verdict,
             // which leaves rule 18.
             r.radiationExposure = 10.0f;
             // Just above 62, so the text says the plant is not shut down properly.
             r.coreTemp = 62.5f;
         },
         {"You successfully completed a simulated run of thermal nuclear ",
          "generated electricity.  Although the Plant is not shut down", "properly, you did survive the experience!",
          ""}},
        {"rule 18, cold core",
         [](RunRecord& r) {
             r.radiationExposure = 10.0f;
             // 62 itself still counts as cold; the two cases place the limit between 62.0 and
             // 62.5.
             r.coreTemp = 62.0f;
         },
         {"You successfully completed a simulated run of thermal nuclear ",
          "generated electricity.  The Plant is now properly shut down and",
          "you have survived to try again yet another day!", ""}},
    };
    for (const TextCase& c : cases) {
        RunRecord r = CleanLongRun();
        c.change(r);
        platform::TextScreen screen;
        evaluator::DrawVerdict(screen, evaluator::ChooseVerdict(r), platform::Colour::LightCyan);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(Row(screen, 4 + i), Padded(c.lines[static_cast<size_t>(i)])) << c.name << " row " << 4 + i;
            // The margin left of the text, columns 1 to 6, must stay blank, so a line that starts
            // too early is caught even if its end looks right.
            EXPECT_EQ(screen.Text(4 + i, 1, 6), "      ") << c.name;
        }
        // 11 is light cyan, the colour passed to DrawVerdict; only the first cell of the text is
        // sampled.
        EXPECT_EQ(screen.AttrAt(4, 7), platform::MakeAttr(11, 0)) << c.name;
        // No verdict has a fifth line, and no line may run on into this row.
        EXPECT_EQ(Row(screen, 8), std::string(74, ' ')) << c.name;
    }
}

}  // namespace
