/*
 * Turns a run's results into a title and a few lines of text by walking a constant table from the
 * top and stopping at the first row whose condition holds. VerdictRule and ChooseVerdict share
 * that one search, so the number and the text cannot disagree for the same record. Conditions lean
 * on the rows above them having failed, which makes the order of the table part of its meaning.
 * DrawVerdict only prints a verdict that has already been chosen.
 */
#include "evaluator/Verdict.h"

#include <cstdint>
#include <iterator>
#include <utility>

#include "common/NumberText.h"
#include "common/PlantLimits.h"

namespace evaluator {

using platform::Colour;

namespace {

using common::RunRecord;
using Lines = std::vector<std::string>;

constexpr int kVerdictTextColumn = 7;

// The limit itself already counts as lethal.
bool Lethal(const RunRecord& r) { return r.radiationExposure >= common::kLethalDose; }
// Needs output above zero, so a run that stands at zero output is left to the later rules however
// short it was.
bool ShortRun(const RunRecord& r, int16_t days) { return r.day < days && r.mwOutput > 0.0f; }
// Either measure is enough: a run of 400 days with a score of 120000 counts as long, and so does
// one of 1000 days with a low score.
bool LongRun(const RunRecord& r) { return r.day >= 1000 || r.score >= 100000.0f; }
bool CleanLongRun(const RunRecord& r) { return LongRun(r) && r.radiationExposure < 10.0f && r.nrcEvents == 0; }

// Rules 1 and 2: the melted core, told in three common lines and a fourth of its own.
Lines Meltdown(std::string fourth) {
    return {"You have allowed your power plant to overheat the reactor core",
            "and caused the core assembly to melt.  This has caused a major ",
            "radiation release into the environment with major loss of life", std::move(fourth)};
}

// Rules 5 to 8: power for less than a day or a month, with a loss or a profit.
Lines Hurry(const char* first, const char* second) {
    // The first line tells the length and the second the money, so two constants for each cover
    // the four rules.
    return {first, second, " try for longer if you want to be a successful nuclear engineer."};
}
const char* const kLessThanADay = "You were on-line less than a day, and generated only a small amount";
const char* const kLessThanAMonth = "You were on-line less than a month, and generated only a small amount";
const char* const kLostMoney = "of electrical power (and you lost money in the process).  You need to";
const char* const kMadeMoney = "of electrical power (but at least you turned a profit).  You need to";

// Rules 12 to 15: a whole run survived, told in three common lines and a fourth of its own.
const char* const kCompletedRun = "You have successfully completed an entire simulated reactor run";
Lines CompletedRun(std::string fourth) {
    return {kCompletedRun, "without completely destroying the plant or yourself!  You should",
            "regard completing the simulation a substantial accomplishment", std::move(fourth)};
}
// The space parts the count from the word that follows it in the lines of rules 14 and 15.
std::string Events(const RunRecord& r) { return common::NumberText(r.nrcEvents) + " "; }

// Rules 16 and 17: a whole run without an NRC event, told in two common lines and two of
// their own.
Lines CleanRun(const char* third, const char* fourth) {
    return {kCompletedRun, "without completely destroying the plant or yourself, or creating a", third, fourth};
}

// One rule of the chain: when it holds, and the verdict it gives.
struct VerdictRow {
    int rule;
    // A plain function pointer, so a condition written as a lambda must capture nothing; this is
    // also what lets the table be constexpr.
    bool (*holds)(const RunRecord&);
    const char* title;
    // Chosen by hand for each title to centre it: 16 characters from column 32 and 10 from column
    // 35 both have their middle between columns 39 and 40. A title of another length needs a new
    // column.
    int titleColumn;  // on row 2
    // Called only for the row that was chosen. It gets the run because some texts quote a figure
    // or depend on one.
    Lines (*lines)(const RunRecord&);
};

// The chain in the order it is tried; the last rule always holds.
constexpr VerdictRow kVerdictRules[] = {
    {1, [](const RunRecord& r) { return r.meltdownCode == 1 && Lethal(r); }, "Congratulations!", 32,
     [](const RunRecord&) { return Meltdown("to the surrounding areas as well as your own!  Good job loser."); }},
    {2, [](const RunRecord& r) { return r.meltdownCode == 1; }, "Congratulations!", 32,
     [](const RunRecord&) { return Meltdown("although some how you managed to survive the disaster!"); }},
    {3, [](const RunRecord& r) { return r.meltdownCode == 2; }, "Bad Luck!!", 35,
     [](const RunRecord&) -> Lines {
         // The dose is not looked at for this code, unlike code 1, where it separates rule 1 from
         // rule 2.
         return {"An unavoidable loss of coolant accident has caused a run away",
                 "nuclear reaction resulting in total reactor core meltdown, and",
                 "enormous loss of life and property.  You have received a fatal",
                 "dose of radiation and will die with in the next 60 days. "};
     }},
    {4, Lethal, "You're Dead!", 34,
     [](const RunRecord&) -> Lines {
         // Tried after the meltdown rules, so a lethal dose together with code 1 or 2 never ends
         // here.
         return {"The human body can only withstand so much radiation before it ",
                 "stops functioning.  If you had been more careful of your radiation",
                 "exposure perhaps this could have been avoided.  Next time pay ",
                 "more attention to your exposure and you might survive longer."};
     }},
    {5, [](const RunRecord& r) { return ShortRun(r, 2) && r.netProfit < 0; }, "What's the Hurry?!", 32,
     [](const RunRecord&) { return Hurry(kLessThanADay, kLostMoney); }},
    {6, [](const RunRecord& r) { return ShortRun(r, 2) && r.netProfit > 0; }, "What's the Hurry?!", 32,
     [](const RunRecord&) { return Hurry(kLessThanADay, kMadeMoney); }},
    {7, [](const RunRecord& r) { return ShortRun(r, 30) && r.netProfit < 0; }, "What's the Hurry?!", 32,
     [](const RunRecord&) { return Hurry(kLessThanAMonth, kLostMoney); }},
    {8, [](const RunRecord& r) { return ShortRun(r, 30) && r.netProfit > 0; }, "What's the Hurry?!", 32,
     [](const RunRecord&) { return Hurry(kLessThanAMonth, kMadeMoney); }},
    {9, [](const RunRecord& r) { return r.day < 2 && r.mwOutput == 0.0f; }, "What's the Hurry?!", 32,
     [](const RunRecord&) -> Lines {
         // Stands before rule 10 so that a run stopped on day 0 or 1 at zero output gets this text
         // even when its totalPower is zero too.
         return {"You were on-line less than a day, and generated only a no amount of",
                 "electrical power.  You need to try for longer if you want to be a", "successful nuclear engineer."};
     }},
    {10, [](const RunRecord& r) { return r.totalPower == 0; }, "What Happened?\?!", 32,
     [](const RunRecord&) -> Lines {
         // The backslash in this rule's title keeps its question marks and exclamation mark from
         // forming a trigraph.
         return {"You were unable to generate any electrical power, and lost money",
                 "doing it.  You either didn't try, or haven't read the User Manual."};
     }},
    {11, [](const RunRecord& r) { return r.netProfit <= 0 && r.totalPower > 0; }, "Nice Try!", 36,
     [](const RunRecord&) -> Lines {
         // Breaking even belongs here, because rules 5 to 8 want a result strictly below or above
         // zero. With no meltdown or lethal dose, day 1, mwOutput 50, netProfit 0 and totalPower
         // 40 pass rules 5 to 10 and stop at this one.
         return {"You were able to generate electrical power, but you lost money ",
                 "doing it.  In order to make money you must keep your operating",
                 "costs down, and your average output high."};
     }},
    {12, [](const RunRecord& r) { return LongRun(r) && r.radiationExposure > 100.0f; }, "SPECTACULAR!!!", 33,
     [](const RunRecord&) { return CompletedRun("despite the fact that your are very ill from radiation sickness."); }},
    {13, [](const RunRecord& r) { return LongRun(r) && r.radiationExposure > 10.0f; }, "SPECTACULAR!!!", 33,
     [](const RunRecord&) {
         // Rule 12 has already taken exposures above 100, so this text covers those over 10 up to
         // and including 100.
         return CompletedRun("despite the fact that your are mildly ill from radiation exposure.");
     }},
    {14, [](const RunRecord& r) { return LongRun(r) && r.nrcEvents > 5; }, "Not Bad!!!", 35,
     [](const RunRecord& r) {
         // Six events or more; rule 15 below is left with one to five. Swapping the two would let
         // rule 15 take every such run.
         return CompletedRun("despite the fact that you created" + Events(r) + "NCR event(s).");
     }},
    {15, [](const RunRecord& r) { return LongRun(r) && r.nrcEvents > 0; }, "Pretty Darn Good!!", 31,
     [](const RunRecord& r) {
         return CompletedRun("although you did created" + Events(r) + "NCR event(s).  Try again!");
     }},
    {16, [](const RunRecord& r) { return CleanLongRun(r) && r.netProfit < 0; }, "SPECTACULAR!!!", 33,
     [](const RunRecord&) {
         return CleanRun("single NRC event or emergency.  If you could only turn a profit",
                         "doing it you might have a future in the nuclear power industry.");
     }},
    {17, CleanLongRun, "SPECTACULAR!!!", 33,
     [](const RunRecord&) {
         return CleanRun("single NRC event or emergency.  You should consider a career in the",
                         "nuclear power industry. (or at least another run at the simulator!)");
     }},
    {18, [](const RunRecord&) { return true; }, "Good Job Trainee!", 32,
     [](const RunRecord& r) -> Lines {
         // Shorter profitable runs end here as well: day 5 with mwOutput 0, some totalPower, a
         // profit and a low score misses both ShortRun and LongRun.
         const char* const first = "You successfully completed a simulated run of thermal nuclear ";
         // The core temperature changes only the ending of the text, not the rule; exactly 62
         // counts as shut down.
         if (r.coreTemp > 62.0f) {
             return {first, "generated electricity.  Although the Plant is not shut down",
                     "properly, you did survive the experience!"};
         }
         return {first, "generated electricity.  The Plant is now properly shut down and",
                 "you have survived to try again yet another day!"};
     }},
};

// Each row carries the number of its place in the chain, the number the verdict shows.
constexpr bool RulesNumberedInOrder() {
    for (size_t i = 0; i < std::size(kVerdictRules); ++i) {
        // Index 0 must carry rule 1, index 17 rule 18.
        if (kVerdictRules[i].rule != static_cast<int>(i) + 1) return false;
    }
    return true;
}
// A row added, removed or moved without renumbering the others stops the build.
static_assert(RulesNumberedInOrder());

const VerdictRow& FirstRuleThatHolds(const RunRecord& r) {
    for (const VerdictRow& row : kVerdictRules) {
        if (row.holds(r)) return row;
    }
    // Gives the function a result on every path; the loop returns before this because the last row
    // accepts any run. The index -1 from the end is that last row.
    return std::end(kVerdictRules)[-1];
}

}  // namespace

int VerdictRule(const RunRecord& r) { return FirstRuleThatHolds(r).rule; }

Verdict ChooseVerdict(const RunRecord& r) {
    const VerdictRow& row = FirstRuleThatHolds(r);
    // The values follow the order of Verdict's fields. The title is copied into a string, so the
    // result does not point into the table.
    return {row.rule, row.title, row.titleColumn, row.lines(r)};
}

void DrawVerdict(platform::TextScreen& screen, const Verdict& verdict, platform::Colour textColour) {
    screen.SetColour(Colour::White, Colour::Black);
    screen.Locate(2, verdict.titleColumn);
    screen.Print(verdict.title);
    screen.SetForeground(textColour);
    int row = 4;
    // Four lines fill rows 4 to 7, which leaves row 8 blank above the summary; a sixth line would
    // run into it.
    for (const std::string& line : verdict.lines) {
        screen.Locate(row++, kVerdictTextColumn);
        screen.Print(line);
    }
}

}  // namespace evaluator
