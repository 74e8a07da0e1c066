#include "evaluator/Verdict.h"

#include <utility>

#include "common/NumberText.h"

namespace evaluator {

using platform::Colour;

namespace {

constexpr int kVerdictTextColumn = 7;

bool LongRun(const common::RunRecord& r) {
    return r.day >= 1000 || r.score >= 100000.0f;
}

const char* const kCompletedRun = "You have successfully completed an entire simulated reactor run";

// Rules 12 to 15: a whole run survived, told in three common lines and a fourth of its own.
void CompletedRun(Verdict& v, const char* title, int column, std::string fourth) {
    v.title = title;
    v.titleColumn = column;
    v.lines = {kCompletedRun, "without completely destroying the plant or yourself!  You should",
               "regard completing the simulation a substantial accomplishment", std::move(fourth)};
}

}  // namespace

int VerdictRule(const common::RunRecord& r) {
    const bool longRun = LongRun(r);
    if (r.meltdownCode == 1 && r.radiationExposure >= 600.0f) return 1;
    if (r.meltdownCode == 1) return 2;
    if (r.meltdownCode == 2) return 3;
    if (r.radiationExposure >= 600.0f) return 4;
    if (r.day < 2 && r.mwOutput > 0.0f && r.netProfit < 0) return 5;
    if (r.day < 2 && r.mwOutput > 0.0f && r.netProfit > 0) return 6;
    if (r.day < 30 && r.mwOutput > 0.0f && r.netProfit < 0) return 7;
    if (r.day < 30 && r.mwOutput > 0.0f && r.netProfit > 0) return 8;
    if (r.day < 2 && r.mwOutput == 0.0f) return 9;
    if (r.totalPower == 0) return 10;
    if (r.netProfit <= 0 && r.totalPower > 0) return 11;
    if (longRun && r.radiationExposure > 100.0f) return 12;
    if (longRun && r.radiationExposure > 10.0f) return 13;
    if (longRun && r.nrcEvents > 5) return 14;
    if (longRun && r.nrcEvents > 0) return 15;
    if (longRun && r.radiationExposure < 10.0f && r.nrcEvents == 0 && r.netProfit < 0) return 16;
    if (longRun && r.radiationExposure < 10.0f && r.nrcEvents == 0) return 17;
    return 18;
}

Verdict ChooseVerdict(const common::RunRecord& r) {
    Verdict v;
    v.rule = VerdictRule(r);
    const std::string events = common::NumberText(r.nrcEvents) + " ";
    switch (v.rule) {
        case 1:
        case 2:
            v.title = "Congratulations!";
            v.titleColumn = 32;
            v.lines = {"You have allowed your power plant to overheat the reactor core",
                       "and caused the core assembly to melt.  This has caused a major ",
                       "radiation release into the environment with major loss of life",
                       v.rule == 1 ? "to the surrounding areas as well as your own!  Good job loser."
                                   : "although some how you managed to survive the disaster!"};
            break;
        case 3:
            v.title = "Bad Luck!!";
            v.titleColumn = 35;
            v.lines = {"An unavoidable loss of coolant accident has caused a run away",
                       "nuclear reaction resulting in total reactor core meltdown, and",
                       "enormous loss of life and property.  You have received a fatal",
                       "dose of radiation and will die with in the next 60 days. "};
            break;
        case 4:
            v.title = "You're Dead!";
            v.titleColumn = 34;
            v.lines = {"The human body can only withstand so much radiation before it ",
                       "stops functioning.  If you had been more careful of your radiation",
                       "exposure perhaps this could have been avoided.  Next time pay ",
                       "more attention to your exposure and you might survive longer."};
            break;
        case 5:
        case 6:
        case 7:
        case 8:
            v.title = "What's the Hurry?!";
            v.titleColumn = 32;
            v.lines = {v.rule <= 6 ? "You were on-line less than a day, and generated only a small amount"
                                   : "You were on-line less than a month, and generated only a small amount",
                       v.rule == 5 || v.rule == 7
                           ? "of electrical power (and you lost money in the process).  You need to"
                           : "of electrical power (but at least you turned a profit).  You need to",
                       " try for longer if you want to be a successful nuclear engineer."};
            break;
        case 9:
            v.title = "What's the Hurry?!";
            v.titleColumn = 32;
            v.lines = {"You were on-line less than a day, and generated only a no amount of",
                       "electrical power.  You need to try for longer if you want to be a",
                       "successful nuclear engineer."};
            break;
        case 10:
            v.title = "What Happened?\?!";
            v.titleColumn = 32;
            v.lines = {"You were unable to generate any electrical power, and lost money",
                       "doing it.  You either didn't try, or haven't read the User Manual."};
            break;
        case 11:
            v.title = "Nice Try!";
            v.titleColumn = 36;
            v.lines = {"You were able to generate electrical power, but you lost money ",
                       "doing it.  In order to make money you must keep your operating",
                       "costs down, and your average output high."};
            break;
        case 12:
            CompletedRun(v, "SPECTACULAR!!!", 33, "despite the fact that your are very ill from radiation sickness.");
            break;
        case 13:
            CompletedRun(v, "SPECTACULAR!!!", 33, "despite the fact that your are mildly ill from radiation exposure.");
            break;
        case 14:
            CompletedRun(v, "Not Bad!!!", 35, "despite the fact that you created" + events + "NCR event(s).");
            break;
        case 15:
            CompletedRun(v, "Pretty Darn Good!!", 31,
                         "although you did created" + events + "NCR event(s).  Try again!");
            break;
        case 16:
        case 17:
            v.title = "SPECTACULAR!!!";
            v.titleColumn = 33;
            v.lines = {kCompletedRun, "without completely destroying the plant or yourself, or creating a"};
            if (v.rule == 16) {
                v.lines.push_back("single NRC event or emergency.  If you could only turn a profit");
                v.lines.push_back("doing it you might have a future in the nuclear power industry.");
            } else {
                v.lines.push_back("single NRC event or emergency.  You should consider a career in the");
                v.lines.push_back("nuclear power industry. (or at least another run at the simulator!)");
            }
            break;
        default:
            v.title = "Good Job Trainee!";
            v.titleColumn = 32;
            v.lines = {"You successfully completed a simulated run of thermal nuclear "};
            if (r.coreTemp > 62.0f) {
                v.lines.push_back("generated electricity.  Although the Plant is not shut down");
                v.lines.push_back("properly, you did survive the experience!");
            } else {
                v.lines.push_back("generated electricity.  The Plant is now properly shut down and");
                v.lines.push_back("you have survived to try again yet another day!");
            }
            break;
    }
    return v;
}

void DrawVerdict(platform::TextScreen& screen, const Verdict& verdict, platform::Colour textColour) {
    screen.SetColour(Colour::White, Colour::Black);
    screen.Locate(2, verdict.titleColumn);
    screen.Print(verdict.title);
    screen.SetForeground(textColour);
    int row = 4;
    for (const std::string& line : verdict.lines) {
        screen.Locate(row++, kVerdictTextColumn);
        screen.Print(line);
    }
}

}  // namespace evaluator
